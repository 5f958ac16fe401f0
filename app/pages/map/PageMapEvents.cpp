// The map page's event table: its buttons, bars and menus, the engine
// library's broadcasts and the program's window messages become commands
// of the engine library, sub-pages and refreshes.
#include <cstdlib>

#include "ComandasZuntemap.h"
#include "MapCommandState.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineEventName.h"
#include "PDAUIEngineSkinSettings.h"
#include "PageMain.h"
#include "PageMap.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementMenuItem.h"
#include "elements/PDAUIEngineElementSliderBox.h"
#include "pages/dialogs/PageContextMenu.h"
#include "pages/menu/PageMapToolbar.h"
#include "pages/menu/PageMenu.h"
#include "pages/menu/PageMenu3.h"
#include "pages/menu/PageMenuDuredi.h"
#include "pages/menu/PageMenuRaw.h"
#include "pages/menu/PageToolsMenu.h"
#include "skin/PDAUIEngineSkinNames.h"
#include "widgets/GadgetPolivalentDataItem.h"
#include "widgets/GadgetVisor2D.h"

// The map page's handlers, one object a dispatch: the rows name the members.
class TPageMapEvents {
 public:
  explicit TPageMapEvents(TPageMap& pageIn) : page(pageIn) {}

  static const TPDAUIEngineEventRow<TPageMapEvents> kEvents[];
  // Events whose names begin alike (a file index, a device after the name).
  static const TPDAUIEngineEventPrefixRow<TPageMapEvents> kEventFamilies[];

 private:
  // Runs command id through the application; its result.
  int Run(int id, const char* reply = nullptr, int32_t last = -1, const char* argument = nullptr,
          const TAppCommandExtras& extras = {}) {
    // Without a reply name the command gets no event to answer with. With one, the answer is
    // addressed to this page and comes back through OnCommand under that name: ShowVolume passes
    // "refresh", so its answer ends in RefreshAll.
    if (reply == nullptr) return page.app->ExecuteAppCommand(id, nullptr, last, argument, extras);
    TPDAUIEngineCommand replyEvent(&page, reply);
    return page.app->ExecuteAppCommand(id, &replyEvent, last, argument, extras);
  }
  void Refresh() {
    // The watch has to exist before RefreshControls, because the page can be gone when that call
    // returns. The handler object itself lives on the stack of OnCommand and survives, but its
    // page reference then points at nothing.
    TPDAUIEngineElementPage::Watch alive(&page);
    page.RefreshControls();
    if (alive.PageAlive()) page.Invalidate();
  }
  // The key is translated by the engine before it is shown. ShowAutoHideMessage lays the page out
  // and repaints it, so a caller needs no refresh for the message's sake.
  void Message(const char* key) { page.ShowAutoHideMessage(page.engine->GetTranslatedText(DString(key))); }
  // Runs the command; on success shows the message and refreshes.
  void RunWithMessage(int id, const char* key) {
    TPDAUIEngineElementPage::Watch alive(&page);
    // A result of 0 means that there is nothing to report, so neither message nor refresh follows.
    // The command runs first and the watch is asked afterwards, since the command itself may have
    // ended the page.
    if (Run(id) == 0 || !alive.PageAlive()) return;
    // TrackStop and TrackActivate pass a null key: they want the refresh without a message.
    if (key != nullptr) Message(key);
    Refresh();
  }
  // Runs the command; on success refreshes.
  void RunAndRefresh(int id, int32_t last = -1) {
    TPDAUIEngineElementPage::Watch alive(&page);
    // The left side of the condition runs the command, so PageAlive is asked only after it.
    // Swapping the two would test the page before the call that can end it.
    if (Run(id, nullptr, last) != 0 && alive.PageAlive()) Refresh();
  }
  bool CommandChecked(int id, const char* argument = nullptr) {
    return MapViewCommandChecked(page.app->EngineDoor().MapView(), TCommandZuntemapadv(id, argument));
  }
  // Goes straight to the map view, past ExecuteAppCommand: there is no result, no reply and no
  // repaint, and without a map view nothing happens.
  void RunOnVisor(int id) {
    TVisor_ZuntemapPocket* visor = page.app->EngineDoor().MapView();
    if (visor == nullptr) return;
    TCommandZuntemapadv command(id);
    visor->EjecutaComanda(command);
  }
  void NextView(int slider) {
    // A skin may lack this slider; the refresh, the saving and the layout below run all the same.
    if (TPDAUIEngineElementSliderBox* box = page.Slider(slider)) box->SlideNext();
    TPDAUIEngineElementPage::Watch alive(&page);
    page.RefreshControls();
    if (!alive.PageAlive()) return;
    // Saved after the slide, so that RestoreSliderState later finds the view the user has just
    // chosen. The page must be known to live by now, as this and the next two calls work on it.
    page.SaveSliderState();
    page.UpdateLayout();
    page.Invalidate();
  }
  void Zoom(TPDAUIEngineCommand& event, int id) {
    // A zoom from a button that is still held down switches quick repainting on. A zoom without a
    // sender, or from a button no longer pressed, switches it off, and so does the "repaint"
    // event.
    page.engine->quickRepaint = (event.sender != nullptr && event.sender->pressed != 0) ? 1 : 0;
    // The command gets the event's elapsed time as its last argument, where other callers of
    // RunAndRefresh leave -1.
    RunAndRefresh(id, static_cast<int32_t>(event.elapsed));
  }
  // The context menu of the map (field -1) or of a data field.
  void OpenContextMenu(int32_t field) {
    auto menu = std::make_unique<TPageContextMenu>(page.app, 1, field, 0);
    // The return event must be set before OpenPage, which takes over the menu through the moved
    // pointer. The answer "showToolsMenuEnd" is one that the event table absorbs.
    menu->returnEvent = TPDAUIEngineCommand(&page, "showToolsMenuEnd");
    page.engine->OpenPage(std::move(menu));
  }
  // The data item whose context menu was asked: the sender, or the first
  // one in the sender box.
  static TGadgetPolivalentDataItem* DataItemOf(TPDAUIEngineElement* sender) {
    if (auto* item = dynamic_cast<TGadgetPolivalentDataItem*>(sender)) return item;
    auto* box = dynamic_cast<TPDAUIEngineElementBox*>(sender);
    if (box == nullptr) return nullptr;
    VectorP<TPDAUIEngineElement> all(10, 10, false);
    box->CollectElements(all, false);
    for (int i = 0; i < all.Count(); ++i) {
      // The first data item in the order of collection wins: in a box with two of them the second
      // is not reachable this way.
      if (auto* item = dynamic_cast<TGadgetPolivalentDataItem*>(all.At(i))) return item;
    }
    return nullptr;
  }
  void TapAction() {
    // Shared by a tap on the next manoeuvre and one on the area above. The setting knows three
    // actions, 0 to 2; with another value the tap has no effect.
    switch (page.app->EngineDoor().Config().tapAction.GetValor()) {
      case 0:
        page.Send("showMenu");
        break;
      case 1:
        Run(kCmdDataPages);
        break;
      case 2:
        // The opened page gets the list that the main tool bar shows at this moment, so both offer
        // the same commands.
        page.engine->OpenPage(std::make_unique<TPageMapToolbar>(page.app, page.MainToolBarList()));
        break;
      default:
        break;
    }
  }

  // Events the map takes without acting on them, so that they go no further.
  void Absorb(TPDAUIEngineCommand&) {}
  // The event families call their handler with a second argument, hence this twin of Absorb.
  // Taking an event here keeps OnCommand from marking it as not handled.
  void AbsorbFamily(TPDAUIEngineCommand&, const DString&) {}

  void Loaded(TPDAUIEngineCommand&) {
    TPDAUIEngineElementPage::Watch alive(&page);
    Refresh();
    // The dark skins start on their control page: only at the first load,
    // while the page that hosts the map is itself still loading.
    if (alive.PageAlive() && page.DarknessSkin() && page.owner != nullptr && page.owner != &page &&
        page.owner->opened == 0) {
      page.Send("showControlPage");
    }
  }
  void ShowRadars(TPDAUIEngineCommand& event) {
    // After a reload the owner is the page itself. Passing the event on would then bring it
    // straight back to this handler, without end, so only a different page gets it.
    if (page.owner != nullptr && page.owner != &page) page.owner->OnCommand(event);
  }
  void SwitchFullScreen(TPDAUIEngineCommand&) {
    page.fullScreen = page.fullScreen ? 0 : 1;
    // The setting follows the page's flag before the refresh runs, so that whatever reads either
    // of them during the refresh sees the same new state.
    page.app->EngineDoor().Config().fullScreen.SetValor(page.fullScreen != 0);
    TPDAUIEngineElementPage::Watch alive(&page);
    page.RefreshControls();
    if (!alive.PageAlive()) return;
    page.UpdateLayout();
    page.Invalidate();
  }
  void Repaint(TPDAUIEngineCommand&) {
    page.engine->quickRepaint = 0;
    page.Invalidate();
  }
  void ZoomIn(TPDAUIEngineCommand& event) { Zoom(event, kCmdZoomIn); }
  void ZoomOut(TPDAUIEngineCommand& event) { Zoom(event, kCmdZoomOut); }
  void ChangeMode3D(TPDAUIEngineCommand&) {
    TPDAUIEngineElementPage::Watch alive(&page);
    if (Run(kCmdView3D) == 0 || !alive.PageAlive()) return;
    // The refresh comes before the message because it updates which of the mode buttons is on
    // show, and the message is chosen by that. With none of the three shown, the mode changes
    // without a message.
    page.RefreshControls();
    if (!alive.PageAlive()) return;
    if (page.Shown(TPageMap::kBtn3D) || page.Shown(TPageMap::kBtn3DPlus)) {
      Message("{R156}");
    } else if (page.Shown(TPageMap::kBtn2D)) {
      Message("{G134}");
    }
    page.Invalidate();
  }
  void ChangeNightDay(TPDAUIEngineCommand&) {
    TPDAUIEngineElementPage::Watch alive(&page);
    // The page is built again instead of refreshed. Nothing touches it after Reload, so no second
    // look at the watch is needed.
    if (Run(kCmdDayNight) != 0 && alive.PageAlive()) page.Reload(0, 0);
  }
  void ChangePanningRotating(TPDAUIEngineCommand&) {
    // While moving is the checked mode the switch goes to rotating, otherwise to moving. Going
    // through the two events gives this way the same messages and refresh as the direct ones.
    page.Send(CommandChecked(kCmdMoveMap) ? "changeRotating" : "changePanning");
  }
  void ChangePanning(TPDAUIEngineCommand&) { RunWithMessage(kCmdMoveMap, "{H170}"); }
  void ChangeRotating(TPDAUIEngineCommand&) { RunWithMessage(kCmdRotateMap, "{H169}"); }
  // The message says what the command left: following or not.
  void ChangeAutoCenter(TPDAUIEngineCommand&) {
    TPDAUIEngineElementPage::Watch alive(&page);
    if (Run(kCmdAutoCentre) == 0 || !alive.PageAlive()) return;
    Message(CommandChecked(kCmdAutoCentre) ? kFollowingOn : kFollowingOff);
    Refresh();
  }
  void MovingMapArrows(TPDAUIEngineCommand&) {
    // The popups close even when there is no map view to act on afterwards.
    page.CloseAllPopups();
    TVisor_ZuntemapPocket* visor = page.app->EngineDoor().MapView();
    if (visor == nullptr) return;
    if (CommandChecked(kCmdMapMode) && page.gadget != nullptr) {
      const TPointIG point = visor->pointerPos;
      // The pointer position is turned into one relative to the gadget: a pointer at 150, 90 with
      // the gadget's corner at 20, 30 gives 130, 60.
      const int gx = point.x - page.gadget->screenRect.left;
      const int gy = point.y - page.gadget->screenRect.top;
      bool handled = false;
      // With the map mode already on, a press and a release at the same point act as a tap on the
      // map. Both are needed, as a press alone would leave the gadget waiting for its release.
      page.gadget->OnMouseDown(gx, gy, 0, 0, 0);
      page.gadget->OnMouseUp(gx, gy, 0, handled);
      return;
    }
    RunOnVisor(kCmdMapMode);
    page.Invalidate();
  }
  void HidePhoto(TPDAUIEngineCommand&) { page.ShowFotoView(TStringNomFitx(""), DString(""), 0, 0); }
  void ChangeView(TPDAUIEngineCommand&) { NextView(TPageMap::kSliderBox); }
  // The event name for this in the table is spelled "chageViewButtons"; a sender has to use
  // exactly that spelling to get here.
  void ChangeViewButtons(TPDAUIEngineCommand&) { NextView(TPageMap::kSliderBoxButtons); }
  void RefreshAll(TPDAUIEngineCommand&) {
    // During a shutdown the page closes instead of rebuilding its bars. Since closing sub-pages
    // often answer with "refresh", this is also how the map goes away after one of them ended the
    // program.
    if (page.engine->shuttingDown != 0) {
      page.Close(1);
      return;
    }
    TPDAUIEngineElementPage::Watch alive(&page);
    // The tool bars are filled first, so that the refresh after it sets the states of the new
    // entries and not of ones about to be replaced.
    page.Send("loadToolbarButtons");
    if (alive.PageAlive()) Refresh();
  }
  void GoHome(TPDAUIEngineCommand&) { RunWithMessage(kCmdGoHome, "{R109}"); }
  void ShowDataPages(TPDAUIEngineCommand&) { Run(kCmdDataPages); }
  void ShowFirstDataPage(TPDAUIEngineCommand&) { Run(kCmdDataPages, nullptr, -1, nullptr, {.first = 1}); }
  void ShowLastDataPage(TPDAUIEngineCommand&) { Run(kCmdDataPages, nullptr, -1, nullptr, {.second = 1}); }
  void StopNavigation(TPDAUIEngineCommand&) { RunWithMessage(kCmdStopNavigation, "{R38}"); }
  void Mute(TPDAUIEngineCommand&) {
    TPDAUIEngine& engine = *page.engine;
    TPDAUIEngineElement* button = page.Element(TPageMap::kBtnMute);
    // The old state is read before the switch and decides all that follows. With sound on, muted
    // is false: the engine is muted, the button becomes checked and pressed, and {G156} is shown.
    // With sound off it is the reverse, with {G157}. A skin without the button still switches the
    // sound.
    const bool muted = engine.GetSoundMute() != 0;
    engine.SetSoundMute(muted ? 0 : 1);
    if (button != nullptr) {
      button->SetChecked(!muted);
      button->SetPressed(!muted);
    }
    Message(muted ? "{G157}" : "{G156}");
    Refresh();
  }
  void ChangeOnRoad(TPDAUIEngineCommand&) {
    TPDAUIEngineElementPage::Watch alive(&page);
    if (Run(kCmdOnRoadOffRoad) == 0 || !alive.PageAlive()) return;
    // The setting is read after the command has changed it: 1 selects {G166}, any other value
    // {G167}.
    Message(page.app->EngineDoor().Config().roadMode.GetValor() == 1 ? "{G166}" : "{G167}");
    page.Reload(0, 0);
  }
  void LoadToolBars(TPDAUIEngineCommand&) { page.LoadToolBars(); }
  void LoadDataBar(TPDAUIEngineCommand&) { page.LoadDataBar(false); }
  void LoadUpperDataBar(TPDAUIEngineCommand&) { page.LoadDataBar(true); }
  void LoadTrackChart(TPDAUIEngineCommand&) { page.LoadTrackChart(); }
  void Tapped(TPDAUIEngineCommand&) { TapAction(); }
  void TappedAbove(TPDAUIEngineCommand&) {
    page.engine->PlaySound(DString("soundButton"), 1, 1);
    TapAction();
  }
  // The command menu of the skin's kind, answering "refresh" when it closes.
  void ShowMenu(TPDAUIEngineCommand&) {
    const DString& skin = page.engine->skinSettings.skinName;
    std::unique_ptr<TPDAUIEngineElementPage> menu;
    // The kinds are tested in this order and the first match decides; a skin of none of them gets
    // TPageMenu.
    if (skin_names::IsSkinOfKind(skin, skin_names::kDuredi)) {
      menu = std::make_unique<TPageMenuDuredi>(page.app, -1);
    } else if (skin_names::IsSkinOfKind(skin, skin_names::kAndroid)) {
      menu = std::make_unique<TPageMenuRaw>(page.app, nullptr);
    } else if (skin_names::IsSkinOfKind(skin, skin_names::kDarkness)) {
      menu = std::make_unique<TPageMenu3>(page.app, -1);
    } else {
      menu = std::make_unique<TPageMenu>(page.app, -1);
    }
    // The answer leads to RefreshAll, so closing the menu also fills the tool bars again, or
    // closes the map when the engine is shutting down.
    menu->returnEvent = TPDAUIEngineCommand(&page, "refresh");
    page.engine->OpenPage(std::move(menu), nullptr, false);
  }
  // The tools of the object the map view shows, or of the map.
  void ShowToolsMenu(TPDAUIEngineCommand&) {
    TVisor_ZuntemapPocket* visor = page.app->EngineDoor().MapView();
    TElementoGPS* object = visor != nullptr ? visor->GetObjetoSeleccionado() : nullptr;
    auto menu = std::make_unique<TPageToolsMenu>(page.app, object, 0);
    menu->returnEvent = TPDAUIEngineCommand(&page, "showToolsMenuEnd");
    page.engine->OpenPage(std::move(menu));
  }
  void ShowVolume(TPDAUIEngineCommand&) { Run(kCmdAudio, "refresh"); }
  void ShowSatellites(TPDAUIEngineCommand&) { Run(kCmdSatellites, "showSatellitesPageEnd"); }
  void ShowStatus(TPDAUIEngineCommand&) {
    // The page opens only while this setting is 0. TrackPause relies on the check too, as it asks
    // for the status page each time it gets through.
    if (page.app->EngineDoor().Config().statusPage.GetValor() == 0) Run(kCmdStatus, "showStatusPageEnd");
  }
  void ShowControl(TPDAUIEngineCommand&) {
    if (page.returnEvent.name.Length() == 0) {
      Run(kCmdControl);
      return;
    }
    // When somebody waits for the map page's own answer, the control page is given a copy of that
    // return event. Its reply then goes to the one waiting and not to the map.
    TPDAUIEngineCommand reply(page.returnEvent);
    page.app->ExecuteAppCommand(kCmdControl, &reply, -1, nullptr);
  }
  void ShowTrafficEvents(TPDAUIEngineCommand&) { Run(kCmdTrafficEvents, "showEventsTMCEnd"); }
  // A page the map opened has closed.
  void PageClosed(TPDAUIEngineCommand&) { page.Send("refresh"); }
  void ShowMapContextMenu(TPDAUIEngineCommand&) {
    if (!page.app->EngineDoor().Config().mapTouch.IsOn()) return;
    if (page.app->EngineDoor().MapView() != nullptr)
      page.app->EngineDoor().MapView()->SetFocus_Objeto_Coords(false);
    OpenContextMenu(TPageContextMenu::kMapMenu);
  }
  void ShowDataFieldContextMenu(TPDAUIEngineCommand& event) {
    // Without a data-item gadget the request is ignored.
    if (!page.app->EngineDoor().CanShowContextMenu()) return;
    // The field id of the item found tells the menu which field it is for; the menu of the map
    // itself uses kMapMenu in the same place.
    if (TGadgetPolivalentDataItem* item = DataItemOf(event.sender)) OpenContextMenu(item->fieldId);
  }
  void ContextMenuClosed(TPDAUIEngineCommand&) { page.app->EngineDoor().PauseMovingMapCentering(false); }
  void MenuItemClicked(TPDAUIEngineCommand& event) {
    auto* item = dynamic_cast<TPDAUIEngineElementMenuItem*>(event.sender);
    // Senders that are not menu items, and items without a command, are ignored.
    if (item == nullptr || item->command == nullptr) return;
    // The answer may come when a page the command opened closes, after a
    // rebuild of the bars deleted the item: it carries the item as a
    // token only, and the command id in its x field.
    TPDAUIEngineCommand reply(&page, "menuItemClickedEnd");
    reply.data = item;
    reply.x = item->command->idComanda;
    const DString argument(item->command->parametro);
    // All that the command needs from the item is gathered before the call starts: the id in
    // reply.x, the parameter in a local string and the three values in the extras. The item must
    // not be touched after the call, as it may be deleted by then.
    page.app->ExecuteAppCommand(
        reply.x, &reply, -1, argument.Get_str(),
        {.first = item->pointer, .second = item->callerValue1, .third = item->callerValue2});
  }
  void MenuItemClickedEnd(TPDAUIEngineCommand& event) {
    // The token is only compared with null and must never be followed, because the item may no
    // longer exist. A result of 0 means that the command changed nothing, so there is nothing to
    // refresh.
    if (event.data == nullptr || event.result == 0) return;
    if (page.engine->shuttingDown != 0) {
      page.Close(1);
      return;
    }
    if (event.x != kCmdQuit) {
      TPDAUIEngineElementPage::Watch alive(&page);
      page.RefreshControls();
      if (!alive.PageAlive()) return;
      // Reload can end the page as well, hence the watch is asked once more before the repaint.
      if (page.NeedsReload()) page.Reload(0, 0);
      if (alive.PageAlive()) page.Invalidate();
      return;
    }
    TVisor_ZuntemapPocket* visor = page.app->EngineDoor().MapView();
    // Quitting needs the consent of the map view; without a map view, or when it refuses the
    // command, the program stays open and the page unchanged.
    if (visor == nullptr || !visor->CompruebaComanda(1, kCmdQuit)) return;
    page.app->EngineDoor().RegistraGPS2("----> SHUTDOWN TPageMap::OnCommand menuItemClickedEnd", true);
    // The engine is reached through the page, so it is told to shut down before the page closes.
    page.engine->Shutdown();
    page.Close(1);
  }
  void TrackStop(TPDAUIEngineCommand&) { RunWithMessage(kCmdTrackEnd, nullptr); }
  void TrackActivate(TPDAUIEngineCommand&) { RunWithMessage(kCmdTrackActivate, nullptr); }
  void TrackPause(TPDAUIEngineCommand&) {
    TPDAUIEngineElementPage::Watch alive(&page);
    Run(kCmdTrackPause);
    if (!alive.PageAlive()) return;
    if (TPDAUIEngineElement* button = page.Element(TPageMap::kBtnTrackPause)) {
      // The command's result is not tested: the button takes its look from the states as they are
      // now. A log status other than 0 gives the pause picture, meaning what the next press does,
      // and 0 the play picture.
      button->SetChecked(CommandChecked(kCmdTrackPause, "0"));
      const bool recording = page.app->EngineDoor().Config().trackLogStatus.GetValor() != 0;
      button->SetAttribute("image", recording ? "pageStatusTrackPause" : "pageStatusTrackPlay");
    }
    page.engine->PostEvent(TPDAUIEngineCommand(&page, "showStatusPage"));
  }
  void DataModified(TPDAUIEngineCommand&) {
    TPDAUIEngineElementPage::Watch alive(&page);
    const char* names[3] = {"loadPolivalentDataFields", "loadPolivalentDataFieldsSuperior", "loadToolbarButtons"};
    for (const char* name : names) {
      page.Send(name);
      // Each load can end the page, so the watch is asked after every one and the rest is dropped
      // when the page is gone. The refresh comes last because it works on the bars these loads
      // have filled.
      if (!alive.PageAlive()) return;
    }
    Refresh();
  }
  void Cancel(TPDAUIEngineCommand&) {
    // While the map mode is on, cancelling sends the map mode command to leave it, the same
    // command with which MovingMapArrows enters it. Otherwise cancelling acts as the auto-centre
    // button.
    if (CommandChecked(kCmdMapMode)) {
      RunOnVisor(kCmdMapMode);
    } else {
      page.Send("changeAutoCenter");
    }
  }
  // Window-message events carry wParam in y and lParam in x.
  void RealTimeMessage(TPDAUIEngineCommand& event) {
    TVisor_ZuntemapPocket* visor = page.app->EngineDoor().MapView();
    // The two parameters are swapped back here: a message with wParam 7 and lParam 3 arrives as y
    // = 7 and x = 3. The controls are refreshed only when the map view reports that the message
    // concerned it.
    if (visor != nullptr && visor->MensajeTiempoReal(static_cast<WPARAM>(event.y), static_cast<LPARAM>(event.x))) {
      page.RefreshControls();
    }
  }
  void CancelDemo(TPDAUIEngineCommand&) {
    TEngineDoor& iface = page.app->EngineDoor();
    if (!iface.ControlFlota_EsActivo() || iface.MapView() == nullptr) return;
    iface.MapView()->CancelMovingMap();
    page.RefreshControls();
  }
  void EngineApi(TPDAUIEngineCommand& event) {
    if (page.app->EngineDoor().MapView() != nullptr) {
      page.app->EngineDoor().MapView()->Ejec_Zuntemap_API(static_cast<WPARAM>(event.y),
                                                          static_cast<LPARAM>(event.x));
    }
  }
  // The lists read again; the bars follow them at once, and what still
  // points at the old items (an open menu) keeps them through its claim.
  void ReloadMenus(TPDAUIEngineCommand&) {
    page.app->EngineDoor().ReloadCommandLists(false);
    page.Send("loadToolbarButtons");
  }
  void CloseMessage(TPDAUIEngineCommand& event) {
    TEngineDoor& iface = page.app->EngineDoor();
    if (!iface.SetVideoPowerOnIfOff()) {
      iface.CancelPowerOff(static_cast<WPARAM>(event.y), static_cast<LPARAM>(event.x));
    } else {
      Run(kCmdQuit);
    }
  }
  void ForcedClose(TPDAUIEngineCommand& event) {
    // Unlike CloseMessage this asks nothing first. The command gets wParam as its first extra
    // value and lParam as its second, in the order of the window message.
    Run(kCmdSwitchOff, nullptr, 0, nullptr, {.first = event.y, .second = event.x});
  }
  void StorageCardChanged(TPDAUIEngineCommand& event) {
    Run(kCmdStorageCardChanged, nullptr, 0, nullptr, {.first = event.y, .second = event.x});
  }
  void SwitchMapView(TPDAUIEngineCommand& event) {
    if (!page.app->EngineDoor().Config().mapTouch.IsOn()) return;
    // With this argument the event asks for the tool view itself; without it, the event switches
    // to whichever view is not on show.
    const bool force = event.argument.Strcmp("forceToolMode") == 0;
    // Only a tap from the map gadget can be a late one, aimed at a tool view that has just gone.
    // When it is taken, the tool view is already back, and going on would switch it away again.
    if (!force && event.sender != nullptr && event.sender == page.Gadget() &&
        page.TakeLateToolViewTap(event.x, event.y)) {
      return;
    }
    if (force) {
      page.ShowToolViewBars();
    } else {
      page.SwitchViewsBack();
    }
    // A forced request gives 1 whatever the state was, so repeating it keeps the tool view.
    // Otherwise 1 becomes 0 and 0 becomes 1.
    page.engine->toolView = force ? 1 : (page.engine->toolView != 0 ? 0 : 1);
    // The hold time of the tool view counts from here: with kToolViewHold at 3000, a switch at
    // 10000 keeps it until 13000 unless pointer input prolongs it.
    page.lastViewSwitch = page.engine->GetMilliseconds();
    // This switch was asked for, so the next tap on the map must not pass for a late one.
    page.m_switchedBackByItself = false;
    TPDAUIEngineElementPage::Watch alive(&page);
    page.RefreshControls();
    if (alive.PageAlive()) page.UpdateLayout();
  }
  void CenterOrShowDataPage(TPDAUIEngineCommand&) {
    // The button's visibility, as the last refresh left it, decides: an event sent to a map
    // without the button on show opens the data pages.
    if (page.Shown(TPageMap::kBtnAutoCenter)) {
      page.Send("changeAutoCenter");
    } else {
      Run(kCmdDataPages);
    }
  }
  void OpenFile(TPDAUIEngineCommand&, const DString&) { Run(kCmdOpenFile); }
  void OpenRecentFile(TPDAUIEngineCommand&, const DString& index) {
    // The rest of the event name is the index, added to the first command id: "openRecentFile3"
    // runs kCmdRecentFile + 3. The ids must therefore be consecutive. A name without a number
    // counts as index 0.
    RunAndRefresh(kCmdRecentFile + std::atoi(index.Get_str()));
  }

  static constexpr const char* kFollowingOn = "{R154}";
  static constexpr const char* kFollowingOff = "{R155}";

  // Many handlers run commands that can delete this page. After such a call the reference may be
  // used only when a watch taken beforehand says that the page is alive.
  TPageMap& page;
};

// Several names may share one member, as the closing answers of sub-pages do. An event the page
// should swallow needs a row with Absorb, since a name found in neither table is handed back as
// not handled.
const TPDAUIEngineEventRow<TPageMapEvents> TPageMapEvents::kEvents[] = {
    {"load", &TPageMapEvents::Loaded},
    {"showPageRadars", &TPageMapEvents::ShowRadars},
    {"showFullScreenSoft", &TPageMapEvents::SwitchFullScreen},
    {"repaint", &TPageMapEvents::Repaint},
    {"zoomIn", &TPageMapEvents::ZoomIn},
    {"zoomOut", &TPageMapEvents::ZoomOut},
    {"change3Dmode", &TPageMapEvents::ChangeMode3D},
    {"changeNightDay", &TPageMapEvents::ChangeNightDay},
    {"changePanningRotating", &TPageMapEvents::ChangePanningRotating},
    {"changePanning", &TPageMapEvents::ChangePanning},
    {"changeRotating", &TPageMapEvents::ChangeRotating},
    {"changeAutoCenter", &TPageMapEvents::ChangeAutoCenter},
    {"changeMovingMapArrows", &TPageMapEvents::MovingMapArrows},
    {"hideMainFotoView", &TPageMapEvents::HidePhoto},
    {"changeView", &TPageMapEvents::ChangeView},
    {"chageViewButtons", &TPageMapEvents::ChangeViewButtons},
    {"refresh", &TPageMapEvents::RefreshAll},
    {"goHome", &TPageMapEvents::GoHome},
    {"showPolivalentDatePage", &TPageMapEvents::ShowDataPages},
    {"showPolivalentDatePageFirst", &TPageMapEvents::ShowFirstDataPage},
    {"showPolivalentDatePageLast", &TPageMapEvents::ShowLastDataPage},
    {"viewTMCEvents", &TPageMapEvents::Absorb},
    {"viewRDSTuner", &TPageMapEvents::Absorb},
    {"stopNavigation", &TPageMapEvents::StopNavigation},
    {"muteOnOff", &TPageMapEvents::Mute},
    {"changeOnRoadOffRoad", &TPageMapEvents::ChangeOnRoad},
    {"loadToolbarButtons", &TPageMapEvents::LoadToolBars},
    {"loadPolivalentDataFields", &TPageMapEvents::LoadDataBar},
    {"loadPolivalentDataFieldsSuperior", &TPageMapEvents::LoadUpperDataBar},
    {"zunteEngine_loadGraphData", &TPageMapEvents::LoadTrackChart},
    {"nextManuobreAction", &TPageMapEvents::Tapped},
    {"clickedAboveAction", &TPageMapEvents::TappedAbove},
    {"showMenu", &TPageMapEvents::ShowMenu},
    {"showToolsMenu", &TPageMapEvents::ShowToolsMenu},
    {"showToolsMenuEnd", &TPageMapEvents::Absorb},
    {"showPageVolume", &TPageMapEvents::ShowVolume},
    {"showSatellitesPage", &TPageMapEvents::ShowSatellites},
    {"showSatellitesPageEnd", &TPageMapEvents::PageClosed},
    {"showStatusPage", &TPageMapEvents::ShowStatus},
    {"showControlPage", &TPageMapEvents::ShowControl},
    {"showStatusPageEnd", &TPageMapEvents::PageClosed},
    {"showEventsTMCPage", &TPageMapEvents::ShowTrafficEvents},
    {"showEventsTMCEnd", &TPageMapEvents::PageClosed},
    {"showGadgetVisor2DContextMenu", &TPageMapEvents::ShowMapContextMenu},
    {"showContextMenu", &TPageMapEvents::ShowMapContextMenu},
    {"showGadgetVisor2DContextMenuEnd", &TPageMapEvents::ContextMenuClosed},
    {"showGadgetPolivalentDataFieldContextMenu", &TPageMapEvents::ShowDataFieldContextMenu},
    {"showGadgetPolivalentDataFieldContextMenuEnd", &TPageMapEvents::ContextMenuClosed},
    {"menuItemClicked", &TPageMapEvents::MenuItemClicked},
    {"menuItemClickedEnd", &TPageMapEvents::MenuItemClickedEnd},
    {"trackStop", &TPageMapEvents::TrackStop},
    {"trackActivate", &TPageMapEvents::TrackActivate},
    {"trackPause", &TPageMapEvents::TrackPause},
    {"zunteEngine_datosModificados", &TPageMapEvents::DataModified},
    {"cancel", &TPageMapEvents::Cancel},
    {"WM_POSTIEMPOREAL", &TPageMapEvents::RealTimeMessage},
    {"WM_ACTU_FRAME_GRAFICAS", &TPageMapEvents::Absorb},
    {"WM_ACTU_PINTA_POLIVALENTE", &TPageMapEvents::Absorb},
    {"WM_CANCEL_MOVINGMAP_DEMO", &TPageMapEvents::CancelDemo},
    {"WM_ZUNTEMAP_API", &TPageMapEvents::EngineApi},
    {"WM_ITV_RELOADMENU", &TPageMapEvents::ReloadMenus},
    {"WM_CLOSE", &TPageMapEvents::CloseMessage},
    {"WM_CLOSE_FORCE", &TPageMapEvents::ForcedClose},
    {"WM_SD_CHANGED", &TPageMapEvents::StorageCardChanged},
    {"switchMapView", &TPageMapEvents::SwitchMapView},
    {"centerOrShowDataPage", &TPageMapEvents::CenterOrShowDataPage},
};

// These rows are tried only after the full names above have failed, so an event that begins like a
// family can still get a row of its own there.
const TPDAUIEngineEventPrefixRow<TPageMapEvents> TPageMapEvents::kEventFamilies[] = {
    {"showFileOpen", &TPageMapEvents::OpenFile},
    {"openRecentFile", &TPageMapEvents::OpenRecentFile},
    {"bluetooth", &TPageMapEvents::AbsorbFamily},
};

void TPageMap::OnCommand(TPDAUIEngineCommand& event) {
  TPageMapEvents events(*this);
  // A handler may have deleted the page, so nothing of it is touched after a match. Setting
  // handled to 0 is left to events that neither table knows, which lets others take them.
  if (DispatchEvent(events, TPageMapEvents::kEvents, event)) return;
  if (!DispatchEventFamily(events, TPageMapEvents::kEventFamilies, event)) event.handled = 0;
}

void TPageMap::ShowAutoHideMessage(const DString& text) {
  TPDAUIEngineElement* message = m_elements[kLblAutoHideMessage];
  TPDAUIEngineElement* box = m_elements[kBoxAutoHideMessage];
  if (message != nullptr) message->SetText(text);
  if (box != nullptr) {
    box->SetVisible(true);
    // The time is set anew with each message, so a second one that arrives while the box is still
    // open gets its full time on show.
    box->lastEventTime = engine->GetMilliseconds();
    box->StartTimer();
  }
  // Recorded just before the layout that gives the strip its place; a skin without the box has no
  // strip to make room for. The layout must come after the text and the visibility, as it has to
  // reckon with both.
  m_messageLaidOut = box != nullptr;
  UpdateLayout();
  Invalidate();
}

// The map page's event table: its buttons, bars and menus, the engine
// library's broadcasts and the program's window messages become commands
// of the engine library, sub-pages and refreshes.
#include <cstdlib>
#include <cstring>

#include "ComandasZuntemap.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineSkinSettings.h"
#include "PageMain.h"
#include "PageMap.h"
#include "pages/dialogs/PageContextMenu.h"
#include "pages/menu/PageMapToolbar.h"
#include "pages/menu/PageMenu.h"
#include "pages/menu/PageToolsMenu.h"
#include "pages/menu/PageMenu3.h"
#include "pages/menu/PageMenuDuredi.h"
#include "pages/menu/PageMenuRaw.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementMenuItem.h"
#include "elements/PDAUIEngineElementSliderBox.h"
#include "widgets/GadgetPolivalentDataItem.h"
#include "widgets/GadgetVisor2D.h"

class TPageMapEvents {
 public:
  using Handler = void (*)(TPageMap& page, TPDAUIEngineCommand& event);
  struct Row {
    const char* name;
    Handler run;
  };
  struct PrefixRow {
    const char* prefix;
    Handler run;
  };
  static const Row kRows[];
  static const PrefixRow kPrefixRows[];

  // Runs command id through the application; its result.
  static int Run(TPageMap& page, int id, const char* reply = nullptr, int32_t last = -1,
                 const char* argument = nullptr, intptr_t extra1 = 0, intptr_t extra2 = 0) {
    if (reply == nullptr) return page.app->ExecuteAppCommand(id, nullptr, last, argument, extra1, extra2);
    TPDAUIEngineCommand replyEvent(&page, reply);
    return page.app->ExecuteAppCommand(id, &replyEvent, last, argument, extra1, extra2);
  }
  static void Refresh(TPageMap& page) {
    TPDAUIEngineElementPage::Watch alive(&page);
    page.RefreshControls();
    if (alive.PageAlive()) page.Invalidate();
  }
  static void Message(TPageMap& page, const char* key) {
    page.ShowAutoHideMessage(page.engine->GetTranslatedText(DString(key)));
  }
  // Runs the command; on success shows the message and refreshes.
  static void RunWithMessage(TPageMap& page, int id, const char* key) {
    TPDAUIEngineElementPage::Watch alive(&page);
    if (Run(page, id) == 0 || !alive.PageAlive()) return;
    if (key != nullptr) Message(page, key);
    Refresh(page);
  }
  static bool CommandChecked(TPageMap& page, int id, const char* argument = nullptr) {
    TVisor_ZuntemapPocket* visor = page.app->engineInterface.visor;
    if (visor == nullptr) return false;
    TCommandZuntemapadv command(id, argument);
    int kind = 0;
    bool checked = false;
    bool shown = true;
    bool usable = true;
    visor->EstadoComanda(command, kind, checked, shown, usable);
    return checked;
  }
  static void RunOnVisor(TPageMap& page, int id) {
    TVisor_ZuntemapPocket* visor = page.app->engineInterface.visor;
    if (visor == nullptr) return;
    TCommandZuntemapadv command(id);
    visor->EjecutaComanda(command);
  }
  static void NextView(TPageMap& page, int slider) {
    if (TPDAUIEngineElementSliderBox* box = page.Slider(slider)) box->SlideNext();
    TPDAUIEngineElementPage::Watch alive(&page);
    page.RefreshControls();
    if (!alive.PageAlive()) return;
    page.SaveSliderState();
    page.UpdateLayout();
    page.Invalidate();
  }
  static void Zoom(TPageMap& page, TPDAUIEngineCommand& event, int id) {
    page.engine->quickRepaint = (event.sender != nullptr && event.sender->pressed != 0) ? 1 : 0;
    TPDAUIEngineElementPage::Watch alive(&page);
    if (Run(page, id, nullptr, static_cast<int32_t>(event.elapsed)) != 0 && alive.PageAlive()) Refresh(page);
  }
  static void MenuItemClicked(TPageMap& page, TPDAUIEngineCommand& event) {
    auto* item = dynamic_cast<TPDAUIEngineElementMenuItem*>(event.sender);
    if (item == nullptr || item->command == nullptr) return;
    // The answer may come when a page the command opened closes, after a
    // rebuild of the bars deleted the item: it carries the item as a
    // token only, and the command id in its x field.
    TPDAUIEngineCommand reply(&page, "menuItemClickedEnd");
    reply.data = item;
    reply.x = item->command->idComanda;
    const DString argument(item->command->parametro);
    page.app->ExecuteAppCommand(reply.x, &reply, -1, argument.Get_str(), item->pointer, item->callerValue1,
                                nullptr, item->callerValue2);
  }
  static void MenuItemClickedEnd(TPageMap& page, TPDAUIEngineCommand& event) {
    if (event.data == nullptr || event.result == 0) return;
    if (page.engine->shuttingDown != 0) {
      page.Close(1);
      return;
    }
    if (event.x != kCmdQuit) {
      TPDAUIEngineElementPage::Watch alive(&page);
      page.RefreshControls();
      if (!alive.PageAlive()) return;
      if (page.NeedsReload()) page.Reload(0, 0);
      if (alive.PageAlive()) page.Invalidate();
      return;
    }
    TVisor_ZuntemapPocket* visor = page.app->engineInterface.visor;
    if (visor == nullptr || !visor->CompruebaComanda(1, kCmdQuit)) return;
    page.app->engineInterface.RegistraGPS2("----> SHUTDOWN TPageMap::OnCommand menuItemClickedEnd", true);
    page.engine->Shutdown();
    page.Close(1);
  }
  // The context menu of the map (field -1) or of a data field.
  static void OpenContextMenu(TPageMap& page, int32_t field) {
    auto* menu = new TPageContextMenu(page.app, 1, field, 0);
    menu->returnEvent = TPDAUIEngineCommand(&page, "showToolsMenuEnd");
    page.engine->OpenPage(menu);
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
      if (auto* item = dynamic_cast<TGadgetPolivalentDataItem*>(all.At(i))) return item;
    }
    return nullptr;
  }
  // The command menu of the skin's kind, answering "refresh" when it closes.
  static void ShowMenu(TPageMap& page) {
    const DString& skin = page.engine->skinSettings.skinName;
    TPDAUIEngineElementPage* menu = nullptr;
    if (skin.strstr(TPageMenuDuredi::kSkinKind) >= 0) {
      menu = new TPageMenuDuredi(page.app, -1);
    } else if (skin.strstr("android") >= 0) {
      menu = new TPageMenuRaw(page.app, nullptr);
    } else if (skin.strstr("darkness") >= 0) {
      menu = new TPageMenu3(page.app, -1);
    } else {
      menu = new TPageMenu(page.app, -1);
    }
    menu->returnEvent = TPDAUIEngineCommand(&page, "refresh");
    page.engine->OpenPage(menu, nullptr, 0);
  }
  // The tools of the object the map view shows, or of the map.
  static void ShowToolsMenu(TPageMap& page) {
    TVisor_ZuntemapPocket* visor = page.app->engineInterface.visor;
    TElementoGPS* object = visor != nullptr ? visor->GetObjetoSeleccionado() : nullptr;
    auto* menu = new TPageToolsMenu(page.app, object, 0);
    menu->returnEvent = TPDAUIEngineCommand(&page, "showToolsMenuEnd");
    page.engine->OpenPage(menu);
  }
  static void TapAction(TPageMap& page) {
    switch (page.app->engineInterface.Config().tapAction.GetValor()) {
      case 0:
        page.Send("showMenu");
        break;
      case 1:
        Run(page, kCmdDataPages);
        break;
      case 2:
        page.engine->OpenPage(new TPageMapToolbar(page.app, page.MainToolBarList()));
        break;
      default:
        break;
    }
  }
  static void SwitchMapView(TPageMap& page, TPDAUIEngineCommand& event) {
    if (!page.app->engineInterface.Config().mapTouch.IsOn()) return;
    const bool force = event.argument.Strcmp("forceToolMode") == 0;
    if (force) {
      page.ShowToolViewBars();
    } else {
      page.SwitchViewsBack();
    }
    page.engine->toolView = force ? 1 : (page.engine->toolView != 0 ? 0 : 1);
    page.lastViewSwitch = page.engine->GetMilliseconds();
    TPDAUIEngineElementPage::Watch alive(&page);
    page.RefreshControls();
    if (alive.PageAlive()) page.UpdateLayout();
  }
  static void Mute(TPageMap& page) {
    TPDAUIEngine& engine = *page.engine;
    TPDAUIEngineElement* button = page.Element(TPageMap::kBtnMute);
    const bool muted = engine.GetSoundMute() != 0;
    engine.SetSoundMute(muted ? 0 : 1);
    if (button != nullptr) {
      button->SetChecked(!muted);
      button->SetPressed(!muted);
    }
    Message(page, muted ? "{G157}" : "{G156}");
    Refresh(page);
  }
  static void ChangeMode3D(TPageMap& page) {
    TPDAUIEngineElementPage::Watch alive(&page);
    if (Run(page, kCmdView3D) == 0 || !alive.PageAlive()) return;
    page.RefreshControls();
    if (!alive.PageAlive()) return;
    if (page.Shown(TPageMap::kBtn3D) || page.Shown(TPageMap::kBtn3DPlus)) {
      Message(page, "{R156}");
    } else if (page.Shown(TPageMap::kBtn2D)) {
      Message(page, "{G134}");
    }
    page.Invalidate();
  }
  static void ChangeOnRoad(TPageMap& page) {
    TPDAUIEngineElementPage::Watch alive(&page);
    if (Run(page, kCmdOnRoadOffRoad) == 0 || !alive.PageAlive()) return;
    Message(page, page.app->engineInterface.Config().roadMode.GetValor() == 1 ? "{G166}" : "{G167}");
    page.Reload(0, 0);
  }
  static void MovingMapArrows(TPageMap& page) {
    page.CloseAllPopups();
    TVisor_ZuntemapPocket* visor = page.app->engineInterface.visor;
    if (visor == nullptr) return;
    if (CommandChecked(page, kCmdMapMode) && page.gadget != nullptr) {
      const TPointIG point = visor->pointerPos;
      const int gx = point.x - page.gadget->screenRect.left;
      const int gy = point.y - page.gadget->screenRect.top;
      bool handled = false;
      page.gadget->OnMouseDown(gx, gy, 0, 0, 0);
      page.gadget->OnMouseUp(gx, gy, 0, handled);
      return;
    }
    RunOnVisor(page, kCmdMapMode);
    page.Invalidate();
  }
  static void TrackPause(TPageMap& page) {
    TPDAUIEngineElementPage::Watch alive(&page);
    Run(page, kCmdTrackPause);
    if (!alive.PageAlive()) return;
    if (TPDAUIEngineElement* button = page.Element(TPageMap::kBtnTrackPause)) {
      button->SetChecked(CommandChecked(page, kCmdTrackPause, "0"));
      const bool recording = page.app->engineInterface.Config().trackLogStatus.GetValor() != 0;
      button->SetAttribute("image", recording ? "pageStatusTrackPause" : "pageStatusTrackPlay");
    }
    page.engine->PostEvent(TPDAUIEngineCommand(&page, "showStatusPage"));
  }
  static void DataModified(TPageMap& page) {
    TPDAUIEngineElementPage::Watch alive(&page);
    const char* names[3] = {"loadPolivalentDataFields", "loadPolivalentDataFieldsSuperior", "loadToolbarButtons"};
    for (const char* name : names) {
      page.Send(name);
      if (!alive.PageAlive()) return;
    }
    Refresh(page);
  }
  // The lists read again; the bars follow them at once, and what still
  // points at the old items (an open menu) keeps them through its claim.
  static void ReloadMenus(TPageMap& page) {
    page.app->commandItems.Reload(page.app->engineInterface, false);
    page.Send("loadToolbarButtons");
  }
  static void OpenRecentFile(TPageMap& page, TPDAUIEngineCommand& event) {
    const int n = std::atoi(event.name.Get_str() + 14);
    TPDAUIEngineElementPage::Watch alive(&page);
    if (Run(page, kCmdRecentFile + n) != 0 && alive.PageAlive()) Refresh(page);
  }
  static void Cancel(TPageMap& page) {
    if (CommandChecked(page, kCmdMapMode)) {
      RunOnVisor(page, kCmdMapMode);
    } else {
      page.Send("changeAutoCenter");
    }
  }
  static void CloseMessage(TPageMap& page, TPDAUIEngineCommand& event) {
    TZuntemapEngineInterface& iface = page.app->engineInterface;
    if (!iface.SetVideoPowerOnIfOff()) {
      iface.CancelPowerOff(static_cast<WPARAM>(event.y), static_cast<LPARAM>(event.x));
    } else {
      Run(page, kCmdQuit);
    }
  }
  static void Dispatch(TPageMap& page, TPDAUIEngineCommand& event) {
    for (const Row* row = kRows; row->name != nullptr; ++row) {
      if (event.name.Strcmp(row->name) != 0) continue;
      if (row->run != nullptr) row->run(page, event);
      return;
    }
    for (const PrefixRow* row = kPrefixRows; row->prefix != nullptr; ++row) {
      if (event.name.strncmp(row->prefix, static_cast<int>(std::strlen(row->prefix))) != 0) continue;
      if (row->run != nullptr) row->run(page, event);
      return;
    }
    event.handled = 0;
  }
};

// Window-message events carry wParam in y and lParam in x.
const TPageMapEvents::Row TPageMapEvents::kRows[] = {
    {"load", [](TPageMap& p, TPDAUIEngineCommand&) {
       TPDAUIEngineElementPage::Watch alive(&p);
       Refresh(p);
       // The dark skins start on their control page: only at the first load,
       // while the page that hosts the map is itself still loading.
       if (alive.PageAlive() && p.DarknessSkin() && p.owner != nullptr && p.owner != &p && p.owner->opened == 0) {
         p.Send("showControlPage");
       }
     }},
    {"showPageRadars", [](TPageMap& p, TPDAUIEngineCommand& e) {
       if (p.owner != nullptr && p.owner != &p) p.owner->OnCommand(e);
     }},
    {"showFullScreenSoft", [](TPageMap& p, TPDAUIEngineCommand&) {
       p.fullScreen = p.fullScreen ? 0 : 1;
       p.app->engineInterface.Config().fullScreen.SetValor(p.fullScreen != 0);
       TPDAUIEngineElementPage::Watch alive(&p);
       p.RefreshControls();
       if (!alive.PageAlive()) return;
       p.UpdateLayout();
       p.Invalidate();
     }},
    {"repaint", [](TPageMap& p, TPDAUIEngineCommand&) {
       p.engine->quickRepaint = 0;
       p.Invalidate();
     }},
    {"zoomIn", [](TPageMap& p, TPDAUIEngineCommand& e) { Zoom(p, e, kCmdZoomIn); }},
    {"zoomOut", [](TPageMap& p, TPDAUIEngineCommand& e) { Zoom(p, e, kCmdZoomOut); }},
    {"change3Dmode", [](TPageMap& p, TPDAUIEngineCommand&) { ChangeMode3D(p); }},
    {"changeNightDay", [](TPageMap& p, TPDAUIEngineCommand&) {
       TPDAUIEngineElementPage::Watch alive(&p);
       if (Run(p, kCmdDayNight) != 0 && alive.PageAlive()) p.Reload(0, 0);
     }},
    {"changePanningRotating", [](TPageMap& p, TPDAUIEngineCommand&) {
       p.Send(CommandChecked(p, kCmdMoveMap) ? "changeRotating" : "changePanning");
     }},
    {"changePanning", [](TPageMap& p, TPDAUIEngineCommand&) { RunWithMessage(p, kCmdMoveMap, "{H170}"); }},
    {"changeRotating", [](TPageMap& p, TPDAUIEngineCommand&) { RunWithMessage(p, kCmdRotateMap, "{H169}"); }},
    {"changeAutoCenter", [](TPageMap& p, TPDAUIEngineCommand&) { RunWithMessage(p, kCmdAutoCentre, "{R153}"); }},
    {"changeMovingMapArrows", [](TPageMap& p, TPDAUIEngineCommand&) { MovingMapArrows(p); }},
    {"hideMainFotoView", [](TPageMap& p, TPDAUIEngineCommand&) {
       p.ShowFotoView(TStringNomFitx(""), DString(""), 0, 0);
     }},
    {"changeView", [](TPageMap& p, TPDAUIEngineCommand&) { NextView(p, TPageMap::kSliderBox); }},
    {"chageViewButtons", [](TPageMap& p, TPDAUIEngineCommand&) { NextView(p, TPageMap::kSliderBoxButtons); }},
    {"refresh", [](TPageMap& p, TPDAUIEngineCommand&) {
       if (p.engine->shuttingDown != 0) {
         p.Close(1);
         return;
       }
       TPDAUIEngineElementPage::Watch alive(&p);
       p.Send("loadToolbarButtons");
       if (alive.PageAlive()) Refresh(p);
     }},
    {"goHome", [](TPageMap& p, TPDAUIEngineCommand&) { RunWithMessage(p, kCmdGoHome, "{R109}"); }},
    {"showPolivalentDatePage", [](TPageMap& p, TPDAUIEngineCommand&) { Run(p, kCmdDataPages); }},
    {"showPolivalentDatePageFirst", [](TPageMap& p, TPDAUIEngineCommand&) { Run(p, kCmdDataPages, nullptr, -1, nullptr, 1); }},
    {"showPolivalentDatePageLast", [](TPageMap& p, TPDAUIEngineCommand&) {
       Run(p, kCmdDataPages, nullptr, -1, nullptr, 0, 1);
     }},
    {"viewTMCEvents", nullptr},
    {"viewRDSTuner", nullptr},
    {"stopNavigation", [](TPageMap& p, TPDAUIEngineCommand&) { RunWithMessage(p, kCmdStopNavigation, "{R38}"); }},
    {"muteOnOff", [](TPageMap& p, TPDAUIEngineCommand&) { Mute(p); }},
    {"changeOnRoadOffRoad", [](TPageMap& p, TPDAUIEngineCommand&) { ChangeOnRoad(p); }},
    {"loadToolbarButtons", [](TPageMap& p, TPDAUIEngineCommand&) { p.LoadToolBars(); }},
    {"loadPolivalentDataFields", [](TPageMap& p, TPDAUIEngineCommand&) { p.LoadDataBar(false); }},
    {"loadPolivalentDataFieldsSuperior", [](TPageMap& p, TPDAUIEngineCommand&) { p.LoadDataBar(true); }},
    {"zunteEngine_loadGraphData", [](TPageMap& p, TPDAUIEngineCommand&) { p.LoadTrackChart(); }},
    {"nextManuobreAction", [](TPageMap& p, TPDAUIEngineCommand&) { TapAction(p); }},
    {"clickedAboveAction", [](TPageMap& p, TPDAUIEngineCommand&) {
       p.engine->PlaySound(DString("soundButton"), 1, 1);
       TapAction(p);
     }},
    {"showMenu", [](TPageMap& p, TPDAUIEngineCommand&) { ShowMenu(p); }},
    {"showToolsMenu", [](TPageMap& p, TPDAUIEngineCommand&) { ShowToolsMenu(p); }},
    {"showToolsMenuEnd", nullptr},
    {"showPageVolume", [](TPageMap& p, TPDAUIEngineCommand&) { Run(p, kCmdAudio, "refresh"); }},
    {"showSatellitesPage", [](TPageMap& p, TPDAUIEngineCommand&) { Run(p, kCmdSatellites, "showSatellitesPageEnd"); }},
    {"showSatellitesPageEnd", [](TPageMap& p, TPDAUIEngineCommand&) { p.Send("refresh"); }},
    {"showStatusPage", [](TPageMap& p, TPDAUIEngineCommand&) {
       if (p.app->engineInterface.Config().statusPage.GetValor() == 0) Run(p, kCmdStatus, "showStatusPageEnd");
     }},
    {"showControlPage", [](TPageMap& p, TPDAUIEngineCommand&) {
       if (p.returnEvent.name.Length() == 0) {
         Run(p, kCmdControl);
         return;
       }
       TPDAUIEngineCommand reply(p.returnEvent);
       p.app->ExecuteAppCommand(kCmdControl, &reply, -1, nullptr);
     }},
    {"showStatusPageEnd", [](TPageMap& p, TPDAUIEngineCommand&) { p.Send("refresh"); }},
    {"showEventsTMCPage", [](TPageMap& p, TPDAUIEngineCommand&) { Run(p, kCmdTrafficEvents, "showEventsTMCEnd"); }},
    {"showEventsTMCEnd", [](TPageMap& p, TPDAUIEngineCommand&) { p.Send("refresh"); }},
    {"showGadgetVisor2DContextMenu", [](TPageMap& p, TPDAUIEngineCommand&) {
       if (!p.app->engineInterface.Config().mapTouch.IsOn()) return;
       if (p.app->engineInterface.visor != nullptr) p.app->engineInterface.visor->SetFocus_Objeto_Coords(false);
       OpenContextMenu(p, TPageContextMenu::kMapMenu);
     }},
    {"showContextMenu", [](TPageMap& p, TPDAUIEngineCommand&) {
       if (!p.app->engineInterface.Config().mapTouch.IsOn()) return;
       if (p.app->engineInterface.visor != nullptr) p.app->engineInterface.visor->SetFocus_Objeto_Coords(false);
       OpenContextMenu(p, TPageContextMenu::kMapMenu);
     }},
    {"showGadgetVisor2DContextMenuEnd", [](TPageMap& p, TPDAUIEngineCommand&) {
       p.app->engineInterface.PauseMovingMapCentering(false);
     }},
    {"showGadgetPolivalentDataFieldContextMenu", [](TPageMap& p, TPDAUIEngineCommand& e) {
       // Without a data-item gadget the request is ignored.
       if (!p.app->engineInterface.CanShowContextMenu()) return;
       if (TGadgetPolivalentDataItem* item = DataItemOf(e.sender)) OpenContextMenu(p, item->fieldId);
     }},
    {"showGadgetPolivalentDataFieldContextMenuEnd", [](TPageMap& p, TPDAUIEngineCommand&) {
       p.app->engineInterface.PauseMovingMapCentering(false);
     }},
    {"menuItemClicked", [](TPageMap& p, TPDAUIEngineCommand& e) { MenuItemClicked(p, e); }},
    {"menuItemClickedEnd", [](TPageMap& p, TPDAUIEngineCommand& e) { MenuItemClickedEnd(p, e); }},
    {"trackStop", [](TPageMap& p, TPDAUIEngineCommand&) { RunWithMessage(p, kCmdTrackEnd, nullptr); }},
    {"trackActivate", [](TPageMap& p, TPDAUIEngineCommand&) { RunWithMessage(p, kCmdTrackActivate, nullptr); }},
    {"trackPause", [](TPageMap& p, TPDAUIEngineCommand&) { TrackPause(p); }},
    {"zunteEngine_datosModificados", [](TPageMap& p, TPDAUIEngineCommand&) { DataModified(p); }},
    {"cancel", [](TPageMap& p, TPDAUIEngineCommand&) { Cancel(p); }},
    {"WM_POSTIEMPOREAL", [](TPageMap& p, TPDAUIEngineCommand& e) {
       TVisor_ZuntemapPocket* visor = p.app->engineInterface.visor;
       if (visor != nullptr && visor->MensajeTiempoReal(static_cast<WPARAM>(e.y), static_cast<LPARAM>(e.x))) {
         p.RefreshControls();
       }
     }},
    {"WM_ACTU_FRAME_GRAFICAS", nullptr},
    {"WM_ACTU_PINTA_POLIVALENTE", nullptr},
    {"WM_CANCEL_MOVINGMAP_DEMO", [](TPageMap& p, TPDAUIEngineCommand&) {
       TZuntemapEngineInterface& iface = p.app->engineInterface;
       if (!iface.ControlFlota_EsActivo() || iface.visor == nullptr) return;
       iface.visor->CancelMovingMap();
       p.RefreshControls();
     }},
    {"WM_ZUNTEMAP_API", [](TPageMap& p, TPDAUIEngineCommand& e) {
       if (p.app->engineInterface.visor != nullptr) {
         p.app->engineInterface.visor->Ejec_Zuntemap_API(static_cast<WPARAM>(e.y), static_cast<LPARAM>(e.x));
       }
     }},
    {"WM_ITV_RELOADMENU", [](TPageMap& p, TPDAUIEngineCommand&) { ReloadMenus(p); }},
    {"WM_CLOSE", [](TPageMap& p, TPDAUIEngineCommand& e) { CloseMessage(p, e); }},
    {"WM_CLOSE_FORCE", [](TPageMap& p, TPDAUIEngineCommand& e) { Run(p, kCmdSwitchOff, nullptr, 0, nullptr, e.y, e.x); }},
    {"WM_SD_CHANGED", [](TPageMap& p, TPDAUIEngineCommand& e) { Run(p, kCmdStorageCardChanged, nullptr, 0, nullptr, e.y, e.x); }},
    {"switchMapView", [](TPageMap& p, TPDAUIEngineCommand& e) { SwitchMapView(p, e); }},
    {"centerOrShowDataPage", [](TPageMap& p, TPDAUIEngineCommand&) {
       if (p.Shown(TPageMap::kBtnAutoCenter)) {
         p.Send("changeAutoCenter");
       } else {
         Run(p, kCmdDataPages);
       }
     }},
    {nullptr, nullptr},
};

const TPageMapEvents::PrefixRow TPageMapEvents::kPrefixRows[] = {
    {"showFileOpen", [](TPageMap& p, TPDAUIEngineCommand&) { Run(p, kCmdOpenFile); }},
    {"openRecentFile", [](TPageMap& p, TPDAUIEngineCommand& e) { OpenRecentFile(p, e); }},
    {"bluetooth", nullptr},
    {nullptr, nullptr},
};

void TPageMap::OnCommand(TPDAUIEngineCommand& event) {
  TPageMapEvents::Dispatch(*this, event);
}

void TPageMap::ShowAutoHideMessage(const DString& text) {
  TPDAUIEngineElement* message = m_elements[kLblAutoHideMessage];
  TPDAUIEngineElement* box = m_elements[kBoxAutoHideMessage];
  if (message != nullptr) message->SetText(text);
  if (box != nullptr) {
    box->SetVisible(true);
    box->lastEventTime = engine->GetMilliseconds();
    box->StartTimer();
  }
  m_messageLaidOut = box != nullptr;
  UpdateLayout();
  Invalidate();
}

// The map page's periodic refresh of its buttons and boxes, and its timer.
#include <cmath>

#include "Campos.h"
#include "ComandasZuntemap.h"
#include "MapCommandState.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineLength.h"
#include "PDAUIEngineSkinSettings.h"
#include "PageMap.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementButton.h"
#include "elements/PDAUIEngineElementMenu.h"
#include "elements/PDAUIEngineElementSliderBox.h"
#include "elements/PDAUIEngineElementToolBar.h"
#include "skin/PDAUIEngineSkinNames.h"
#include "widgets/GadgetVisor2D.h"
#include "widgets/UserControlGraficas_2011B.h"
#include "wince/PDAUIEngineWinCE.h"
#include "windows.h"

namespace {

TMapCommandState StateOf(TWayfenApp* app, int id, const char* argument = nullptr) {
  return MapViewCommandState(app->EngineDoor().MapView(), TCommandZuntemapadv(id, argument));
}

// A box-list entry and the elements it shows.
struct BoxListEntry {
  int number;
  int elements[3];
};

// The next-manoeuvre strip's height at scale 1, that a data bar under it
// leaves free at its top.
constexpr double kStripHeight = 89;

// Whether the element lies inside the box.
bool Within(const TPDAUIEngineElement* element, const TPDAUIEngineElement* box) {
  for (const TPDAUIEngineElement* e = element->parent; e != nullptr; e = e->parent) {
    if (e == box) return true;
  }
  return false;
}

// Whether a box of this layout kind puts its children beside each other.
bool SideBySide(int kind) {
  using Box = TPDAUIEngineElementBox;
  return kind == Box::kHorizontal || kind == Box::kHorizontalInverted || kind == Box::kHorizontalAutoLeftToRight ||
         kind == Box::kHorizontalSpaced || kind == Box::kHorizontalInvertedSpaced;
}

const BoxListEntry kBoxList[] = {
    {500, {TPageMap::kBoxDatabar, TPageMap::kBoxChangeView, TPageMap::kSliderBox}},
    {501, {TPageMap::kBoxInfocurrent, -1, -1}},
    {502, {TPageMap::kBoxInfoNext, -1, -1}},
    {503, {TPageMap::kBoxNextEvent, -1, -1}},
    {504, {TPageMap::kBoxScalebar, -1, -1}},
    {505, {TPageMap::kBtnZoomIn, TPageMap::kBtnZoomOut, -1}},
    {506, {TPageMap::kBoxBottomBar, -1, -1}},
};

}  // namespace

void TPageMap::RefreshControls() {
  if (engine == nullptr || m_elements[kBoxGadgetVisor2D] == nullptr) return;
  Watch alive(this);
  if (engine->coveringPage != 0) {
    app->OnTimerBeat();
    return;
  }
  TVisor_ZuntemapPocket* visor = app->EngineDoor().MapView();
  if (visor != nullptr && visor->PideVistaHerramientas() && engine->toolView == 0) {
    Send("switchMapView");
    return;
  }
  bool changed = false;
  RefreshZoomAndModes(changed);
  RefreshRotateButton();
  RefreshSpeedLock();
  if (!alive.PageAlive()) return;
  RefreshNavigationBoxes(changed);
  RefreshLandscapeDataBar();
  if (!alive.PageAlive()) return;
  RefreshDataBarStart(changed);
  RefreshBars(changed);
  RefreshBoxList(changed);
  RefreshTrack();
  RefreshChangeViewText();
  app->OnTimerBeat();
  if (!alive.PageAlive()) return;
  const bool toolBar = app->EngineDoor().Config().toolBar.IsOn();
  SetShown(kTlbMainToolBar, toolBar, changed);
  SetShown(kBtnChangeViewButtons, toolBar && Shown(kBtnChangeViewButtons), changed);
  RefreshToolBarStates(changed);
  if (!alive.PageAlive()) return;
  // The message strip hides itself without a new layout: the map takes
  // its place back here.
  const bool messageShown = Shown(kBoxAutoHideMessage);
  if (messageShown != m_messageLaidOut) changed = true;
  m_messageLaidOut = messageShown;
  if (changed) UpdateLayout();
  if (app->EngineDoor().IsOkToRepaint()) Invalidate();
}

void TPageMap::RefreshZoomAndModes(bool& changed) {
  const bool repeat = app->EngineDoor().Config().zoomRepeat.IsOn();
  const int zooms[2] = {kBtnZoomIn, kBtnZoomOut};
  const int ids[2] = {kCmdZoomIn, kCmdZoomOut};
  for (int i = 0; i < 2; ++i) {
    TPDAUIEngineElement* button = m_elements[zooms[i]];
    if (button == nullptr) continue;
    button->SetAttribute("raiseMultipleCommandsWhenPressed", repeat ? "true" : "false");
    button->SetEnabled(StateOf(app, ids[i]).enabled);
  }
  SetShown(kBtnShowPageRadars, false, changed);
  const int mode = app->EngineDoor().Get3DMode();
  if (mode >= 0 && mode <= 2) {
    SetShown(kBtn2D, mode == 0, changed);
    SetShown(kBtn3D, mode == 1, changed);
    SetShown(kBtn3DPlus, mode == 2, changed);
  }
  const TMapCommandState autoCenter = StateOf(app, kCmdAutoCentre);
  if (TPDAUIEngineElement* button = m_elements[kBtnAutoCenter]) {
    button->SetChecked(autoCenter.checked);
    // Held down while the map follows the vehicle, as the sound button
    // shows a muted sound.
    button->SetPressed(autoCenter.checked);
    button->SetEnabled(autoCenter.enabled);
  }
  SetShown(kBtnAutoCenter, autoCenter.visible && engine->IsPlatformQueryA() != 0, changed);
}

void TPageMap::RefreshRotateButton() {
  // Held down while a drag turns the map rather than moving it.
  TPDAUIEngineElement* button = FindElementById(DString(kBtnToolViewRotate), false);
  if (button == nullptr) return;
  const bool turning = StateOf(app, kCmdRotateMap).checked;
  button->SetChecked(turning);
  button->SetPressed(turning);
}

void TPageMap::RefreshSpeedLock() {
  const double lockSpeed = app->EngineDoor().Config().lockSpeed.GetValor();
  if (!(lockSpeed > 0.0)) return;
  TValCampo value;
  app->EngineDoor().Retorna_Val_Campo_Global(21, value);
  // Saturated: a speed or a lock past the integers (or not a number) reads
  // as the nearest whole value, never as undefined.
  const int speed = value.TieneValor() ? TruncToInt(value.numero) : 0;
  const int lock = TruncToInt(lockSpeed);
  const DString lockText = engine->GetTranslatedText(DString("{H301}"));
  // Over the lock speed the lock is taken once; it is let go only below
  // it, not at the next look while still over it.
  const bool over = value.TieneValor() && speed >= 1 && lock >= 1 && speed >= lock;
  if (over && engine->locked == 0) {
    const DString message = engine->GetTranslatedText(DString("{R232}"));
    const DString second = engine->GetTranslatedText(DString("{R214}"));
    const DString third = engine->GetTranslatedText(DString("{R204}"));
    engine->lockText = lockText;
    app->ExecuteAppCommand(kCmdLockKeys, nullptr, 0, message.Get_str(),
                           {.first = reinterpret_cast<intptr_t>(lockText.Get_str()),
                            .second = reinterpret_cast<intptr_t>(second.Get_str()),
                            .third = reinterpret_cast<intptr_t>(third.Get_str())});
  } else if (!over && engine->locked != 0 && engine->lockText.Strcmp(lockText.Get_str()) == 0) {
    app->ExecuteAppCommand(kCmdLockUnlock, nullptr, -1, nullptr);
  }
}

void TPageMap::RefreshNavigationBoxes(bool& changed) {
  TEngineDoor& iface = app->EngineDoor();
  // Without a route the strip would be an empty band: it shows only while
  // guiding.
  const bool navigation =
      iface.Navegacion_Activada() && (iface.Config().navigationInfo.IsOn() || iface.ControlFlota_EsActivo());
  SetShown(kBoxNavigationNextDistance, navigation, changed);
  SetShown(kUserControlMapInfoNext, navigation && fullScreen == 0, changed);
  SetShown(kBoxMenu, !navigation, changed);
  const bool nextShown = fullScreen == 0 && navigation;
  SetShown(kBoxNextManuobre, nextShown, changed);
  SetShown(kBoxNextManuobreContainer, nextShown, changed);
  SetShown(kBoxNextManuobreContainerHead, nextShown && dataContainer != 0, changed);
}

void TPageMap::RefreshLandscapeDataBar() {
  const bool avoid = owner != nullptr && owner->reloadDisabled != 0;
  if (avoid) return;
  const bool landscape = Landscape();
  if (landscape) {
    TPDAUIEngineElement* container = m_elements[kBoxPolivalentDataContainer];
    const bool stripOver = Shown(kBoxNavigationNextDistance) && engine->toolView == 0 && StripOverDataBar();
    const int top = stripOver ? static_cast<int>(kStripHeight * UiScale()) : 0;
    if (container != nullptr && container->style.margin.top != top) {
      container->style.margin.top = top;
      if (top == 0 && m_elements[kBoxPolivalentDataTemplate] != nullptr) {
        m_elements[kBoxPolivalentDataTemplate]->style.margin.top = 0;
      }
      Send("loadPolivalentDataFields");
      UpdateLayout();
    }
  }
  if ((landscape ? 1 : 0) != landscapeAtBuild) {
    landscapeAtBuild = landscape ? 1 : 0;
    Send("loadPolivalentDataFields");
    Send("loadPolivalentDataFieldsSuperior");
  }
}

bool TPageMap::StripOverDataBar() const {
  // Where the strip and the data bar first share a box, that box either
  // stacks them (the bar must clear the strip) or lays them side by side:
  // a skin that puts the data bar in a column beside the strip's has
  // nothing to clear.
  TPDAUIEngineElement* strip = m_elements[kBoxNavigationNextDistance];
  TPDAUIEngineElement* bar = m_elements[kBoxPolivalentDataTemplate];
  if (strip == nullptr || bar == nullptr) return false;
  for (TPDAUIEngineElement* shared = strip->parent; shared != nullptr; shared = shared->parent) {
    if (!Within(bar, shared)) continue;
    auto* box = dynamic_cast<TPDAUIEngineElementBox*>(shared);
    return box == nullptr || !SideBySide(box->layoutKind);
  }
  return false;
}

void TPageMap::RefreshDataBarStart(bool& changed) {
  const int start = app->EngineDoor().Config().dataBarStart.GetValor();
  TPDAUIEngineElementSliderBox* slider = Slider(kSliderBox);
  if (slider != nullptr && (start == 1 || start == 2)) {
    // A slider that cannot reach such a view stops after one round.
    for (int step = 0; step < slider->ChildCount(); ++step) {
      const int view = slider->cardIndex;
      if (view == 1 || (start == 1 && view == 2)) break;
      slider->cardIndex = (view + 1) % slider->ChildCount();
      changed = true;
    }
  }
  ApplyDataContainerFlag();
}

void TPageMap::RefreshBars(bool& changed) {
  TConfig& config = app->EngineDoor().Config();
  if (m_elements[kImlFriends] != nullptr) {
    TValCampo friends;
    app->EngineDoor().Retorna_Val_Campo_Global(391, friends);
    SetShown(kImlFriends, friends.TieneValor(), changed);
  }
  SetShown(kBoxPolivalentDataTemplate, fullScreen == 0, changed);
  SetShown(kBoxPolivalentDataTemplateContainer, dataContainer != 0, changed);
  SetShown(kBtnTMCEventsOn, false, changed);
  SetShown(kBtnTMCEventsOff, false, changed);
  if (TPDAUIEngineElement* time = m_elements[kLblTime]) {
    TValCampo value;
    app->EngineDoor().Retorna_Val_Campo_Global(86, value);
    time->SetText(value.TieneValor() ? value.texto : DString(""));
  }
  SetShown(kBtnMute, true, changed);
  // Buttons have no look of their own for the checked state: a muted
  // sound shows as a held-down button, as the menu's road switch does.
  if (TPDAUIEngineElement* mute = m_elements[kBtnMute]) mute->SetPressed(mute->checked != 0);
  SetShown(kBoxNavigation, fullScreen == 0, changed);
  SetShown(kBtnChangeView, fullScreen == 0, changed);
  if (fullScreen == 0) SetShown(kBtnNavigationMenu, !config.hideMenuButton.IsOn(), changed);
  if (config.lowerBar.IsOn()) {
    SetShown(kBoxNavigation, false, changed);
    SetShown(kBoxPolivalentDataTemplate, false, changed);
    SetShown(kBtnChangeView, false, changed);
    SetShown(kImlFriends, false, changed);
  }
  if (gadget != nullptr) gadget->fullScreen = fullScreen;
}

void TPageMap::RefreshToolBarStates(bool& changed) {
  for (int index : {kTlbMainToolBar, kTlbInferiorToolBar}) {
    auto* bar = dynamic_cast<TPDAUIEngineElementMenu*>(m_elements[index]);
    if (bar == nullptr) continue;
    uint8_t barChanged = 0;
    app->RefreshCommandMenu(bar, barChanged);
    if (barChanged != 0) changed = true;
  }
}

void TPageMap::RefreshBoxList(bool& changed) {
  VectorS<DString> numbers;
  app->EngineDoor().Config().boxList.GetValor().Separa_En_Palabras_SinEspacios(",", numbers);
  for (const BoxListEntry& entry : kBoxList) {
    bool listed = false;
    for (int i = 0; i < numbers.Count(); ++i) listed = listed || numbers.At(i)->atoi() == entry.number;
    for (int index : entry.elements) {
      if (index >= 0) SetShown(index, listed, changed);
    }
  }
  if (engine->toolView != 0) SetShown(kBoxChangeView, false, changed);
  if (TPDAUIEngineElement* changeView = m_elements[kBoxChangeView]) {
    int bottom = 0;
    if (Shown(kBoxInfocurrent)) {
      const bool brelissa = skin_names::SkinInForceIsOfKind(skin_names::kBrelissa);
      bottom = brelissa ? 37 : static_cast<int>(25 * UiScale());
    }
    changeView->style.margin.bottom = bottom;
  }
  TUserControlGraficas_2011B* chart = TrackChart();
  SetShown(kUserControlGraficas, chart != nullptr && !chart->IsEmpty(), changed);
}

TUserControlGraficas_2011B* TPageMap::TrackChart() const {
  return dynamic_cast<TUserControlGraficas_2011B*>(m_elements[kUserControlGraficas]);
}

void TPageMap::LoadTrackChart() {
  TUserControlGraficas_2011B* chart = TrackChart();
  if (chart == nullptr || engine->coveringPage != 0) return;
  bool byField = false;
  double time = -1.0;
  double value = -1.0;
  chart->UpdateTrack(byField, time, value);
}

void TPageMap::Paint(IDC& dc, int ox, int oy) {
  TPDAUIEngineElementPage::Paint(dc, ox, oy);
  // The chart learns whether it has anything to draw only by drawing.
  TUserControlGraficas_2011B* chart = TrackChart();
  if (chart == nullptr) return;
  chart->Paint(dc, kChartOffScreen, kChartOffScreen);
  const bool show = !chart->IsEmpty();
  if (show == (chart->visible != 0)) return;
  SetShown(kUserControlGraficas, show);
  UpdateLayout();
  Invalidate();
}

void TPageMap::CollectOpaqueAreas(int ox, int oy, std::vector<TRectIG>& out) {
  CollectPageOpaqueAreas(ox, oy, out);
}

void TPageMap::RefreshTrack() {
  TPDAUIEngineElement* pause = m_elements[kBtnTrackPause];
  if (pause != nullptr) {
    pause->SetChecked(StateOf(app, kCmdTrackPause, "0").checked);
    const bool recording = app->EngineDoor().Config().trackLogStatus.GetValor() != 0;
    pause->SetAttribute("image", recording ? "pageStatusTrackPause" : "commonCommand453");
  }
  if (!DarknessSkin()) return;
  TValCampo hour;
  app->EngineDoor().Retorna_Val_Campo_Global(86, hour);
  if (m_elements[kLblStatusHour] != nullptr) m_elements[kLblStatusHour]->SetText(hour.texto);
  const int status = app->EngineDoor().Config().trackLogStatus.GetValor();
  const char* text = status == 0 ? "{H1110}" : (status < 0 ? "{H1109}" : "{H1108}");
  const char* icon = status == 0 ? "Triplog_Status/stop" : (status < 0 ? "Triplog_Status/pause" : "Triplog_Status/rec");
  if (m_elements[kLblStatusTriplog] != nullptr) {
    m_elements[kLblStatusTriplog]->SetText(engine->GetTranslatedText(DString(text)));
  }
  if (m_elements[kImgStatusItemIcon] != nullptr) m_elements[kImgStatusItemIcon]->SetAttribute("image", icon);
}

void TPageMap::RefreshChangeViewText() {
  TPDAUIEngineElementSliderBox* slider = Slider(kSliderBox);
  TPDAUIEngineElement* button = m_elements[kBtnChangeView];
  if (slider == nullptr || button == nullptr) return;
  const int position = slider->VisibleIndexOfChild(slider->ChildAt(slider->cardIndex));
  DString text;
  text << (position + 1) << "/" << slider->CountVisibleChildren();
  button->SetText(text);
}

void TPageMap::SwitchViewsBack() { SlideToolBars(true); }

void TPageMap::ShowToolViewBars() { SlideToolBars(false); }

void TPageMap::SlideToolBars(bool back) {
  const int sliders[2] = {kSliderTop, kSliderBottom};
  const int kinds[2] = {TPDAUIEngineElementSliderBox::kVerticalShowHideInverted,
                        TPDAUIEngineElementSliderBox::kVerticalShowHide};
  for (int i = 0; i < 2; ++i) {
    TPDAUIEngineElementSliderBox* slider = Slider(sliders[i]);
    if (slider == nullptr) continue;
    slider->sliderKind = kinds[i];
    if (back) {
      slider->SlideNext();
    } else {
      slider->SetCurrent(slider->ChildCount() > 1 ? 1 : 0);
    }
  }
}

bool TPageMap::TakeLateToolViewTap(int tapX, int tapY) {
  const bool late = engine->toolView == 0 && m_switchedBackByItself &&
                    engine->GetMilliseconds() - lastViewSwitch <= kLateTapGrace;
  m_switchedBackByItself = false;
  if (!late) return false;
  ShowToolViewBars();
  engine->toolView = 1;
  lastViewSwitch = engine->GetMilliseconds();
  Watch alive(this);
  RefreshControls();
  if (!alive.PageAlive()) return true;
  UpdateLayout();
  auto* window = dynamic_cast<TPDAUIEngineWinCE*>(engine);
  if (!alive.PageAlive() || window == nullptr || window->mainWindow == nullptr) return true;
  // Where the map still lies the tap has done its part: it brought the
  // tool view back. Elsewhere a bar of the tool view is there now, and the
  // tap is given again for it to take.
  const TRectIG map = gadget != nullptr ? gadget->screenRect : TRectIG();
  if (tapX >= map.left && tapX < map.right && tapY >= map.top && tapY < map.bottom) return true;
  const LPARAM at = MAKELPARAM(tapX, tapY);
  PostMessageW(window->mainWindow, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(window->mainWindow, WM_LBUTTONUP, 0, at);
  return true;
}

void TPageMap::OnTimer(uint32_t, uint32_t) {
  const uint32_t now = engine->GetMilliseconds();
  TVisor_ZuntemapPocket* visor = app->EngineDoor().MapView();
  // The bar's "more" menu shows among the popups of the page that hosts
  // this one, never among this page's own.
  auto* bar = dynamic_cast<TPDAUIEngineElementToolBar*>(m_elements[kTlbMainToolBar]);
  const bool overflowOpen = bar != nullptr && bar->IsMoreMenuShown();
  if (engine->toolView != 0 && !overflowOpen && now - lastViewSwitch > kToolViewHold &&
      now - engine->LastPointerTime() > kToolViewHold && (visor == nullptr || !visor->PideVistaHerramientas())) {
    SwitchViewsBack();
    engine->toolView = 0;
    lastViewSwitch = now;
    m_switchedBackByItself = true;
    UpdateLayout();
  }
  RefreshControls();
}

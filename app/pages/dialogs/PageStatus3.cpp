/*
 * Builds the status list by cloning one template box per status field when the layout loads, and
 * turns the events of those clones into application commands. FillItem stores a field's event name
 * in the clone's onCommand; OnCommand looks such a name up in the two page tables, then in the
 * page's own event table, and leaves the rest to the base page. The elements found at load sit in
 * m_elements under their ElementIndex; a skin may lack some, so they are tested before use.
 */
#include "PageStatus3.h"

#include <cmath>

#include "ComandasZuntemap.h"
#include "MapCommandState.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineEventName.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementProgressBar.h"
#include "pages/menu/PageToolsMenu.h"
#include "pages/trip/PageRadars.h"

namespace {

// In the order of TPageStatus3::ElementIndex.
const char* const kElementIds[TPageStatus3::kElementCount] = {
    "boxContainer", "boxStatusItems", "boxStatusItemTemplate", "btnCancel", "btnMap", "btnDown", "btnUp",
    "boxButtons",
};

const uint32_t kTickMs = 1000;
// A battery magnitude from this value up leaves the text blank.
const int kNoBatteryReading = 255;
// Any state other than these two is shown as stopped.
const int32_t kRecording = 1;
const int32_t kPaused = -1;
// The page's own events of the linked scroll buttons.
const char* const kScrollUp = "containerScrollUp";
const char* const kScrollDown = "containerScrollDown";

// The status fields an item knows more of than its title and icon.
enum StatusField : int32_t {
  // These numbers are compared with the campo numbers from TCampos and also form the icon names,
  // so they cannot be renumbered freely.
  kFieldBattery = 98,
  kFieldSatellites = 363,
  kFieldFriends = 391,
  // Read only as the second half of the friends text; it has no event of its own in kItemCommands.
  kFieldFriendsSecond = 394,
  kFieldTrack = 550,
  kFieldPower = 551,
  kFieldBrightness = 552,
  kFieldVolume = 553,
};

struct ItemCommand {
  int32_t field;
  const char* event;
};
// A field without a row here keeps whatever onCommand its clone came with.
const ItemCommand kItemCommands[] = {
    {kFieldBattery, "showPageBattery"},     {kFieldSatellites, "showPageSatellites"},
    {kFieldFriends, "showPageAmigos"},      {kFieldTrack, "showPageControl"},
    {kFieldPower, "showPagePower"},         {kFieldBrightness, "showPageBrightness"},
    {kFieldVolume, "showPageVolume"},
};

struct PageCommand {
  const char* event;
  int command;
};
// These commands get a "refresh" reply addressed to this page.
const PageCommand kPages[] = {{"showPageBattery", kCmdAutonomy},
                              {"showPageVolume", kCmdAudio},
                              {"showPageBrightness", kCmdBrightness},
                              {"showPageSatellites", kCmdSatellites}};
// These commands pass on the page's own returnEvent as the reply, or no reply when its name is
// empty.
const PageCommand kOwnReplyPages[] = {{"showPageControl", kCmdControl}, {"showPageAmigos", kCmdFriendsWeb}};

// The item's parts, looked up in the clone.
struct ItemParts {
  // The search starts at the item and not at the page, because every clone carries the same ids. A
  // missing part, or a pgbStatus that is no progress bar, becomes null and is skipped by the
  // methods below.
  explicit ItemParts(TPDAUIEngineElementBox& item)
      : value(item.FindElementById(DString("lblStatusItemValue"))),
        title(item.FindElementById(DString("lblStatusItemTitle"))),
        icon(item.FindElementById(DString("imgStatusItemIcon"))),
        status(item.FindElementById(DString("boxStatus"))),
        bar(dynamic_cast<TPDAUIEngineElementProgressBar*>(item.FindElementById(DString("pgbStatus")))) {}
  void Text(const DString& text) const {
    if (value != nullptr) value->SetText(text);
  }
  // An unchanged value returns early and so costs no repaint.
  void Bar(int to) const {
    if (bar == nullptr || bar->value == to) return;
    bar->value = to;
    bar->Invalidate();
  }
  static void Hide(TPDAUIEngineElement* element) {
    if (element != nullptr) element->SetVisible(false);
  }
  void Icon(const char* name) const {
    if (icon != nullptr) icon->SetAttribute("image", name);
  }

  TPDAUIEngineElement* value;
  TPDAUIEngineElement* title;
  TPDAUIEngineElement* icon;
  TPDAUIEngineElement* status;
  TPDAUIEngineElementProgressBar* bar;
};

// The separator decides the spacing: 40 gives "40 %" with " " and "40%" with "".
DString Percent(int value, const char* separator) {
  DString text;
  text << value << separator << "%";
  return text;
}

}  // namespace

TPageStatus3::TPageStatus3(TWayfenApp* appIn)
    : TDialogPage(appIn, "pageStatus3"), m_fields(6, 2) {}

TPageStatus3::~TPageStatus3() = default;

// The elements must be found before ShowPageButtons and BuildItems use them, and m_fields must be
// filled before BuildItems walks it. Clearing the fields first keeps a second load from listing
// them twice.
void TPageStatus3::OnLayoutLoaded() {
  for (int i = 0; i < kElementCount; ++i) m_elements[i] = FindElementById(DString(kElementIds[i]), true);
  if (m_elements[kBtnUp] != nullptr) m_elements[kBtnUp]->onCommand = kScrollUp;
  if (m_elements[kBtnDown] != nullptr) m_elements[kBtnDown]->onCommand = kScrollDown;
  m_fields.Clear(true);
  TCampos status;
  status.Set_Campos_Status();
  for (int i = 0; i < status.Count(); ++i) m_fields.Insert(static_cast<TEnumCampo>(status.At(i).campo));
  ShowPageButtons();
  BuildItems();
  timerInterval = kTickMs;
  StartTimer();
}

// Over another page the way back to it is offered as well as the map;
// over the radars page the map is that page's own button.
void TPageStatus3::ShowPageButtons() {
  // This test also keeps index - 1 below from going under zero.
  if (engine->PageCount() <= 1) return;
  if (m_elements[kBtnCancel] != nullptr) m_elements[kBtnCancel]->SetVisible(true);
  const int index = engine->PageCount() - 1;
  // With three pages open and this one on top, PageAt(1) is the page below; when this page is not
  // the top one, the top page itself is taken.
  TPDAUIEngineElementPage* below = engine->TopPage() == this ? engine->PageAt(index - 1) : engine->TopPage();
  if (dynamic_cast<TPageRadars*>(below) != nullptr && m_elements[kBtnMap] != nullptr) m_elements[kBtnMap]->SetVisible(false);
}

void TPageStatus3::BuildItems() {
  TPDAUIEngineElementBox* items = Box(kBoxStatusItems);
  TPDAUIEngineElementBox* itemTemplate = Box(kBoxStatusItemTemplate);
  if (items == nullptr || itemTemplate == nullptr) return;
  // Emptying the list first lets a rebuild replace the items instead of appending to them.
  items->RemoveAllChildren();
  for (int i = 0; i < m_fields.Count(); ++i) {
    auto* item = dynamic_cast<TPDAUIEngineElementBox*>(itemTemplate->Clone());
    if (item == nullptr) continue;
    // The vector's first index is BaseIndex(), which need not be zero, so the loop counter is only
    // an offset.
    FillItem(*m_fields.At(m_fields.BaseIndex() + i), *item);
    // Set explicitly, so that the item shows even if the template is hidden.
    item->SetVisible(true);
    items->AddChild(item);
  }
  UpdateLayout();
  Invalidate();
}

// Sets the title, icon and event for any field, then lets one branch fill or hide the remaining
// parts. Later calls override earlier ones: the power item first gets its numbered icon, then
// "Start".
void TPageStatus3::FillItem(int32_t field, TPDAUIEngineElementBox& item) {
  const ItemParts parts(item);
  if (parts.title != nullptr) parts.title->SetText(app->EngineDoor().Nombre_Campo(field));
  parts.Icon((DString("buttons_campos/buttonsCampos") << field).Get_str());
  for (const ItemCommand& row : kItemCommands) {
    if (row.field == field) item.onCommand = row.event;
  }
  TValCampo value;
  if (field == kFieldBattery) {
    const double level = app->EngineDoor().Retorna_Val_Campo_Global(kFieldBattery, value, false, false);
    // The sign only decides whether the bar moves: -40 shows "40 %" and leaves the bar as it was
    // cloned, while 40 sets both.
    const int magnitude = static_cast<int>(std::fabs(level));
    if (level >= 0) parts.Bar(magnitude);
    parts.Text(magnitude < kNoBatteryReading ? Percent(magnitude, " ") : DString());
  } else if (field == kFieldSatellites) {
    const double reception =
        app->EngineDoor().Retorna_Val_Campo_Global(kFieldSatellites, value, false, false);
    // Clamped before the cast: -3 gives 0, 130 gives 100, and 57.8 is cut to 57.
    const int shown = reception < 0 ? 0 : reception > 100 ? 100 : static_cast<int>(reception);
    parts.Bar(shown);
    parts.Text(Percent(shown, " "));
  } else if (field == kFieldFriends) {
    ItemParts::Hide(parts.status);
    ItemParts::Hide(parts.icon);
    // A separate value object, so that the second reading does not overwrite the first before both
    // texts are joined.
    TValCampo second;
    app->EngineDoor().Retorna_Val_Campo_Global(kFieldFriends, value, false, false);
    app->EngineDoor().Retorna_Val_Campo_Global(kFieldFriendsSecond, second, false, false);
    parts.Text(DString("Friends ") << value.texto << " " << second.texto);
  } else if (field == kFieldTrack) {
    FillTrackItem(item);
  } else if (field == kFieldPower) {
    parts.Icon("Start");
    ItemParts::Hide(parts.status);
    ItemParts::Hide(parts.value);
  } else if (field == kFieldBrightness || field == kFieldVolume) {
    // These two levels come from the UI engine, not from the field values.
    const int level = field == kFieldBrightness ? engine->GetBrightness() : engine->GetSoundVolume();
    parts.Text(Percent(level, ""));
    parts.Bar(level);
  } else {
    // Title and icon only: no empty bar, no empty value.
    ItemParts::Hide(parts.status);
    ItemParts::Hide(parts.value);
  }
}

void TPageStatus3::FillTrackItem(TPDAUIEngineElementBox& item) {
  const ItemParts parts(item);
  ItemParts::Hide(parts.status);
  // One state picks both text and icon: 1 is recording, -1 is paused, and anything else, 0
  // included, falls through to stop.
  const int32_t state = app->EngineDoor().Config().recordingState.GetValor();
  const char* text = state == kRecording ? "{H1108}" : state == kPaused ? "{H1109}" : "{H1110}";
  parts.Icon(state == kRecording ? "Triplog_Status/rec" : state == kPaused ? "Triplog_Status/pause" : "Triplog_Status/stop");
  parts.Text(engine->GetTranslatedText(DString(text)));
}

// Only asks the map view whether the command counts as checked; nothing is executed.
bool TPageStatus3::CommandChecked(int command) const {
  return MapViewCommandChecked(app->EngineDoor().MapView(), TCommandZuntemapadv(command, "0"));
}

// The scope is set up before the command, which may destroy this page. PageAlive() has to be
// tested first, since closing is a member and must not be read once the page is gone.
bool TPageStatus3::Run(int command, TPDAUIEngineCommand* reply) {
  DispatchScope scope(this);
  app->ExecuteAppCommand(command, reply, -1, nullptr);
  return scope.PageAlive() && !closing;
}

bool TPageStatus3::RunWithReply(int command, const char* reply) {
  TPDAUIEngineCommand replyEvent(this, reply);
  return Run(command, &replyEvent);
}

const TPDAUIEngineEventRow<TPageStatus3> TPageStatus3::kEvents[] = {
    // A command's "refresh" reply and the power button: marked handled, so that they are not run as commands.
    {"refresh", &TPageStatus3::Absorb},
    {"showPagePower", &TPageStatus3::Absorb},
    {kScrollUp, &TPageStatus3::ScrollUp},
    {kScrollDown, &TPageStatus3::ScrollDown},
    {"trackRecord", &TPageStatus3::StartRecording},
    {"trackStop", &TPageStatus3::StopRecording},
    {"trackPause", &TPageStatus3::PauseRecording},
    {"returnToMap", &TPageStatus3::ReturnToMap},
    {"cancel", &TPageStatus3::CloseDismissed},
    {"showToolsMenu", &TPageStatus3::OpenToolsMenu},
};

// Each table branch returns straight after its command without touching a member, because the page
// may no longer exist by then.
void TPageStatus3::OnCommand(TPDAUIEngineCommand& event) {
  for (const PageCommand& row : kPages) {
    if (Is(event, row.event)) {
      RunWithReply(row.command, "refresh");
      return;
    }
  }
  for (const PageCommand& row : kOwnReplyPages) {
    if (Is(event, row.event)) {
      // A local object, so the reply outlives the page if the command closes it.
      TPDAUIEngineCommand reply(returnEvent);
      Run(row.command, reply.name.Length() > 0 ? &reply : nullptr);
      return;
    }
  }
  if (!DispatchEvent(*this, kEvents, event)) TPDAUIEngineElementPage::OnCommand(event);
}

void TPageStatus3::ScrollUp(TPDAUIEngineCommand&) {
  ScrollByView(Box(kBoxContainer), false);
}

void TPageStatus3::ScrollDown(TPDAUIEngineCommand&) {
  ScrollByView(Box(kBoxContainer), true);
}

void TPageStatus3::StartRecording(TPDAUIEngineCommand&) {
  // Already checked means already recording, so the command is not sent again. Stop follows the
  // same pattern, whereas pause runs on every event.
  if (!CommandChecked(kCmdTrackRecord)) Run(kCmdTrackRecord, nullptr);
}

void TPageStatus3::StopRecording(TPDAUIEngineCommand&) {
  if (!CommandChecked(kCmdTrackStop)) Run(kCmdTrackStop, nullptr);
}

void TPageStatus3::PauseRecording(TPDAUIEngineCommand&) {
  Run(kCmdTrackPause, nullptr);
}

void TPageStatus3::ReturnToMap(TPDAUIEngineCommand&) {
  engine->ClosePagesUntilFirst();
}

// Opened here: the tools command would send this event back to the top page.
void TPageStatus3::OpenToolsMenu(TPDAUIEngineCommand&) {
  engine->OpenPage(std::make_unique<TPageToolsMenu>(app, nullptr, TPageToolsMenu::kStatusPagesFlags));
}

// Null stands both for a missing element and for one that is not a box, so callers need a single
// test. The index is not range-checked; pass an ElementIndex below kElementCount.
TPDAUIEngineElementBox* TPageStatus3::Box(int index) const {
  return dynamic_cast<TPDAUIEngineElementBox*>(m_elements[index]);
}

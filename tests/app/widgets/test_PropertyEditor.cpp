// The property editor in the running application: a page of the test hosts
// it full screen on a waypoint of the engine's data tree; the user edits
// the name and the symbol, and "ok" or "cancel" ends the edit.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "AppTesting.h"
#include "TestPeer.h"
#include "CamposGlobal.h"
#include "DatosZuntemap.h"
#include "ElementosGPS.h"
#include "VisorPocket.h"
#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementComboBox.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "elements/PDAUIEngineElementTextBox.h"
#include "elements/PDAUIEngineElementTrackBar.h"
#include "ComandasZuntemap.h"
#include "pages/dialogs/PageInputComboBox.h"
#include "pages/dialogs/PageMessageBox.h"
#include "pages/tree/PageProperties3.h"
#include "widgets/UserControlProperties.h"

namespace {

// A page that shows one property editor over the whole screen.
class PropertiesHost : public TPDAUIEngineElementPage {
 public:
  // Only stores what it is given: the editor is not built until OnLoad. The object stays a plain
  // pointer that the page never deletes.
  PropertiesHost(TWayfenApp* appIn, TElementoGPS* objectIn, int modeIn)
      : TPDAUIEngineElementPage(appIn->Engine(), DString("pagePropertiesTest")),
        app(appIn),
        object(objectIn),
        mode(modeIn) {}
  // The base class loads first; the editor is then built in code and added as a child. Vertical
  // layout with stretch and flex 1 lets this one child fill the page.
  void OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn, TPDAUIEngineElement* parentIn,
              TPDAUIEngineXml* node, TFicheroITV* stream) override {
    TPDAUIEngineElementPage::OnLoad(engineIn, pageIn, parentIn, node, stream);
    layoutKind = kVertical;
    // The member keeps a plain pointer for the tests to reach the editor by. AddChild hands the
    // element to the page, and nothing here deletes it.
    editor = new TUserControlProperties(app, object, mode);
    editor->align = kStretch;
    editor->flex = 1;
    AddChild(editor);
  }
  // As the properties page does, the engine's news of changed data goes
  // to the editor.
  void OnCommand(TPDAUIEngineCommand& event) override {
    // Strcmp gives 0 for equal names. The null check covers news that comes before OnLoad has
    // built the editor. The return keeps the event from the base class too, which gets the other
    // events.
    if (event.name.Strcmp("zunteEngine_datosModificados") == 0 && editor != nullptr) {
      editor->OnCommand(event);
      return;
    }
    TPDAUIEngineElementPage::OnCommand(event);
  }
  TWayfenApp* app;
  TElementoGPS* object;
  int mode;
  // Null until OnLoad has run, so the tests use it only after Open has let the page load.
  TUserControlProperties* editor = nullptr;
};

// Brings the application to its main page with the first waypoint of the data tree at hand. Open
// puts a host page on top, the helpers reach rows and buttons through that host, and edits go in
// as taps and keys on the main window. Open must therefore come before Editor, Button, Type or
// ChooseSymbol, which all follow the host pointer.
class PropertyEditorPictures : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    // A fatal failure or a skip in the base SetUp only returns from that function, so it has to be
    // asked for here before the application is used.
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(StartToMainPage());
    // Sends the saved files to this test's temporary folder, which is where SavedFile looks and
    // what the cancel test expects to find empty.
    Data().SetCarpetaGuardados(saved.native().c_str());
    // The cast gives null when the first child is not a TBaliza, and the assert then ends the test
    // before anything uses it.
    waypoint = dynamic_cast<TBaliza*>(Data().GetRaizBalizas()->Hijo(0));
    ASSERT_NE(waypoint, nullptr);
    // Copied into a string of its own, so that it still holds the old name after the waypoint is
    // renamed.
    originalName = waypoint->Name().Get_str();
  }

  TDatos_Zuntemap& Data() { return *app->engineInterface.visor->GetDatos(); }

  // The engine takes ownership of the page, so host is a plain pointer that goes stale once the
  // page is destroyed. Each call points host at the newest page, and the wait lets it load and lay
  // out before a test looks for rows.
  PropertiesHost& Open(TElementoGPS* object, int mode = TUserControlProperties::kModeEdit) {
    auto opened = std::make_unique<PropertiesHost>(app.get(), object, mode);
    // Taken before the move, which leaves the unique_ptr empty.
    host = opened.get();
    Engine().OpenPage(std::move(opened));
    PassTime(200);
    return *host;
  }
  // The key is the element's kind and the field's number, as in "textbox:2701". The result is null
  // when the editor has no such row. Ask again after a refresh instead of keeping the pointer,
  // because rows may be rebuilt.
  TPDAUIEngineElement* Editor(const char* key) {
    return host->editor->TryFindElementById(DString(key));
  }
  // Replaces the text box's text as a user does: a tap, the old text
  // erased key by key, the new one typed.
  void Type(const char* key, const std::u16string& text) {
    auto* box = dynamic_cast<TPDAUIEngineElementTextBox*>(Editor(key));
    ASSERT_NE(box, nullptr) << key;
    Tap(*box);
    // The tap may leave the caret anywhere in the text. From the end, each backspace takes away
    // what stands before it.
    zw_display::KeyDown(app->mainWindow, VK_END);
    zw_display::KeyUp(app->mainWindow, VK_END);
    // The length is read once, before the first key, because the value shrinks while the loop
    // erases it.
    for (int i = box->value.Length(); i > 0; --i) {
      zw_display::KeyDown(app->mainWindow, VK_BACK);
      zw_display::KeyUp(app->mainWindow, VK_BACK);
    }
    // With an empty text nothing is typed here, so the Enter that follows confirms an empty box.
    // The time and date test relies on this.
    zw_display::Characters(app->mainWindow, text);
    // Enter confirms the text.
    zw_display::Characters(app->mainWindow, u"\r");
    PassTime(100);
  }
  // Opens the symbol list and taps the choice.
  void ChooseSymbol(int index) {
    // Works on the list that drops down in place, hence the check that it is open after the tap. A
    // combo that shows its choices on a page of its own needs another way in.
    auto* combo = dynamic_cast<TPDAUIEngineElementComboBox*>(Editor("combobox:2702"));
    ASSERT_NE(combo, nullptr);
    Tap(*combo);
    ASSERT_TRUE(combo->ListOpen());
    ASSERT_GT(combo->ItemCount(), index);
    TPDAUIEngineElementListBox& list = *combo->list;
    TRectIG where;
    list.GetAbsoluteRect(where);
    // The item's rectangle is relative to the list, so the list's absolute corner is added to the
    // item's centre. With a list at left 10 and an item from 0 to 200, the tap lands at x = 10 +
    // 100 = 110. BaseIndex turns a count from zero into the list's own index.
    const TRectIG& item = list.items.At(list.items.BaseIndex() + index)->itemRect;
    const int x = where.left + (item.left + item.right) / 2, y = where.top + (item.top + item.bottom) / 2;
    // Press and release are separate events with time between them, and the longer wait afterwards
    // lets the choice reach the editor.
    zw_display::PointerDown(app->mainWindow, x, y);
    PassTime(50);
    zw_display::PointerUp(app->mainWindow, x, y);
    PassTime(300);
  }
  TPDAUIEngineElement* Button(const char* id) { return host->editor->FindElementById(DString(id)); }
  // Compares addresses only and never follows host, so it can be asked after the page has been
  // destroyed.
  bool HostOpen() {
    for (int i = 0; i < Engine().PageCount(); ++i) {
      if (Engine().PageAt(i) == host) return true;
    }
    return false;
  }
  // The saved file of the waypoint of that name, empty when none.
  std::string SavedFile(const std::string& name) {
    // A file that cannot be opened leaves the stream failed and nothing is copied, so the result
    // is "". An empty file reads the same.
    std::ifstream in(saved.Native(name + ".gpx"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Pixels of the main map near the colour, with the waypoint centred.
  int WaypointPixels(TColorIG colour) {
    // Selecting the waypoint and turning on the focus by coordinates brings it into view, so
    // counts taken before and after an edit are of the same scene.
    TVisor_ZuntemapPocket* visor = app->engineInterface.visor;
    visor->SetObjetoSeleccionado(waypoint, -1, true);
    visor->SetFocus_Objeto_Coords(true);
    PassTime(300);
    // Forces a repaint and runs the pending work before the frame is read; otherwise the pixels
    // could be those of an earlier state.
    Engine().Invalidate(1);
    zw_display::RunPending();
    const zw_display::Frame frame = zw_display::ReadFrame(app->mainWindow);
    int n = 0;
    // A pixel holds red, green and blue in its low 24 bits: 0xF0BE14 splits into 240, 190 and 20.
    for (uint32_t p : frame.pixels) {
      const int red = (p >> 16) & 0xFF, green = (p >> 8) & 0xFF, blue = p & 0xFF;
      // The condition counts as 0 or 1. Each channel may be off by up to 5, so a red of 240
      // accepts 235 to 245, which leaves room for slight blending at drawn edges.
      n += std::abs(red - colour.red) < 6 && std::abs(green - colour.green) < 6 && std::abs(blue - colour.blue) < 6;
    }
    return n;
  }

  TempFolder saved;
  // Belongs to the engine's data tree, not to the fixture. A test that deletes the object sets
  // this to null.
  TBaliza* waypoint = nullptr;
  std::string originalName;
  PropertiesHost* host = nullptr;
};

}  // namespace

// Follows one edit through the editor, the engine object, the saved file, the recorded answer and
// the map. The file is looked for both before and after "ok", which shows that the button is what
// writes it.
TEST_F(PropertyEditorPictures, OkWritesTheNewNameAndSymbolIntoTheEngineAndSavesThem) {
  const TColorIG star(240, 190, 20);
  // The map may already hold pixels of this colour, so the count before the edit is the baseline
  // and the last check asks only for more than that.
  const int before = WaypointPixels(star);
  Open(waypoint);
  ASSERT_NE(Editor("textbox:2701"), nullptr);
  EXPECT_EQ(std::string(static_cast<TPDAUIEngineElementTextBox*>(Editor("textbox:2701"))->value.Get_str()),
            originalName);
  ExpectPicture("properties_waypoint");
  Type("textbox:2701", u"Café by the river");
  // Choices count from 0, and the third one is "Star", as the check after "ok" expects.
  ChooseSymbol(2);
  ExpectPicture("properties_waypoint_edited");
  // Until "ok" the file is not written.
  EXPECT_EQ(SavedFile("Café by the river"), "");
  Tap(*Button("btnOk"));
  PassTime(200);
  EXPECT_STREQ(waypoint->Name().Get_str(), "Café by the river");
  EXPECT_STREQ(waypoint->Simbolo().Get_str(), "Star");
  EXPECT_FALSE(HostOpen());
  EXPECT_FALSE(waypoint->IsModified());
  const std::string file = SavedFile("Café by the river");
  EXPECT_NE(file.find("<name>Café by the river</name>"), std::string::npos) << file;
  TEngineAnswer answer;
  // Last fills the answer and returns whether there was one, so the result is read only after this
  // assert.
  ASSERT_TRUE(TEngineAnswers::Global().Last("EndProperties", answer));
  EXPECT_EQ(answer.result, 1);
  // The map draws the waypoint with its new symbol's colour.
  ASSERT_EQ(Engine().TopPage(), app->MainPage());
  EXPECT_GT(WaypointPixels(star), before);
}

TEST_F(PropertyEditorPictures, TheFactoryBuildsAnEditorWithoutAnObjectThatShowsNothing) {
  RecordingPage* page = AppTest::Open("pageFactoryTest");
  // The smart pointer owns the element until release hands it to the page, so a failed assert in
  // between does not leak it. The editor pointer stays usable after the release because the page
  // keeps the same element.
  std::unique_ptr<TPDAUIEngineElement> made(Engine().CreateElementByTag(DString("usercontrol/usercontrolProperties")));
  auto* editor = dynamic_cast<TUserControlProperties*>(made.get());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->EditorMode(), TUserControlProperties::kModeFactory);
  page->AddChild(made.release());
  PassTime(100);
  auto* fields = dynamic_cast<TPDAUIEngineElementBox*>(editor->FindElementById(DString("boxFields")));
  ASSERT_NE(fields, nullptr);
  // Only the (hidden) icon table: no rows.
  EXPECT_LE(fields->ChildCount(), 1);
  // With no object there is nothing to name, act on or confirm, so the head and the buttons are
  // present but hidden.
  for (const char* id : {"boxHead", "btnToolsMenu", "btnOk", "btnCancel", "boxButtons"}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(editor->FindElementById(DString(id))->visible);
  }
  // Its events find nothing to touch.
  for (const char* name : {"ok", "cancel", "showElementNext", "zoomto", "zunteEngine_datosModificados"}) {
    // The events carry no sender and go straight to the editor. None may crash, and none may end
    // an edit, which the count of 0 below confirms.
    TPDAUIEngineCommand event(nullptr, name);
    editor->OnCommand(event);
  }
  EXPECT_EQ(TEngineAnswers::Global().Count("EndProperties"), 0);
}

// The editor opens on child 0 of the root, "next" takes it to child 1, and "cancel" there goes up
// to the root instead of closing. The page stays open and no "EndProperties" is answered, since
// the edit has only moved.
TEST_F(PropertyEditorPictures, NextAndCancelClimbToTheParentAndKeysMoveTheFocus) {
  Open(waypoint);
  TUserControlProperties& editor = *host->editor;
  TPDAUIEngineCommand next(nullptr, "showElementNext");
  editor.OnCommand(next);
  TElementoGPS* second = Data().GetRaizBalizas()->Hijo(1);
  EXPECT_EQ(editor.Object(), second);
  // Cancel at an object the editor was not opened with climbs to its parent.
  TPDAUIEngineCommand cancel(nullptr, "cancel");
  editor.OnCommand(cancel);
  EXPECT_EQ(editor.Object(), Data().GetRaizBalizas());
  EXPECT_TRUE(HostOpen());
  EXPECT_EQ(TEngineAnswers::Global().Count("EndProperties"), 0);
  // Up and down are the editor's own.
  bool handled = false, consumed = false;
  // Both flags start false and are set by the editor, so the check fails if it leaves the key to
  // others.
  editor.OnKeyDown(VK_DOWN, handled, consumed);
  EXPECT_TRUE(handled && consumed);
}

TEST_F(PropertyEditorPictures, CancelAfterEditsLeavesTheObjectAndWritesNothing) {
  // Read before the editor opens, to compare with after the cancel.
  const std::string symbol = waypoint->Simbolo().Get_str();
  Open(waypoint);
  Type("textbox:2701", u"Renamed");
  ChooseSymbol(4);
  // The edit shows in the editor meanwhile.
  EXPECT_STREQ(static_cast<TPDAUIEngineElementComboBox*>(Editor("combobox:2702"))->value.Get_str(), " Parking");
  Tap(*Button("btnCancel"));
  PassTime(200);
  EXPECT_FALSE(HostOpen());
  EXPECT_EQ(waypoint->Name().Get_str(), originalName);
  EXPECT_EQ(waypoint->Simbolo().Get_str(), symbol);
  EXPECT_FALSE(std::filesystem::exists(saved.Native("Renamed.gpx")));
  // Stronger than the check on the new name: no file under any name may have been written.
  EXPECT_TRUE(std::filesystem::is_empty(saved.native()));
}

// Opened on an object (mode 0) the one button shown keeps the edits: it
// reads as the OK button does, not "Cancel".
TEST_F(PropertyEditorPictures, TheButtonThatKeepsTheEditsReadsAsOk) {
  Open(waypoint, TUserControlProperties::kModeCancelOnly);
  ASSERT_NE(Button("btnCancel"), nullptr);
  ASSERT_NE(Button("btnOk"), nullptr);
  EXPECT_TRUE(Button("btnCancel")->visible);
  EXPECT_FALSE(Button("btnOk")->visible);
  // The two labels are compared with each other rather than with a fixed word, so the check holds
  // whatever text the OK button carries.
  EXPECT_STREQ(Button("btnCancel")->label.Get_str(), Button("btnOk")->label.Get_str());
  // This strstr returns a position, and -1 means the text was not found.
  EXPECT_EQ(DString(Button("btnCancel")->label).strstr("Cancel"), -1);
  Type("textbox:2701", u"Kept");
  // Despite its id, this button must store the typed name in this mode.
  Tap(*Button("btnCancel"));
  PassTime(200);
  EXPECT_FALSE(HostOpen());
  EXPECT_STREQ(waypoint->Name().Get_str(), "Kept");
}

TEST_F(PropertyEditorPictures, AFailedSaveLeavesObjectAndFileAndTellsTheUser) {
  // A file where the saved-data folder should be: nothing can be saved.
  const std::string blocked = saved.Native("blocked");
  // The temporary stream is closed at the end of the statement, so the file is complete on disk
  // before the folder setting points at it.
  std::ofstream(blocked) << "not a folder";
  // Replaces the folder set in SetUp. The path names a plain file, so no file can be created
  // beneath it.
  Data().SetCarpetaGuardados(blocked.c_str());
  Open(waypoint);
  Type("textbox:2701", u"Never saved");
  ChooseSymbol(1);
  Tap(*Button("btnOk"));
  PassTime(300);
  // The edits had already been made in the editor, so an unchanged name and symbol show that a
  // failed save also takes them back from the object.
  EXPECT_EQ(waypoint->Name().Get_str(), originalName);
  EXPECT_STREQ(waypoint->Simbolo().Get_str(), "Flag");
  std::ifstream in(blocked);
  std::string kept;
  std::getline(in, kept);
  EXPECT_EQ(kept, "not a folder");
  // The message has to be the top page, that is, in front of the user and not just recorded
  // somewhere.
  auto* box = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
  ASSERT_NE(box, nullptr) << "the user is told";
  EXPECT_NE(std::string(box->text.Get_str()).find("could not be saved"), std::string::npos) << box->text.Get_str();
}

// The editor as a dialog (a place to choose): its opener hears "ok" as
// taken and "cancel" as not; the engine's edit is not ended either way.
TEST_F(PropertyEditorPictures, TheDialogTellsItsOpenerWhetherItWasTakenOrCancelled) {
  // Opened first, so it lies directly under the editor's page and receives the event when that
  // page closes.
  RecordingPage* opener = AppTest::Open("pageOpener");
  const std::pair<const char*, int> cases[] = {{"btnOk", 1}, {"btnCancel", 0}};
  for (const auto& [button, result] : cases) {
    SCOPED_TRACE(button);
    // Without this, the second pass could find the answer left by the first.
    opener->events.clear();
    Open(waypoint, TUserControlProperties::kModeDialog);
    // Set after the page is open but before the tap, because the event is sent when the page
    // closes. Its result carries the outcome: 1 for taken, 0 for cancelled.
    host->returnEvent = TPDAUIEngineCommand(nullptr, "placeChosen");
    ASSERT_NE(Button(button), nullptr);
    Tap(*Button(button));
    EXPECT_FALSE(HostOpen());
    const TPDAUIEngineCommand* answer = opener->Find("placeChosen");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->result, result);
  }
  EXPECT_EQ(TEngineAnswers::Global().Count("EndProperties"), 0);
}

TEST_F(PropertyEditorPictures, ZoomToEndsTheEditOnceAndClosesTheEditor) {
  Open(waypoint, TUserControlProperties::kModeZoom);
  Tap(*Button("btnZoomTo"));
  // Counted right after the tap, so the edit is ended by the button itself and not by the page
  // closing later.
  EXPECT_EQ(TEngineAnswers::Global().Count("EndProperties"), 1);
  TEngineAnswer answer;
  ASSERT_TRUE(TEngineAnswers::Global().Last("EndProperties", answer));
  EXPECT_EQ(answer.result, 1);
  // The zoom's own page (or its notice) may show above the editor, which
  // leaves as soon as it is on top again.
  if (HostOpen()) {
    // The host may be followed here only because HostOpen has just found it among the open pages.
    // A closing value other than 0 marks a page that is on its way out.
    EXPECT_NE(host->closing, 0);
    // Whatever reaches the ended editor answers nothing more.
    for (const char* name : {"ok", "cancel"}) {
      TPDAUIEngineCommand event(nullptr, name);
      host->editor->OnCommand(event);
    }
  }
  Engine().ClosePagesUntilFirst();
  PassTime(300);
  EXPECT_FALSE(HostOpen());
  // Still one: neither the late "ok" and "cancel" nor the closing of the pages gave a second
  // answer.
  EXPECT_EQ(TEngineAnswers::Global().Count("EndProperties"), 1);
}

// The editor is left holding a pointer to an object that no longer exists, with an edit begun. It
// must notice this from the posted event alone, close its page, and end no edit, since there is no
// object left to end it on.
TEST_F(PropertyEditorPictures, AnObjectTheEngineDeletesMeanwhileIsNeverTouched) {
  Open(waypoint);
  Type("textbox:2701", u"Edited");
  TElementoGPS* gone = waypoint;
  delete gone;
  // Cleared so that nothing later in the test can follow the deleted object.
  waypoint = nullptr;
  // The engine tells the pages that its data changed.
  Engine().PostEvent(TPDAUIEngineCommand(nullptr, "zunteEngine_datosModificados"));
  PassTime(200);
  EXPECT_FALSE(HostOpen());
  EXPECT_EQ(TEngineAnswers::Global().Count("EndProperties"), 0);
}

TEST_F(PropertyEditorPictures, HostileNamesAreRefusedWithTheReasonOrStoredAsPlainText) {
  // The reason is a piece of the expected message, or null for a name that is accepted.
  struct Case {
    std::string typed;
    bool accepted;
    const char* reason;
  };
  // The second name is not valid UTF-8: the byte C3 needs a following byte from 80 to BF, and 28
  // is not one. The third has only blanks, which counts as empty. The last one has markup
  // characters but is an ordinary text.
  const Case cases[] = {
      {std::string(400, 'A'), false, "too long"},
      {"\xC3\x28 broken", false, "cannot be stored"},
      {"   ", false, "cannot be empty"},
      {"<b>bold</b> & \"quoted\"", true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TValCampo value;
    // Marks the value as present, as a value coming from the editor would be.
    value.hayValor = 1;
    value.texto = c.typed.c_str();
    DString error;
    EXPECT_EQ(waypoint->SetFieldValue(kCampoNombreObjeto, value, error), c.accepted);
    if (c.reason != nullptr) {
      EXPECT_NE(std::string(error.Get_str()).find(c.reason), std::string::npos) << error.Get_str();
      // A refused name must leave the earlier one in place. The accepted case stands last, so
      // originalName is still the right one to compare with here.
      EXPECT_EQ(waypoint->Name().Get_str(), originalName);
    }
  }
  // Through the editor: the markup is shown and saved as text.
  waypoint->TerminaEdicion(false);
  Open(waypoint);
  Type("textbox:2701", u"<b>bold</b> & \"quoted\"");
  Tap(*Button("btnOk"));
  PassTime(200);
  EXPECT_STREQ(waypoint->Name().Get_str(), "<b>bold</b> & \"quoted\"");
  // In the file's name the characters < > / and " each become an underscore, while & stays, so
  // "</b>" turns into "__b_". Inside the file the name is escaped as XML text instead.
  EXPECT_NE(SavedFile("_b_bold__b_ & _quoted_").find("<name>&lt;b&gt;bold&lt;/b&gt; &amp; &quot;quoted&quot;</name>"),
            std::string::npos);
}

namespace {

// An engine object with one field of each kind the editor builds a
// different row for, recording what the editor writes.
class KindsObject : public TElementoGPS {
 public:
  // One row of the table that the overrides below answer from. With hasValue false, GetFieldValue
  // reports that there is none, and number is the value that check boxes, sliders and lists work
  // with.
  struct Field {
    int32_t id;
    int32_t kind;
    const char* text;
    double number;
    bool hasValue;
    int editMode;
  };
  // Fields 3009 and 3010 share kind 14 and differ only in that 3010 offers options, which makes it
  // a list instead of a number box. Field 3003 is a second half without a value, and 3004 has a
  // kind that gets no row.
  static constexpr Field kFields[] = {
      {3001, 104, "Left", 0, true, 0},   {3002, 105, "Right", 0, true, 0}, {3003, 105, "", 0, false, 0},
      {3004, 106, "Hidden", 0, true, 1}, {3005, 22, "", 1, true, 1},       {3006, 52, "", 55, true, 1},
      {3007, 26, "", 0, true, 1},        {3008, 0, "Read only", 0, true, 0}, {3009, 14, "12.5", 12.5, true, 1},
      {3010, 14, "Two", 2, true, 1},     {3011, 28, "/tmp", 0, true, 1},
  };
  KindsObject() : TElementoGPS(kTipoCarpeta, "Kinds") {}
  // Returns null for a number not in the table. The overrides turn that into kind 0, edit mode 0
  // or no value.
  const Field* Find(int32_t field) const {
    for (const Field& f : kFields) {
      if (f.id == field) return &f;
    }
    return nullptr;
  }
  // The list is emptied first, so asking again gives the same fields and not a second set.
  void GetFields(TCampos& fields) override {
    fields.lista.Clear(true);
    for (const Field& f : kFields) fields.lista.Insert(TDatosCampo(f.id));
  }
  int32_t GetFieldKind(int32_t field) const override { return Find(field) != nullptr ? Find(field)->kind : 0; }
  bool GetFieldValue(int32_t field, TValCampo& value, bool, bool) override {
    // Emptied before the lookup, so a field without a value leaves nothing behind from an earlier
    // one.
    value.Vacia();
    const Field* f = Find(field);
    if (f == nullptr || !f->hasValue) return false;
    value.hayValor = 1;
    value.texto = f->text;
    value.numero = f->number;
    return true;
  }
  int GetFieldEditMode(int32_t field) const override { return Find(field) != nullptr ? Find(field)->editMode : 0; }
  bool HasFieldOptions(int32_t field) const override { return field == 3010; }
  // Each number is taken before its option is inserted, so "One", "Two" and "Three" get 1, 2 and
  // 3. The field's own number is 2, which matches "Two" at index 1.
  void GetFieldOptions(int, int32_t field, VectorP<TValCampo>& options) override {
    if (field != 3010) return;
    for (const char* text : {"One", "Two", "Three"}) {
      auto* choice = new TValCampo;
      choice->texto = text;
      choice->numero = options.Count() + 1;
      options.Insert(choice);
    }
  }
  // The argument is always cleared, and -1 stands for a field without a command.
  int GetFieldCommand(int32_t field, DString& argument) const override {
    argument = "";
    return field == 3007 ? kCmdZoomToIt : -1;
  }
  // Records the write but leaves the table as it is, so the editor goes on reading the first
  // values after a write.
  bool SetFieldValue(int32_t field, const TValCampo& value, DString&) override {
    written.push_back({field, value.numero});
    return true;
  }
  std::vector<std::pair<int32_t, double>> written;
};

}  // namespace

TEST_F(PropertyEditorPictures, EachKindGetsItsEditorAndWritesBack) {
  // Handed to the data tree by AnyadeHijo, and the test does not delete it.
  auto* kinds = new KindsObject;
  Data().GetRaizBalizas()->AnyadeHijo(kinds);
  Open(kinds);
  ExpectPicture("properties_kinds");
  // The checks are plain function pointers. The lambdas below capture nothing, which is what lets
  // them convert, and each tests for null because a missing row is passed on as null.
  struct Case {
    const char* key;
    bool (*isRight)(TPDAUIEngineElement*);
  };
  const auto isLabel = [](TPDAUIEngineElement* e) { return e != nullptr && e->tagName.Strcmp("label") == 0; };
  const auto isCheck = [](TPDAUIEngineElement* e) { return e != nullptr && e->checked == 1; };
  // Field 3006 holds 55 and its kind runs the other way round, so the slider stands at 255 - 55 =
  // 200.
  const auto isTrack = [](TPDAUIEngineElement* e) {
    auto* track = dynamic_cast<TPDAUIEngineElementTrackBar*>(e);
    return track != nullptr && track->value == 200 && track->maximumValue == 255;
  };
  const auto isAction = [](TPDAUIEngineElement* e) { return e != nullptr && e->onCommand.Strcmp("ejecutaAccion") == 0; };
  const auto isNumbers = [](TPDAUIEngineElement* e) {
    auto* text = dynamic_cast<TPDAUIEngineElementTextBox*>(e);
    return text != nullptr && text->onlyAcceptKeyCharNumbers && text->value.Strcmp("12.5") == 0;
  };
  // Lists and folder rows are both combo boxes; the command they send before showing the list
  // tells them apart.
  const auto isList = [](TPDAUIEngineElement* e) {
    auto* combo = dynamic_cast<TPDAUIEngineElementComboBox*>(e);
    return combo != nullptr && combo->beforeShowListCommand.Strcmp("fillElementFieldOptionsCombo") == 0;
  };
  const auto isFolder = [](TPDAUIEngineElement* e) {
    auto* combo = dynamic_cast<TPDAUIEngineElementComboBox*>(e);
    return combo != nullptr && combo->beforeShowListCommand.Strcmp("showFolderOpen") == 0;
  };
  const Case cases[] = {
      {"label:3001", isLabel}, {"checkbox:3005", isCheck}, {"trackbar:3006", isTrack},
      {"button:3007", isAction}, {"label:3008", isLabel}, {"textbox:3009", isNumbers},
      {"combobox:3010", isList}, {"combobox:3011", isFolder},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_TRUE(c.isRight(Editor(c.key)));
  }
  // The pair shows as one row; a second half without a value and kind 106
  // get none.
  EXPECT_STREQ(Editor("label:3001")->label.Get_str(), "Right");
  // Field 3002 has no label under its own key because its text shows in the row of 3001.
  for (const char* key : {"label:3002", "label:3003", "label:3004", "textbox:3004"}) EXPECT_EQ(Editor(key), nullptr) << key;
  // A tap on the check box writes 0; a choice of the list writes its number.
  Editor("checkbox:3005")->ScrollIntoView();
  PassTime(100);
  // A check box without a text takes taps on its square only.
  TRectIG square;
  Editor("checkbox:3005")->GetAbsoluteRect(square);
  // Presses 8 pixels in from the left edge at half height, because a tap on the element's centre
  // would miss the square.
  zw_display::PointerDown(app->mainWindow, square.left + 8, (square.top + square.bottom) / 2);
  PassTime(50);
  zw_display::PointerUp(app->mainWindow, square.left + 8, (square.top + square.bottom) / 2);
  PassTime(300);
  // Asserted first because back() on an empty vector is undefined.
  ASSERT_FALSE(kinds->written.empty());
  EXPECT_EQ(kinds->written.back(), std::make_pair(3005, 0.0));
  auto* combo = dynamic_cast<TPDAUIEngineElementComboBox*>(Editor("combobox:3010"));
  // The events are given to the editor directly, with the combo as sender, in the order a real
  // choice has: the list is filled, an item is selected, then the change is announced. Selecting
  // index 2 writes its number, 3, and not the index.
  TPDAUIEngineCommand fill(combo, "fillElementFieldOptionsCombo");
  host->editor->OnCommand(fill);
  EXPECT_EQ(combo->ItemCount(), 3);
  EXPECT_EQ(combo->GetSelectedIndex(), 1);
  combo->SetSelectedIndex(2);
  TPDAUIEngineCommand changed(combo, "comboBoxValueChanged");
  host->editor->OnCommand(changed);
  EXPECT_EQ(kinds->written.back(), std::make_pair(3010, 3.0));
  // The action button's command runs through the engine's queue, without
  // an argument.
  const std::vector<int>& ran = app->engineInterface.visor->PreCommandLogIds();
  // Counts what is already logged. The log is held by reference, so the second count sees the
  // command that the tap adds.
  const auto before = std::count(ran.begin(), ran.end(), kCmdZoomToIt);
  Editor("button:3007")->ScrollIntoView();
  PassTime(100);
  Tap(*Editor("button:3007"));
  EXPECT_EQ(std::count(ran.begin(), ran.end(), kCmdZoomToIt), before + 1);
}

namespace {

// One slider field whose value the test sets.
class SliderObject : public TElementoGPS {
 public:
  // The kind and the number come from the test, so one class serves both slider directions and the
  // extreme values.
  SliderObject(int32_t kindIn, double numberIn) : TElementoGPS(kTipoCarpeta, "Slider"), kind(kindIn), number(numberIn) {}
  void GetFields(TCampos& fields) override {
    fields.lista.Clear(true);
    fields.lista.Insert(TDatosCampo(kField));
  }
  int32_t GetFieldKind(int32_t) const override { return kind; }
  bool GetFieldValue(int32_t field, TValCampo& value, bool, bool) override {
    value.Vacia();
    if (field != kField) return false;
    value.hayValor = 1;
    value.numero = number;
    return true;
  }
  int GetFieldEditMode(int32_t) const override { return 1; }
  // The number in the key "trackbar:3006" that the test looks up.
  static constexpr int32_t kField = 3006;
  int32_t kind;
  double number;
};

}  // namespace

// A slider's value past its ends sits at the nearer end, and one that is
// not a number reads as 0: never past the slider.
TEST_F(PropertyEditorPictures, ASliderValuePastItsEndsSitsAtTheEnd) {
  constexpr int32_t kLevel255 = 40, kInverted255 = 52;
  // These, like 3e9, do not fit in a 32-bit int (at most 2147483647), so the value must be limited
  // before it is converted; converting it first would be undefined in C++.
  const double huge = 1e300, nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    // For the inverted kind the limit comes first and the reversal second: a huge number becomes
    // 255 and shows as 0, and one that is not a number becomes 0 and shows as 255.
    int32_t kind;
    double number;
    int shown;
  } cases[] = {
      {kLevel255, 55, 55},      {kLevel255, huge, 255},    {kLevel255, -huge, 0},   {kLevel255, nan, 0},
      {kLevel255, 3e9, 255},    {kInverted255, huge, 0},   {kInverted255, -huge, 255},
      {kInverted255, nan, 255}, {kInverted255, -3e9, 255}, {kInverted255, 55, 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.number);
    auto* object = new SliderObject(c.kind, c.number);
    Data().GetRaizBalizas()->AnyadeHijo(object);
    Open(object);
    auto* track = dynamic_cast<TPDAUIEngineElementTrackBar*>(Editor("trackbar:3006"));
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->value, c.shown);
    // Closes this case's editor, so the next one opens from the same starting point and the pages
    // do not pile up.
    host->Close(0);
    PassTime(100);
  }
}

// A list shown on a choice page of its own, in the properties page: cancel
// writes nothing and runs no after-change command; a row taken writes its
// choice once.
TEST_F(PropertyEditorPictures, TheChoicePageWritesOnlyAChoiceTaken) {
  auto* kinds = new KindsObject;
  Data().GetRaizBalizas()->AnyadeHijo(kinds);
  // Uses the real properties page, so the fixture's host stays null and the helpers that go
  // through it cannot be used here.
  auto ownedPage = std::make_unique<TPageProperties3>(app.get(), kinds, TUserControlProperties::kModeEdit);
  TPageProperties3* page = ownedPage.get();
  Engine().OpenPage(std::move(ownedPage));
  PassTime(200);
  ASSERT_NE(page->Editor(), nullptr);
  auto* combo = dynamic_cast<TPDAUIEngineElementComboBox*>(page->Editor()->TryFindElementById(DString("combobox:3010")));
  ASSERT_NE(combo, nullptr);
  // Switched after the row is built. In this mode a tap opens a page with the choices instead of
  // dropping the list down.
  combo->mode = TPDAUIEngineElementComboBox::kModeWindow;
  // Returns null when the top page is not the choice page, which the callers assert on.
  const auto openChoices = [&]() -> TPageInputComboBox* {
    combo->ScrollIntoView();
    PassTime(100);
    Tap(*combo);
    return dynamic_cast<TPageInputComboBox*>(Engine().TopPage());
  };
  TPageInputComboBox* choices = openChoices();
  ASSERT_NE(choices, nullptr);
  Tap(*choices->FindElementById(DString("btnCancel")));
  ASSERT_EQ(Engine().TopPage(), page);
  EXPECT_TRUE(kinds->written.empty());
  EXPECT_EQ(combo->GetSelectedIndex(), 1);

  choices = openChoices();
  ASSERT_NE(choices, nullptr);
  // The row is selected and the event sent by hand instead of by a tap, so the order matters: the
  // page reads the index when the event arrives.
  TTestPeer::LstItems(*choices)->selectedIndex = 2;
  TPDAUIEngineCommand taken(TTestPeer::LstItems(*choices), "selectedIndexChanged");
  choices->OnCommand(taken);
  PassTime(300);
  ASSERT_EQ(Engine().TopPage(), page);
  // The cancel wrote nothing, so a single entry means that the taken row was written once. Index 2
  // gives the option numbered 3.
  ASSERT_EQ(kinds->written.size(), 1u);
  EXPECT_EQ(kinds->written.back(), std::make_pair(3010, 3.0));
  Engine().ClosePage(page, true);
}

// Rebuilding the rows while a list is down would destroy the combo under the user's finger. The
// refresh is held back until the choice is made and is then carried out.
TEST_F(PropertyEditorPictures, ARefreshWhileAListIsOpenWaitsForTheChoice) {
  Open(waypoint);
  auto* combo = dynamic_cast<TPDAUIEngineElementComboBox*>(Editor("combobox:2702"));
  ASSERT_NE(combo, nullptr);
  Tap(*combo);
  ASSERT_TRUE(combo->ListOpen());
  // The engine renames the waypoint meanwhile: the rows stay as they are.
  TValCampo value;
  value.hayValor = 1;
  value.texto = "Renamed by the engine";
  DString error;
  ASSERT_TRUE(waypoint->SetFieldValue(kCampoNombreObjeto, value, error));
  app->BroadcastDataModified(nullptr, 0);
  // The same address shows that the row was kept and not built again with the same key.
  EXPECT_EQ(Editor("combobox:2702"), combo);
  EXPECT_TRUE(combo->ListOpen());
  // The choice writes the symbol, then the deferred refresh shows the name.
  TPDAUIEngineElementListBox& list = *combo->list;
  TRectIG where;
  list.GetAbsoluteRect(where);
  // The fourth choice, counted from 0, which is "Fuel".
  const TRectIG& item = list.items.At(list.items.BaseIndex() + 3)->itemRect;
  const int x = where.left + (item.left + item.right) / 2, y = where.top + (item.top + item.bottom) / 2;
  zw_display::PointerDown(app->mainWindow, x, y);
  PassTime(50);
  zw_display::PointerUp(app->mainWindow, x, y);
  PassTime(300);
  EXPECT_STREQ(waypoint->Simbolo().Get_str(), "Fuel");
  // Looked up afresh, because the held-back refresh may have replaced the rows. For the same
  // reason the old combo pointer is not used after the choice.
  auto* name = dynamic_cast<TPDAUIEngineElementTextBox*>(Editor("textbox:2701"));
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name->value.Get_str(), "Renamed by the engine");
}

namespace {

// An engine object with a time-of-day field and a date field.
class TimesObject : public TElementoGPS {
 public:
  static constexpr int32_t kTime = 3101, kDate = 3102;
  TimesObject() : TElementoGPS(kTipoCarpeta, "Times") {}
  void GetFields(TCampos& fields) override {
    fields.lista.Clear(true);
    fields.lista.Insert(TDatosCampo(kTime));
    fields.lista.Insert(TDatosCampo(kDate));
  }
  // The two kinds make the editor read one text as a time and the other as a date.
  int32_t GetFieldKind(int32_t field) const override { return field == kTime ? 10 : 16; }
  // The texts are fixed, so a write never changes what the editor reads back and each case starts
  // from the same values.
  bool GetFieldValue(int32_t field, TValCampo& value, bool, bool) override {
    value.Vacia();
    value.hayValor = 1;
    value.texto = field == kTime ? "10:30" : "01/02/2020";
    return true;
  }
  int GetFieldEditMode(int32_t) const override { return 1; }
  // Accepts whatever arrives, so a refusal seen in the test comes from the editor and not from
  // this object.
  bool SetFieldValue(int32_t field, const TValCampo& value, DString&) override {
    written.push_back({field, value.numero});
    return true;
  }
  std::vector<std::pair<int32_t, double>> written;
};

}  // namespace

// A time or a date that does not read is refused with the form it must
// take; one that reads is written as seconds since 1970.
TEST_F(PropertyEditorPictures, ATimeOrDateThatDoesNotReadIsRefusedWithAMessage) {
  auto* times = new TimesObject;
  Data().GetRaizBalizas()->AnyadeHijo(times);
  Open(times);
  const struct {
    const char* key;
    std::u16string typed;
    const char* refusal;  // null: written
  } cases[] = {
      {"textbox:3101", u"noon", "h:mm"},          {"textbox:3101", u"", "h:mm"},
      {"textbox:3102", u"31-31-2020", "dd/mm/yyyy"}, {"textbox:3102", u"yesterday", "dd/mm/yyyy"},
      {"textbox:3101", u"12:30", nullptr},         {"textbox:3102", u"02/01/1970", nullptr},
  };
  for (const auto& c : cases) {
    // Narrows each UTF-16 unit to one char for the trace, which is enough because the typed texts
    // are plain ASCII.
    SCOPED_TRACE(std::string(c.key) + " " + std::string(c.typed.begin(), c.typed.end()));
    times->written.clear();
    ASSERT_NO_FATAL_FAILURE(Type(c.key, c.typed));
    auto* box = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
    if (c.refusal == nullptr) {
      EXPECT_EQ(box, nullptr);
      ASSERT_EQ(times->written.size(), 1u);
      // The date 02/01/1970 lies one day after the start of the count, about 86400 seconds, so it
      // comes out above 0. The first of January could not be told from an unset 0.
      EXPECT_GT(times->written.back().second, 0.0);
      continue;
    }
    // The text after << is evaluated only when the check fails, and then the vector has an entry
    // for back() to return.
    EXPECT_TRUE(times->written.empty()) << times->written.back().second;
    ASSERT_NE(box, nullptr) << "the user is told";
    EXPECT_NE(std::string(box->text.Get_str()).find(c.refusal), std::string::npos) << box->text.Get_str();
    // The message lies over the editor and would catch the next case's tap, so it is closed and
    // the host confirmed on top before going on.
    box->Close(0);
    PassTime(200);
    ASSERT_EQ(Engine().TopPage(), host);
  }
}

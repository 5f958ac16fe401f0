// The property editor's dialogs in the running application: a field's combo
// opens its dialog over the properties page, and the dialog's answer is
// written into the field. A cancel, or an answer that comes after the
// object or the editor went away, changes nothing.
#include <cmath>
#include <filesystem>
#include <fstream>

#include "AppTesting.h"
#include "CamposAjustes.h"
#include "CamposGlobal.h"
#include "ComandasZuntemap.h"
#include "DatosZuntemap.h"
#include "ElementosGPS.h"
#include "VisorPocket.h"
#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementComboBox.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "pages/data/PagePolivalentDataSelector.h"
#include "pages/dialogs/PageCoordinatesInputBox.h"
#include "pages/dialogs/PageFileOpen.h"
#include "pages/dialogs/PageFolderOpen.h"
#include "pages/dialogs/PageInputComboBox.h"
#include "pages/menu/PageToolsMenu.h"
#include "pages/tree/PageProperties3.h"
#include "widgets/UserControlProperties.h"

namespace fs = std::filesystem;

namespace {

DString SystemPath(const fs::path& path) {
  std::string text = path.string();
  for (char& c : text) c = c == '/' ? '\\' : c;
  return DString(text.c_str());
}

class PropertyDialogPictures : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(StartToMainPage());
    Data().SetCarpetaGuardados(saved.native().c_str());
    waypoint = dynamic_cast<TBaliza*>(Data().GetRaizBalizas()->Hijo(0));
    ASSERT_NE(waypoint, nullptr);
  }

  TDatos_Zuntemap& Data() { return *app->engineInterface.visor->GetDatos(); }
  TConfig& Config() { return app->engineInterface.Config(); }

  template <class Page>
  Page* Top() {
    return dynamic_cast<Page*>(Engine().TopPage());
  }

  void OpenProperties(TElementoGPS* object, int mode = TUserControlProperties::kModeEdit) {
    auto opened = std::make_unique<TPageProperties3>(app.get(), object, mode);
    page = opened.get();
    Engine().OpenPage(std::move(opened));
    PassTime(200);
  }
  void OpenSettings() {
    ASSERT_EQ(app->ExecuteAppCommand(kCmdSettings, nullptr, -1, ""), 1);
    PassTime(300);
    page = Top<TPageProperties3>();
    ASSERT_NE(page, nullptr);
  }
  TPDAUIEngineElement* Field(const char* key) {
    return page->Editor() != nullptr ? page->Editor()->TryFindElementById(DString(key)) : nullptr;
  }
  DString FieldText(const char* key) {
    auto* combo = dynamic_cast<TPDAUIEngineElementComboBox*>(Field(key));
    return combo != nullptr ? combo->value : DString("(none)");
  }
  // A tap on the field's combo, scrolled into view first.
  void TapField(const char* key) {
    TPDAUIEngineElement* field = Field(key);
    ASSERT_NE(field, nullptr) << key;
    field->ScrollIntoView();
    PassTime(100);
    Tap(*field);
  }
  void TapId(TPDAUIEngineElementPage& on, const char* id) {
    TPDAUIEngineElement* element = on.FindElementById(DString(id));
    ASSERT_NE(element, nullptr) << id;
    Tap(*element);
  }
  void TapRow(TPDAUIEngineElementListBox& list, int index) {
    list.ScrollIntoView();
    TRectIG where;
    list.GetAbsoluteRect(where);
    const TRectIG& item = list.items.At(list.items.BaseIndex() + index)->itemRect;
    const int x = where.left + (item.left + item.right) / 2, y = where.top + (item.top + item.bottom) / 2;
    zw_display::PointerDown(app->mainWindow, x, y);
    PassTime(50);
    zw_display::PointerUp(app->mainWindow, x, y);
    PassTime(300);
  }
  // On the coordinates box on top: the hemisphere of that row (0 north,
  // 1 south), chosen on the combo page.
  void ChooseHemisphere(int row = 1) {
    auto* box = Top<TPageCoordinatesInputBox>();
    ASSERT_NE(box, nullptr);
    ASSERT_NO_FATAL_FAILURE(TapId(*box, "cbbDirection"));
    auto* choices = Top<TPageInputComboBox>();
    ASSERT_NE(choices, nullptr);
    ASSERT_NO_FATAL_FAILURE(TapRow(*TTestPeer::LstItems(*choices), row));
    ASSERT_EQ(Engine().TopPage(), box);
  }

  TempFolder saved;
  TempFolder files;
  TBaliza* waypoint = nullptr;
  TPageProperties3* page = nullptr;
};

}  // namespace

// The latitude's combo opens the coordinates box on its text; "ok" writes
// the edited latitude into the waypoint and the row shows it, "cancel"
// writes nothing.
TEST_F(PropertyDialogPictures, TheCoordinatesBoxEditsTheWaypointsLatitude) {
  const double latitude = waypoint->coord.Lat();
  ASSERT_GT(latitude, 0);
  OpenProperties(waypoint);
  ExpectPicture("properties-waypoint-page");
  const std::string before = FieldText("combobox:2706").Get_str();
  EXPECT_NE(before.find(" N"), std::string::npos) << before;
  struct Case {
    const char* button;
    double latitude;
  };
  for (const Case& c : {Case{"btnCancel", latitude}, Case{"btnOk", -latitude}}) {
    SCOPED_TRACE(c.button);
    ASSERT_NO_FATAL_FAILURE(TapField("combobox:2706"));
    auto* box = Top<TPageCoordinatesInputBox>();
    ASSERT_NE(box, nullptr) << "the coordinates box opens";
    ASSERT_NO_FATAL_FAILURE(ChooseHemisphere());
    if (std::string(c.button) == "btnOk") ExpectPicture("properties-coordinates");
    ASSERT_NO_FATAL_FAILURE(TapId(*box, c.button));
    ASSERT_EQ(Engine().TopPage(), page);
    EXPECT_NEAR(waypoint->coord.Lat(), c.latitude, 1e-4);
  }
  const std::string after = FieldText("combobox:2706").Get_str();
  EXPECT_NE(after.find(" S"), std::string::npos) << after;
  // Accepted with the editor's "ok", the waypoint keeps it.
  ASSERT_NO_FATAL_FAILURE(TapId(*page, "btnOk"));
  EXPECT_NEAR(waypoint->coord.Lat(), -latitude, 1e-4);
  EXPECT_FALSE(waypoint->IsModified());
}

// The "..." button of a waypoint's page opens the tools of that waypoint.
TEST_F(PropertyDialogPictures, TheToolsButtonOpensTheWaypointsTools) {
  OpenProperties(waypoint);
  TPDAUIEngineElement* tools = page->Editor()->FindElementById(DString("btnToolsMenu"));
  ASSERT_NE(tools, nullptr);
  ASSERT_TRUE(tools->visible);
  Tap(*tools);
  auto* menu = Top<TPageToolsMenu>();
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(menu->MainList(), nullptr);
  EXPECT_GT(menu->MainList()->items.Count(), 0);
  // Once: the menu is the only page above the editor.
  EXPECT_EQ(Engine().PageAt(Engine().PageCount() - 2), page);
}

// The settings' folder, file and field-list rows open the folder
// chooser, the file browser and the field chooser; their answers become the
// settings' values.
TEST_F(PropertyDialogPictures, TheSettingsDialogsWriteFolderFileAndFieldList) {
  const fs::path root = fs::path(files.native());
  fs::create_directories(root / "photos" / "summer");
  fs::create_directories(root / "sounds");
  for (const char* name : {"beep.wav", "chime.wav"}) std::ofstream(root / "sounds" / name) << "RIFF";
  Config().folderValue.SetValor(SystemPath(root).Get_str());
  Config().photoFolder.SetValor(SystemPath(root / "photos").Get_str());
  Config().alertSound.SetValor(SystemPath(root / "sounds" / "beep.wav").Get_str());
  Config().fieldList401Offered.SetValor("21,300,310,41");
  Config().fieldList401.SetValor("21,300");
  ASSERT_NO_FATAL_FAILURE(OpenSettings());
  // The data bar's fields are a general setting; files and folders a level.
  ASSERT_NO_FATAL_FAILURE(TapField("button:2736"));
  ASSERT_NE(Field("combobox:2743"), nullptr);

  // The folder: its subfolder chosen in the tree.
  ASSERT_NO_FATAL_FAILURE(TapField("combobox:2743"));
  auto* folders = Top<TPageFolderOpen>();
  ASSERT_NE(folders, nullptr) << "the folder chooser opens";
  TPDAUIEngineElementListBox* tree = TTestPeer::LstItems(*folders);
  ASSERT_NE(tree, nullptr);
  int summer = -1;
  for (int i = 0; i < tree->items.Count(); ++i) {
    if (tree->items.At(i)->label.Strcmp("summer") == 0) summer = i;
  }
  ASSERT_GE(summer, 0);
  ASSERT_NO_FATAL_FAILURE(TapRow(*tree, summer));
  ASSERT_NO_FATAL_FAILURE(TapId(*folders, "btnOk"));
  ASSERT_EQ(Engine().TopPage(), page);
  EXPECT_STREQ(Config().photoFolder.GetValor().Get_str(), (SystemPath(root / "photos" / "summer") << "\\").Get_str());

  // The file: the other sound of the current one's folder.
  ASSERT_NO_FATAL_FAILURE(TapField("combobox:2744"));
  auto* browser = Top<TPageFileOpen>();
  ASSERT_NE(browser, nullptr) << "the file browser opens";
  TPDAUIEngineElementListBox* entries = TTestPeer::LstElements(*browser);
  ASSERT_NE(entries, nullptr);
  int chime = -1;
  for (int i = 0; i < entries->items.Count(); ++i) {
    if (entries->items.At(i)->label.Strcmp("chime.wav") == 0) chime = i;
  }
  ASSERT_GE(chime, 0);
  ASSERT_NO_FATAL_FAILURE(TapRow(*entries, chime));
  if (Engine().TopPage() == browser) {
    ASSERT_NO_FATAL_FAILURE(TapId(*browser, "btnOk"));
  }
  ASSERT_EQ(Engine().TopPage(), page);
  EXPECT_STREQ(Config().alertSound.GetValor().Get_str(), SystemPath(root / "sounds" / "chime.wav").Get_str());
  EXPECT_STREQ(FieldText("combobox:2744").Get_str(), "chime.wav");

  // The data bar's fields, back on the general level: one more checked in
  // the field chooser.
  ASSERT_NO_FATAL_FAILURE(TapId(*page, "btnCancel"));
  ASSERT_NO_FATAL_FAILURE(TapField("combobox:2738"));
  auto* chooser = Top<TPagePolivalentDataSelector>();
  ASSERT_NE(chooser, nullptr) << "the field chooser opens";
  auto* row = dynamic_cast<TPDAUIEngineElementBox*>(chooser->FindElementById(DString("boxElement41")));
  ASSERT_NE(row, nullptr);
  Tap(*row->FindElementById(DString("chkElement")));
  ASSERT_NO_FATAL_FAILURE(TapId(*chooser, "btnOk"));
  ASSERT_EQ(Engine().TopPage(), page);
  EXPECT_STREQ(Config().fieldList401.GetValor().Get_str(), "21,300,41");
  // The row names the fields chosen, as the data bar titles them.
  EXPECT_STREQ(FieldText("combobox:2738").Get_str(),
               (Nombre_Campo(21, 2) << ", " << Nombre_Campo(300, 2) << ", " << Nombre_Campo(41, 2)).Get_str());
}

// Whatever happens under an open dialog, its answer reaches no freed
// memory and changes nothing that is gone: the rows rebuilt meanwhile, the
// editor loaded again, the object deleted with its page closing.
TEST_F(PropertyDialogPictures, AnAnswerAfterTheEditorOrObjectWentIsDropped) {
  const double latitude = waypoint->coord.Lat();
  OpenProperties(waypoint);
  // Rows rebuilt: the answer still reaches its field.
  ASSERT_NO_FATAL_FAILURE(TapField("combobox:2706"));
  ASSERT_NO_FATAL_FAILURE(ChooseHemisphere());
  app->BroadcastDataModified(nullptr, 0);
  PassTime(100);
  ASSERT_NO_FATAL_FAILURE(TapId(*Engine().TopPage(), "btnOk"));
  EXPECT_NEAR(waypoint->coord.Lat(), -latitude, 1e-4);

  // The editor loaded again (a new skin): the new one was never asked.
  ASSERT_NO_FATAL_FAILURE(TapField("combobox:2706"));
  auto* box = Top<TPageCoordinatesInputBox>();
  ASSERT_NE(box, nullptr);
  page->Reload(0, 0);
  PassTime(100);
  ASSERT_NE(page->Editor(), nullptr);
  ASSERT_EQ(Engine().TopPage(), box);
  ASSERT_NO_FATAL_FAILURE(ChooseHemisphere(0));
  ASSERT_NO_FATAL_FAILURE(TapId(*box, "btnOk"));
  EXPECT_NEAR(waypoint->coord.Lat(), -latitude, 1e-4) << "the north was for the editor that went";

  // The object deleted: its page closes behind the dialog, the answer goes.
  ASSERT_NO_FATAL_FAILURE(TapField("combobox:2706"));
  box = Top<TPageCoordinatesInputBox>();
  ASSERT_NE(box, nullptr);
  TElementoGPS* gone = waypoint;
  delete gone;
  waypoint = nullptr;
  Engine().PostEvent(TPDAUIEngineCommand(nullptr, "zunteEngine_datosModificados"));
  PassTime(200);
  ASSERT_EQ(Engine().TopPage(), box);
  ASSERT_NO_FATAL_FAILURE(TapId(*box, "btnOk"));
  PassTime(300);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
}

// The theme row lists the skin's themes by their titles; the one chosen is
// stored by its name and applied at once.
TEST_F(PropertyDialogPictures, TheThemeRowListsTheSkinsThemesAndAppliesTheChosenOne) {
  ASSERT_NO_FATAL_FAILURE(OpenSettings());
  auto* combo = dynamic_cast<TPDAUIEngineElementComboBox*>(Field("combobox:2739"));
  ASSERT_NE(combo, nullptr);
  EXPECT_STREQ(combo->value.Get_str(), "Day");
  std::vector<std::string> titles;
  for (int i = 0; i < combo->ItemCount(); ++i) titles.push_back(combo->list->items.At(i)->label.Get_str());
  EXPECT_EQ(titles, (std::vector<std::string>{"Day", "Day, dark", "Night", "Night, dark"}));
  ASSERT_NO_FATAL_FAILURE(TapField("combobox:2739"));
  auto* choices = Top<TPageInputComboBox>();
  ASSERT_NE(choices, nullptr);
  ASSERT_NO_FATAL_FAILURE(TapRow(*TTestPeer::LstItems(*choices), 1));
  PassTime(300);
  EXPECT_STREQ(Config().themeFirst.GetValor().Get_str(), "daydark");
  EXPECT_STREQ(Engine().skinSettings.themeName.Get_str(), "daydark");
  ASSERT_EQ(Top<TPageProperties3>(), page);
  EXPECT_STREQ(FieldText("combobox:2739").Get_str(), "Day, dark");
}

namespace {

// Read-only fields in the icon look, and one plain row.
class IconFields : public TElementoGPS {
 public:
  IconFields() : TElementoGPS(kTipoCarpeta, "Instruments") {}
  void GetFields(TCampos& fields) override {
    fields.lista.Clear(true);
    fields.lista.Insert(TDatosCampo(kCampoVelocidad, 4));
    fields.lista.Insert(TDatosCampo(kCampoAltitud, 4));
    fields.lista.Insert(TDatosCampo(kCampoNombreObjeto));
  }
  bool GetFieldValue(int32_t field, TValCampo& value, bool, bool) override {
    value.Vacia();
    value.hayValor = 1;
    value.texto = field == kCampoVelocidad ? "52" : field == kCampoAltitud ? "310" : "Instruments";
    return true;
  }
};

}  // namespace

// Each read-only field of the icon look is a cell of the icon table, with
// the field's icon beside its text; its own row is not shown, and the
// focus starts on the plain row.
TEST_F(PropertyDialogPictures, IconFieldsShowAsCellsWithTheirIcons) {
  auto* fields = new IconFields;
  Data().GetRaizBalizas()->AnyadeHijo(fields);
  OpenProperties(fields);
  for (const char* key : {"label:21", "label:41"}) {
    SCOPED_TRACE(key);
    TPDAUIEngineElement* label = Field(key);
    ASSERT_NE(label, nullptr);
    auto* cell = dynamic_cast<TPDAUIEngineElementBox*>(label->parent);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->visible);
    EXPECT_EQ(cell->ChildCount(), 2) << "the icon and this field's text only";
    EXPECT_FALSE(label->isFocusable);
    TPDAUIEngineElement* image = cell->FindElementById(DString("image"));
    ASSERT_NE(image, nullptr);
    EXPECT_NE(image->imageBitmap, nullptr) << "the field's icon";
    ASSERT_NE(cell->parent, nullptr);
    EXPECT_TRUE(cell->parent->visible) << "the icon table shows";
  }
  EXPECT_STREQ(Field("label:21")->label.Get_str(), "52");
  ExpectPicture("properties-icon-cells");
}

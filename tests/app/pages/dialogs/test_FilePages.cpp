// The file open page and the folder chooser on the real application object,
// over real folders in the test's application-data folder.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "AppTesting.h"
#include "ComandasZuntemap.h"
#include "ConfigEngine.h"
#include "DatosZuntemap.h"
#include "ElementoGPS.h"
#include "EngineRequests.h"
#include "PeticionesArchivo.h"
#include "VisorPocket.h"
#include "elements/PDAUIEngineElementComboBox.h"
#include "pages/dialogs/PageFileOpen.h"
#include "pages/dialogs/PageFolderOpen.h"
#include "pages/dialogs/PageMessageBox.h"

namespace fs = std::filesystem;

namespace {

const char kGpx[] =
    "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\"><trk><name>Hill walk</name><trkseg>"
    "<trkpt lat=\"43.3100\" lon=\"-2.0100\"></trkpt><trkpt lat=\"43.3120\" lon=\"-2.0080\"></trkpt>"
    "<trkpt lat=\"43.3140\" lon=\"-2.0050\"></trkpt></trkseg></trk></gpx>\n";

void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The system's form of a native path.
DString SystemPath(const fs::path& path) {
  std::string text = path.string();
  for (char& c : text) c = c == '/' ? '\\' : c;
  return DString(text.c_str());
}

TElementoGPS* FindByName(TElementoGPS* node, const char* name) {
  if (node == nullptr) return nullptr;
  if (node->Name().Strcmp(name) == 0) return node;
  for (int i = 0; i < node->NumHijos(); ++i) {
    if (TElementoGPS* found = FindByName(node->Hijo(i), name)) return found;
  }
  return nullptr;
}

}  // namespace

class FilePageTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    testClock = true;
    StartToMainPage();
    tracks = fs::path(data.native()) / "ZunteWayfen" / "Tracks";
    fs::create_directories(tracks);
  }

  TPageFileOpen* FilePage() { return dynamic_cast<TPageFileOpen*>(Engine().TopPage()); }

  // A request as the engine library makes one, over the given roots.
  TPageFileOpen* Ask(uint32_t mode, const DString& roots, const char* filter = "GPX files|*.gpx|All files|*.*",
                     const char* name = "") {
    TOpenFileNameZunte request;
    request.modo = mode;
    request.carpetas = roots;
    request.filtro = filter;
    request.fichero = name;
    PideFileOpen(&request);
    PassTime(100);
    return FilePage();
  }

  std::vector<std::string> Names(TPageFileOpen& page) {
    std::vector<std::string> names;
    auto& entries = TTestPeer::EntryNames(page);
    for (int i = 0; i < entries.Count(); ++i) names.push_back(entries.At(i)->Get_str());
    return names;
  }

  // The list's row of the name selected, as a tap on it would.
  void Select(TPageFileOpen& page, const char* name) {
    auto& entries = TTestPeer::EntryNames(page);
    for (int i = 0; i < entries.Count(); ++i) {
      if (entries.At(i)->Strcmp(name) == 0) {
        TTestPeer::LstElements(page)->selectedIndex = i;
        Send(page, "listBoxElementSelectedChanged");
        return;
      }
    }
    FAIL() << "no entry " << name;
  }

  static void Send(TPDAUIEngineElementPage& page, const char* name) {
    TPDAUIEngineCommand event(&page, name);
    page.OnCommand(event);
  }

  void TypeName(TPageFileOpen& page, const char* name) {
    TTestPeer::TxtFile(page)->value = name;
    Send(page, "fileNameChangedAndLeaved");
  }

  // Answers the question on top with its yes or no button.
  void Answer(bool yes) {
    auto* box = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
    ASSERT_NE(box, nullptr);
    Tap(*(yes ? TTestPeer::BtnYes(*box) : TTestPeer::BtnNo(*box)));
    PassTime(300);
  }

  TDatos_Zuntemap& Datos() { return app->engineInterface.Datos(); }

  fs::path tracks;
};

// Open a GPX file from the tracks folder: its track joins the data tree,
// shown, and the map can be taken to it.
TEST_F(FilePageTest, OpensAGpxFileFromAFolderIntoTheData) {
  Write(tracks / "walks" / "hill.gpx", kGpx);
  Write(tracks / "walks" / "notes.txt", "not a track");
  ASSERT_EQ(app->ExecuteAppCommand(kCmdOpenFile, nullptr, -1, nullptr), 1);
  PassTime(100);
  TPageFileOpen* page = FilePage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Names(*page), (std::vector<std::string>{"..", "walks"}));
  Select(*page, "walks");
  Send(*page, "ok");
  EXPECT_EQ(Names(*page), (std::vector<std::string>{"..", "hill.gpx"}));
  Select(*page, "hill.gpx");
  Tap(*TTestPeer::BtnOk(*page));
  PassTime(300);
  EXPECT_EQ(FilePage(), nullptr);
  EXPECT_EQ(TEngineAnswers::Global().Count("EndFileOpen"), 1);
  TElementoGPS* track = FindByName(Datos().GetRaiz(), "Hill walk");
  ASSERT_NE(track, nullptr);
  EXPECT_EQ(track->GetTipo(), kTipoTrack);
  TCommandZuntemapadv show(kCmdShowOnMap, nullptr, track);
  EXPECT_EQ(app->engineInterface.visor->EjecutaComanda(show), 1) << "the map goes to the track";
}

// Save a track under a new name, then decline and accept the overwrite:
// nothing is written without the user's yes.
TEST_F(FilePageTest, SavesATrackUnderANewNameAndAsksBeforeReplacing) {
  TElementoGPS* track = Datos().CreaElementoGPS(kTipoTrack, Datos().GetCarpetaTracks());
  track->SetName("Morning ride");
  static_cast<TTrackRutaBase*>(track)->AnyadePunto(TPuntoCoord(-2.0, 43.3), 0);
  TPeticionesArchivo& requests = TPeticionesArchivo::Global();
  auto save = [&](const char* name) {
    requests.PideGuardarComo(Datos(), app->engineInterface.Config(), track);
    PassTime(100);
    TPageFileOpen* page = FilePage();
    EXPECT_NE(page, nullptr);
    if (page == nullptr) return page;
    EXPECT_TRUE(TTestPeer::TxtFile(*page)->value.Strcmp("Morning ride") == 0);
    TypeName(*page, name);
    Tap(*TTestPeer::BtnOk(*page));
    PassTime(300);
    return page;
  };
  save("Evening");
  const fs::path file = tracks / "Evening.gpx";
  ASSERT_TRUE(fs::exists(file));
  EXPECT_NE(Read(file).find("Morning ride"), std::string::npos);
  Write(file, "earlier contents");

  TPageFileOpen* page = save("Evening");
  ASSERT_NE(dynamic_cast<TPageMessageBox*>(Engine().TopPage()), nullptr);
  Answer(false);
  EXPECT_EQ(FilePage(), page);
  EXPECT_EQ(Read(file), "earlier contents");

  Tap(*TTestPeer::BtnOk(*page));
  PassTime(300);
  Answer(true);
  EXPECT_EQ(FilePage(), nullptr);
  EXPECT_NE(Read(file).find("Morning ride"), std::string::npos);
  EXPECT_EQ(requests.UltimoError().Length(), 0);
}

// Listing: folders and files of the chosen type, in order, ".." below the
// top; a type change, Up and Down wrapping around.
TEST_F(FilePageTest, ListsTheChosenTypeInOrder) {
  for (const char* name : {"b.gpx", "A.GPX", "c.kml", "readme.txt"}) Write(tracks / name, "x");
  fs::create_directories(tracks / "zone");
  TPageFileOpen* page = Ask(0, SystemPath(tracks), "GPX|*.gpx|KML and GPX|*.kml;*.gpx|All|*.*");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Names(*page), (std::vector<std::string>{"..", "A.GPX", "b.gpx", "zone"}));
  TTestPeer::CbbFileType(*page)->SetSelectedIndex(1);
  Send(*page, "fileTypeChanged");
  EXPECT_EQ(Names(*page), (std::vector<std::string>{"..", "A.GPX", "b.gpx", "c.kml", "zone"}));
  auto* list = TTestPeer::LstElements(*page);
  list->selectedIndex = 0;
  bool handled = false, none = false;
  page->OnKeyDown(38, handled, none);
  EXPECT_EQ(list->selectedIndex, 4);
  page->OnKeyDown(40, handled, none);
  EXPECT_EQ(list->selectedIndex, 0);
}

// Bad input: a folder that cannot be read, a vanished file, names of
// invalid encoding and of 1,000 characters.
TEST_F(FilePageTest, UnreadableFoldersVanishedFilesAndOddNamesAreHandled) {
  fs::create_directories(tracks / "locked");
  Write(tracks / "locked" / "inside.gpx", kGpx);
  fs::permissions(tracks / "locked", fs::perms::none);
  Write(tracks / std::string("bad\xff\xfe.gpx"), kGpx);
  Write(tracks / "gone.gpx", kGpx);
  TPageFileOpen* page = Ask(0, SystemPath(tracks));
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(Names(*page).size(), 4u);

  Select(*page, "locked");
  Send(*page, "ok");
  fs::permissions(tracks / "locked", fs::perms::owner_all);
  const bool root = ::geteuid() == 0;
  if (!root) {
    EXPECT_EQ(Names(*page), (std::vector<std::string>{".."}));
  }
  Send(*page, "openFolderParent");

  Select(*page, "gone.gpx");
  fs::remove(tracks / "gone.gpx");
  Send(*page, "ok");
  PassTime(100);
  auto* notice = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
  ASSERT_NE(notice, nullptr);
  EXPECT_NE(notice->text.strstr("gone.gpx"), -1);
  Answer(true);
  ASSERT_EQ(FilePage(), page);

  // A name that is no valid text is listed; choosing it tells that the
  // file cannot be found under that name, and the page stays.
  const std::vector<std::string> names = Names(*page);
  const auto odd = std::find_if(names.begin(), names.end(), [](const std::string& n) { return n.find("bad") == 0; });
  ASSERT_NE(odd, names.end());
  Select(*page, odd->c_str());
  Send(*page, "ok");
  PassTime(300);
  ASSERT_NE(dynamic_cast<TPageMessageBox*>(Engine().TopPage()), nullptr);
  Answer(true);
  EXPECT_EQ(FilePage(), page);
  Tap(*TTestPeer::BtnCancel(*page));
  PassTime(300);

  // A name the file system cannot take: the engine's write fails and says
  // so; nothing is left behind.
  TElementoGPS* track = Datos().CreaElementoGPS(kTipoTrack, Datos().GetCarpetaTracks());
  TPeticionesArchivo::Global().PideGuardarComo(Datos(), app->engineInterface.Config(), track);
  PassTime(100);
  page = FilePage();
  ASSERT_NE(page, nullptr);
  TypeName(*page, std::string(1000, 'n').c_str());
  Tap(*TTestPeer::BtnOk(*page));
  PassTime(300);
  EXPECT_EQ(FilePage(), nullptr);
  EXPECT_NE(TPeticionesArchivo::Global().UltimoError().Length(), 0);
  auto* failure = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
  ASSERT_NE(failure, nullptr);
  for (const auto& entry : fs::directory_iterator(tracks)) EXPECT_NE(entry.path().filename().string()[0], 'n');
}

// Links that point out of restricted roots are never followed, by a list
// row, a typed folder or a typed name.
TEST_F(FilePageTest, LinksAndNamesNeverLeaveRestrictedRoots) {
  const fs::path outside = fs::path(data.native()) / "outside";
  Write(outside / "secret.gpx", kGpx);
  fs::create_directory_symlink(outside, tracks / "away");
  fs::create_symlink(outside / "secret.gpx", tracks / "linked.gpx");
  TPageFileOpen* page = Ask(0, SystemPath(tracks));
  ASSERT_NE(page, nullptr);
  Select(*page, "away");
  Send(*page, "ok");
  EXPECT_TRUE(TTestPeer::CurrentFolder(*page).Strcmp(SystemPath(tracks / "").Get_str()) == 0);
  TTestPeer::TxtFolder(*page)->value = SystemPath(outside);
  Send(*page, "folderNameChanged");
  EXPECT_TRUE(TTestPeer::CurrentFolder(*page).Strcmp(SystemPath(tracks / "").Get_str()) == 0);
  Select(*page, "linked.gpx");
  Send(*page, "ok");
  PassTime(300);
  ASSERT_NE(dynamic_cast<TPageMessageBox*>(Engine().TopPage()), nullptr) << "a linked file outside is not opened";
  Engine().TopPage()->Close(0);
  PassTime(300);
  TypeName(*page, "..\\..\\outside\\secret.gpx");
  Send(*page, "ok2");
  PassTime(300);
  EXPECT_NE(dynamic_cast<TPageMessageBox*>(Engine().TopPage()), nullptr);
  EXPECT_EQ(FindByName(Datos().GetRaiz(), "Hill walk"), nullptr);

  // Above the roots the roots themselves are listed.
  Engine().TopPage()->Close(0);
  PassTime(300);
  Send(*page, "openFolderParent");
  EXPECT_TRUE(TTestPeer::RootsListing(*page));
  EXPECT_EQ(Names(*page).size(), 1u);
}

// A folder of 10,000 files lists them all, sorted, at once.
TEST_F(FilePageTest, ListsAFolderOfTenThousandFiles) {
  const fs::path many = tracks / "many";
  fs::create_directories(many);
  for (int i = 9999; i >= 0; --i) std::ofstream(many / ("f" + std::to_string(100000 + i) + ".gpx"));
  TPageFileOpen* page = Ask(0, SystemPath(many));
  ASSERT_NE(page, nullptr);
  const std::vector<std::string> names = Names(*page);
  ASSERT_EQ(names.size(), 10001u);
  EXPECT_EQ(names[1], "f100000.gpx");
  EXPECT_EQ(names.back(), "f109999.gpx");
  EXPECT_TRUE(std::is_sorted(names.begin() + 1, names.end()));
}

// Cancel answers the engine once, and so does a page closed from outside.
TEST_F(FilePageTest, AnswersTheEngineExactlyOnce) {
  TPageFileOpen* page = Ask(0, SystemPath(tracks));
  ASSERT_NE(page, nullptr);
  Tap(*TTestPeer::BtnCancel(*page));
  PassTime(300);
  EXPECT_EQ(TEngineAnswers::Global().Count("EndFileOpen"), 1);
  ASSERT_NE(Ask(0, SystemPath(tracks)), nullptr);
  Engine().ClosePagesUntilFirst();
  PassTime(300);
  EXPECT_EQ(TEngineAnswers::Global().Count("EndFileOpen"), 2);
}

class FolderPageTest : public FilePageTest {};

// Choose a folder: the tree lists the roots' folders, expands the one that
// holds the chosen folder, and the choice is the page's result.
TEST_F(FolderPageTest, ChoosesAFolderInTheTree) {
  for (const char* sub : {"a/deep", "b", "c"}) fs::create_directories(tracks / sub);
  fs::create_directories(fs::path(data.native()) / "ZunteWayfen" / "Photos" / "p");
  fs::create_directory_symlink(data.native(), tracks / "up");
  RecordingPage* opener = Open("opener");
  auto ownedPage =
      std::make_unique<TPageFolderOpen>(app.get(), SystemPath(tracks / "a"), DString("%TRACKS%;%PHOTOS%"));
  TPageFolderOpen* page = ownedPage.get();
  page->returnEvent = TPDAUIEngineCommand(opener, "showFolderOpenEnd");
  Engine().OpenPage(std::move(ownedPage));
  PassTime(100);
  auto* list = TTestPeer::LstItems(*page);
  ASSERT_NE(list, nullptr);
  std::vector<std::string> labels;
  for (int i = 0; i < list->items.Count(); ++i) labels.push_back(list->items.At(i)->label.Get_str());
  EXPECT_EQ(labels, (std::vector<std::string>{"a", "deep", "b", "c", "up", "p"}));
  EXPECT_EQ(list->items.At(1)->treeLevel, 1);
  EXPECT_EQ(list->selectedIndex, 0);

  list->selectedIndex = 4;  // the link that leads out of the roots
  Send(*page, "listBoxElementSelected");
  EXPECT_TRUE(page->Selected() == SystemPath(tracks / "a").Get_str());
  list->selectedIndex = 1;
  Send(*page, "listBoxElementSelected");
  EXPECT_TRUE(page->Selected() == SystemPath(tracks / "a" / "deep").Get_str());
  Send(*page, "openFolderParent");
  Send(*page, "openFolderParent");
  Send(*page, "openFolderParent");
  EXPECT_TRUE(page->Selected() == SystemPath(tracks).Get_str()) << "the climb stops at the root";
  EXPECT_FALSE(TTestPeer::BtnOpenFolderParent(*page)->IsEnabled());
  Tap(*TTestPeer::BtnOk(*page));
  PassTime(300);
  const TPDAUIEngineCommand* end = opener->Find("showFolderOpenEnd");
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end->result, 1);
}

namespace {

// The pictures show the folders in the user's short form: the user's
// folder is the test's own.
class FilePictures : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    const char* home = std::getenv("HOME");
    savedHome = home != nullptr ? home : "";
    setenv("HOME", data.native().c_str(), 1);
    documents = fs::path(data.native()) / "Documents";
  }
  void TearDown() override {
    PictureTest::TearDown();
    setenv("HOME", savedHome.c_str(), 1);
  }
  std::string savedHome;
  fs::path documents;
};

}  // namespace

// The file page opening GPX files, the same page saving under a name, and
// the folder chooser's tree.
TEST_F(FilePictures, TheFileAndFolderPages) {
  for (const char* name : {"Tracks/coast.gpx", "Tracks/hills.gpx", "Tracks/notes.txt", "Tracks/2024/june.gpx",
                           "Maps/city.ecw", "Maps/Europe/west.ecw", "Tracks/2023/may.gpx", "Tracks/2024/walks/a.gpx"}) {
    Write(documents / name, kGpx);
  }
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  TOpenFileNameZunte request;
  request.titulo = "Open file";
  request.carpetas = SystemPath(documents / "Tracks");
  request.filtro = "GPX files|*.gpx|All files|*.*";
  PideFileOpen(&request);
  Advance(300);
  ASSERT_NE(dynamic_cast<TPageFileOpen*>(Engine().TopPage()), nullptr);
  ExpectPicture("file-open");
  Engine().ClosePagesUntilFirst();
  Advance(300);

  request.modo = 3;
  request.titulo = "Save track as";
  request.fichero = "Morning ride.gpx";
  request.filtro = "GPX files|*.gpx";
  PideFileOpen(&request);
  Advance(300);
  ASSERT_NE(dynamic_cast<TPageFileOpen*>(Engine().TopPage()), nullptr);
  ExpectPicture("file-save");
  Engine().ClosePagesUntilFirst();
  Advance(300);

  DString roots = SystemPath(documents / "Tracks");
  roots << ";" << SystemPath(documents / "Maps");
  Engine().OpenPage(
      std::make_unique<TPageFolderOpen>(app.get(), SystemPath(documents / "Tracks" / "2024"), roots));
  Advance(300);
  ExpectPicture("folder-open");
}

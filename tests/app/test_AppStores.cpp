// The user's stored files through the running program: a store refuses to
// grow past what its next start can read, a damaged file is told once and
// every damaged copy is kept, and what a save killed midway left behind is
// gone at the next start while the file it was replacing stays whole.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "AlmacenLugares.h"
#include "AppTesting.h"
#include "CamposAjustes.h"
#include "ComandasZuntemap.h"
#include "ConfigFile.h"
#include "CredentialStore.h"
#include "Credentials.h"
#include "SafeSave.h"
#include "ServicioLugares.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "pages/account/PageLoginPasswordInputBox.h"
#include "pages/dialogs/PageMessageBox.h"
#include "pages/places/PageMenuMyDestinations.h"
#include "pages/places/PageMenuMyDestinationsManager.h"
#include "pages/search/PageChooseLocation.h"
#include "pages/tree/PageProperties3.h"
#include "widgets/UserControlProperties.h"
#include "winfile.h"

namespace {

class StoresTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    std::filesystem::create_directories(data.Native("ZunteWayfen"));
  }

  // The message boxes of this run and of the runs before it in the test.
  std::vector<std::string> Told() const {
    std::vector<std::string> told = m_toldBefore;
    for (const auto& box : zw_display::MessageBoxes()) told.push_back(DString(box.text.c_str()).Get_str());
    return told;
  }
  int MessagesWith(const std::string& part) const {
    int n = 0;
    for (const std::string& text : Told()) n += text.find(part) != std::string::npos ? 1 : 0;
    return n;
  }
  std::string AllMessages() const {
    std::string all;
    for (const std::string& text : Told()) all += "\n  " + text;
    return all;
  }

  std::string File(const std::string& name) const { return data.Native("ZunteWayfen/" + name); }
  std::string Read(const std::string& name) const { return data.Read("ZunteWayfen/" + name); }
  void Write(const std::string& name, const std::string& text) const { data.Write("ZunteWayfen/" + name, text); }
  bool Exists(const std::string& name) const { return std::filesystem::exists(File(name)); }

  // Starts the program and waits until its main page is on top (the
  // first start's language question answered), however long the splash
  // stays on a loaded machine.
  void StartAndWait() {
    Start(u"", false);
    ASSERT_EQ(started, 1);
    ASSERT_EQ(app->Run(), 0);
    for (int i = 0; i < 50 && Engine().TopPage() != app->MainPage(); ++i) {
      PassTime(200);
      ASSERT_NO_FATAL_FAILURE(AnswerFirstStartLanguage());
    }
    ASSERT_EQ(Engine().TopPage(), app->MainPage()) << Engine().TopPage()->pageName.Get_str() << AllMessages();
  }
  // Ends the program and starts a new one on the same folder, on a fresh
  // display as a new process would have.
  void EndRun() {
    app.reset();
    m_toldBefore = Told();
    zw_display::Reset();
    ASSERT_TRUE(zw_display::UseBackend("headless"));
  }
  void Restart() {
    ASSERT_NO_FATAL_FAILURE(EndRun());
    ASSERT_NO_FATAL_FAILURE(StartAndWait());
  }

  template <class TPage>
  TPage* Top() {
    return dynamic_cast<TPage*>(Engine().TopPage());
  }
  TPDAUIEngineElement& Find(TPDAUIEngineElementPage& page, const char* id) {
    TPDAUIEngineElement* element = page.FindElementById(DString(id));
    EXPECT_NE(element, nullptr) << id;
    return *element;
  }
  void Send(TPDAUIEngineElementPage& page, const char* name) {
    TPDAUIEngineCommand event(nullptr, name);
    page.OnCommand(event);
    Pump(100);
  }
  TListaGeoCodes& Favourites() { return *app->engineInterface.Lugares().GetMyDestinations(); }

  std::vector<std::string> m_toldBefore;

  // A places file of one favourite whose map column fills it to within
  // spare bytes of the limit.
  static std::string PlacesNearTheLimit(size_t spare) {
    TLugaresUsuario lists;
    TGeoCode office;
    office.tipo = kGeoFavorito;
    office.nombre = "Office";
    office.localidad = "Portavella";
    lists.favoritos.Insert(office);
    const size_t base = TAlmacenLugares::Serialise(lists).size();
    lists.favoritos.At(0)->mapa = std::string(TAlmacenLugares::kMaxBytes - spare - base, 'm').c_str();
    return TAlmacenLugares::Serialise(lists);
  }

  // A store's settings grown by one padding setting to within spare bytes
  // of the limit of its file, whose other bytes are fixed ones.
  static void FillToTheLimit(TConfigStore& store, size_t fixedBytes, size_t spare) {
    const size_t used = TConfigFile::Serialise(store.Snapshot()).size() - TConfigFile::HeaderBytes();
    const size_t padding = TConfigFile::LineBytes("Padding", "");
    ASSERT_GT(store.Limit(), fixedBytes + used + padding + spare);
    const std::string fill(store.Limit() - fixedBytes - used - padding - spare, 'p');
    ASSERT_TRUE(store.Set("Padding", fill.c_str()));
    ASSERT_FALSE(store.Set("Padding", (fill + std::string(spare + 1, 'p')).c_str())) << "the limit is where it is said";
  }
  // Whether a message box open on the screen says it.
  bool OnScreen(const std::string& part) {
    for (int i = 0; i < Engine().PageCount(); ++i) {
      auto* box = dynamic_cast<TPageMessageBox*>(Engine().PageAt(i));
      if (box != nullptr && std::string(box->text.Get_str()).find(part) != std::string::npos) return true;
    }
    return false;
  }

  // The settings page of the files: the alert sound, a path, set anew.
  bool ChangeTheAlertSound(const std::string& path, DString& error) {
    app->ExecuteAppCommand(kCmdSettings, nullptr, -1, "files");
    Pump(300);
    auto* page = Top<TPageProperties3>();
    EXPECT_NE(page, nullptr);
    if (page == nullptr) return false;
    TValCampo value;
    value.hayValor = 1;
    value.texto = path.c_str();
    const bool kept = page->EditedObject()->SetFieldValue(kCampoSonidoAviso, value, error);
    // The button that ends the edit: "ok" where the page shows it, else the
    // one it shows in its place.
    TPDAUIEngineElement* ok = page->Editor()->FindElementById(DString("btnOk"));
    TPDAUIEngineElement* other = page->Editor()->FindElementById(DString("btnCancel"));
    TPDAUIEngineElement* done = ok != nullptr && ok->visible ? ok : other;
    EXPECT_NE(done, nullptr);
    if (done != nullptr) Tap(*done);
    return kept;
  }

  // The login form of a service filled in and confirmed.
  void LogIn(const char* login) {
    app->ExecuteAppCommand(kCmdLogIn, nullptr, -1, "/service=MyWayfen /command=3066");
    Pump(100);
    auto* page = Top<TPageLoginPasswordInputBox>();
    ASSERT_NE(page, nullptr);
    Send(*page, "userAlready");
    Find(*page, "txtLogin").SetAttribute("value", login);
    Find(*page, "txtPassword").SetAttribute("value", "secret1");
    Send(*page, "refreshButtons");
    Tap(Find(*page, "btnOk"));
    Pump(300);
  }

  // The manager's Add: the chosen saved destination, named anew.
  void AddFavouriteThroughTheManager(const char* name) {
    app->ExecuteAppCommand(kCmdManageMyDestinations, nullptr, -1, "");
    Pump(300);
    auto* manager = Top<TPageMenuMyDestinationsManager>();
    ASSERT_NE(manager, nullptr);
    Tap(Find(*manager, "btnAdd"));
    if (auto* where = Top<TPageChooseLocation>()) {
      TPDAUIEngineElementListBox* rows = TTestPeer::LstItems(*where);
      ASSERT_NE(rows, nullptr);
      for (int i = 0; i < rows->items.Count(); ++i) {
        if (rows->items.At(i)->label.Strcmp("My destinations") == 0) rows->selectedIndex = i;
      }
      Send(*where, "selectedIndexChanged");
      Tap(Find(*where, "btnOk"));
    }
    auto* chooser = Top<TPageMenuMyDestinations>();
    ASSERT_NE(chooser, nullptr);
    Tap(Find(*chooser, "btnOk"));
    auto* naming = Top<TPageMenuMyDestinationsManagerNew>();
    ASSERT_NE(naming, nullptr);
    Find(*naming, "txtName").SetAttribute("value", name);
    Send(*naming, "refreshButtons");
    Tap(Find(*naming, "btnOk"));
  }
};

}  // namespace

// A favourite that would take the places file past what the next start can
// read is refused with a word to the user; the file keeps what it had and
// the next start reads it whole.
TEST_F(StoresTest, APlaceThatWouldPassTheLimitIsRefusedAndTheFileStaysReadable) {
  const std::string nearly = PlacesNearTheLimit(100);
  Write("Places.txt", nearly);
  ASSERT_NO_FATAL_FAILURE(StartAndWait());
  ASSERT_EQ(Favourites().Count(), 1);
  const size_t boxes = zw_display::MessageBoxes().size();
  zw_display::PushMessageBoxAnswer(IDOK);
  ASSERT_NO_FATAL_FAILURE(AddFavouriteThroughTheManager("Gym"));
  ASSERT_EQ(zw_display::MessageBoxes().size(), boxes + 1) << "the user hears it";
  EXPECT_EQ(MessagesWith("The file " + File("Places.txt") + " would grow past its limit of 4 MB"), 1)
      << AllMessages();
  EXPECT_EQ(Favourites().Count(), 1) << "the refused place is not shown as kept";
  EXPECT_TRUE(Read("Places.txt") == nearly) << "the file is as it was";

  ASSERT_NO_FATAL_FAILURE(Restart());
  EXPECT_EQ(Favourites().Count(), 1);
  EXPECT_EQ(MessagesWith("damaged"), 0);
  EXPECT_FALSE(Exists("Places.txt.damaged"));
}

// Settings and logins that would take their file past what the next start
// can read are refused where they grow, with a word to the user; the file
// is read whole at the next start, without the refused change.
TEST_F(StoresTest, ASettingOrLoginThatWouldPassTheLimitIsRefusedAndTheFileStaysReadable) {
  const std::string longPath = "\\Storage Card\\" + std::string(200, 's') + ".wav";
  const struct {
    const char* file;
    const char* limit;
    std::function<void()> fill;
    // The user's change; false when it was refused.
    std::function<bool(DString&)> grow;
    std::function<bool()> kept;
  } stores[] = {
      {"ZunteConfig.txt", "4 MB",
       [&] { FillToTheLimit(TConfigStore::Global(), TConfigFile::HeaderBytes(), 100); },
       [&](DString& error) { return ChangeTheAlertSound(longPath, error); },
       [&] { return app->engineInterface.Config().alertSound.GetValor().Strcmp(longPath.c_str()) == 0; }},
      {"Credentials.dat", "1 MB",
       [&] {
         TCredentialStore& logins = TCredentialStore::Global();
         // The file's magic line, salt and checksum around the settings.
         constexpr size_t kSealBytes = 8 + 16 + 4;
         FillToTheLimit(logins.Settings(), TConfigFile::HeaderBytes() + kSealBytes, 10);
         DString error;
         ASSERT_TRUE(logins.Save(error)) << error.Get_str();
       },
       [&](DString&) {
         LogIn("ana@example.org");
         return !Credentials("MyWayfen").GetLogin().IsEmpty();
       },
       [] { return !Credentials("MyWayfen").GetLogin().IsEmpty(); }},
  };
  for (const auto& store : stores) {
    SCOPED_TRACE(store.file);
    if (app != nullptr) {
      ASSERT_NO_FATAL_FAILURE(EndRun());
    }
    ASSERT_NO_FATAL_FAILURE(StartAndWait());
    ASSERT_NO_FATAL_FAILURE(store.fill());
    zw_display::PushMessageBoxAnswer(IDOK);
    DString error;
    EXPECT_FALSE(store.grow(error));
    const std::string told = "The file " + File(store.file) + " would grow past its limit of " + store.limit;
    EXPECT_TRUE(MessagesWith(told) == 1 || OnScreen(told) || std::string(error.Get_str()).find(told) == 0)
        << error.Get_str() << AllMessages();
    EXPECT_FALSE(store.kept()) << "the refused change is not shown as kept";

    ASSERT_NO_FATAL_FAILURE(Restart());
    EXPECT_FALSE(store.kept());
    EXPECT_EQ(MessagesWith("damaged"), 0) << AllMessages();
    EXPECT_FALSE(Exists(std::string(store.file) + ".damaged"));
  }
}

// Each store of the user's, damaged twice: each time the user is told once,
// naming the file and its kept copy, and the second copy does not replace
// the first.
TEST_F(StoresTest, AStoreDamagedTwiceKeepsBothCopiesAndTellsEachOnce) {
  const struct {
    const char* file;
    const char* first;
    const char* second;
  } stores[] = {
      {"Places.txt", "no places at all", "[ZunteWayfen places 2]\n"},
      {"ZunteConfig.txt", "\x01\x02 no settings", "settings? none"},
      {"Credentials.dat", "ZWCRED1\n garbage that is no login", "not even the magic"},
      {"WfKeys.cxml", "<notKeys/>", "<keysDefinitions"},
  };
  for (const auto& store : stores) {
    SCOPED_TRACE(store.file);
    const std::string name = store.file;
    const char* const rounds[] = {store.first, store.second};
    const std::string copies[] = {name + ".damaged", name + ".damaged.2"};
    for (int round = 0; round < 2; ++round) {
      // The program ends first: it writes its settings as it goes.
      if (app != nullptr) {
        ASSERT_NO_FATAL_FAILURE(EndRun());
      }
      Write(name, rounds[round]);
      ASSERT_NO_FATAL_FAILURE(StartAndWait());
      EXPECT_EQ(MessagesWith(File(name) + " was damaged; a copy is kept as " + File(copies[round]) + "."), 1)
          << AllMessages();
      Pump(200);
      EXPECT_EQ(MessagesWith(" kept as " + File(copies[round]) + "."), 1) << "told once";
    }
    EXPECT_EQ(Read(copies[0]), store.first);
    EXPECT_EQ(Read(copies[1]), store.second);
  }
}

// Damaged lines of the places file cost only themselves: the sound ones are
// shown and written back, the whole file is kept aside.
TEST_F(StoresTest, ADamagedPlacesLineCostsOnlyItself) {
  const std::string sound = PlacesNearTheLimit(TAlmacenLugares::kMaxBytes - 400);
  const std::string damaged = sound + "wishlist\tnothing\n" + sound.substr(sound.find('\n') + 1);
  Write("Places.txt", damaged);
  ASSERT_NO_FATAL_FAILURE(StartAndWait());
  EXPECT_EQ(Favourites().Count(), 2) << "both sound lines are read";
  EXPECT_EQ(MessagesWith(" kept as " + File("Places.txt.damaged") + "."), 1);
  EXPECT_TRUE(Read("Places.txt.damaged") == damaged);
  ASSERT_NO_FATAL_FAILURE(Restart());
  EXPECT_EQ(Favourites().Count(), 2) << "what was shown was written back";
  EXPECT_EQ(MessagesWith("damaged"), 1) << "the next start finds a sound file";
}

// A save killed between writing its temporary file and the rename: the next
// start removes what such saves left (ours alone) and reads the old files.
TEST_F(StoresTest, WhatAnInterruptedSaveLeftIsRemovedAtTheNextStart) {
  const std::string places = PlacesNearTheLimit(TAlmacenLugares::kMaxBytes - 400);
  Write("Places.txt", places);
  const std::vector<std::string> leftOvers = {"Places.txt.a1B2c3", "ZunteConfig.txt.Zz9Yy8", "WfKeys.cxml.$$$",
                                              "Credentials.dat.0q1W2e"};
  const std::vector<std::string> theUsers = {"notes.txt", "photo.jpg.backup", "track.gpx.202401", "README.a1B2c3"};
  for (const std::string& name : leftOvers) Write(name, places.substr(0, places.size() / 2));
  std::filesystem::create_directories(File("Saved"));
  Write("Saved/Pier.gpx", "<gpx/>");
  Write("Saved/Pier.gpx.K7pq2Z", "<gp");
  for (const std::string& name : theUsers) Write(name, "the user's");
  std::filesystem::create_directories(File("Saved.txt.a1B2c3"));
  ASSERT_NO_FATAL_FAILURE(StartAndWait());
  for (const std::string& name : leftOvers) EXPECT_FALSE(Exists(name)) << name;
  EXPECT_FALSE(Exists("Saved/Pier.gpx.K7pq2Z")) << "a saved object's interrupted save";
  EXPECT_EQ(Read("Saved/Pier.gpx"), "<gpx/>");
  for (const std::string& name : theUsers) EXPECT_EQ(Read(name), "the user's") << name;
  EXPECT_TRUE(Exists("Saved.txt.a1B2c3")) << "a folder is never one of ours";
  EXPECT_EQ(Favourites().Count(), 1);
  EXPECT_TRUE(Read("Places.txt") == places);
  EXPECT_EQ(MessagesWith("damaged"), 0);
}

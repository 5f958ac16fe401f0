/*
 * Checks that settings, places and logins come through restarts, failed writes and damaged files
 * without loss. A setting object writes its value into the store it was given, and Save and Load
 * carry that store to and from a file in a temporary application-data folder. The file tests
 * therefore compare bytes and folder listings as well as values. ConfigSettingsTest uses a store
 * alone, without a file. The simulated disk failure stays in force until it is set back to -1,
 * which TearDown does.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ConfigEngine.h"
#include "AlmacenLugares.h"
#include "ConfigFile.h"
#include "CredentialStore.h"
#include "SafeSave.h"
#include "TempFolder.h"

namespace {

// Every test gets its own application-data folder.
class ConfigFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Paths are derived from this variable, so it is set before a test builds a store or asks for
    // a default path. The folder is created here because several tests write into it before the
    // engine has saved anything.
    setenv("XDG_DATA_HOME", folder.native().c_str(), 1);
    std::filesystem::create_directories(folder.Native("ZunteWayfen"));
  }
  void TearDown() override { SetSaveFailureAfterBytes(-1); }
  std::string ConfigFile() const { return folder.Native("ZunteWayfen/ZunteConfig.txt"); }
  std::vector<std::string> FilesInFolder() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Native("ZunteWayfen")))
      names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order; sorted names can be compared with a literal list.
    // Temporary files are listed too, so such a comparison also shows that none was left behind.
    std::sort(names.begin(), names.end());
    return names;
  }

  TempFolder folder;
};

TEST_F(ConfigFileTest, SettingsSurviveARestart) {
  {
    // The inner scope ends the first store and its settings before the second pair is made, as a
    // restart would; the values can then come from the file alone.
    TConfigStore store;
    TConfig config(&store);
    config.language.SetValor(2);
    config.skinName.SetValor("darkness");
    config.lockSpeed.SetValor(12.5);
    config.windowPlacement.SetValor("1,10,20,480,800");
    config.recentFiles.Nuevo_Archivo("\\Tracks\\a=b.gpx");
    // Name and value contain the characters the format gives a meaning to: the equals sign, the
    // backslash and line ends. They must be escaped on writing and restored exactly on reading.
    store.Set("odd key=\\name\nline", "value with = and \\ and\r\nbreaks");
    DString error;
    ASSERT_TRUE(config.Save(error)) << error.Get_str();
  }
  TConfigStore store;
  TConfig config(&store);
  DString error;
  ASSERT_TRUE(config.Load(error)) << error.Get_str();
  EXPECT_EQ(config.language.GetValor(), 2);
  EXPECT_STREQ(config.skinName.GetValor().Get_str(), "darkness");
  EXPECT_DOUBLE_EQ(config.lockSpeed.GetValor(), 12.5);
  EXPECT_STREQ(config.windowPlacement.GetValor().Get_str(), "1,10,20,480,800");
  // The recent list is filled from the loaded store by this call before its entries are looked at.
  config.recentFiles.ReadRecents();
  EXPECT_STREQ(config.recentFiles.recents.At(0)->Get_str(), "\\Tracks\\a=b.gpx");
  DString odd;
  ASSERT_TRUE(store.Get("odd key=\\name\nline", odd));
  EXPECT_STREQ(odd.Get_str(), "value with = and \\ and\r\nbreaks");
}

TEST_F(ConfigFileTest, AFailedSaveLeavesThePreviousFileWhole) {
  TConfigStore store;
  TConfig config(&store);
  config.language.SetValor(1);
  DString error;
  ASSERT_TRUE(config.Save(error));
  const std::string before = folder.Read("ZunteWayfen/ZunteConfig.txt");

  // A changed value makes the new contents differ from the old, so an unwanted overwrite cannot go
  // unnoticed.
  config.language.SetValor(3);
  // With 0 the write fails before the first byte, with 10 it fails in the middle of the header
  // line.
  for (long bytes : {0L, 10L}) {
    SCOPED_TRACE(bytes);
    SetSaveFailureAfterBytes(bytes);  // the disk fills up during the write
    EXPECT_FALSE(config.Save(error));
    EXPECT_NE(error.strstr("Cannot write"), -1) << error.Get_str();
    EXPECT_EQ(folder.Read("ZunteWayfen/ZunteConfig.txt"), before);
    EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"ZunteConfig.txt"}) << "no temporary file left";
  }
  SetSaveFailureAfterBytes(-1);
  // The same settings object saves normally once the disk works again: the failed attempts left
  // nothing behind that blocks it.
  EXPECT_TRUE(config.Save(error));
  EXPECT_NE(folder.Read("ZunteWayfen/ZunteConfig.txt"), before);
}

TEST_F(ConfigFileTest, SavesAtTheSameTimeEachPublishAWholeFile) {
  std::vector<std::string> contents;
  // Each content is 65536 times one letter. A file mixed from two writers would hold two letters
  // or have another length, and so match none of the four.
  for (char fill : {'a', 'b', 'c', 'd'}) contents.emplace_back(64 * 1024, fill);
  std::atomic<int> failures{0};
  std::vector<std::thread> savers;
  for (const std::string& content : contents) {
    // Each thread gets its own copy of its content. The counter is shared by reference, which
    // holds because the threads are joined before it goes out of scope.
    savers.emplace_back([&, content] {
      for (int i = 0; i < 40; ++i) {
        DString error;
        if (!SaveFileSafely(ConfigFile(), content, error)) ++failures;
      }
    });
  }
  for (std::thread& saver : savers) saver.join();
  EXPECT_EQ(failures.load(), 0);
  const std::string saved = folder.Read("ZunteWayfen/ZunteConfig.txt");
  EXPECT_NE(std::find(contents.begin(), contents.end(), saved), contents.end()) << "a torn file";
  EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"ZunteConfig.txt"});
}

TEST_F(ConfigFileTest, AFolderThatCannotBeWrittenKeepsThePreviousFile) {
  // The superuser may write in spite of the permission bits, so the save would succeed and the
  // test would prove nothing.
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  TConfigStore store;
  TConfig config(&store);
  DString error;
  ASSERT_TRUE(config.Save(error));
  const std::string before = folder.Read("ZunteWayfen/ZunteConfig.txt");
  // Mode 0555 forbids creating or renaming entries in the folder, while the existing file keeps
  // its own permissions.
  chmod(folder.Native("ZunteWayfen").c_str(), 0555);
  config.language.SetValor(3);
  EXPECT_FALSE(config.Save(error));
  // Write permission returns before the checks, so the temporary folder can be emptied however
  // they turn out.
  chmod(folder.Native("ZunteWayfen").c_str(), 0755);
  EXPECT_EQ(folder.Read("ZunteWayfen/ZunteConfig.txt"), before);
}

TEST_F(ConfigFileTest, ADamagedFileGivesAnErrorAndTheDefaults) {
  const char* const damaged[] = {
      "",                                                   // empty
      "language=2\n",                                       // no header
      "[ZunteWayfen configuration 1]\nlanguage 2\n",        // no "="
      "[ZunteWayfen configuration 1]\n=2\n",                // no name
      "[ZunteWayfen configuration 1]\nLanguage=2\\q\n",     // broken escape
      "[ZunteWayfen configuration 1]\nLanguage=2\\",        // truncated escape
      "[ZunteWayfen configuration 1]\nLanguage=1\nLanguage=2\n",  // repeated
  };
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    folder.Write("ZunteWayfen/ZunteConfig.txt", text);
    // Clears the copy of the previous round, so the copy read below belongs to this round's text.
    std::filesystem::remove(ConfigFile() + ".damaged");
    TConfigStore store;
    // A value already in the store has to go when loading fails. The expected language is the
    // default 0, neither this 3 nor the 2 in some of the damaged texts.
    store.Set("Language", "3");
    TConfig config(&store);
    DString error;
    EXPECT_FALSE(config.Load(error));
    EXPECT_NE(error.strstr("default settings are used"), -1) << error.Get_str();
    EXPECT_EQ(config.language.GetValor(), 0);
    EXPECT_STREQ(config.skinName.GetValor().Get_str(), "default");
    EXPECT_EQ(folder.Read("ZunteWayfen/ZunteConfig.txt.damaged"), text) << "kept for the user";
    // The damaged file is moved and not copied: its original name is free again for the next save.
    EXPECT_FALSE(folder.Exists("ZunteWayfen/ZunteConfig.txt"));
  }
  // Windows line ends and a blank line at the end are accepted and do not count as damage.
  folder.Write("ZunteWayfen/ZunteConfig.txt", "[ZunteWayfen configuration 1]\r\nLanguage=2\r\n\r\n");
  TConfigStore store;
  TConfig config(&store);
  DString error;
  EXPECT_TRUE(config.Load(error)) << error.Get_str();
  EXPECT_EQ(config.language.GetValor(), 2);
}

TEST_F(ConfigFileTest, AFileTooLargeToReadIsKeptAsideNotOverwritten) {
  // The value of Notes alone is as long as the largest permitted file, so the header and the other
  // text take the whole over the limit.
  const std::string huge = std::string(TConfigFile::kHeader) + "\nLanguage=2\nNotes=" +
                           std::string(TConfigFile::kMaxBytes, 'x') + "\n";
  folder.Write("ZunteWayfen/ZunteConfig.txt", huge);
  TConfigStore store;
  TConfig config(&store);
  DString error;
  EXPECT_FALSE(config.Load(error));
  EXPECT_NE(error.strstr("too large"), -1) << error.Get_str();
  EXPECT_EQ(config.language.GetValor(), 0);
  // This save writes the defaults to the original path. The large file survives because the failed
  // load had already put it aside under another name.
  ASSERT_TRUE(config.Save(error)) << error.Get_str();
  EXPECT_EQ(folder.Read("ZunteWayfen/ZunteConfig.txt.damaged"), huge)
      << "saving the defaults must not cost the user's file";
}

TEST_F(ConfigFileTest, AMissingFileIsNoError) {
  TConfigStore store;
  store.Set("Language", "3");
  TConfig config(&store);
  DString error;
  EXPECT_TRUE(config.Load(error));
  // Loading a missing file succeeds but still clears the store, so the 3 set above gives way to
  // the default 0.
  EXPECT_EQ(config.language.GetValor(), 0);
}

TEST(ConfigSettingsTest, RangesTextsAndRealsFallBackToTheirDefaults) {
  TConfigStore store;
  // The stored texts cover a number outside the permitted set, the upper end of a range, a text
  // that is no finite number, and 1e400, which exceeds the largest double of about 1.8e308.
  store.Set("Mode", "7");
  store.Set("Tap", "2");
  store.Set("Speed", "nan");
  store.Set("Speed2", "1e400");
  TintConfigRtngMode mode("Mode", 1, &store);
  TintConfigRtng tap("Tap", 0, 0, 2, &store);
  TdoubleConfig speed("Speed", 3.5, &store);
  TdoubleConfig speed2("Speed2", 4.0, &store);
  TstringConfig name("Name", "none", &store);
  TboolConfig on("On", true, &store);
  EXPECT_EQ(mode.GetValor(), 1) << "7 is no vehicle profile";
  EXPECT_EQ(tap.GetValor(), 2);
  EXPECT_DOUBLE_EQ(speed.GetValor(), 3.5);
  EXPECT_DOUBLE_EQ(speed2.GetValor(), 4.0);
  EXPECT_STREQ(name.GetValor().Get_str(), "none");
  EXPECT_TRUE(on.IsOn());

  // A refused value returns false, and the setting goes on to accept the next valid one.
  EXPECT_FALSE(mode.SetValor(4));
  EXPECT_TRUE(mode.SetValor(3));
  EXPECT_EQ(mode.GetValor(), 3);
  on.SetValor(false);
  EXPECT_FALSE(on.IsOn());
  name.SetValor("x");
  EXPECT_STREQ(name.GetValor().Get_str(), "x");
}

TEST(ConfigSettingsTest, RecentListPutsTheNewestFirstWithoutRepeats) {
  TConfigStore store;
  TConfigRecent recent("Recent", 3, &store);
  // With room for three the list goes from c, b, a to A, c, b and then to d, A, c. The empty name
  // that follows is ignored.
  for (const char* name : {"a", "b", "c", "A", "d"}) recent.Nuevo_Archivo(name);
  recent.Nuevo_Archivo("");
  ASSERT_EQ(recent.recents.Count(), 3);
  EXPECT_STREQ(recent.recents.At(0)->Get_str(), "d");
  EXPECT_STREQ(recent.recents.At(1)->Get_str(), "A");
  EXPECT_STREQ(recent.recents.At(2)->Get_str(), "c");
  // A second object on the same store sees the entries, so adding a name writes it to the store at
  // once.
  TConfigRecent other("Recent", 3, &store);
  other.ReadRecents();
  EXPECT_STREQ(other.recents.At(0)->Get_str(), "d");
}

TEST_F(ConfigFileTest, FoldersAreCreated) {
  TConfigStore store;
  TConfig config(&store);
  // The setting takes a path with backslashes, while the check below looks for the same folder
  // with forward slashes.
  const std::u16string data = folder.Path(u"data\\maps");
  config.dataFolder.SetValor(DString(reinterpret_cast<const WCHAR*>(data.c_str())).Get_str());
  EXPECT_TRUE(config.Crea_Carpetas(true));
  EXPECT_TRUE(folder.Exists("data/maps"));
  EXPECT_TRUE(folder.Exists("ZunteWayfen/Tracks"));
}

}  // namespace

// Kept copies of a damaged file never replace each other; past the bound
// the oldest goes first, and the newest copies hold the newest damage.
TEST_F(ConfigFileTest, DamagedCopiesNeverReplaceEachOtherAndTheOldestGoesFirst) {
  // Two more than the bound, so exactly the first two copies have to give way.
  const int damages = kMaxDamagedCopies + 2;
  std::vector<std::string> keptAs;
  for (int i = 1; i <= damages; ++i) {
    folder.Write("ZunteWayfen/ZunteConfig.txt", "damage " + std::to_string(i));
    std::string copy;
    ASSERT_TRUE(KeepDamagedFile(ConfigFile(), &copy));
    keptAs.push_back(copy);
  }
  EXPECT_EQ(keptAs[0], ConfigFile() + ".damaged");
  EXPECT_EQ(keptAs[1], ConfigFile() + ".damaged.2");
  // The numbers keep rising after old copies have gone; a freed name is not used again within this
  // run.
  EXPECT_EQ(keptAs.back(), ConfigFile() + ".damaged." + std::to_string(damages));
  for (int i = 1; i <= damages; ++i) {
    SCOPED_TRACE(i);
    // With a bound of 5, for example, there are 7 damages and the copies 3 to 7 remain.
    const bool kept = i > damages - kMaxDamagedCopies;
    EXPECT_EQ(std::filesystem::exists(keptAs[size_t(i - 1)]), kept);
    if (kept) {
      // Read takes a path relative to the temporary folder, so the folder's own path and the slash
      // after it are cut off.
      EXPECT_EQ(folder.Read(keptAs[size_t(i - 1)].substr(folder.native().size() + 1)), "damage " + std::to_string(i));
    }
  }
}

// At the start only our own temporary files go: those of SaveFileSafely
// and of the file layer, not a user's look-alikes, folders or links.
TEST_F(ConfigFileTest, OnlyOurOwnTemporaryFilesAreRemoved) {
  const std::string kept = "kept";
  // The names to be kept miss the pattern by one trait each: a suffix of four or seven characters,
  // a dash in it, digits alone, no known extension, or nothing before the extension.
  const struct {
    const char* name;
    bool ours;
  } cases[] = {
      {"ZunteConfig.txt.aB3dE9", true},  {"Places.txt.Q1w2E3", true},   {"WfKeys.cxml.$$$", true},
      {"Places.txt.backup", false},      {"track.gpx.202401", false},  {"README.aB3dE9", false},
      {"Places.txt.aB3d", false},        {"Places.txt.aB3dE9x", false}, {".txt.aB3dE9", false},
      {"Places.txt.aB-dE9", false},
  };
  for (const auto& c : cases) folder.Write("ZunteWayfen/" + std::string(c.name), kept);
  // A folder and a link whose names do fit the pattern: the kind of the entry has to be checked as
  // well as its name.
  std::filesystem::create_directories(folder.Native("ZunteWayfen/Saved.gpx.aB3dE9"));
  std::filesystem::create_symlink(ConfigFile(), folder.Native("ZunteWayfen/Link.txt.aB3dE9"));
  EXPECT_EQ(RemoveInterruptedSaves(folder.Native("ZunteWayfen")), 3);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(std::filesystem::exists(folder.Native("ZunteWayfen/" + std::string(c.name))), !c.ours);
  }
  EXPECT_TRUE(std::filesystem::is_directory(folder.Native("ZunteWayfen/Saved.gpx.aB3dE9")));
  // is_symlink looks at the link itself. Its target does not exist in this test, so exists would
  // follow it and answer false.
  EXPECT_TRUE(std::filesystem::is_symlink(folder.Native("ZunteWayfen/Link.txt.aB3dE9")));
}

// Each store refuses to write what its loader would refuse to read: the
// save fails with the file named, and the file stays as the loader reads it.
TEST_F(ConfigFileTest, NoStoreWritesWhatItsNextStartCannotRead) {
  const std::string huge(TConfigFile::kMaxBytes, 'x');
  // Each row pairs a save that has to be refused with the load of the same file, and both report
  // through the error text they are handed.
  const struct {
    const char* file;
    std::function<bool(DString&)> save;
    std::function<bool(DString&)> load;
  } stores[] = {
      {"ZunteConfig.txt",
       [&](DString& error) {
         TConfigStore store;
         store.Set("Big", huge.c_str());
         return TConfigFile::Save(TConfigFile::DefaultPath().Get_str(), store, error);
       },
       [](DString& error) {
         TConfigStore store;
         return TConfigFile::Load(TConfigFile::DefaultPath().Get_str(), store, error);
       }},
      {"Places.txt",
       [&](DString& error) {
         TLugaresUsuario lists;
         TGeoCode place;
         place.nombre = huge.c_str();
         lists.favoritos.Insert(place);
         return TAlmacenLugares::Save(TAlmacenLugares::DefaultPath().Get_str(), lists, error);
       },
       [](DString& error) {
         TLugaresUsuario lists;
         return TAlmacenLugares::Load(TAlmacenLugares::DefaultPath().Get_str(), lists, error);
       }},
      {"Credentials.dat",
       [&](DString& error) {
         TCredentialStore logins;
         // Loading first tells the store which file it belongs to, since its Save takes no path.
         logins.Load(folder.Native("ZunteWayfen/Credentials.dat"), error);
         // Refused where it grows: the store never holds what its file could not.
         if (logins.Settings().Set("Big", std::string(TCredentialStore::kMaxBytes, 'x').c_str())) {
           return logins.Save(error);
         }
         // The refusal happens in Set and not in Save, so its text is handed on for the checks
         // that all three stores share.
         error = logins.StoreFullText();
         return false;
       },
       [&](DString& error) {
         TCredentialStore logins;
         return logins.Load(folder.Native("ZunteWayfen/Credentials.dat"), error);
       }},
  };
  for (const auto& store : stores) {
    SCOPED_TRACE(store.file);
    DString error;
    EXPECT_FALSE(store.save(error));
    EXPECT_NE(error.strstr(folder.Native(std::string("ZunteWayfen/") + store.file).c_str()), -1) << error.Get_str();
    EXPECT_NE(error.strstr("limit"), -1) << error.Get_str();
    EXPECT_FALSE(std::filesystem::exists(folder.Native(std::string("ZunteWayfen/") + store.file)));
    // The refused save left no file, and loading a missing file is no error in any of the three
    // stores.
    EXPECT_TRUE(store.load(error)) << error.Get_str();
  }
  EXPECT_EQ(FilesInFolder(), std::vector<std::string>{}) << "no temporary file is left";
}

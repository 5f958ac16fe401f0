// The running application under bad input: photo folders that are huge or
// full of damaged pictures, and a disk that fills up or turns read-only
// while the program drives. The user hears what failed, the program goes
// on, and nothing already saved is lost.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "AppTesting.h"
#include "CjtoFotos.h"
#include "ComandasZuntemap.h"
#include "DatosZuntemap.h"
#include "GeoCode.h"
#include "SafeSave.h"
#include "ServicioLugares.h"
#include "TestJpeg.h"
#include "VisorPocket.h"
#include "pages/dialogs/PageMessageBox.h"
#include "pages/dialogs/TreeItem.h"
#include "pages/tree/PageArbolDeDatos.h"
#include "pages/viewers/PageImageViewer.h"

namespace {

class PhotoFolderTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    testClock = true;
    ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  }

  // The photo command as the menu runs it, for the folder given; the tree
  // on top, null when none opened.
  TPageArbolDeDatos* OpenPhotos(const TempFolder& folder) {
    app->engineInterface.Config().photoFolder.SetValor(DString(folder.Path().c_str()).Get_str());
    app->ExecuteAppCommand(kCmdPhotos, nullptr, -1, nullptr);
    PassTime(300);
    return dynamic_cast<TPageArbolDeDatos*>(Engine().TopPage());
  }

  // The picture as a tap on its mark or row shows it.
  void ShowPhoto(const char* name) {
    TVisor_ZuntemapPocket& view = *app->engineInterface.visor;
    for (int i = 0; i < view.GetCjtoFotos().NumFotos(); ++i) {
      TFoto* photo = view.GetCjtoFotos().Foto(i);
      if (photo->Name().Strcmp(name) != 0) continue;
      TCommandZuntemapadv show(kCmdAttachments, "-2", photo);
      view.EjecutaComanda(show);
      PassTime(300);
      return;
    }
    ADD_FAILURE() << name << " is not in the photo set";
  }

  TempFolder photos;
};

// A folder of 10,000 pictures, each with its camera's position: the set's
// first pictures by name are listed, and the tree opens at once (0.2 s
// here; the bound only catches work that grows with the square of the
// folder).
TEST_F(PhotoFolderTest, TenThousandPicturesOpenAtOnceWithTheFirstListed) {
  constexpr int kPictures = 10000;
  for (int i = 0; i < kPictures; ++i) {
    TExifGps where;  // scattered over the demo town
    where.lat[2] = 7200 + uint32_t(i * 37 % 46800);
    where.lon[2] = uint32_t(i * 53 % 64800);
    char name[32];
    std::snprintf(name, sizeof name, "IMG_%05d.jpg", i);
    photos.Write(name, GreyJpeg(GpsExifBlock(where)));
  }
  const auto begin = std::chrono::steady_clock::now();
  TPageArbolDeDatos* tree = OpenPhotos(photos);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  ASSERT_NE(tree, nullptr);
  ASSERT_EQ(tree->RowCount(), TCjtoFotos::kMaxFotos);
  EXPECT_STREQ(tree->Row(0)->label.Get_str(), "IMG_00000.jpg");
  EXPECT_STREQ(tree->Row(TCjtoFotos::kMaxFotos - 1)->label.Get_str(), "IMG_00499.jpg");
  EXPECT_LT(seconds, 10.0) << "the photo folder took " << seconds << " s to open";
  ShowPhoto("IMG_00499.jpg");
  auto* viewer = dynamic_cast<TPageImageViewer*>(Engine().TopPage());
  ASSERT_NE(viewer, nullptr);
  EXPECT_NE(viewer->Image(), nullptr);
}

// A folder of damaged pictures and things that only look like pictures:
// the tree lists the pictures by name at once, and each one refused by a
// tap says why in a message; nothing blocks, nothing crashes.
TEST_F(PhotoFolderTest, DamagedPicturesAreListedAndRefusedWithAReason) {
  const std::string good = GreyJpeg("");
  photos.Write("empty.jpg", "");
  photos.Write("cut.jpg", good.substr(0, good.size() / 2));
  photos.Write("noise.jpeg", std::string(4096, '\x5A'));
  photos.Write("text.png", "not a picture at all");
  photos.Write("bad.bmp", std::string("BM\xFF\xFF\xFF\x7F", 6) + std::string(60, '\xFF'));
  std::filesystem::create_directory(photos.Native("album.jpg"));
  std::filesystem::create_symlink(photos.Native("gone.jpg"), photos.Native("dangling.jpg"));
  std::filesystem::create_symlink(photos.Native("loop.jpg"), photos.Native("loop.jpg"));
  ASSERT_EQ(mkfifo(photos.Native("pipe.jpg").c_str(), 0600), 0);
  photos.Write("good.jpg", good);
  TPageArbolDeDatos* tree = OpenPhotos(photos);
  ASSERT_NE(tree, nullptr);
  const char* const refused[] = {"bad.bmp", "cut.jpg", "empty.jpg", "noise.jpeg", "pipe.jpg", "text.png"};
  const TCjtoFotos& set = app->engineInterface.visor->GetCjtoFotos();
  std::vector<std::string> listed;
  for (int i = 0; i < set.NumFotos(); ++i) listed.push_back(set.Foto(i)->Name().Get_str());
  for (const char* name : refused) EXPECT_NE(std::find(listed.begin(), listed.end(), name), listed.end()) << name;
  EXPECT_EQ(std::find(listed.begin(), listed.end(), "album.jpg"), listed.end()) << "a folder is no picture";
  for (const char* name : refused) {
    SCOPED_TRACE(name);
    ShowPhoto(name);
    auto* notice = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
    ASSERT_NE(notice, nullptr) << "no message";
    EXPECT_GE(notice->text.strstr("cannot be shown"), 0) << notice->text.Get_str();
    notice->Close(0);
    PassTime(300);
    auto* viewer = dynamic_cast<TPageImageViewer*>(Engine().TopPage());
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->Image(), nullptr);
    viewer->Close(0);
    PassTime(300);
    ASSERT_EQ(Engine().TopPage(), tree);
  }
  ShowPhoto("good.jpg");
  auto* viewer = dynamic_cast<TPageImageViewer*>(Engine().TopPage());
  ASSERT_NE(viewer, nullptr) << "the good picture after the bad ones";
  EXPECT_NE(viewer->Image(), nullptr);
}

// What the user has in the data folder: every file by its path inside it,
// with its bytes (the program's log aside, which only ever grows, and the
// list of the running program's windows).
std::map<std::string, std::string> FilesIn(const TempFolder& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.native())) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file() || entry.path().extension() == ".log" || name == "windows.txt") continue;
    const std::string path = std::filesystem::relative(entry.path(), folder.native()).string();
    files[path] = folder.Read(path);
  }
  return files;
}

int MessagesWith(const char16_t* part) {
  int n = 0;
  for (const auto& box : zw_display::MessageBoxes()) n += box.text.find(part) != std::u16string::npos ? 1 : 0;
  return n;
}

class DataFolderTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    testClock = true;
    ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  }
  void TearDown() override {
    MendTheDisk();
    if (app != nullptr) app->engineInterface.StopNavigation();
    AppTest::TearDown();
  }

  TListaGeoCodes& Favourites() { return *app->engineInterface.Lugares().GetMyDestinations(); }
  TDatos_Zuntemap& Data() { return *app->engineInterface.visor->GetDatos(); }

  // A saved destination at a real address of the demo world, saved.
  bool SaveFavourite(const char* name, DString& message) {
    TGeoCode place;
    place.tipo = kGeoFavorito;
    place.nombre = name;
    place.localidad = "Portavella";
    place.calle = "Harbour Road";
    place.numero = 10;
    if (!app->engineInterface.ReCalcula_Coord_Geocode(place)) return false;
    Favourites().Insert(place);
    return app->engineInterface.SaveMyDestinations(0, message);
  }
  // The disk fails: the engine's saves are told it is full, or, when a
  // script gives the commands (scripts/full-disk: the test's temporary
  // folder on a small file system of its own, filled up or made read-only),
  // for real, for every writer of the program.
  static const char* DiskCommand(const char* name) {
    const char* command = std::getenv(name);
    return command != nullptr && *command != 0 ? command : nullptr;
  }
  static bool RealDiskFailure() { return DiskCommand("ZW_TEST_DISK_FAIL") != nullptr; }
  static void FailTheDisk() {
    if (RealDiskFailure()) {
      EXPECT_EQ(std::system(DiskCommand("ZW_TEST_DISK_FAIL")), 0);
    } else {
      SetSaveFailureAfterBytes(0);
    }
  }
  void MendTheDisk() {
    SetSaveFailureAfterBytes(-1);
    if (RealDiskFailure() && DiskCommand("ZW_TEST_DISK_MEND") != nullptr && !mended) {
      EXPECT_EQ(std::system(DiskCommand("ZW_TEST_DISK_MEND")), 0);
    }
    mended = true;
  }
  bool mended = false;

  // The first waypoint renamed and saved to its GPX file.
  bool RenameWaypoint(const char* name, DString& error) {
    TElementoGPS* waypoint = Data().GetRaizBalizas()->Hijo(0);
    waypoint->SetName(name);
    VectorP<TElementoGPS> objects(10, 10, false);
    objects.Insert(waypoint);
    return Data().Guarda_Elementos(objects, false, &error);
  }
};

// The disk fills up (or turns read-only) in the middle of a drive. The drive goes on; each save
// the user asks for then fails with the reason, the settings that cannot be
// written at the end are told, and every file saved before is there, whole,
// at the next start.
TEST_F(DataFolderTest, AFullDiskDuringADriveIsToldAndKeepsWhatWasSaved) {
  DString message;
  ASSERT_TRUE(SaveFavourite("Office", message)) << message.Get_str();
  ASSERT_TRUE(RenameWaypoint("Quay", message)) << message.Get_str();
  // That run ends (writing its settings); the next one drives.
  TearDown();
  SetUp();
  const std::map<std::string, std::string> before = FilesIn(data);
  for (const char* file : {"ZunteWayfen/Places.txt", "ZunteWayfen/ZunteConfig.txt", "ZunteWayfen/Saved/Quay.gpx"})
    ASSERT_EQ(before.count(file), 1u) << file;
  TGeoCode end;
  end.nombre = "Far corner";
  end.coord = TPuntoCoord(1.0180, 40.0130);
  ASSERT_TRUE(app->engineInterface.Navega({&end}));
  PassTime(60 * 1000);
  mended = false;
  FailTheDisk();
  PassTime(5 * 60 * 1000);

  EXPECT_FALSE(SaveFavourite("Cafe", message));
  EXPECT_GE(message.strstr(RealDiskFailure() ? ": " : "No space left"), 0) << message.Get_str();
  // The data tree's files are written by the program's own file streams,
  // which only a real disk failure reaches.
  if (RealDiskFailure()) {
    message = "";
    EXPECT_FALSE(RenameWaypoint("Pier", message));
    EXPECT_FALSE(message.IsEmpty());
  }
  app.reset();
  EXPECT_EQ(MessagesWith(u"The settings could not be saved"), 1);
  MendTheDisk();
  const std::map<std::string, std::string> after = FilesIn(data);
  for (const auto& [path, bytes] : before) {
    const auto now = after.find(path);
    EXPECT_TRUE(now != after.end() && now->second == bytes) << path << " changed or went";
  }
  for (const auto& entry : after) EXPECT_EQ(before.count(entry.first), 1u) << entry.first << " was left behind";

  // The next start finds it all.
  TearDown();
  SetUp();
  ASSERT_EQ(Favourites().Count(), 1);
  EXPECT_STREQ(Favourites().At(0)->nombre.Get_str(), "Office");
  EXPECT_STREQ(Data().GetRaizBalizas()->Hijo(0)->Name().Get_str(), "Quay");
}

}  // namespace

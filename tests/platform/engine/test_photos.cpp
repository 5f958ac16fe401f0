// The user's photos and an object's attachments in the engine: the camera's
// position read from a photo's EXIF block (and refused when damaged), the
// photo set over its folders, command 150 raising the photo and attachment
// requests, waypoint links read from GPX, and the points-of-interest root.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "CjtoFotos.h"
#include "ComandasZuntemap.h"
#include "DatosZuntemap.h"
#include "DemoWorld.h"
#include "ElementosGPS.h"
#include "EngineRegistrations.h"
#include "ExifGps.h"
#include "GeoCode.h"
#include "IDC.h"
#include "TempFolder.h"
#include "TestJpeg.h"
#include "VisorPocket.h"
#include "ZuntemapEngineInterface.h"
#include "jpeglib.h"

namespace {

// Passes the size explicitly because a JPEG holds zero bytes. On failure lon and lat keep what the
// caller put there, and the damage test relies on that.
bool Position(const std::string& file, double& lon, double& lat) {
  return LeePosicionExif(reinterpret_cast<const uint8_t*>(file.data()), file.size(), lon, lat);
}

// The returned std::string is built while the temporary DString still lives. Returning the bare
// Get_str() pointer would leave it dangling.
std::string Utf8(const std::u16string& path) { return DString(path.c_str()).Get_str(); }

// What the application's photo and attachment callbacks were handed.
struct Requests {
  // One record serves both callbacks. The photo callback is given no object, so key stays null for
  // photos.
  struct Shown {
    std::string file, text;
    int kind;
    TElementoGPS* key;
  };
  std::vector<Shown> photos, attachments;
  // The user pointer is the recorder itself, registered along with the function, which is how a
  // static member finds the object to write to.
  static bool Photo(void* user, const char* file, const char* title, int kind) {
    // The texts are copied into strings here, so the checks can read them after the engine's own
    // buffers are gone.
    static_cast<Requests*>(user)->photos.push_back({file, title, kind, nullptr});
    return true;
  }
  static void Attachment(void* user, TElementoGPS* key, const char* file, const char* text, int kind) {
    static_cast<Requests*>(user)->attachments.push_back({file, text, kind, key});
  }
  // Registers the address of this object, so a recorder has to stay where it was built and must
  // exist before the command that it is meant to observe.
  Requests() {
    EngineCallbacks().fotoViews.Set(&Photo, this);
    EngineCallbacks().equeueAttachment.Set(&Attachment, this);
  }
  // Without this the callbacks would keep a pointer to a dead recorder, and a photo command in a
  // later test would write through it.
  ~Requests() {
    EngineCallbacks().fotoViews.ResetIf(this);
    EngineCallbacks().equeueAttachment.ResetIf(this);
  }
};

}  // namespace

TEST(ExifGps, ReadsThePositionInEitherByteOrderAndHemisphere) {
  // The block stores unsigned angles and a letter for the hemisphere, so the sign comes from the
  // letter. With 'S' and 'W' the same 40.015 and 1.006 have to come back as -40.015 and -1.006.
  const struct Case {
    bool little;
    char latRef, lonRef;
    double lon, lat;
  } cases[] = {
      {false, 'N', 'E', 1.006, 40.015},
      {true, 'N', 'E', 1.006, 40.015},
      {false, 'S', 'W', -1.006, -40.015},
      {true, 'S', 'E', 1.006, -40.015},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.latRef) + c.lonRef + (c.little ? " little" : " big"));
    TExifGps g;
    // Just the byte order and the letters vary; the angles are the defaults of TExifGps, so the
    // four cases expect equal magnitudes.
    g.little = c.little;
    g.latRef = c.latRef;
    g.lonRef = c.lonRef;
    double lon = 0, lat = 0;
    ASSERT_TRUE(Position(GreyJpeg(GpsExifBlock(g)), lon, lat));
    // Degrees, minutes and seconds are fractions, so the sum is compared with a tolerance; 1e-6
    // degrees is about 11 cm of latitude.
    EXPECT_NEAR(lon, c.lon, 1e-6);
    EXPECT_NEAR(lat, c.lat, 1e-6);
  }
}

TEST(ExifGps, DamagedOrMissingBlocksGiveNoPosition) {
  // Each case spoils one field of an otherwise good block, so a refusal can be put down to that
  // field. The offset 0xFFFFFFF0 is chosen near the top of 32 bits: adding 16 to it wraps to 0,
  // which a bounds check made by 32-bit addition would accept.
  const struct Case {
    const char* what;
    void (*damage)(TExifGps&);
  } cases[] = {
      {"seconds over zero", [](TExifGps& g) { g.denominator = 0; }},
      {"no hemisphere", [](TExifGps& g) { g.latRef = 'X'; }},
      {"latitude past the pole", [](TExifGps& g) { g.lat[0] = 91; }},
      {"latitude not rationals", [](TExifGps& g) { g.latType = 3; }},
      {"GPS directory past the block", [](TExifGps& g) { g.gpsOffset = 0xFFFFFFF0u; }},
      {"GPS directory at its own pointer", [](TExifGps& g) { g.gpsOffset = 8; }},
  };
  // 7 is neither coordinate of the default block, so a partly finished read that wrote to lon
  // would show in the check below.
  double lon = 7, lat = 7;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TExifGps g;
    c.damage(g);
    EXPECT_FALSE(Position(GreyJpeg(GpsExifBlock(g)), lon, lat));
  }
  EXPECT_FALSE(Position(GreyJpeg(""), lon, lat)) << "no EXIF block";
  EXPECT_FALSE(Position("GIF89a", lon, lat)) << "not a JPEG";
  EXPECT_EQ(lon, 7) << "a failed read leaves the position alone";
  // Every cut of a good photo's head: never a read past the cut.
  const std::string good = GreyJpeg(GpsExifBlock(TExifGps()));
  // The full size stands for "no cut has succeeded yet". The limit of 200 in the loop has to lie
  // beyond the end of the EXIF block, or this value would remain and the last check would fail.
  size_t firstGood = good.size();
  for (size_t n = 0; n <= 200 && n <= good.size(); ++n) {
    // Each cut gets a buffer of its own with exactly n bytes. Passing the good data with a smaller
    // size would hide an overrun, because the bytes after the cut would still be there to read.
    const std::vector<uint8_t> cut(good.begin(), good.begin() + long(n));
    // The read stands first in the condition, so the remaining cuts are still tried after the
    // first success has been noted.
    if (LeePosicionExif(cut.data(), cut.size(), lon, lat) && firstGood == good.size()) firstGood = n;
  }
  // The block that GpsExifBlock returns begins with "Exif", so its offset in the file plus its
  // size is where the block ends. One byte fewer must give no position.
  const size_t block = good.find("Exif");
  ASSERT_NE(block, std::string::npos);
  EXPECT_EQ(firstGood, block + GpsExifBlock(TExifGps()).size()) << "only the whole EXIF block gives the position";
}

TEST(PhotoSet, ListsThePicturesOfItsFoldersByNameWithTheirPositions) {
  TempFolder user, demo;
  user.Write("b.jpg", GreyJpeg(GpsExifBlock(TExifGps())));
  // Listing goes by the file's extension in either case, not by its content: this text file counts
  // as a picture.
  user.Write("A.PNG", "not really a picture");
  // After the start marker comes an APP1 segment that announces 0x7FFF, or 32767, bytes and then
  // nothing. The file must be listed without a position.
  user.Write("damaged.jpg", std::string("\xFF\xD8\xFF\xE1\x7F\xFF", 6));
  // A header that claims a picture of 60000 x 60000 and holds nothing.
  user.Write("huge.jpg", std::string("\xFF\xD8\xFF\xC0\x00\x0B\x08\xEA\x60\xEA\x60\x01\x01\x11\x00", 15));
  user.Write("notes.txt", "not a picture");
  // A directory with a picture's extension must not be counted.
  std::filesystem::create_directory(user.Native("folder.jpg"));
  demo.Write("demo.jpg", GreyJpeg(""));
  TCjtoFotos set;
  EXPECT_EQ(set.GetItemSimple(), nullptr);
  // Four pictures come from the first folder and one from the second; a missing folder adds
  // nothing and does not make the read fail.
  ASSERT_EQ(set.Abre({Utf8(user.Path()), Utf8(demo.Path()), Utf8(user.Path(u"missing"))}), 5);
  // Names are sorted within a folder and the folders keep the order given, so demo.jpg follows
  // huge.jpg.
  const char* names[] = {"A.PNG", "b.jpg", "damaged.jpg", "huge.jpg", "demo.jpg"};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(names[i]);
    ASSERT_NE(set.Foto(i), nullptr);
    EXPECT_STREQ(set.Foto(i)->Name().Get_str(), names[i]);
    EXPECT_TRUE(set.Foto(i)->IsActive());
    EXPECT_EQ(set.Foto(i)->coord.Rellenado(), i == 1);
    DString description;
    set.Foto(i)->GetDescription(description, false);
    EXPECT_EQ(description.strstr("No position") >= 0, i != 1) << description.Get_str();
  }
  EXPECT_NEAR(set.Foto(1)->coord.Lat(), 40.015, 1e-6);
  EXPECT_NE(std::string(set.Foto(1)->Fichero().Get_str()).find("b.jpg"), std::string::npos);
  // Read again: the same item, the folder as it is now.
  TElementoGPS* item = set.GetItemSimple();
  std::filesystem::remove(user.Native("b.jpg"));
  // Only the first folder is named this time: its four pictures less the removed b.jpg make three.
  EXPECT_EQ(set.Abre({Utf8(user.Path())}), 3);
  EXPECT_EQ(set.GetItemSimple(), item);
  EXPECT_EQ(set.Abre({Utf8(demo.Path(u"empty"))}), 0);
  // Deleted by someone else: made again on the next read.
  delete item;
  EXPECT_EQ(set.GetItemSimple(), nullptr);
  EXPECT_EQ(set.Abre({Utf8(demo.Path())}), 1);
  EXPECT_NE(set.GetItemSimple(), nullptr);
}

TEST(PhotoSet, TheViewOpensTheConfiguredFolderAndShowsAPhotoOrAWaypointsAttachments) {
  TempFolder photos;
  photos.Write("harbour.jpg", GreyJpeg(GpsExifBlock(TExifGps())));
  TZuntemapEngineInterface engine;
  TDatos_Zuntemap datos;
  // Declared after the engine and the data because it is given pointers into both, so it is
  // destroyed before them.
  TVisor_ZuntemapPocket view(&datos);
  TConfig& config = engine.Config();
  config.photoFolder.SetValor("");
  view.SetConfig(&config);
  EXPECT_FALSE(view.OpenPhotoFolder()) << "no folder configured";
  // The view was handed the address of the configuration, so the new folder takes effect without
  // another SetConfig.
  config.photoFolder.SetValor(Utf8(photos.Path()).c_str());
  ASSERT_TRUE(view.OpenPhotoFolder());
  TFoto* photo = view.GetCjtoFotos().Foto(0);
  ASSERT_NE(photo, nullptr);
  TPuntoCoord at;
  EXPECT_TRUE(TVisor_Zuntemap_Comun::PosicionObjeto(photo, at));

  Requests requests;
  TCommandZuntemapadv show(kCmdAttachments, "-2", photo);
  EXPECT_NE(view.EjecutaComanda(show), 0);
  ASSERT_EQ(requests.photos.size(), 1u);
  EXPECT_EQ(requests.photos[0].file, photo->Fichero().Get_str());
  EXPECT_EQ(requests.photos[0].text, "harbour.jpg");
  // Photos and attachments number their kinds separately: this 3 is the image viewer, while in the
  // attachment table below 3 goes with a .wav file.
  EXPECT_EQ(requests.photos[0].kind, 3) << "always in the image viewer";

  auto* waypoint = new TBaliza("Quay", TPuntoCoord(1.0, 40.0));
  datos.GetRaizBalizas()->AnyadeHijo(waypoint);
  TCommandZuntemapadv nothing(kCmdAttachments, "-2", waypoint);
  EXPECT_EQ(view.EjecutaComanda(nothing), 0) << "nothing attached";
  // The kind follows the extension, whatever its case and whether the text is a path or an
  // address: .JPG and .png give 2, .txt gives 1, .wav gives 3. An unlisted extension, or none at
  // all, gives 100.
  const struct {
    const char* file;
    int kind;
  } attached[] = {{"/p/quay.JPG", 2}, {"/p/quay.txt", 1}, {"/p/horn.wav", 3},
                  {"https://example.org/quay.png", 2}, {"https://example.org/quay", 100}, {"/p/plan.pdf", 100}};
  for (const auto& a : attached) waypoint->AnyadeAdjunto(a.file, "Quay");
  TCommandZuntemapadv all(kCmdAttachments, "-2", waypoint);
  EXPECT_NE(view.EjecutaComanda(all), 0);
  // Has to stop the test on a mismatch, since the loop below indexes the requests by the table's
  // positions and so also checks their order.
  ASSERT_EQ(requests.attachments.size(), std::size(attached));
  for (size_t i = 0; i < std::size(attached); ++i) {
    SCOPED_TRACE(attached[i].file);
    EXPECT_EQ(requests.attachments[i].file, attached[i].file);
    EXPECT_EQ(requests.attachments[i].kind, attached[i].kind);
    EXPECT_EQ(requests.attachments[i].key, waypoint);
  }
  // A tap's single command: the object is shown (and selected for it).
  TVectorComandas list;
  engine.GetContextMenuMapa(list, 1024, photo);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.At(list.BaseIndex())->idComanda, kCmdAttachments);
}

TEST(PhotoSet, AWaypointsGpxLinksBecomeItsAttachments) {
  // Of the six links four survive: an empty href and a link without one are dropped.
  const char* gpx =
      "<gpx><wpt lat=\"40.0\" lon=\"1.0\"><name>Quay</name>"
      "<link href=\"pics/quay.jpg\"><text>The quay</text></link>"
      "<link href=\"https://example.org/quay.png\"/>"
      "<link href=\"file:///srv/quay.txt\"><text>Note</text></link>"
      "<link href=\"/srv/horn.wav\"/><link href=\"\"/><link/>"
      "</wpt></gpx>";
  TDatos_Zuntemap datos;
  DString error;
  ASSERT_EQ(datos.AbreGpx(gpx, std::strlen(gpx), "quay.gpx", error, "\\trips"), 1) << error.Get_str();
  // The opened file becomes a folder appended to the root, so it is the root's last child, and its
  // first child is the waypoint.
  TElementoGPS* folder = datos.GetRaiz()->Hijo(datos.GetRaiz()->NumHijos() - 1);
  auto* quay = dynamic_cast<TBaliza*>(folder->Hijo(0));
  ASSERT_NE(quay, nullptr);
  const std::vector<TBaliza::TAdjunto>& links = quay->Adjuntos();
  ASSERT_EQ(links.size(), 4u);
  EXPECT_STREQ(links[0].fichero.Get_str(), "\\trips\\pics/quay.jpg");
  EXPECT_STREQ(links[0].texto.Get_str(), "The quay");
  EXPECT_STREQ(links[1].fichero.Get_str(), "https://example.org/quay.png");
  EXPECT_STREQ(links[2].fichero.Get_str(), "/srv/quay.txt");
  EXPECT_STREQ(links[3].fichero.Get_str(), "/srv/horn.wav");
}

TEST(PointsOfInterest, TheRootHoldsTheCategoriesWithTheirPointsByName) {
  TDatos_Zuntemap datos;
  TElementoGPS* root = datos.GetRaizPOIs();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(datos.GetRaizPOIs(), root);
  const demo::TDemoWorld& world = demo::World();
  size_t pois = 0;
  for (int i = 0; i < root->NumHijos(); ++i) {
    TElementoGPS* category = root->Hijo(i);
    ASSERT_EQ(category->GetTipo(), kTipoCategoriaPOI);
    EXPECT_GT(category->NumHijos(), 0) << category->Name().Get_str();
    for (int j = 0; j < category->NumHijos(); ++j) {
      auto* place = dynamic_cast<TGeoCode*>(category->Hijo(j));
      ASSERT_NE(place, nullptr);
      EXPECT_TRUE(place->coord.Rellenado());
      // The order is by bytes, and equal names may stand side by side, hence less-or-equal.
      if (j > 0) {
        const auto* previous = dynamic_cast<TGeoCode*>(category->Hijo(j - 1));
        EXPECT_LE(std::string(previous->nombre.Get_str()), std::string(place->nombre.Get_str()));
      }
    }
    pois += size_t(category->NumHijos());
  }
  // The sum over the categories has to match the world's total, so a place that is left out or
  // listed twice changes it.
  EXPECT_EQ(pois, world.pois.size());
  EXPECT_STREQ(root->Hijo(0)->Name().Get_str(), world.categories[0].name.c_str());
  // The data object must learn of this deletion, because the next call has to build a new root
  // rather than return the freed one.
  delete root;
  EXPECT_NE(datos.GetRaizPOIs(), nullptr) << "made again once deleted";
}

// A photo with a position is marked on the map (the mark is not the map's
// own colour there); a tap on the mark selects the photo and shows it, a
// tap away from every mark shows nothing.
TEST(PhotoSet, APhotosMarkOnTheMapShowsThePhotoWhenTapped) {
  TempFolder photos;
  photos.Write("castle.jpg", GreyJpeg(GpsExifBlock(TExifGps())));
  TZuntemapEngineInterface engine;
  TDatos_Zuntemap datos;
  TVisor_ZuntemapPocket view(&datos);
  engine.Config().photoFolder.SetValor(Utf8(photos.Path()).c_str());
  view.SetConfig(&engine.Config());
  ASSERT_TRUE(view.OpenPhotoFolder());
  TFoto* photo = view.GetCjtoFotos().Foto(0);
  ASSERT_NE(photo, nullptr);
  view.SetSiguePosicion(false);
  view.SetCentro(photo->coord.Lon(), photo->coord.Lat());
  const TRectIG screen(0, 0, 480, 800);
  // The paint lambda reads this through its reference capture, so it must not run before
  // CoordsAPantalla has filled it in.
  TPointIG at;
  // The mark's edge, a few pixels off the position (the middle is white).
  auto paint = [&]() {
    TDibIG out;
    out.Crea(480, -800, 32);
    IDC dc(&out);
    view.RepintateI(dc, screen, false);
    return out.GetPixel(at.x - 5, at.y).GetRGB();
  };
  // This first frame is not examined. It paints the view at the screen's size before the photo's
  // pixel is asked for.
  TDibIG first;
  first.Crea(480, -800, 32);
  IDC firstDc(&first);
  view.RepintateI(firstDc, screen, false);
  ASSERT_TRUE(view.CoordsAPantalla(photo->coord, at));
  const uint32_t marked = paint();
  // Emptying the set removes the mark and leaves the map as it was, so a different pixel can be
  // put down to the mark.
  view.GetCjtoFotos().Abre({});
  const uint32_t bare = paint();
  EXPECT_NE(marked, bare);
  ASSERT_TRUE(view.OpenPhotoFolder());
  // The set was emptied and read again, so the earlier photo pointer must not be used any more.
  photo = view.GetCjtoFotos().Foto(0);
  Requests requests;
  view.MouseDown(100, 100, 1, 0.0);
  view.MouseUp(100, 100, 1);
  EXPECT_TRUE(requests.photos.empty());
  // The tap lands almost 6 pixels from the position, so the hit test has to allow for a finger
  // that is slightly off.
  view.MouseDown(at.x + 5, at.y + 3, 1, 0.0);
  view.MouseUp(at.x + 5, at.y + 3, 1);
  ASSERT_EQ(requests.photos.size(), 1u);
  EXPECT_EQ(requests.photos[0].file, photo->Fichero().Get_str());
  EXPECT_EQ(view.GetObjetoSeleccionado(), photo);
}

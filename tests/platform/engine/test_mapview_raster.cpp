// Raster maps on the map view: a WMS map definition opened into the data
// tree, its tile fetched from a local server on the map's worker and drawn
// under the vector map; the vector map keeps being drawn while the tile is
// on its way, and a tile of the wrong size is refused. An ECW image shows
// where its georeference puts it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <vector>
#include <string>
#include <thread>

#include "DatosZuntemap.h"
#include "DibIGformat.h"
#include "EngineCallbackSet.h"
#include "EngineClock.h"
#include "EngineRegistrations.h"
#include "IDC.h"
#include "MapaRaster.h"
#include "NCSEcwRaster.h"
#include "RasterTileServer.h"
#include "TempFolder.h"
#include "VisorPocket.h"

namespace {

const TRectIG kScreen(0, 0, 480, 800);
const TColorIG kTileColour = RasterTileServer::kColour;
// The map's corners.
constexpr double kWest = 1.000, kSouth = 40.002, kEast = 1.008, kNorth = 40.008;

void OnInvalidate(void* user, bool) { *static_cast<bool*>(user) = true; }

class RasterMapView : public ::testing::Test {
 protected:
  RasterMapView() {
    EngineCallbacks().invalidate.Set(&OnInvalidate, &invalidated);
    for (TVisor_ZuntemapPocket* v : {&visor, &plainVisor}) {
      v->SetSiguePosicion(false);
      v->SetEscala(3.0);
      v->SetCentro(1.004, 40.005);
    }
    folder.Write("town.cwms", "WEB=" + server.Web() +
                                  "\nPARAMS=&layers=town&format=image/png\nLON1=1.000\nLAT1=40.002\n"
                                  "LON2=1.008\nLAT2=40.008\nSCALE=2\nFORMAT=png\n");
  }
  ~RasterMapView() override { EngineCallbacks().invalidate.ResetIf(&invalidated); }

  void Render(TVisor_ZuntemapPocket& v, TDibIGformat& out) {
    out.Crea(kScreen.Width(), -kScreen.Height(), 32);
    IDC dc(&out);
    v.RepintateI(dc, kScreen, false);
  }
  // Runs the UI thread's beat until a repaint is asked for.
  bool WaitForRepaint() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!invalidated && std::chrono::steady_clock::now() < end) {
      TBasePostExecute::BeatTimer();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return invalidated;
  }
  // The view drawn once the raster map's tile has come: drawn, the repaint
  // waited for, drawn again.
  ::testing::AssertionResult RenderWithTile(const TMapaFichero* map, TDibIGformat& frame) {
    Render(visor, frame);
    if (!WaitForRepaint()) return ::testing::AssertionFailure() << map->Raster()->UltimoError().Get_str();
    Render(visor, frame);
    return ::testing::AssertionSuccess();
  }
  TMapaFichero* OpenMap() {
    DString error;
    EXPECT_EQ(datos.AbreArchivo(DString(folder.Native("town.cwms").c_str()), error), 1) << error.Get_str();
    TElementoGPS* maps = datos.GetCarpetaMapas();
    TElementoGPS* last = maps->Hijo(maps->NumHijos() - 1);
    DString name;
    last->GetName(name);
    EXPECT_STREQ(name.Get_str(), "town.cwms");
    EXPECT_EQ(last->GetTipo(), kTipoMapa);
    return static_cast<TMapaFichero*>(last);
  }
  TRectIG MapOnScreen() {
    TPointIG nw, se;
    EXPECT_TRUE(visor.CoordsAPantalla(TPuntoCoord(kWest, kNorth), nw));
    EXPECT_TRUE(visor.CoordsAPantalla(TPuntoCoord(kEast, kSouth), se));
    return TRectIG(nw.x, nw.y, se.x, se.y);
  }

  bool invalidated = false;
  TempFolder folder;
  TDatos_Zuntemap datos;
  TVisor_ZuntemapPocket visor{&datos};
  // The same view without the raster map.
  TDatos_Zuntemap plainDatos;
  TVisor_ZuntemapPocket plainVisor{&plainDatos};
  RasterTileServer server;
};

bool SameFrames(const TDibIG& a, const TDibIG& b) {
  for (int y = 0; y < a.AbsHeight(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (!a.GetPixel(x, y).SameRGB(b.GetPixel(x, y))) return false;
  return true;
}

}  // namespace

TEST_F(RasterMapView, TheTileShowsWhereTheMapLiesUnderTheVectorMap) {
  TMapaFichero* map = OpenMap();
  ASSERT_NE(map->Raster(), nullptr);
  TDibIGformat frame;
  ASSERT_TRUE(RenderWithTile(map, frame));
  const TRectIG zone = MapOnScreen();
  ASSERT_GT(zone.Width(), 100);
  ASSERT_GT(zone.Height(), 100);
  int inside = 0, outside = 0;
  for (int y = 0; y < kScreen.bottom; ++y) {
    for (int x = 0; x < kScreen.right; ++x) {
      if (!frame.GetPixel(x, y).SameRGB(kTileColour)) continue;
      const bool in = x >= zone.left - 1 && x <= zone.right + 1 && y >= zone.top - 1 && y <= zone.bottom + 1;
      (in ? inside : outside)++;
    }
  }
  EXPECT_EQ(outside, 0);
  // The tile fills the zone but where the vector map's areas and streets
  // are drawn over it.
  EXPECT_GT(inside, zone.Width() * zone.Height() / 3);
  TDibIGformat plain;
  Render(plainVisor, plain);
  int streets = 0;
  for (int y = zone.top + 2; y < zone.bottom - 2; ++y)
    for (int x = zone.left + 2; x < zone.right - 2; ++x)
      if (plain.GetPixel(x, y).SameRGB(TColorIG(255, 255, 255)) && frame.GetPixel(x, y).SameRGB(TColorIG(255, 255, 255)))
        ++streets;
  EXPECT_GT(streets, 0);
  EXPECT_TRUE(map->Raster()->UltimoError().IsEmpty());
}

TEST_F(RasterMapView, TheVectorMapIsDrawnWhileTheTileIsOnItsWay) {
  server.Hold();
  TMapaFichero* map = OpenMap();
  ASSERT_NE(map->Raster(), nullptr);
  TDibIGformat plain, frame;
  Render(plainVisor, plain);
  Render(visor, frame);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (server.Requests() == 0 && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(server.Requests(), 1);
  // The request hangs at the server; the paint does not wait for it. A
  // paint that waited would take the download's whole timeout (15 s); this
  // bound leaves room for a slow instrumented build on a loaded machine.
  constexpr auto kFarShortOfTheDownloadTimeout = std::chrono::seconds(5);
  const auto start = std::chrono::steady_clock::now();
  Render(visor, frame);
  EXPECT_LT(std::chrono::steady_clock::now() - start, kFarShortOfTheDownloadTimeout);
  EXPECT_TRUE(SameFrames(frame, plain));
  server.Release();
  ASSERT_TRUE(WaitForRepaint()) << map->Raster()->UltimoError().Get_str();
  Render(visor, frame);
  EXPECT_FALSE(SameFrames(frame, plain));
  // The same view asks for no second tile.
  EXPECT_EQ(server.Requests(), 1);
}

TEST_F(RasterMapView, ATileOfAnotherSizeIsRefusedAndNothingIsDrawn) {
  server.AnswerWithSize(8);
  TMapaFichero* map = OpenMap();
  ASSERT_NE(map->Raster(), nullptr);
  TDibIGformat plain, frame;
  Render(plainVisor, plain);
  Render(visor, frame);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (map->Raster()->UltimoError().IsEmpty() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_FALSE(map->Raster()->UltimoError().IsEmpty());
  Render(visor, frame);
  EXPECT_TRUE(SameFrames(frame, plain));
}

TEST_F(RasterMapView, AMapDefinitionWithoutAServerIsRefused) {
  folder.Write("bad.cwms", "LON1=1.0\nLAT1=40.0\n");
  DString error;
  const int before = datos.GetCarpetaMapas()->NumHijos();
  EXPECT_EQ(datos.AbreArchivo(DString(folder.Native("bad.cwms").c_str()), error), 0);
  EXPECT_STREQ(error.Get_str(), "Error in onmp file.");
  EXPECT_EQ(datos.GetCarpetaMapas()->NumHijos(), before);
}

namespace {

// Pixels of the frame within 8 of the colour in each channel.
int PixelsNear(const TDibIG& frame, const TColorIG& colour) {
  int count = 0;
  for (int y = 0; y < frame.AbsHeight(); ++y) {
    for (int x = 0; x < frame.Width(); ++x) {
      const TColorIG p = frame.GetPixel(x, y);
      if (std::abs(p.red - colour.red) <= 8 && std::abs(p.green - colour.green) <= 8 &&
          std::abs(p.blue - colour.blue) <= 8)
        ++count;
    }
  }
  return count;
}

}  // namespace

TEST_F(RasterMapView, AnEcwImageShowsWhereItsGeoreferencePutsIt) {
  const TColorIG colour(200, 60, 120);
  zw_ncsecw::RasterHeader header;
  header.width = 160;
  header.height = 120;
  header.bands = 3;
  header.originX = kWest;
  header.originY = kNorth;
  header.cellSizeX = (kEast - kWest) / header.width;
  header.cellSizeY = (kSouth - kNorth) / header.height;
  std::vector<uint8_t> pixels;
  for (int i = 0; i < header.width * header.height; ++i)
    pixels.insert(pixels.end(), {colour.red, colour.green, colour.blue});
  folder.Write("town.ecw", zw_ncsecw::EncodeRaster(header, pixels));
  DString error;
  ASSERT_EQ(datos.AbreArchivo(DString(folder.Native("town.ecw").c_str()), error), 1) << error.Get_str();
  TElementoGPS* maps = datos.GetCarpetaMapas();
  const auto* map = static_cast<const TMapaFichero*>(maps->Hijo(maps->NumHijos() - 1));
  ASSERT_NE(map->Raster(), nullptr);
  TDibIGformat frame;
  ASSERT_TRUE(RenderWithTile(map, frame));
  const TRectIG zone = MapOnScreen();
  EXPECT_GT(PixelsNear(frame, colour), zone.Width() * zone.Height() / 3);
  TDibIGformat plain;
  Render(plainVisor, plain);
  EXPECT_EQ(PixelsNear(plain, colour), 0);
}

// A WMS map in the running program: its definition opened into the data
// tree, the map page shows the tiles the local server sends, drawn under
// the vector map.
#include <chrono>
#include <string>
#include <thread>

#include "AppTesting.h"
#include "DatosZuntemap.h"
#include "MapaRaster.h"
#include "RasterTileServer.h"
#include "TempFolder.h"
#include "VisorPocket.h"
#include "pages/map/PageMain.h"
#include "pages/map/PageMap.h"
#include "widgets/GadgetVisor2D.h"

namespace {

class RasterMapPictures : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(StartToMainPage());
    folder.Write("town.cwms", "WEB=" + server.Web() +
                                  "\nPARAMS=&layers=town&format=image/png\nLON1=1.000\nLAT1=40.002\n"
                                  "LON2=1.008\nLAT2=40.008\nSCALE=2\nFORMAT=png\n");
  }
  // Paints the map, which asks for its tile, and waits for the tile with
  // the test clock standing still, so that the picture is the same
  // however long the tile took; then the program runs on a little.
  bool WaitForTile(const TMapaRaster& raster) {
    Engine().Invalidate(1);
    zw_display::RunPending();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!raster.HayTile() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Advance(100);
    return raster.HayTile();
  }

  TempFolder folder;
  RasterTileServer server;
};

}  // namespace

TEST_F(RasterMapPictures, AWmsMapShowsItsTilesOnTheMap) {
  TVisor_ZuntemapPocket* visor = app->engineInterface.visor;
  ASSERT_NE(visor, nullptr);
  DString error;
  ASSERT_EQ(visor->GetDatos()->AbreArchivo(DString(folder.Native("town.cwms").c_str()), error), 1)
      << error.Get_str();
  TElementoGPS* maps = visor->GetDatos()->GetCarpetaMapas();
  const auto* map = static_cast<const TMapaFichero*>(maps->Hijo(maps->NumHijos() - 1));
  ASSERT_NE(map->Raster(), nullptr);
  visor->SetSiguePosicion(false);
  visor->SetEscala(3.0);
  visor->SetCentro(1.004, 40.005);
  Advance(300);
  ASSERT_TRUE(WaitForTile(*map->Raster())) << map->Raster()->UltimoError().Get_str();
  // The tile's colour fills the middle of the map but where streets and
  // areas lie over it.
  const zw_display::Frame frame = zw_display::ReadFrame(app->mainWindow);
  TPointIG middle;
  ASSERT_TRUE(visor->CoordsAPantalla(TPuntoCoord(1.004, 40.005), middle));
  const TRectIG& r = app->MainPage()->MapPage()->Gadget()->screenRect;
  int tile = 0;
  for (int y = r.top + middle.y - 60; y < r.top + middle.y + 60; ++y)
    for (int x = r.left + middle.x - 60; x < r.left + middle.x + 60; ++x)
      if ((frame.pixels[static_cast<size_t>(y) * frame.width + x] & 0xFFFFFF) == 0x285AA0) ++tile;
  EXPECT_GT(tile, 120 * 120 / 3);
  ExpectPicture("map-raster");
}

// The interface object with its map view, data store and places: what the
// pages reach through it once the engine has started.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "DemoTrack.h"
#include "Campos.h"
#include "ComandasCatalogo.h"
#include "ComandasZuntemap.h"
#include "DatosZuntemap.h"
#include "DibIGformat.h"
#include "ElementosGPS.h"
#include "GPSSimulado.h"
#include "IDC.h"
#include "ServicioLugares.h"
#include "TempFolder.h"
#include "ThreadITV.h"
#include "VisorPocket.h"
#include "ZuntemapEngineInterface.h"
#include "wintime.h"

namespace {

// ArrowCentre recognises the arrow by this exact RGB and nothing else, so a view that paints it in
// another shade reads as a view without an arrow.
constexpr TColorIG kArrow{30, 90, 220};
const TRectIG kScreen(0, 0, 480, 800);

// The middle of the position arrow's pixels; x = -1 when none is drawn.
TPointIG ArrowCentre(TVisor_ZuntemapPocket& visor) {
  TDibIGformat frame;
  frame.Crea(kScreen.Width(), -kScreen.Height(), 32);
  IDC dc(&frame);
  visor.RepintateI(dc, kScreen, true);
  // Averaging the matching pixels gives the arrow's middle whatever its shape: x values 100, 101
  // and 103 sum to 304 and, cut to an int, give 101. Even a frame filled with the colour sums to
  // about 153 million in y, which a 32-bit long holds.
  long sx = 0, sy = 0, n = 0;
  for (int y = 0; y < kScreen.Height(); ++y)
    for (int x = 0; x < kScreen.Width(); ++x)
      if (frame.GetPixel(x, y).SameRGB(kArrow)) sx += x, sy += y, ++n;
  return n == 0 ? TPointIG(-1, -1) : TPointIG(int(sx / n), int(sy / n));
}

// The callback is a plain function with a void pointer for context, so the page travels as that
// pointer and has to outlive the request. Counting the calls shows when the answer came as well as
// that it came.
struct TFakePage {
  int calls = 0;
  static int OnChildrenChanged(void* page, TElementoGPS*) {
    ++static_cast<TFakePage*>(page)->calls;
    return 1;
  }
};

// Searches direct children only and returns the first exact match. A null parent gives null, so
// calls can be nested to walk a path and one check at the end covers each step.
TElementoGPS* Child(const TElementoGPS* parent, const char* name) {
  for (int i = 0; parent != nullptr && i < parent->NumHijos(); ++i) {
    DString text;
    parent->Hijo(i)->GetName(text);
    if (std::string(text.Get_str()) == name) return parent->Hijo(i);
  }
  return nullptr;
}

class EngineWiring : public ::testing::Test {
 protected:
  void SetUp() override {
    // This has to stand before Start runs the engine's stages, so that the data directory they see
    // is the test's own folder and not the user's.
    setenv("XDG_DATA_HOME", folder.native().c_str(), 1);
    std::filesystem::create_directories(folder.Native("ZunteWayfen"));
    zw_clock::UseFake(true, 1700000000000ULL, 1000);
  }
  // The receiver, the command states and the clock are global and outlive the fixture, so whatever
  // a test forced on them is undone here. The engine closes first, while the fake clock still
  // runs. Close has to bear a second call, because the first test has already closed the engine
  // itself.
  void TearDown() override {
    engine.Close(true);
    TGPSSimulado::Global().SetFixState(-1);
    TCommandStates::Global().Clear();
    zw_clock::UseFake(false);
    TThreadITV::SetMainThreadNow();
  }
  // Kept out of SetUp because some tests need the engine before its stages have run, to look at it
  // or to pause the map. The stages go in the order 0, 1, 2. The function returns void because the
  // ASSERT macros leave it with a plain return.
  void Start() {
    DString error;
    engine.Inicializa0();
    ASSERT_TRUE(engine.Inicializa1(error));
    ASSERT_TRUE(engine.Inicializa2(error));
    ASSERT_NE(engine.visor, nullptr);
  }

  // Members are destroyed in reverse order, so the engine goes before the folder it was pointed
  // at.
  TempFolder folder;
  TZuntemapEngineInterface engine;
};

TEST_F(EngineWiring, TheMapViewExistsFromTheSecondStageToClose) {
  DString name;
  EXPECT_EQ(engine.visor, nullptr);
  EXPECT_FALSE(engine.Carga_Mapa_Vectorial_Routing(3, nullptr)) << "nothing to route on yet";
  EXPECT_FALSE(engine.CurrentFileName(name));
  Start();
  EXPECT_EQ(engine.visor->GetDatos(), &engine.Datos());
  EXPECT_EQ(engine.visor->GetDataObject(), engine.Datos().GetRaiz());
  // The very call that was refused before Start is accepted now, so the difference is the view; 7
  // is refused even with one.
  EXPECT_TRUE(engine.Carga_Mapa_Vectorial_Routing(3, nullptr));
  EXPECT_FALSE(engine.Carga_Mapa_Vectorial_Routing(7, nullptr));
  engine.Close(true);
  EXPECT_EQ(engine.visor, nullptr);
}

TEST_F(EngineWiring, ThePositionMovesOnTheMapViewsPictureWithEachBeat) {
  Start();
  TVisor_ZuntemapPocket& visor = *engine.visor;
  // With following on, the arrow would keep its place and the map would move beneath it, leaving
  // no shift in pixels to measure.
  visor.SetSiguePosicion(false);
  visor.SetCentro(demo::kTrack[0].lon, demo::kTrack[0].lat);
  const TPointIG before = ArrowCentre(visor);
  ASSERT_GE(before.x, 0) << "the receiver's fix reached the view at start";

  zw_clock::Advance(10000);
  EXPECT_EQ(ArrowCentre(visor).x, before.x) << "the view moves the arrow on the beat, not by itself";
  EXPECT_EQ(engine.OnTimerBeat(), 1);
  const TPointIG after = ArrowCentre(visor);
  // 10 s east along the first stretch at 2 m per pixel.
  const double expected = demo::kTrackSpeed * 10 / visor.GetEscala();
  // At 50 km/h, or 13.9 m/s, ten seconds make 139 m, which is about 69 pixels; the 3 pixels of
  // tolerance absorb rounding in the drawing and in ArrowCentre.
  EXPECT_NEAR(after.x - before.x, expected, 3.0);
  EXPECT_NEAR(after.y, before.y, 2.0);

  // A following view keeps the position in its middle.
  visor.SetSiguePosicion(true);
  zw_clock::Advance(5000);
  engine.OnTimerBeat();
  // The result is dropped because the call is made for its repaint: the centre is read only after
  // both a beat and a paint. The clock stands still meanwhile, so the fix read next belongs to the
  // same moment.
  ArrowCentre(visor);
  const TPosicionGPS fix = TGPSSimulado::Global().Posicion();
  EXPECT_NEAR(visor.GetCentro().lon, fix.lon, 1e-4);
  EXPECT_NEAR(visor.GetCentro().lat, fix.lat, 1e-4);

  // Without a fix the arrow goes.
  TGPSSimulado::Global().SetFixState(1);
  engine.OnTimerBeat();
  TPuntoCoord where;
  double course = 0;
  EXPECT_FALSE(visor.GetPosicion(where, course));
  EXPECT_EQ(ArrowCentre(visor).x, -1);
}

TEST_F(EngineWiring, APausedMapStaysWhileTheArrowMoves) {
  // Set before Start, when there is no view yet, so the engine has to remember the pause and hand
  // it to the view it creates.
  engine.PauseMovingMapCentering(true);
  Start();
  TVisor_ZuntemapPocket& visor = *engine.visor;
  EXPECT_TRUE(visor.PausaSeguimiento()) << "a view made during the pause starts paused";
  engine.PauseMovingMapCentering(false);
  // Painted twice after the change of mode; the second picture is the one measured.
  ArrowCentre(visor);
  const TPointIG following = ArrowCentre(visor);
  engine.PauseMovingMapCentering(true);
  const demo::TLonLat centre = visor.GetCentro();
  zw_clock::Advance(10000);
  engine.OnTimerBeat();
  const TPointIG paused = ArrowCentre(visor);
  // A billionth of a degree is about a tenth of a millimetre, so this admits no movement of the
  // centre at all. The arrow, in contrast, should cover some 69 pixels in ten seconds, well over
  // the 50 asked for below.
  EXPECT_NEAR(visor.GetCentro().lon, centre.lon, 1e-9);
  EXPECT_NEAR(visor.GetCentro().lat, centre.lat, 1e-9);
  EXPECT_GT(paused.x - following.x, 50) << "the arrow drives on across the still map";
  engine.PauseMovingMapCentering(false);
  // No beat comes between the release and this paint: repainting alone brings the map back under
  // the arrow.
  EXPECT_EQ(ArrowCentre(visor).x, following.x) << "following again, the arrow is back in its place";
}

TEST_F(EngineWiring, APendingTreeAnswerArrivesThroughTheBeat) {
  Start();
  TFakePage page;
  TElementoGPS* group = Child(Child(engine.Datos().GetRaiz(), "Demo online"), "Webcams");
  ASSERT_NE(group, nullptr);
  VectorP<TElementoGPS> children(10, 10, false);
  TObtenHijosParams params;
  // True is returned although the callback has not run, so the caller has to wait for it. It
  // arrives inside OnTimerBeat, and by then the group itself holds the two children.
  EXPECT_TRUE(engine.visor->Tree_Obten_Hijos(group, &children, params, TFakePage::OnChildrenChanged, &page));
  EXPECT_EQ(page.calls, 0);
  engine.OnTimerBeat();
  EXPECT_EQ(page.calls, 1);
  EXPECT_EQ(group->NumHijos(), 2);
}

TEST_F(EngineWiring, GeocodingThroughTheInterface) {
  Start();
  // The receiver's place is the street it drives on.
  TGeoCode here;
  ASSERT_TRUE(engine.GetGeocode(here, kGeoActual));
  EXPECT_EQ(here.tipo, kGeoActual);
  EXPECT_FALSE(here.calle.IsEmpty());
  // The clock has not moved since Start, so the receiver is still at the first point of the track.
  EXPECT_NEAR(here.coord.Lon(), demo::kTrack[0].lon, 1e-6);

  DString name1, value1, name2, value2;
  engine.GetStringCoords(name1, value1, name2, value2);
  char expected[32];
  std::snprintf(expected, sizeof expected, "%.6f N", here.coord.Lat());
  EXPECT_STREQ(name1.Get_str(), "Latitude");
  EXPECT_STREQ(value1.Get_str(), expected);
  EXPECT_STREQ(name2.Get_str(), "Longitude");
  // Without a fix the values become a dash. The forced state is released again straight after, so
  // that the rest of the test has a position to work with.
  TGPSSimulado::Global().SetFixState(1);
  engine.GetStringCoords(name1, value1, name2, value2);
  EXPECT_STREQ(value2.Get_str(), "-");
  TGPSSimulado::Global().SetFixState(-1);

  // Typing a locality narrows the keys.
  TGeoCode query;
  query.localidad = "Po";
  VectorP<TGeoCode> results;
  DString allowed;
  // Two letters leave one locality, Portavella, and the only key that can follow "Po" is its third
  // letter, returned in upper case.
  EXPECT_EQ(engine.Geocode_a_Coords(query, &results, 0, 10, allowed), 1);
  ASSERT_EQ(results.Count(), 1);
  EXPECT_STREQ(results.At(0)->localidad.Get_str(), "Portavella");
  EXPECT_STREQ(allowed.Get_str(), "R");

  TGeoCode address;
  // The way back from coordinates has to name the same street that the receiver's own geocode
  // gave.
  EXPECT_TRUE(engine.Coords_a_Geocode(here.coord, 0, address, 16, 0, 0.0, -1.0));
  EXPECT_STREQ(address.calle.Get_str(), here.calle.Get_str());

  // Home: none, then the place set.
  TGeoCode home;
  EXPECT_EQ(engine.GetHomeGeocode(), nullptr);
  EXPECT_FALSE(engine.GetGeocode(home, kGeoCasa));
  engine.SetHomePosition(*results.At(0), true);
  ASSERT_NE(engine.GetHomeGeocode(), nullptr);
  EXPECT_STREQ(engine.GetHomeGeocode()->localidad.Get_str(), "Portavella");
  EXPECT_TRUE(engine.GetGeocode(home, kGeoCasa));

  // 1 km north, the course in radians.
  TPuntoCoord north;
  ASSERT_TRUE(engine.GetPointByCourseAndDistance(here.coord, north, 0.0, 1000.0));
  EXPECT_NEAR(north.Distancia(here.coord), 1000.0, 2.0);
  EXPECT_GT(north.Lat(), here.coord.Lat());

  // The lists by type, with the failure texts of the service.
  EXPECT_EQ(engine.GetMyDestinations(0), engine.Lugares().GetMyDestinations());
  EXPECT_EQ(engine.GetMyDestinations(1), engine.Lugares().GetItinerary());
  EXPECT_EQ(engine.GetMyDestinations(2), nullptr);
  DString message;
  engine.Lugares().SetFallos("Card full", "");
  EXPECT_FALSE(engine.SaveMyDestinations(0, message));
  EXPECT_STREQ(message.Get_str(), "Card full");

  // The map goes to a place and stops following.
  engine.Moving_Map_Goto_Geocode(*results.At(0));
  EXPECT_FALSE(engine.visor->SiguePosicion());
  EXPECT_NEAR(engine.visor->GetCentro().lon, results.At(0)->coord.Lon(), 1e-4);
}

TEST_F(EngineWiring, MapControlsLanesRadarAndFilesGoThroughTheInterface) {
  Start();
  EXPECT_NE(engine.GetDibLaneInfoChar('S'), nullptr);
  EXPECT_EQ(engine.GetDibLaneInfoChar('x'), nullptr);
  EXPECT_FALSE(engine.SpeedRadarBar_Visible());
  TVisor_ZuntemapPocket::TRadar radar;
  radar.valor = 250;
  engine.visor->SetRadar(radar);
  EXPECT_TRUE(engine.SpeedRadarBar_Visible());

  const double scale = engine.visor->GetEscala();
  // 120 is one notch of a wheel and halves the metres per pixel; the point given is the middle of
  // the 480 by 800 screen.
  engine.ZoomWheel(120, TPointIG(240, 400));
  EXPECT_DOUBLE_EQ(engine.visor->GetEscala(), scale / 2);

  const std::string gpx = folder.Native("walk.gpx");
  // The stream is a temporary that is destroyed at the end of this statement, so the file is
  // written and closed before the engine opens it.
  std::ofstream(gpx) << "<?xml version=\"1.0\"?><gpx version=\"1.1\"><wpt lat=\"40.0\" lon=\"1.0\">"
                        "<name>Well</name></wpt></gpx>";
  VectorS<TStringNomFitx> files;
  files.Insert(TStringNomFitx(gpx.c_str()));
  files.Insert(TStringNomFitx(folder.Native("missing.gpx").c_str()));
  const int before = engine.Datos().GetRaiz()->NumHijos();
  // The result counts the files opened, not those asked for: the missing one is passed over
  // without stopping the other, and the root gains a single child.
  EXPECT_EQ(engine.Abre_Archivos(files, nullptr, 0), 1);
  EXPECT_EQ(engine.Datos().GetRaiz()->NumHijos(), before + 1);
}

TEST_F(EngineWiring, TheMapViewReadsCommandStatesAndSatellites) {
  Start();
  TCommandZuntemapadv command(kCmdView3D);
  int kind = 0;
  // Each variable starts with the opposite of what is expected, so a call that left one untouched
  // would fail.
  bool checked = false, visible = false, enabled = true;
  TEstadoComanda state;
  state.tipo = 1;
  state.marcado = 1;
  state.habilitado = 0;
  TCommandStates::Global().Set(269, "", state);
  engine.visor->EstadoComanda(command, kind, checked, visible, enabled);
  EXPECT_EQ(kind, 1);
  EXPECT_TRUE(checked);
  EXPECT_TRUE(visible);
  EXPECT_FALSE(enabled);

  DString first, second;
  uint8_t sky = 0, flag = 9;
  float precision = 0;
  engine.visor->GetDatos()->GetSatelites(first, second, sky, flag, precision);
  TMapaSatelites map;
  EXPECT_GT(map.Lee_Satelites(first.Get_str(), sky, flag != 0, precision), 4);
  EXPECT_EQ(sky, 1);
  EXPECT_GT(precision, 0.0f);
  EXPECT_STREQ(first.Get_str(), TGPSSimulado::Global().TextoSatelites().Get_str());
}

TEST_F(EngineWiring, ObjectFieldsAreWrittenByTheObject) {
  Start();
  TElementoGPS* waypoint = engine.Datos().CreaElementoGPS(2, engine.Datos().GetRaizBalizas());
  ASSERT_NE(waypoint, nullptr);
  // A new object may already count as modified; clearing the mark first makes the later check
  // prove that writing the field sets it.
  waypoint->SetModified(false);
  TValCampo value;
  value.hayValor = 1;
  value.numero = 812.5;
  DString error;
  EXPECT_TRUE(engine.Modifica_Campo_Global3(waypoint, kCampoAltitud, value, error));
  EXPECT_NEAR(static_cast<TBaliza*>(waypoint)->coord.Alt(), 812.5, 1e-9);
  EXPECT_TRUE(waypoint->IsModified());

  // An altitude of a million kilometres is refused with a text. The error is emptied before the
  // next call, so that the text found there has to come from that call.
  value.numero = 1e9;
  EXPECT_FALSE(engine.Modifica_Campo_Global3(waypoint, kCampoAltitud, value, error));
  EXPECT_FALSE(error.IsEmpty());
  error = "";
  EXPECT_FALSE(engine.Modifica_Campo_Global3(waypoint, kCampoVelocidad, value, error));
  EXPECT_FALSE(error.IsEmpty());
  delete waypoint;
  EXPECT_FALSE(engine.Modifica_Campo_Global3(waypoint, kCampoAltitud, value, error));
}

}  // namespace

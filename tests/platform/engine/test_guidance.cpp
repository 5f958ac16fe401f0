// Routes through the interface object: guidance to a place and along the
// itinerary with its data fields, the map view drawing the route, failures
// told in a message box, the route simulator and the map view's route
// commands, while the simulated receiver drives on the engine's beat.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "Campos.h"
#include "CamposGlobal.h"
#include "ComandasZuntemap.h"
#include "DibIGformat.h"
#include "EngineCallbacks.h"
#include "GPSSimulado.h"
#include "IDC.h"
#include "Navegacion.h"
#include "ServicioLugares.h"
#include "TempFolder.h"
#include "ThreadITV.h"
#include "VisorPocket.h"
#include "ZuntemapEngineInterface.h"
#include "wintime.h"

namespace {

constexpr TColorIG kRouteColour{40, 120, 230};
// The map view's route commands, the engine's message box that does not
// wait, and the receiver's fix state while it drives a simulated route.
constexpr int kBoxNoWait = 0x1000;
constexpr int kFixSimulating = 6;
const TRectIG kScreen(0, 0, 480, 800);

struct Messages {
  int calls = 0;
  std::string text;
  int flags = 0;
};

int OnMessageBox(void* user, const char* text, const char*, int flags, int, TCallbackZunte*) {
  Messages* m = static_cast<Messages*>(user);
  ++m->calls;
  m->text = text;
  m->flags = flags;
  return 0;
}

TGeoCode Place(double lon, double lat, const char* name) {
  TGeoCode place;
  place.nombre = name;
  place.coord = TPuntoCoord(lon, lat);
  return place;
}

class Guidance : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_DATA_HOME", folder.native().c_str(), 1);
    std::filesystem::create_directories(folder.Native("ZunteWayfen"));
    zw_clock::UseFake(true, 1700000000000ULL, 1000);
    DString error;
    engine.Inicializa0();
    ASSERT_TRUE(engine.Inicializa1(error));
    ASSERT_TRUE(engine.Inicializa2(error));
    ASSERT_NE(engine.visor, nullptr);
    engine.SetCallbackMessageBox(OnMessageBox, &messages);
  }
  void TearDown() override {
    engine.Close(true);
    TTablaCampos::Global().SueltaTodos();
    zw_clock::UseFake(false);
    TThreadITV::SetMainThreadNow();
  }
  // Seconds of driving, one engine beat each.
  void Drive(int seconds) {
    for (int i = 0; i < seconds; ++i) {
      zw_clock::Advance(1000);
      engine.OnTimerBeat();
    }
  }
  TValCampo Field(int32_t id) {
    TValCampo value;
    engine.Retorna_Val_Campo_Global(id, value);
    return value;
  }
  // How many pixels of the route the map view draws around the position.
  int RoutePixels() {
    TDibIGformat frame;
    frame.Crea(kScreen.Width(), -kScreen.Height(), 32);
    IDC dc(&frame);
    engine.visor->SetEscala(4.0);
    engine.visor->RepintateI(dc, kScreen, true);
    int n = 0;
    for (int y = 0; y < kScreen.Height(); ++y)
      for (int x = 0; x < kScreen.Width(); ++x) n += frame.GetPixel(x, y).SameRGB(kRouteColour) ? 1 : 0;
    return n;
  }

  TempFolder folder;
  Messages messages;
  TZuntemapEngineInterface engine;
};

TEST_F(Guidance, GoingToAPlaceGuidesWithTheFieldsTheWidgetsRead) {
  EXPECT_FALSE(engine.Navegacion_Activada());
  EXPECT_EQ(Field(kCampoManiobra).numero, -1) << "no manoeuvre without a route";
  EXPECT_FALSE(Field(kCampoHoraLlegada).TieneValor()) << "no time of arrival without a route";
  EXPECT_FALSE(Field(kCampoCartel).TieneValor());
  EXPECT_EQ(RoutePixels(), 0);

  // The receiver drives east along Harbour Road; the place lies up Market Street.
  engine.Moving_Map_Goto_Geocode(Place(1.0100, 40.0100, "Market corner"));
  ASSERT_TRUE(engine.Navegacion_Activada());
  EXPECT_EQ(messages.calls, 0);
  const TValCampo turn = Field(kCampoManiobra);
  EXPECT_NE(turn.objeto, nullptr) << "the manoeuvre's picture";
  EXPECT_NEAR(turn.numero, 680, 20) << "metres to the left turn";
  EXPECT_NE(Field(kCampoManiobraPequena).objeto, turn.objeto);
  EXPECT_STREQ(Field(kCampoCartel).texto.Get_str(), "Market Street");
  EXPECT_STREQ(Field(kCampoNombreProximo).texto.Get_str(), "Market Street");
  EXPECT_STREQ(Field(kCampoCarriles).texto.Get_str(), "1Ls1sr1");
  EXPECT_NEAR(Field(kCampoDistanciaManiobra).numero, turn.numero, 1e-9);
  EXPECT_NEAR(Field(kCampoDistanciaDestino).numero, 0.68 + 0.89, 0.05) << "km along the route";
  EXPECT_GT(Field(kCampoTiempoDestino).numero, Field(kCampoTiempoManiobra).numero);
  EXPECT_STREQ(Field(kCampoTiempoDestino).texto.Get_str(), "0:02") << "about two minutes";
  {
    // The time of arrival: the local time now and the time to go.
    SYSTEMTIME now;
    GetLocalTime(&now);
    const long minutes = (now.wHour * 60L + now.wMinute + std::lround(Field(kCampoTiempoDestino).numero / 60)) % 1440;
    char expected[48];
    std::snprintf(expected, sizeof expected, "%02ld:%02ld", minutes / 60, minutes % 60);
    EXPECT_STREQ(Field(kCampoHoraLlegada).texto.Get_str(), expected);
    EXPECT_EQ(Field(kCampoHoraLlegada).numero, minutes);
  }
  EXPECT_EQ(Field(kCampoRumboDestino).unidad, kUniGradosRumbo) << "a bearing the widgets turn by";
  EXPECT_EQ(Field(kCampoDistanciaManiobra).unidad, kUniMetros);
  EXPECT_EQ(Field(kCampoDistanciaRadar).numero, -1) << "the camera lies past the turn";
  EXPECT_FALSE(engine.SpeedRadarBar_Visible());
  EXPECT_EQ(Field(kCampoLimiteVelocidad).numero, 50);
  const TValCampo place = Field(kCampoObjetoProximo);
  ASSERT_NE(place.objeto, nullptr);
  EXPECT_STREQ(static_cast<TGeoCode*>(place.objeto)->nombre.Get_str(), "Market corner");
  const int drawn = RoutePixels();
  EXPECT_GT(drawn, 1000) << "the map view draws the route";

  // A driver who keeps to the loop instead (the receiver back on it, where
  // it was) passes the turn: the route is made again from the new place.
  TGPSSimulado::Global().Start();
  Drive(20);
  const double closer = Field(kCampoDistanciaManiobra).numero;
  EXPECT_NEAR(turn.numero - closer, 20 * 50 / 3.6, 5);
  Drive(60);
  EXPECT_GE(TNavegacion::Global().Estado().recalculos, 1);
  EXPECT_TRUE(engine.Navegacion_Activada());

  // The map view's stop command ends guidance; the route is no longer drawn.
  TCommandZuntemapadv stop(kCmdStopNavigation);
  EXPECT_NE(engine.visor->EjecutaComanda(stop), 0);
  EXPECT_FALSE(engine.Navegacion_Activada());
  EXPECT_EQ(RoutePixels(), 0);
  EXPECT_EQ(Field(kCampoManiobra).numero, -1);
}

TEST_F(Guidance, AFailedRouteIsToldAndNothingIsGuided) {
  struct Case {
    TGeoCode place;
    const char* text;
  };
  const Case cases[] = {
      {Place(1.2000, 40.3000, "Far away"), "The destination is too far from any road"},
      {TGeoCode(), nullptr},  // a place without a position: the map does not go there
  };
  for (const Case& c : cases) {
    messages = Messages();
    engine.Moving_Map_Goto_Geocode(c.place);
    EXPECT_FALSE(engine.Navegacion_Activada());
    EXPECT_EQ(messages.calls, c.text != nullptr ? 1 : 0);
    if (c.text == nullptr) continue;
    EXPECT_EQ(messages.text, c.text);
    EXPECT_EQ(messages.flags, kBoxNoWait) << "the box does not wait";
  }
  // An itinerary with a stop off the roads fails as a whole.
  TListaGeoCodes& itinerary = *engine.GetMyDestinations(1);
  itinerary.Insert(Place(1.0180, 40.0050, "East"));
  itinerary.Insert(Place(1.5, 40.5, "Nowhere"));
  messages = Messages();
  engine.Moving_Map_Goto_Itinerary();
  EXPECT_FALSE(engine.Navegacion_Activada());
  EXPECT_EQ(messages.calls, 1);
  // The itinerary page learns it before it goes: the refresh says why.
  DString message;
  EXPECT_FALSE(engine.RefreshItinerary(1, message, true));
  EXPECT_STREQ(message.Get_str(), "The destination is too far from any road");
  EXPECT_LT(itinerary.At(1)->distancia, 0);
  EXPECT_STREQ(itinerary.FormateaDistancia(1).Get_str(), "-");
}

TEST_F(Guidance, TheItineraryIsMeasuredAndItsStopsPassedInOrder) {
  TListaGeoCodes& itinerary = *engine.GetMyDestinations(1);
  itinerary.Insert(Place(1.0180, 40.0050, "East"));
  itinerary.Insert(Place(1.0150, 40.0130, "North"));
  DString message;
  ASSERT_TRUE(engine.RefreshItinerary(1, message, false));
  EXPECT_TRUE(message.IsEmpty());
  EXPECT_GT(itinerary.At(0)->distancia, 1000);
  EXPECT_GT(itinerary.At(1)->distancia, itinerary.At(0)->distancia);
  EXPECT_GT(itinerary.At(1)->tiempo, itinerary.At(0)->tiempo);
  EXPECT_STRNE(itinerary.FormateaDistancia(0).Get_str(), "-");
  EXPECT_STRNE(itinerary.FormateaTiempo(1).Get_str(), "-");
  EXPECT_STREQ(itinerary.FormateaTiempo(2).Get_str(), "-");
  EXPECT_EQ(itinerary.At(0)->estadoItinerario, 0);

  engine.Moving_Map_Goto_Itinerary();
  ASSERT_TRUE(engine.Navegacion_Activada());
  // The driver keeps to the loop, which passes both stops.
  TGPSSimulado::Global().Start();
  EXPECT_STREQ(Field(kCampoObjetoProximo).texto.Get_str(), "East");
  engine.RefreshItinerary(1, message, true);
  EXPECT_EQ(itinerary.At(0)->estadoItinerario, -2) << "the next stop";
  EXPECT_EQ(itinerary.At(1)->estadoItinerario, 0);
  Drive(105);  // round the corner into East Avenue
  EXPECT_STREQ(Field(kCampoCartel).texto.Get_str(), ":East") << "a stop shows its name as text";
  EXPECT_STREQ(Field(kCampoNombreProximo).texto.Get_str(), "East");
  Drive(25);  // past the first stop
  EXPECT_STREQ(Field(kCampoObjetoProximo).texto.Get_str(), "North");
  EXPECT_STREQ(Field(kCampoCartel).texto.Get_str(), "North Street") << "the corner comes first";
  engine.RefreshItinerary(1, message, true);
  EXPECT_EQ(itinerary.At(0)->estadoItinerario, -1) << "passed";
  EXPECT_EQ(itinerary.At(1)->estadoItinerario, -2);
}

TEST_F(Guidance, TheSimulatorDrivesTheRouteToItsEnd) {
  TGeoCode from, to;
  EXPECT_FALSE(engine.GetLastSimulateGeocodes(from, to));
  ASSERT_TRUE(engine.Simulate(Place(1.0450, 40.0060, "Rua do Porto"), Place(1.0040, 40.0110, "Rose")));
  ASSERT_TRUE(engine.GetLastSimulateGeocodes(from, to));
  EXPECT_STREQ(to.nombre.Get_str(), "Rose");
  EXPECT_EQ(Field(kCampoEstadoFix).numero, kFixSimulating) << "simulating";
  const double km = Field(kCampoDistanciaDestino).numero;
  EXPECT_GT(km, 4.0);
  Drive(60);
  EXPECT_NEAR(km - Field(kCampoDistanciaDestino).numero, 60 * 50 / 3.6 / 1000, 0.05);
  // Border Road's camera: announced from 1 km, on the radar bar too.
  const double camera = Field(kCampoDistanciaRadar).numero;
  EXPECT_GT(camera, 0);
  EXPECT_LE(camera, 1000);
  ASSERT_TRUE(engine.SpeedRadarBar_Visible());
  TVisor_ZuntemapPocket::TRadar radar;
  ASSERT_TRUE(engine.visor->GetRadar(radar));
  EXPECT_EQ(radar.referencia, 90);
  EXPECT_NEAR(radar.valor, 50, 0.5);
  Drive(600);
  EXPECT_FALSE(engine.SpeedRadarBar_Visible()) << "no camera ahead once arrived";
  EXPECT_TRUE(TNavegacion::Global().Estado().llegado);
  EXPECT_FALSE(engine.Navegacion_Activada());
  EXPECT_EQ(TNavegacion::Global().Estado().recalculos, 0) << "the simulator keeps to its route";
  EXPECT_EQ(Field(kCampoVelocidad).numero, 0) << "stopped at the end";
}

TEST_F(Guidance, TheMapViewRoutesToTheSelectedObjectOrTheCursor) {
  TCommandZuntemapadv here(kCmdRouteHere);
  engine.visor->SetRectVista(kScreen);
  engine.visor->SetSiguePosicion(false);
  engine.visor->SetCentro(1.0100, 40.0075);
  engine.visor->MouseDown(240, 400, 1, 0);
  engine.visor->MouseUp(240, 400, 1);  // a tap: the cursor at the town centre
  engine.visor->SetObjetoSeleccionado(nullptr);
  engine.visor->EjecutaComanda(here);
  EXPECT_TRUE(engine.Navegacion_Activada());
  const std::vector<TNavegacion::TParada> stops = TNavegacion::Global().Paradas();
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_NEAR(stops[0].punto.lon, 1.0100, 0.0002);
  EXPECT_NEAR(stops[0].punto.lat, 40.0075, 0.0002);
}

}  // namespace

namespace {

// The receiver drives the route guidance has, at the streets' speeds, after
// the pause in which the map shows the destination; on arrival the user is
// told once and the vehicle stays where the route ends. Stopping guidance
// on the way, or the stops going from the itinerary, leave the vehicle
// where it is and nothing dangling.
TEST_F(Guidance, TheReceiverDrivesTheRouteToTheDestinationAndStopsThere) {
  const TGeoCode place = Place(1.0100, 40.0100, "Market corner");
  engine.Moving_Map_Goto_Geocode(place);
  ASSERT_TRUE(engine.Navegacion_Activada());
  EXPECT_FALSE(engine.visor->SiguePosicion()) << "the map shows the destination";
  EXPECT_TRUE(TGPSSimulado::Global().Conduciendo());
  EXPECT_STREQ(engine.GetListaBalizasHistorics()->At(0)->descripcion1.Get_str(), "Market corner")
      << "a recent destination names itself where it is taken as a place";
  Drive(TZuntemapEngineInterface::kPausaSalida / 1000 + 2);
  EXPECT_TRUE(engine.visor->SiguePosicion()) << "following again once the vehicle moves";
  EXPECT_NEAR(Field(kCampoVelocidad).numero, 50, 0.5) << "Harbour Road's speed";
  for (int second = 0; second < 600 && engine.Navegacion_Activada(); ++second) Drive(1);
  EXPECT_FALSE(engine.Navegacion_Activada());
  EXPECT_TRUE(TNavegacion::Global().Estado().llegado);
  EXPECT_EQ(TNavegacion::Global().Estado().recalculos, 0) << "the vehicle kept to its route";
  EXPECT_EQ(messages.calls, 1);
  EXPECT_EQ(messages.text, "You have arrived at your destination");
  Drive(30);
  EXPECT_EQ(messages.calls, 1) << "told once";
  const TPosicionGPS at = TGPSSimulado::Global().Posicion();
  EXPECT_EQ(at.speedKmh, 0.0);
  EXPECT_LT(DistanciaMetros(at.lon, at.lat, 1.0100, 40.0100), TNavegacion::kLlegada);

  // From there a new route starts, and is stopped on its way: the vehicle
  // stops where it is instead of jumping back to its loop.
  engine.Moving_Map_Goto_Geocode(Place(1.0450, 40.0060, "Rua do Porto"));
  ASSERT_TRUE(engine.Navegacion_Activada());
  Drive(20);
  TCommandZuntemapadv stop(kCmdStopNavigation);
  engine.visor->EjecutaComanda(stop);
  const TPosicionGPS stopped = TGPSSimulado::Global().Posicion();
  Drive(10);
  EXPECT_EQ(TGPSSimulado::Global().Posicion().lon, stopped.lon);
  EXPECT_TRUE(TGPSSimulado::Global().Aparcado());

  // The itinerary's stops removed while guiding along it: guidance goes on
  // with its own copies, and its stop field still reads.
  TListaGeoCodes& itinerary = *engine.GetMyDestinations(1);
  itinerary.Insert(Place(1.0180, 40.0050, "East"));
  itinerary.Insert(Place(1.0150, 40.0130, "North"));
  engine.Moving_Map_Goto_Itinerary();
  ASSERT_TRUE(engine.Navegacion_Activada());
  itinerary.Clear(true);
  DString message;
  engine.RefreshItinerary(1, message, true);
  Drive(10);
  EXPECT_TRUE(engine.Navegacion_Activada());
  EXPECT_STREQ(Field(kCampoObjetoProximo).texto.Get_str(), "East");
}

}  // namespace

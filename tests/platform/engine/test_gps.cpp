/*
 * Drives the simulated receiver with a fake clock and checks what comes out: positions, the field
 * values computed from them, satellite lists and lists of fields. Time passes only when a test
 * advances the clock, so distances, speeds and texts can be worked out beforehand. The receiver
 * and the field table are global objects, and a field reads the receiver at the moment it is
 * asked, unless a value has been fixed on the table. A test therefore has to release what it fixes
 * and stop what it starts, or the next one inherits it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DemoTrack.h"
#include "Campos.h"
#include "CamposGlobal.h"
#include "DemoWorld.h"
#include "EngineDevice.h"
#include "GPSSimulado.h"
#include "wintime.h"

namespace {

class SimulatedGPSTest : public ::testing::Test {
 protected:
  // 2023-11-14 22:13:20 UTC: local time equals UTC under the test clock.
  void SetUp() override {
    // The clock is faked before the receiver starts, so that the drive begins at a known reading;
    // values fixed by an earlier test are dropped for the same reason.
    zw_clock::UseFake(true, 1700000000000ULL, 5000);
    TTablaCampos::Global().SueltaTodos();
    gps.Start();
  }
  void TearDown() override {
    gps.Stop();
    // Minus one gives up a forced fix state, so a test may leave 1 or 2 set when it ends or fails.
    gps.SetFixState(-1);
    TTablaCampos::Global().SueltaTodos();
    zw_clock::UseFake(false);
  }

  // A reference to the one global receiver, not a copy: the field table answers from the same
  // object that the tests steer.
  TGPSSimulado& gps = TGPSSimulado::Global();
};

TEST_F(SimulatedGPSTest, ThePositionDrivesAlongTheLoopAsTheClockAdvances) {
  const TPosicionGPS start = gps.Posicion();
  EXPECT_DOUBLE_EQ(start.lon, demo::kTrack[0].lon);
  EXPECT_DOUBLE_EQ(start.lat, demo::kTrack[0].lat);
  EXPECT_EQ(start.fixState, 3);
  EXPECT_NEAR(start.heading, 90.0, 0.5) << "the first stretch runs east";

  zw_clock::Advance(10000);
  const TPosicionGPS later = gps.Posicion();
  const double driven = DistanciaMetros(start.lon, start.lat, later.lon, later.lat);
  // 50 km/h is 13.9 m/s, so ten seconds cover about 139 m.
  EXPECT_NEAR(driven, demo::kTrackSpeed * 10, 0.5);
  EXPECT_DOUBLE_EQ(later.lat, start.lat) << "still on the first straight stretch";
  EXPECT_NEAR(later.speedKmh, 50.0, 1e-9);
  EXPECT_GT(later.alt, start.alt);

  // The same clock reading gives the same place on every run.
  const TPosicionGPS again = gps.Posicion();
  // Exact equality is meant: reading the position must not move the vehicle or gather rounding,
  // only the clock may.
  EXPECT_EQ(again.lon, later.lon);
  EXPECT_EQ(again.lat, later.lat);
}

TEST_F(SimulatedGPSTest, ThePositionStaysOnTheLoopAfterManyRounds) {
  for (int i = 0; i < 200; ++i) {
    // 200 steps of 37 s are 7400 s, or about 103 km of driving.
    zw_clock::Advance(37000);
    const TPosicionGPS pos = gps.Posicion();
    bool onSegment = false;
    for (size_t s = 0; s < demo::kTrackSize && !onSegment; ++s) {
      const demo::TTrackPoint& a = demo::kTrack[s];
      const demo::TTrackPoint& b = demo::kTrack[(s + 1) % demo::kTrackSize];
      const double whole = DistanciaMetros(a.lon, a.lat, b.lon, b.lat);
      const double parts = DistanciaMetros(a.lon, a.lat, pos.lon, pos.lat) +
                           DistanciaMetros(pos.lon, pos.lat, b.lon, b.lat);
      // A point lies on a stretch when going through it is no detour. One metre beside the middle
      // of a 100 m stretch makes two legs of 50.01 m, 0.02 m too many, and is refused. The modulo
      // above closes the loop from the last point to the first.
      onSegment = parts - whole < 0.01;
    }
    ASSERT_TRUE(onSegment) << "round step " << i;
  }
}

TEST_F(SimulatedGPSTest, FieldsFollowThePositionClockAndDevice) {
  zw_clock::Advance(3000);
  TValCampo value;
  struct Case {
    int32_t field;
    double number;
    const char* text;
  };
  // The clock fields count from midnight: 22:13 is minute 1333 and 22:13:23 is second 80003. The
  // date and the coordinates have 0 as their number and carry their content in the text. Three
  // seconds east are about 41.7 m, some 0.00049 degrees of longitude at this latitude. The bearing
  // reads -360 because no destination is set yet.
  const Case cases[] = {
      {kCampoVelocidad, 50.0, "50"},
      {kCampoRumbo, 90.0, "90"},
      {kCampoEstadoFix, 3, "3"},
      {kCampoHora, 22 * 60 + 13, "22:13"},
      {kCampoHoraSegundos, 22 * 3600 + 13 * 60 + 23, "22:13:23"},
      {kCampoFecha, 0, "14/11/2023"},
      {kCampoDiaNoche, 2, "2"},
      {kCampoBateria, 80, "80"},
      {kCampoVelocidadMaxima, 50, "50"},
      {kCampoLimiteVelocidad, 50, "50"},
      {kCampoRumboDestino, -360, "-360"},
      {kCampoCoordenadas, 0, "40.00200 N 1.00249 E"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_NEAR(TTablaCampos::Global().Valor(c.field, value), c.number, 0.5);
    EXPECT_TRUE(value.TieneValor());
    EXPECT_STREQ(value.texto.Get_str(), c.text);
  }
  // A missing value also returns 0, so only TieneValor tells it from a true zero.
  EXPECT_EQ(TTablaCampos::Global().Valor(kCampoDistanciaDestino, value), 0.0);
  EXPECT_FALSE(value.TieneValor()) << "no destination, no distance";

  TTablaCampos::Global().SetDestino(demo::kTownLon, demo::kTownLat);
  const double km = TTablaCampos::Global().Valor(kCampoDistanciaDestino, value);
  EXPECT_GT(km, 0.3);
  EXPECT_LT(km, 1.5);
  EXPECT_EQ(value.unidad, kUniKm);
  const double bearing = TTablaCampos::Global().Valor(kCampoRumboDestino, value);
  // The bearing is taken from the course and brought into 0 to 360: a town at 45 degrees seen
  // while heading 90 gives -45, which becomes 315.
  EXPECT_GT(bearing, 270);
  EXPECT_LT(bearing, 360) << "the town centre lies north-east of the start: ahead on the left, heading east";

  // State 2 loses the altitude but keeps the speed; state 1, further down, loses the position and
  // course too.
  gps.SetFixState(2);
  TTablaCampos::Global().Valor(kCampoAltitud, value);
  EXPECT_FALSE(value.TieneValor()) << "no altitude without a 3D fix";
  EXPECT_NEAR(TTablaCampos::Global().Valor(kCampoVelocidad, value), 50.0, 0.5);
  gps.SetFixState(1);
  for (int32_t field : {kCampoVelocidad, kCampoRumbo, kCampoAltitud, kCampoCoordenadas}) {
    TTablaCampos::Global().Valor(field, value);
    EXPECT_FALSE(value.TieneValor()) << field << ": nothing is known while searching";
  }
}

// The speed limit is the nearest street's wherever the vehicle stands, also
// after it stood still elsewhere, and none away from the streets: each place
// below but the last gives another answer than the one before, most of them
// moved along one coordinate only.
TEST_F(SimulatedGPSTest, TheSpeedLimitFollowsEveryChangeOfPlace) {
  struct Case {
    const char* name;
    demo::TLonLat place;
    int limit;  // 0: no value
  };
  // Zero stands for a field without a value, not for a limit of zero. The last row moves 0.0001
  // degrees north, about 11 m, and is still on the same street.
  const Case cases[] = {
      {"on Ring Road", {1.0200, 40.0100}, 80},
      {"a block's middle, west of it", {1.0050, 40.0100}, 0},
      {"on Central Street, south of it", {1.0050, 40.0075}, 50},
      {"another block's middle, further south", {1.0050, 40.0050}, 0},
      {"on Rose Street, west of it", {1.0040, 40.0050}, 30},
      {"on Market Street", {1.0100, 40.0065}, 50},
      {"on Ring Road again", {1.0200, 40.0100}, 80},
      {"a hair further north on it", {1.0200, 40.0101}, 80},
  };
  TValCampo value;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gps.Simula({c.place});
    zw_clock::Advance(1000);
    EXPECT_EQ(TTablaCampos::Global().Valor(kCampoLimiteVelocidad, value), c.limit);
    EXPECT_EQ(value.TieneValor(), c.limit > 0);
    EXPECT_EQ(TTablaCampos::Global().Valor(kCampoLimiteVelocidad, value), c.limit) << "asked twice in one place";
  }
  // The simulated place sits in the shared receiver and TearDown makes no such call itself, so the
  // empty list is passed here.
  gps.Simula({});
}

TEST_F(SimulatedGPSTest, SetFieldsWinUntilReleased) {
  TTablaCampos& table = TTablaCampos::Global();
  TValCampo value;
  table.FijaNumero(kCampoVelocidad, 12.7, "12.7", kUniKmh);
  EXPECT_DOUBLE_EQ(table.Valor(kCampoVelocidad, value), 12.7);
  // The integer is cut, not rounded: 12.7 gives 12.
  EXPECT_EQ(value.AsInteger(), 12);
  // Fixing a field as having no value also counts as fixing it: the 80 that the simulated battery
  // would report stays hidden until the field is released.
  table.FijaSinValor(kCampoBateria);
  EXPECT_EQ(table.Valor(kCampoBateria, value), 0.0);
  EXPECT_FALSE(value.TieneValor());
  TValCampo object;
  object.hayValor = 1;
  // The table's own address serves as a pointer that is easy to recognise; it is only compared, to
  // show that object and state come back as they were set.
  object.objeto = &table;
  object.estado = 2;
  table.Fija(391, object);
  table.Valor(391, value);
  EXPECT_EQ(value.objeto, &table);
  EXPECT_EQ(value.estado, 2);
  table.Suelta(kCampoVelocidad);
  EXPECT_NEAR(table.Valor(kCampoVelocidad, value), 50.0, 1e-9);
  // The left side of the || runs first and fills value, so the right side already sees the answer
  // for the unknown field.
  EXPECT_FALSE(TTablaCampos::Global().Valor(9999, value) != 0.0 || value.TieneValor());
}

// A route driven as a driver would: it waits out the pause, reaches each
// point at its time (the stretches' own speeds), stops at the end and stays
// there, at rest, as it does where it is told to park.
TEST_F(SimulatedGPSTest, ARouteIsDrivenAtItsOwnPaceAndTheVehicleStopsAtItsEnd) {
  const demo::TLonLat a{1.0000, 40.0000}, b{1.0100, 40.0000}, c{1.0100, 40.0050};
  const double ab = demo::DistanceMetres(a, b), bc = demo::DistanceMetres(b, c);
  // 30 km/h along the first stretch, 60 km/h up the second.
  const std::vector<double> times = {0.0, ab / (30 / 3.6), ab / (30 / 3.6) + bc / (60 / 3.6)};
  EXPECT_FALSE(gps.Conduce({a}, {0.0}, 0)) << "one point is no route";
  EXPECT_FALSE(gps.Conduce({a, b}, {0.0}, 0)) << "times that do not match";
  EXPECT_FALSE(gps.Conduce({a, b}, {5.0, 1.0}, 0)) << "times that run back";
  ASSERT_TRUE(gps.Conduce({a, b, c}, times, 2000));
  EXPECT_TRUE(gps.Conduciendo());
  TPosicionGPS p = gps.Posicion();
  EXPECT_DOUBLE_EQ(p.lon, a.lon);
  EXPECT_EQ(p.speedKmh, 0.0) << "waiting for the start";
  EXPECT_EQ(p.fixState, 3) << "a plain fix, not the route simulator's";
  // The first 2000 ms use up the pause and leave 10 s of driving, about 83 m.
  zw_clock::Advance(2000 + 10000);
  p = gps.Posicion();
  EXPECT_NEAR(DistanciaMetros(a.lon, a.lat, p.lon, p.lat), 10 * 30 / 3.6, 0.5);
  EXPECT_NEAR(p.speedKmh, 30.0, 0.1);
  EXPECT_NEAR(p.heading, 90.0, 0.5);
  // The 10 s already driven carry over, so after the first stretch's full time the vehicle is
  // about 10 s into the second.
  zw_clock::Advance(static_cast<uint32_t>(times[1] * 1000));
  p = gps.Posicion();
  EXPECT_NEAR(p.speedKmh, 60.0, 0.1);
  EXPECT_NEAR(p.heading, 0.0, 0.5);
  // Far past the end at 136 s: the position must hold at the last point and not run on beyond it.
  zw_clock::Advance(600000);
  p = gps.Posicion();
  EXPECT_NEAR(p.lon, c.lon, 1e-9);
  EXPECT_NEAR(p.lat, c.lat, 1e-9);
  EXPECT_EQ(p.speedKmh, 0.0) << "stopped at the end";

  // Parked half-way along another drive: it stays put.
  ASSERT_TRUE(gps.Conduce({a, b}, {0.0, 100.0}, 0));
  // 50 of 100 seconds is the middle of the stretch, where parking freezes the vehicle; the further
  // minute would otherwise have taken it to the end.
  zw_clock::Advance(50000);
  gps.Aparca();
  EXPECT_FALSE(gps.Conduciendo());
  EXPECT_TRUE(gps.Aparcado());
  const TPosicionGPS parked = gps.Posicion();
  zw_clock::Advance(60000);
  p = gps.Posicion();
  EXPECT_EQ(p.lon, parked.lon);
  EXPECT_NEAR(p.lon, (a.lon + b.lon) / 2, 1e-6);
  EXPECT_EQ(p.speedKmh, 0.0);
  EXPECT_EQ(p.fixState, 3);
}

// The bearing to the destination is measured from the vehicle's course:
// a destination due east is ahead heading east, on the right heading north.
TEST_F(SimulatedGPSTest, TheBearingToTheDestinationIsRelativeToTheCourse) {
  const demo::TLonLat here{1.0100, 40.0050};
  TTablaCampos::Global().SetDestino(1.0200, 40.0050);
  struct Case {
    demo::TLonLat ahead;  // where the vehicle drives
    double heading;
    double bearing;
  };
  // The destination lies at 90 degrees from here, so the answer is 90 less the heading, plus 360
  // if negative: heading 180 gives -90, which becomes 270.
  const Case cases[] = {{{1.0100, 40.0100}, 0, 90},
                        {{1.0150, 40.0050}, 90, 0},
                        {{1.0100, 40.0000}, 180, 270},
                        {{1.0050, 40.0050}, 270, 180}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    // The pause of 1000 ms never runs out, because the clock does not advance in this test. The
    // vehicle stays at the starting point and only its course changes from row to row.
    ASSERT_TRUE(gps.Conduce({here, c.ahead}, {0.0, 60.0}, 1000));  // waiting, facing its course
    ASSERT_NEAR(gps.Posicion().heading, c.heading, 0.1);
    TValCampo value;
    const double bearing = TTablaCampos::Global().Valor(kCampoRumboDestino, value);
    // Folds the difference into -180 to 180, so that values on both sides of north count as close:
    // 359.9 against 0 gives 899.9, then 179.9 after the remainder, and -0.1 at the end.
    EXPECT_NEAR(std::fmod(bearing - c.bearing + 540.0, 360.0) - 180.0, 0.0, 0.5);
    EXPECT_GE(bearing, 0.0);
    EXPECT_LT(bearing, 360.0);
  }
  TTablaCampos::Global().ClearDestino();
  TValCampo none;
  EXPECT_EQ(TTablaCampos::Global().Valor(kCampoRumboDestino, none), -360) << "no destination";
}

TEST(SatellitesTest, ReceiverTextsAreReadAndDamagedRecordsSkipped) {
  TMapaSatelites map;
  // Of six records two survive, the first and the one numbered 66. The others fall out for a
  // letter in place of a number, for being empty, for having five values and not six, and for a
  // number far out of range.
  EXPECT_EQ(map.Lee_Satelites("3,65,40,52,1,1;7,x,1,1,1,1;;66,35,80,30,0,2;9,1,2,3,4;5,1e300,0,0,0,1", 1, true, 2.5f), 2);
  EXPECT_EQ(map.satelites.At(0)->numero, 3);
  EXPECT_EQ(map.satelites.At(0)->enUso, 1);
  EXPECT_EQ(map.satelites.At(1)->GetTipoSatelite(), 2);
  EXPECT_EQ(map.cielo, 1);
  EXPECT_DOUBLE_EQ(map.precision, 2.5);
  // The same object is read into again: a null text leaves no satellites, and a precision that is
  // not a number is stored as 0.
  EXPECT_EQ(map.Lee_Satelites(nullptr, 0, false, NAN), 0);
  EXPECT_EQ(map.precision, 0.0);

  zw_clock::UseFake(true, 1700000000000ULL, 0);
  TGPSSimulado::Global().Start();
  EXPECT_EQ(map.Lee_Satelites(TGPSSimulado::Global().TextoSatelites().Get_str(), 1, false, 1.0f), 8);
  int inUse = 0;
  // The mark is 0 or 1, so the sum is the number of satellites in use. The field is compared with
  // this sum, not with the eight that were read.
  for (int i = 0; i < map.satelites.Count(); ++i) inUse += map.satelites.At(i)->enUso;
  EXPECT_GE(inUse, 4);
  // The satellites field counts the same satellites, under its own name.
  TValCampo value;
  EXPECT_EQ(TTablaCampos::Global().Valor(kCampoSatelites, value), inUse);
  EXPECT_STREQ(value.texto.Get_str(), std::to_string(inUse).c_str());
  EXPECT_STREQ(Abreviacion_Campo(kCampoSatelites).Get_str(), "Sats");
  EXPECT_STREQ(Nombre_Campo(kCampoSatelites).Get_str(), "Satellites");
  TGPSSimulado::Global().Stop();
  EXPECT_EQ(TTablaCampos::Global().Valor(kCampoSatelites, value), 0.0) << "none while the receiver is off";
  // Unlike the speed or the altitude, a count of zero is a real answer, so the field still has a
  // value with the receiver off.
  EXPECT_TRUE(value.TieneValor());
  zw_clock::UseFake(false);
}

TEST(FieldListTest, ListsReadTextsAndCopyDeep) {
  TCampos fields;
  // Commas and semicolons both separate, and blanks are allowed. What is not wholly a number is
  // dropped, so "12abc" does not become 12, and 21, 47, 86 and -1 remain. The null text adds
  // nothing.
  fields << "21, 47;x;86;;12abc;-1" << nullptr;
  ASSERT_EQ(fields.Count(), 4);
  EXPECT_EQ(fields.At(0).campo, 21);
  EXPECT_EQ(fields.At(2).campo, 86);
  EXPECT_EQ(fields.At(3).campo, -1);

  TDatosCampo nested(1000, 2, 1);
  nested.subCampos = new TCampos(fields);
  TDatosCampo copy(nested);
  // Emptying the original's list shows that the copy has its own; a copied pointer would now count
  // 0.
  nested.subCampos->lista.Clear(true);
  ASSERT_NE(copy.subCampos, nullptr);
  EXPECT_EQ(copy.subCampos->Count(), 4);
  // Assigning an object to itself must not give up the nested list before it has been copied.
  copy = copy;
  EXPECT_EQ(copy.subCampos->Count(), 4);

  TCampos offered;
  offered.Set_Campos_Disponibles_MovingMap(3);
  int groups = 0;
  int last = -1;
  for (int i = 0; i < offered.Count(); ++i) {
    // Counts changes of group along the list, so it equals the number of groups only while the
    // fields of one group stand together.
    if (offered.At(i).grupo != last) ++groups;
    last = offered.At(i).grupo;
    EXPECT_FALSE(TDatosCampo::GetDescripcionGrupo(last).IsEmpty());
    EXPECT_STRNE(Nombre_Campo(offered.At(i).campo).Get_str(), "");
  }
  EXPECT_GE(groups, 3);
  EXPECT_STREQ(Nombre_Campo(424242).Get_str(), "Field 424242");
  // Follows the whole chain for field 21: its magnitude, the default unit of that magnitude, and
  // the name of that unit.
  EXPECT_STREQ(TUnidades::Nombre_Unidad(TUnidades::Unidad_Por_Defecto(Magnitud_Campo(21))).Get_str(), "km/h");
}

}  // namespace

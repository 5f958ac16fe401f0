// The fields the track profile chart reads, and the values and drawings of
// an object's own fields.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "../../../platform/engine/world/DemoTrack.h"
#include "CamposGlobal.h"
#include "CamposGrafica.h"
#include "DatosZuntemap.h"
#include "DibIG.h"
#include "ElementosGPS.h"
#include "GPSSimulado.h"
#include "IDC.h"
#include "wintime.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The receiver is one global object, so a running simulation or a forced fix state would leak into
// the next test unless TearDown puts it back. The clock is faked before Start, and from then on
// time passes only when a test calls Advance, which makes the travelled distance repeatable.
class ChartFieldsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zw_clock::UseFake(true, 1700000000000ULL, 5000);
    gps.Start();
  }
  void TearDown() override {
    gps.Stop();
    gps.SetFixState(-1);
    zw_clock::UseFake(false);
  }
  // CampoDeGrafica gives two separate answers: its return value says whether the field belongs to
  // the chart, while TieneValor says whether there is something to show. This helper insists on
  // the first only, so callers can still expect an empty value.
  TValCampo Field(int32_t field) {
    TValCampo value;
    EXPECT_TRUE(CampoDeGrafica(field, data, value)) << field;
    return value;
  }

  TGPSSimulado& gps = TGPSSimulado::Global();
  TDatos_Zuntemap data;
};

}  // namespace

TEST(ChartFields, TheDistanceAlongALineIsThatOfItsNearestPoint) {
  // An L shape: about 85 m east, then about 111 m north. The corner shows whether the first
  // stretch is added to a place on the second.
  const std::vector<TLonLatPunto> line = {{1.0, 40.0}, {1.001, 40.0}, {1.001, 40.001}};
  const double first = DistanciaMetros(1.0, 40.0, 1.001, 40.0);
  struct Case {
    double lon, lat, metres;
  };
  // In order: the start; a point about 1 m off the middle of the first stretch, giving half of it;
  // the middle of the second, giving the first plus half the second; then places before the start
  // and past the end, which are held to 0 and to the full length.
  const Case cases[] = {
      {1.0, 40.0, 0.0},
      {1.0005, 40.00001, first / 2},
      {1.001, 40.0005, first + DistanciaMetros(1.001, 40.0, 1.001, 40.0005)},
      {0.9, 40.0, 0.0},
      {1.002, 40.002, first + DistanciaMetros(1.001, 40.0, 1.001, 40.001)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lon << "," << c.lat);
    EXPECT_NEAR(MetrosALoLargo(line, c.lon, c.lat), c.metres, 1.0);
  }
  // A negative result means there is no distance, as for an empty line or a coordinate that is not
  // finite. A single point is still a line of length 0, so a place a whole degree away gives 0.
  EXPECT_LT(MetrosALoLargo({}, 1.0, 40.0), 0.0);
  EXPECT_EQ(MetrosALoLargo({{1.0, 40.0}}, 1.0, 41.0), 0.0);
  EXPECT_LT(MetrosALoLargo(line, kNaN, 40.0), 0.0);
  EXPECT_LT(MetrosALoLargo(line, 1.0, HUGE_VAL), 0.0);
}

TEST_F(ChartFieldsTest, TheDrivenTrackIsTheLoopAndThePlaceFollowsTheReceiver) {
  const TValCampo track = Field(kCampoTrackGrafica);
  ASSERT_TRUE(track.TieneValor());
  // The pointer itself is compared: the value refers to the folder's own first child, not to a
  // copy.
  EXPECT_EQ(track.objeto, data.GetCarpetaTracks()->Hijo(0));
  EXPECT_EQ(Field(kCampoRecorridoTrack).numero, 0.0);
  // A minute at 50 km/h along the loop's straight first stretches.
  zw_clock::Advance(60000);
  // 50 km/h for 60 s is about 833 m. The place found by projecting the fix onto the track has to
  // agree with the receiver's own count within 5 m.
  EXPECT_NEAR(Field(kCampoRecorridoTrack).numero, gps.Recorrido(), 5.0);
  // Without a fix, no place; nothing is charted for the other two.
  gps.SetFixState(1);
  EXPECT_FALSE(Field(kCampoRecorridoTrack).TieneValor());
  EXPECT_FALSE(Field(kCampoElementoGrafica).TieneValor());
  EXPECT_FALSE(Field(kCampoDeslizadorExtra).TieneValor());
  TValCampo other;
  // Speed is not one of the chart's fields, so here the call itself returns false, unlike the
  // empty values above.
  EXPECT_FALSE(CampoDeGrafica(kCampoVelocidad, data, other));
}

TEST_F(ChartFieldsTest, WithoutTheTrackTheFieldsHaveNoValue) {
  TElementoGPS* loop = data.GetCarpetaTracks()->Hijo(0);
  // Removing a child only detaches it; the test then deletes it through the pointer it kept.
  ASSERT_TRUE(data.GetCarpetaTracks()->QuitaHijo(loop));
  delete loop;
  // The waypoint takes position 0, where the track was, so the lookup has to check what kind of
  // object it finds there and not merely that one exists.
  data.GetCarpetaTracks()->AnyadeHijo(new TBaliza("Not a track"), 0);
  EXPECT_FALSE(Field(kCampoTrackGrafica).TieneValor());
  EXPECT_FALSE(Field(kCampoRecorridoTrack).TieneValor());
}

TEST(ObjectFields, AWaypointAnswersItsPositionAndAltitude) {
  TBaliza waypoint("Well", TPuntoCoord(1.01, 40.01, 123.0));
  TValCampo value;
  waypoint.Retorna_Val_Campo(kCampoAltitud, value, false, false);
  EXPECT_EQ(value.numero, 123.0);
  // The text is the bare number; the unit travels separately in unidad.
  EXPECT_EQ(value.texto.Strcmp("123"), 0);
  EXPECT_EQ(value.unidad, kUniMetros);
  waypoint.Retorna_Val_Campo(kCampoCoordenadas, value, false, false);
  EXPECT_FALSE(value.texto.IsEmpty());
  // The same value object is reused and still holds the coordinates, so an unsupported field has
  // to clear it rather than leave it untouched.
  waypoint.Retorna_Val_Campo(kCampoVelocidad, value, false, false);
  EXPECT_FALSE(value.TieneValor());
}

TEST(ObjectFields, AnObjectDrawsAValueOnItsGroundOrNone) {
  TBaliza waypoint("Well", TPuntoCoord(1.01, 40.01, 123.0));
  TDibIG target;
  ASSERT_TRUE(target.Crea(120, -30, 32));
  // This backdrop is neither white nor magenta, so whatever is counted below comes from the
  // drawing.
  target.SetAllPixels(TColorIG(10, 20, 30));
  IDC dc(&target);
  const TRectIG rect(0, 0, 120, 30);
  // Magenta: no ground; the text in its colour.
  waypoint.PintaValCampo(dc, rect, TColorIG(255, 0, 255), TColorIG(255, 255, 255), kCampoAltitud, nullptr, true);
  int white = 0, magenta = 0;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 120; ++x) {
      const TColorIG p = target.GetPixel(x, y);
      // Each comparison adds 0 or 1. The limit of 200 also accepts text pixels slightly blended
      // with the backdrop.
      white += p.red > 200 && p.green > 200 && p.blue > 200;
      magenta += p.red == 255 && p.green == 0 && p.blue == 255;
    }
  }
  EXPECT_GT(white, 10);
  EXPECT_EQ(magenta, 0);
  // A ground of its own; an empty rectangle draws nothing.
  waypoint.PintaValCampo(dc, rect, TColorIG(0, 0, 200), TColorIG(255, 255, 255), kCampoVelocidad, nullptr, true);
  // A waypoint has no speed, yet the ground is still painted.
  EXPECT_EQ(target.GetPixel(5, 5).GetRGB(), TColorIG(0, 0, 200).GetRGB());
  // Left and right are both 10, so the width is 0 although the height is 30. Pixel (10, 12) lies
  // on that edge and has to keep the blue from the previous call.
  waypoint.PintaValCampo(dc, TRectIG(10, 10, 10, 40), TColorIG(0, 200, 0), TColorIG(0, 0, 0), kCampoAltitud,
                         nullptr, true);
  EXPECT_EQ(target.GetPixel(10, 12).GetRGB(), TColorIG(0, 0, 200).GetRGB());
}

// The driven track's field carries the track as its object; a track whose
// name is empty is still not a picture to draw.
TEST(ObjectFields, AValueCarryingAMapObjectWithoutTextDrawsOnlyTheGround) {
  TBaliza waypoint("Well", TPuntoCoord(1.01, 40.01, 123.0));
  TTrackRutaBase track(kTipoTrack, "");
  for (int i = 0; i < 64; ++i) track.AnyadePunto(TPuntoCoord(1.0 + i * 1e-4, 40.0, 100.0 + i), 1000 + i);
  TValCampo value;
  value.hayValor = 1;
  // The value only points at the track, which lives on the stack, so nothing may delete it through
  // this field.
  value.objeto = &track;
  TDibIG target;
  ASSERT_TRUE(target.Crea(60, -20, 32));
  IDC dc(&target);
  // Here the value is handed in, whereas the calls with nullptr leave the waypoint to find its
  // own.
  waypoint.PintaValCampo(dc, TRectIG(0, 0, 60, 20), TColorIG(0, 0, 200), TColorIG(255, 255, 255),
                         kCampoTrackGrafica, &value, true);
  // ASSERT stops at the first wrong pixel instead of reporting up to 1200 of them.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 60; ++x) ASSERT_EQ(target.GetPixel(x, y).GetRGB(), TColorIG(0, 0, 200).GetRGB());
}

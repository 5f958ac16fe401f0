// The map's 3D view on the default skin, on the real clock in the user's
// time zone: the map page's view button steps through the plain view and
// the two tilted views, whose picture lays the same map back towards a sky;
// the vehicle sits where the skin puts it in each, and a tap picks what the
// tilted picture shows under the finger.
#include <algorithm>
#include <string>

#include "AppTesting.h"
#include "ComandasZuntemap.h"
#include "ElementosGPS.h"
#include "VisorPocket.h"
#include "pages/map/PageMain.h"
#include "pages/map/PageMap.h"
#include "widgets/GadgetVisor2D.h"

namespace {

constexpr uint32_t kRGB = 0x00FFFFFFu;
// The vehicle's arrow.
constexpr uint32_t kArrowBlue = 0x1E5ADCu;

class Map3DTest : public AppTest {
 protected:
  void StartAt(int hour) {
    LocalHourNow(hour);
    ASSERT_NO_FATAL_FAILURE(StartToMainPage());
    map = app->MainPage()->MapPage();
    ASSERT_NE(map, nullptr);
    gadget = map->Gadget();
    ASSERT_NE(gadget, nullptr);
    visor = app->engineInterface.visor;
    ASSERT_NE(visor, nullptr);
  }

  // The one view button the page shows ("2D", "3D" or "3D+").
  TPDAUIEngineElement* ViewButton() const {
    for (int index : {TPageMap::kBtn2D, TPageMap::kBtn3D, TPageMap::kBtn3DPlus}) {
      TPDAUIEngineElement* button = map->Element(index);
      if (button != nullptr && button->visible) return button;
    }
    return nullptr;
  }

  // Presses the view button, then lets the map paint.
  void PressViewButton() {
    TPDAUIEngineElement* button = ViewButton();
    ASSERT_NE(button, nullptr);
    Tap(*button);
    Engine().Invalidate(1);
    Pump(100);
  }

  std::string Message() const { return map->Element(TPageMap::kLblAutoHideMessage)->label.Get_str(); }
  std::string Text(const char* key) { return Engine().GetTranslatedText(DString(key)).Get_str(); }

  zw_display::Frame Frame() const { return zw_display::ReadFrame(app->mainWindow); }
  static uint32_t At(const zw_display::Frame& frame, int x, int y) {
    return frame.pixels[static_cast<size_t>(y) * frame.width + x] & kRGB;
  }

  // The map's rows of one colour all across (the sky's and the haze's),
  // and the first of them from the top.
  int PlainRows(const zw_display::Frame& frame, int* first = nullptr) const {
    const TRectIG& r = gadget->screenRect;
    int rows = 0;
    for (int y = std::max(0, r.top); y < std::min(frame.height, r.bottom); ++y) {
      const uint32_t colour = At(frame, r.left, y);
      bool plain = true;
      for (int x = r.left; x < r.right && plain; x += 4) plain = At(frame, x, y) == colour;
      if (!plain) continue;
      if (rows++ == 0 && first != nullptr) *first = y;
    }
    return rows;
  }

  // Whether the arrow's blue is within a few pixels of p.
  static bool ArrowNear(const zw_display::Frame& frame, const TPointIG& p) {
    for (int dy = -4; dy <= 4; ++dy) {
      for (int dx = -4; dx <= 4; ++dx) {
        if (At(frame, p.x + dx, p.y + dy) == kArrowBlue) return true;
      }
    }
    return false;
  }

  // The view button pressed round from 2D back to 2D, started at a day
  // or a night hour, each picture checked.
  void StepThroughTheViews(bool night);

  TPageMap* map = nullptr;
  TGadgetVisor2D* gadget = nullptr;
  TVisor_ZuntemapPocket* visor = nullptr;
};

}  // namespace

// By day and by night, the view button goes 2D -> 3D -> 3D+ -> 2D. Each
// tilted picture shows a sky over the map (rows of one colour across, light
// blue by day, dark by night), the steeper one more of it; the button names the
// mode, the message says 3D or 2D, the map view's command reports it.
void Map3DTest::StepThroughTheViews(bool night) {
  struct Case {
    int hour;
    bool night;
  };
  for (const Case& c : {Case{night ? 22 : 10, night}}) {
    ASSERT_NO_FATAL_FAILURE(StartAt(c.hour));
    ASSERT_EQ(app->engineInterface.Config().nightMode.IsOn(), c.night);
    Engine().Invalidate(1);
    Pump(100);
    const int plainRows = PlainRows(Frame());
    ASSERT_NE(ViewButton(), nullptr);
    EXPECT_STREQ(ViewButton()->label.Get_str(), "2D");

    struct Step {
      int mode;
      const char* label;
      const char* message;
    };
    int skyRows[3] = {plainRows, 0, 0};
    for (const Step& s : {Step{1, "3D", "{R156}"}, Step{2, "3D+", "{R156}"}, Step{0, "2D", "{G134}"}}) {
      SCOPED_TRACE(s.label);
      ASSERT_NO_FATAL_FAILURE(PressViewButton());
      EXPECT_EQ(app->engineInterface.Get3DMode(), s.mode);
      ASSERT_NE(ViewButton(), nullptr);
      EXPECT_STREQ(ViewButton()->label.Get_str(), s.label);
      EXPECT_EQ(Message(), Text(s.message));
      int kind = 0;
      bool checked = false, shown = false, enabled = false;
      visor->EstadoComanda(TCommandZuntemapadv(kCmdView3D), kind, checked, shown, enabled);
      EXPECT_EQ(checked, s.mode != 0);
      const zw_display::Frame frame = Frame();
      int top = -1;
      const int rows = PlainRows(frame, &top);
      if (s.mode == 0) {
        EXPECT_LT(rows, skyRows[1] / 2) << "the plain map again";
        continue;
      }
      skyRows[s.mode] = rows;
      ASSERT_GT(rows, gadget->screenRect.Height() / 10) << "a sky over the map";
      const uint32_t sky = At(frame, gadget->screenRect.left, top);
      const int red = int(sky >> 16), green = int((sky >> 8) & 255), blue = int(sky & 255);
      if (c.night) {
        EXPECT_LT(std::max({red, green, blue}), 90) << std::hex << sky;
      } else {
        EXPECT_GT(blue, red + 40) << std::hex << sky;
      }
    }
    EXPECT_GT(skyRows[2], skyRows[1]) << "the steeper view shows more sky";
    EXPECT_GT(skyRows[1], plainRows);
  }
}

TEST_F(Map3DTest, TheViewButtonStepsThroughTheTiltedViewsByDay) { StepThroughTheViews(false); }
TEST_F(Map3DTest, TheViewButtonStepsThroughTheTiltedViewsByNight) { StepThroughTheViews(true); }

// Following the vehicle, the arrow sits at the skin's place for the view:
// "carMapPosition" in the plain view, "carMapPosition3D" in both tilted
// ones, and the picture shows it there.
TEST_F(Map3DTest, TheVehicleSitsWhereTheSkinPutsItInEachView) {
  ASSERT_NO_FATAL_FAILURE(StartAt(10));
  ASSERT_TRUE(visor->SiguePosicion());
  const TPDAUIEngineSkinSettings& skin = Engine().skinSettings;
  ASSERT_NE(skin.carMapPosition.Strcmp(skin.carMapPosition3D.Get_str()), 0) << "the default skin tells them apart";
  for (int mode : {0, 1, 2, 0}) {
    SCOPED_TRACE(mode);
    if (app->engineInterface.Get3DMode() != mode) {
      ASSERT_NO_FATAL_FAILURE(PressViewButton());
    }
    ASSERT_EQ(app->engineInterface.Get3DMode(), mode);
    Engine().Invalidate(1);
    Pump(100);
    const TPointIG expected = TGadgetVisor2D::VehiclePoint(mode == 0 ? skin.carMapPosition : skin.carMapPosition3D,
                                                           gadget->screenRect, skin.landscape != 0);
    TPuntoCoord position;
    double course = 0.0;
    ASSERT_TRUE(visor->GetPosicion(position, course));
    TPointIG at;
    ASSERT_TRUE(visor->CoordsAPantalla(position, at));
    EXPECT_NEAR(at.x, expected.x, 1);
    EXPECT_NEAR(at.y, expected.y, 1);
    EXPECT_TRUE(ArrowNear(Frame(), expected)) << "the arrow is drawn at " << expected.x << "," << expected.y;
  }
}

// A waypoint part way up the steeper tilted view: it is drawn where the
// tilted picture puts it, a tap there selects it, and a tap well beside it
// does not.
TEST_F(Map3DTest, ATapOnTheTiltedMapPicksTheWaypointDrawnThere) {
  ASSERT_NO_FATAL_FAILURE(StartAt(10));
  ASSERT_NO_FATAL_FAILURE(PressViewButton());
  ASSERT_NO_FATAL_FAILURE(PressViewButton());
  ASSERT_EQ(app->engineInterface.Get3DMode(), 2);
  // Escape stops the map following the vehicle, so that the ground stays.
  zw_display::KeyDown(app->mainWindow, 0x1B);
  zw_display::KeyUp(app->mainWindow, 0x1B);
  Pump(100);
  ASSERT_FALSE(visor->SiguePosicion());
  const TRectIG& r = gadget->screenRect;
  const TPointIG spot(r.left + r.Width() / 2 + 70, r.top + r.Height() * 60 / 100);
  TPuntoCoord place;
  ASSERT_TRUE(visor->PantallaACoords(spot.x, spot.y, place));
  auto* tower = new TBaliza("Tower", place);
  tower->Activate();
  app->engineInterface.Datos().GetRaizBalizas()->AnyadeHijo(tower, 0);
  Engine().Invalidate(1);
  Pump(100);
  const TColorIG symbol = tower->ColorSimbolo();
  EXPECT_EQ(At(Frame(), spot.x, spot.y), uint32_t(symbol.red) << 16 | uint32_t(symbol.green) << 8 | symbol.blue)
      << "the waypoint is drawn at the spot";

  // A tap on the map shows the tool bars, which move the map, and the next
  // one takes them away again: a tap marks what lies under the finger on
  // the map as it is shown after it. So the tool bars come first, and the
  // tap on the spot brings the map back to where the waypoint was drawn.
  const TPointIG away(r.left + 40, r.top + r.Height() / 2);
  zw_display::PointerDown(app->mainWindow, away.x, away.y);
  Pump(50);
  zw_display::PointerUp(app->mainWindow, away.x, away.y);
  Pump(300);
  const TPointIG beside(spot.x - 120, spot.y + 60);
  for (const TPointIG& p : {spot, beside}) {
    zw_display::PointerDown(app->mainWindow, p.x, p.y);
    Pump(50);
    zw_display::PointerUp(app->mainWindow, p.x, p.y);
    Pump(300);
    if (p.x == spot.x) {
      EXPECT_EQ(visor->GetObjetoSeleccionado(), tower);
    } else {
      EXPECT_EQ(visor->GetObjetoSeleccionado(), nullptr) << "a tap beside it";
    }
  }
}

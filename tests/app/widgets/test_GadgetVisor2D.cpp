// The map view gadget on the main page's map, driven through its own
// pointer operations (element coordinates).
#include <fstream>

#include "AppTesting.h"
#include "ConfigEngine.h"
#include "VisorPocket.h"
#include "pages/dialogs/PageMessageBox.h"
#include "pages/map/PageMain.h"
#include "pages/map/PageMap.h"
#include "widgets/GadgetVisor2D.h"

namespace {

class GadgetTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    testClock = true;
    ASSERT_NO_FATAL_FAILURE(StartToMainPage());
    ASSERT_NE(app->MainPage()->MapPage(), nullptr);
    gadget = app->MainPage()->MapPage()->Gadget();
    ASSERT_NE(gadget, nullptr);
    visor = app->engineInterface.visor;
    tolerance = app->engineInterface.Config().tapTolerance.GetValor();
  }

  // A press at (x, y) and a release at (x + dx, y + dy); the release's handled result.
  bool PressRelease(int dx, int dy, int button = 0) {
    gadget->OnMouseDown(100, 100, button, 0, 0);
    bool handled = false;
    gadget->OnMouseUp(100 + dx, 100 + dy, button, handled);
    return handled;
  }

  TGadgetVisor2D* gadget = nullptr;
  TVisor_ZuntemapPocket* visor = nullptr;
  int tolerance = 0;
};

}  // namespace

TEST(GadgetVisor2DPosition, VehiclePointFollowsTheSettingsForm) {
  struct Case {
    const char* setting;
    bool landscape;
    int x;
    int y;
  };
  const TRectIG rect(10, 20, 210, 120);  // 200 x 100
  const Case kCases[] = {
      {"50;70;50;60", false, 110, 90}, {"50;70;50;60", true, 110, 80}, {"25;50", false, 60, 70},
      {"25;50", true, 60, 70},         {"50;50;50", false, 0, 0},      {"", false, 0, 0},
      {"abc;x", false, 10, 20},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.setting);
    const TPointIG p = TGadgetVisor2D::VehiclePoint(DString(c.setting), rect, c.landscape);
    EXPECT_EQ(p.x, c.x);
    EXPECT_EQ(p.y, c.y);
  }
}

TEST_F(GadgetTest, ATapWithinTwiceTheToleranceRaisesTheCommandOnce) {
  const uint8_t before = Engine().toolView;
  EXPECT_FALSE(PressRelease(2 * tolerance - 1, 0));
  EXPECT_NE(Engine().toolView, before);
  // Reaching twice the tolerance on either axis is a drag: nothing raised.
  const uint8_t now = Engine().toolView;
  PressRelease(0, 2 * tolerance);
  PressRelease(2 * tolerance, 0);
  EXPECT_EQ(Engine().toolView, now);
}

TEST_F(GadgetTest, AMovedLeftReleaseIsHandledARightReleaseNever) {
  gadget->OnMouseDown(100, 100, 0, 0, 0);
  bool handled = false;
  gadget->OnMouseMove(140, 100, 0, handled, 0, 0);
  EXPECT_TRUE(handled);
  handled = false;
  gadget->OnMouseUp(140, 100, 0, handled);
  EXPECT_TRUE(handled);
  gadget->OnMouseDown(100, 100, 1, 0, 0);
  gadget->OnMouseMove(140, 100, 1, handled, 0, 0);
  handled = true;
  gadget->OnMouseUp(140, 100, 1, handled);
  EXPECT_FALSE(handled);
}

TEST_F(GadgetTest, ToolModesDecideWhatATapDoes) {
  // Tool mode 19: even a drag raises the command.
  visor->toolMode = 19;
  uint8_t before = Engine().toolView;
  PressRelease(4 * tolerance, 0);
  EXPECT_NE(Engine().toolView, before);
  // Tool mode 26, or the engine's map tool-mode flag: a tap raises nothing.
  visor->toolMode = 26;
  before = Engine().toolView;
  PressRelease(0, 0);
  EXPECT_EQ(Engine().toolView, before);
  visor->toolMode = 0;
  Engine().mapToolMode = 1;
  PressRelease(0, 0);
  EXPECT_EQ(Engine().toolView, before);
  Engine().mapToolMode = 0;
}

TEST_F(GadgetTest, TheWheelBelowTheMapZoomsAboutItsMiddleAndDoubleClicksFollowTheSwitch) {
  const double scale = visor->GetEscala();
  // The UI engine hands its elements the wheel negated: -120 is the wheel
  // turned up, which zooms in as in every map program.
  gadget->OnMouseWheel(50, gadget->height + 40, -120);
  EXPECT_LT(visor->GetEscala(), scale);
  const double zoomed = visor->GetEscala();
  app->engineInterface.Config().doubleClickOnMap.SetValor(false);
  gadget->OnMouseDoubleClick(100, 100, 0, 0);
  EXPECT_EQ(visor->GetEscala(), zoomed);
  app->engineInterface.Config().doubleClickOnMap.SetValor(true);
  gadget->OnMouseDoubleClick(100, 100, 0, 0);
  EXPECT_LT(visor->GetEscala(), zoomed);
}

TEST_F(GadgetTest, DropsAreAcceptedButAnEmptyDropIsRefused) {
  VectorS<DString> none;
  EXPECT_TRUE(gadget->OnDrop(10, 10, none, DString(""), true));
  EXPECT_FALSE(gadget->OnDrop(10, 10, none, DString(""), false));
}

// A dropped file that opens goes first into the recent files, kept for
// the next start; one that does not open is told by name.
TEST_F(GadgetTest, DroppedFilesJoinTheRecentFilesAndOnesThatDoNotOpenAreTold) {
  const std::string walk = data.Native("walk.gpx");
  std::ofstream(walk) << "<?xml version=\"1.0\"?><gpx version=\"1.1\"><wpt lat=\"40.0\" lon=\"1.0\">"
                         "<name>Well</name></wpt></gpx>";
  VectorS<DString> names;
  for (const char* name : {"walk.gpx", "missing.gpx"}) names.Insert(DString(data.Native(name).c_str()));
  EXPECT_TRUE(gadget->OnDrop(10, 10, names, DString(""), false));
  PassTime(200);
  auto* box = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
  ASSERT_NE(box, nullptr);
  EXPECT_GE(box->text.strstr("missing.gpx"), 0) << box->text.Get_str();
  EXPECT_LT(box->text.strstr("walk.gpx"), 0) << box->text.Get_str();
  const VectorS<DString>& recents = app->engineInterface.Config().recentFiles.recents;
  ASSERT_GT(recents.Count(), 1);
  EXPECT_STREQ(recents.At(0)->Get_str(), walk.c_str());
  EXPECT_TRUE(recents.At(1)->IsEmpty()) << "the missing file is not recent";
  TearDown();
  AppTest::SetUp();
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  TConfigRecent& again = app->engineInterface.Config().recentFiles;
  // Read as the recent-files menu reads it.
  again.ReadRecents();
  ASSERT_GT(again.recents.Count(), 0);
  EXPECT_STREQ(again.recents.At(0)->Get_str(), walk.c_str());
}

TEST_F(GadgetTest, AContextTapOpensTheContextRequestInsteadOfPanning) {
  visor->contextTap = 1;
  const demo::TLonLat centre = visor->GetCentro();
  gadget->OnMouseDown(100, 100, 0, 0, 0);
  EXPECT_EQ(visor->contextTap, 0);
  EXPECT_EQ(visor->pointerPos.x, 100 + gadget->screenRect.left);
  EXPECT_EQ(visor->GetCentro().lon, centre.lon);
}

// Pages whose rows run past the screen, as a finger meets them: each one
// scrolls under a dragged finger down to its last row.
#include <functional>
#include <string>

#include "AppTesting.h"
#include "ComandasZuntemap.h"
#include "Credentials.h"
#include "DemoWorld.h"
#include "EngineRegistrations.h"
#include "GeoCode.h"
#include "ServicioLugares.h"
#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementVScrollBar.h"
#include "pages/places/PageMenuPOIDetail.h"

namespace {

constexpr int kMaxDrags = 80;

class PageReachTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    testClock = true;
  }

  TPDAUIEngineElementPage* Run(int command) {
    app->ExecuteAppCommand(command, nullptr, -1, "");
    PassTime(300);
    return Engine().TopPage();
  }

  TListaGeoCodes& Itinerary() { return *app->engineInterface.Lugares().GetItinerary(); }

  // A place no search finds by its name, with a description of many lines.
  static TGeoCode DescribedPlace() {
    TGeoCode place;
    place.tipo = kGeoPOI;
    place.nombre = "Old lighthouse lookout";
    const demo::TLonLat& at = demo::World().pois.front().position;
    place.coord = TPuntoCoord(at.lon, at.lat);
    std::string text;
    for (int i = 0; i < 40; ++i) text += "The path climbs the cliff to the old lamp room and its view of the bay. ";
    place.masTexto = text.c_str();
    return place;
  }

  // The rows box's last visible child.
  static TPDAUIEngineElement* LastRow(TPDAUIEngineElementBox& rows) {
    for (int i = rows.ChildCount() - 1; i >= 0; --i) {
      if (rows.ChildAt(i)->visible) return rows.ChildAt(i);
    }
    return nullptr;
  }

  // Where a finger lands to drag the rows near the bottom of the view: the
  // lowest point of the middle column that no control (a focusable
  // element) takes for itself.
  TPointIG Grip(const TRectIG& view) {
    const int x = (view.left + view.right) / 2;
    for (int y = view.bottom - 10; y > (view.top + view.bottom) / 2; y -= 4) {
      const TPDAUIEngineElement* under = Engine().TopPage()->HitTest(x, y);
      if (under != nullptr && !under->isFocusable) return TPointIG(x, y);
    }
    return TPointIG(x, view.bottom - 10);
  }

  // One drag up the rows, held still before the lift so that the rows stop
  // where the finger did.
  void DragUp(const TRectIG& view) {
    const TPointIG from = Grip(view);
    const int endY = view.top + 20;
    zw_display::PointerDown(app->mainWindow, from.x, from.y);
    PassTime(30);
    for (int step = 1; step <= 10; ++step) {
      zw_display::PointerMove(app->mainWindow, from.x, from.y + (endY - from.y) * step / 10);
      PassTime(20);
    }
    PassTime(600);
    zw_display::PointerUp(app->mainWindow, from.x, endY);
    PassTime(200);
  }
};

struct ReachCase {
  const char* name;
  const char* rowsId;
  std::function<TPDAUIEngineElementPage*()> open;
};

}  // namespace

// Each page opened with more rows than the screen holds: drags up the rows
// bring the last one into view and run nothing.
TEST_F(PageReachTest, EachLongPageScrollsByADragToItsLastRow) {
  const ReachCase cases[] = {
      {"credentials", "boxListCredentials",
       [this]() {
         for (int i = 0; i < 14; ++i) {
           Credentials(("Service " + std::to_string(i)).c_str()).SetLogin("ana@example.org");
         }
         return Run(kCmdAccounts);
       }},
      {"itinerary", "rptRepeater",
       [this]() {
         for (int i = 0; i < 12; ++i) {
           TGeoCode stop = DescribedPlace();
           stop.masTexto = "";
           stop.nombre = ("Stop " + std::to_string(i)).c_str();
           Itinerary().Insert(stop);
         }
         return Run(kCmdItinerary);
       }},
      {"POI details", "boxResult",
       [this]() -> TPDAUIEngineElementPage* {
         const TGeoCode place = DescribedPlace();
         Engine().OpenPage(new TPageMenuPOIDetail(app.get(), place, place, false));
         PassTime(300);
         return Engine().TopPage();
       }},
      {"text viewer", "boxContainer",
       [this]() {
         // A text the engine library hands the program to show.
         std::string text;
         for (int i = 0; i < 60; ++i) text += "Line " + std::to_string(i) + " of the trip's notes.\n";
         EngineCallbacks().textViews.Fire(text.c_str(), "Notes", 1);
         PassTime(300);
         return Engine().TopPage();
       }},
      {"tool-bar selector", "boxElements", [this]() { return Run(kCmdToolBarButtons); }},
      {"interface status", "boxMessage", [this]() { return Run(kCmdInterfaceStatus); }},
  };
  for (const ReachCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(StartToMainPage());
    TPDAUIEngineElementPage* page = c.open();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page, app->MainPage());
    auto* rows = dynamic_cast<TPDAUIEngineElementBox*>(page->FindElementById(DString(c.rowsId), false));
    ASSERT_NE(rows, nullptr);
    TPDAUIEngineElement* last = LastRow(*rows);
    ASSERT_NE(last, nullptr);
    TRectIG view, shown;
    rows->TPDAUIEngineElement::GetAbsoluteRect(view);
    last->GetAbsoluteRect(shown);
    ASSERT_GT(shown.bottom, view.bottom) << "the last row fits without a drag";

    for (int drag = 0; drag < kMaxDrags && shown.bottom > view.bottom; ++drag) {
      DragUp(view);
      ASSERT_EQ(Engine().TopPage(), page) << "the drag ran a row";
      last->GetAbsoluteRect(shown);
    }
    EXPECT_LE(shown.bottom, view.bottom) << "the drags did not bring the last row up";
    EXPECT_GT(shown.bottom, view.top);
    ASSERT_NE(rows->scrollBar, nullptr);
    EXPECT_GT(rows->scrollBar->position, 0.0f);

    app.reset();
    zw_display::Reset();
    ASSERT_TRUE(zw_display::UseBackend("headless"));
  }
}

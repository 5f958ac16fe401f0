// How the pages fit the screen: pages whose rows run past it scroll under a
// dragged finger down to their last row, and the pages whose parts stand in
// columns line them up, by day and by night, upright and across.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "AppTesting.h"
#include "Comandas.h"
#include "ComandasZuntemap.h"
#include "ConfigEngine.h"
#include "Credentials.h"
#include "DemoWorld.h"
#include "EngineRegistrations.h"
#include "GeoCode.h"
#include "ServicioLugares.h"
#include "VisorPocket.h"
#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementComboBox.h"
#include "elements/PDAUIEngineElementProgressBar.h"
#include "elements/PDAUIEngineElementVScrollBar.h"
#include "pages/dialogs/PageKeysSelector.h"
#include "pages/places/PageMenuPOIDetail.h"
#include "pages/trip/PageTripData3.h"

namespace {

constexpr int kMaxDrags = 80;

// What both kinds of test do on the pages: run a command, and drag the
// rows of a scrolling box as a finger does.
template <class Base>
class PageFitFixture : public Base {
 protected:
  TPDAUIEngineElementPage* Run(int command) {
    this->app->ExecuteAppCommand(command, nullptr, -1, "");
    this->PassTime(300);
    return this->Engine().TopPage();
  }

  TListaGeoCodes& Itinerary() { return *this->app->engineInterface.Lugares().GetItinerary(); }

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
      const TPDAUIEngineElement* under = this->Engine().TopPage()->HitTest(x, y);
      if (under != nullptr && !under->isFocusable) return TPointIG(x, y);
    }
    return TPointIG(x, view.bottom - 10);
  }

  // One drag up the rows, held still before the lift so that the rows stop
  // where the finger did.
  void DragUp(const TRectIG& view) {
    const TPointIG from = Grip(view);
    const int endY = view.top + 20;
    HWND window = this->app->mainWindow;
    zw_display::PointerDown(window, from.x, from.y);
    this->PassTime(30);
    for (int step = 1; step <= 10; ++step) {
      zw_display::PointerMove(window, from.x, from.y + (endY - from.y) * step / 10);
      this->PassTime(20);
    }
    this->PassTime(600);
    zw_display::PointerUp(window, from.x, endY);
    this->PassTime(200);
  }

  // Drags the rows up until their last one shows whole; false when it
  // would not come up, or a drag ran something.
  bool DragToLastRow(TPDAUIEngineElementBox& rows) {
    TPDAUIEngineElementPage* page = this->Engine().TopPage();
    TPDAUIEngineElement* last = LastRow(rows);
    if (last == nullptr) return false;
    TRectIG view, shown;
    rows.TPDAUIEngineElement::GetAbsoluteRect(view);
    last->GetAbsoluteRect(shown);
    for (int drag = 0; drag < kMaxDrags && shown.bottom > view.bottom; ++drag) {
      DragUp(view);
      if (this->Engine().TopPage() != page) return false;
      last->GetAbsoluteRect(shown);
    }
    return shown.bottom <= view.bottom && shown.bottom > view.top;
  }
};

class PageReachTest : public PageFitFixture<AppTest> {
 protected:
  void SetUp() override {
    PageFitFixture<AppTest>::SetUp();
    testClock = true;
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
         Engine().OpenPage(std::make_unique<TPageMenuPOIDetail>(app.get(), place, place, false));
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

    EXPECT_TRUE(DragToLastRow(*rows)) << "the drags did not bring the last row up, or ran a row";
    EXPECT_EQ(Engine().TopPage(), page);
    ASSERT_NE(rows->scrollBar, nullptr);
    EXPECT_GT(rows->scrollBar->position, 0.0f);

    app.reset();
    zw_display::Reset();
    ASSERT_TRUE(zw_display::UseBackend("headless"));
  }
}

namespace {

// The pages of the columns and of the reach, each as the user sees it, on
// an upright and on a wide screen, by day and by night.
class PageFitPictures : public PageFitFixture<PictureTest> {
 protected:
  // Starts the program on a screen of that size in the skin named, in the
  // night look when asked: the user's settings with the automatic switch
  // of the look off.
  void StartOn(const TRectIG& screen, const char* skin, bool night) {
    {
      TConfig settings;
      settings.screenWidth.SetValor(screen.Width());
      settings.screenHeight.SetValor(screen.Height());
      settings.skinName.SetValor(skin);
      settings.autoDayNight.SetValor(false);
      settings.nightMode.SetValor(night);
      DString error;
      ASSERT_TRUE(settings.Save(error)) << error.Get_str();
    }
    Start(u"", false);
    ASSERT_EQ(started, 1);
    ASSERT_EQ(app->Run(), 0);
    PassTime(startUpMs);
    ASSERT_NO_FATAL_FAILURE(AnswerFirstStartLanguage());
    // The dark skin starts on its control page; the pages open from the map.
    Engine().ClosePagesUntilFirst();
    PassTime(300);
    ASSERT_EQ(Engine().TopPage(), app->MainPage());
    // The key definitions that ship beside the program.
    ASSERT_TRUE(Engine().keysManager.LoadKeyDefinitions(DString(ZW_SHIPPED_KEYS)));
    ASSERT_EQ(app->engineInterface.Config().nightMode.IsOn(), night);
  }

  void Stop() {
    app.reset();
    zw_display::Reset();
    ASSERT_TRUE(zw_display::UseBackend("headless"));
  }

  // The whole window painted again and compared with the reference of that
  // name, at the screen's own size.
  void ExpectScreen(const std::string& name, const TRectIG& screen) {
    Engine().Invalidate(1);
    zw_display::RunPending();
    const zw_display::Frame frame = zw_display::ReadFrame(app->mainWindow);
    ASSERT_EQ(frame.width, screen.Width());
    ASSERT_EQ(frame.height, screen.Height());
    if (!InWindow() || !zw_pictures::UpdatingReferences()) {
      zw_pictures::ExpectReference(app->mainWindow, frame, ZW_REFERENCES, name);
    }
    if (InWindow()) ExpectWindowShows(frame, name);
  }

  // The screen's left edges of the shown progress bars of the page.
  static std::set<int> BarLefts(TPDAUIEngineElementPage& page) {
    VectorP<TPDAUIEngineElement> elements(20, 20, false);
    page.CollectElements(elements, false);
    std::set<int> lefts;
    for (int i = 0; i < elements.Count(); ++i) {
      auto* bar = dynamic_cast<TPDAUIEngineElementProgressBar*>(elements.At(i));
      if (bar == nullptr || !bar->visible || bar->width == 0) continue;
      TRectIG r;
      bar->GetAbsoluteRect(r);
      lefts.insert(r.left);
    }
    return lefts;
  }

  // The screen's left edges of the trip log's field boxes, column by column.
  static std::set<int> FieldLefts(TPDAUIEngineElementPage& page) {
    auto* trip = dynamic_cast<TPageTripData3*>(&page);
    if (trip == nullptr || trip->Page() == nullptr) return {};
    VectorP<TPDAUIEngineElement> elements(20, 20, false);
    trip->Page()->CollectElements(elements, false);
    std::set<int> lefts;
    for (int i = 0; i < elements.Count(); ++i) {
      TPDAUIEngineElement* box = elements.At(i);
      if (box->className.Strcmp("fieldContainer") != 0 || !box->visible) continue;
      TRectIG r;
      box->GetAbsoluteRect(r);
      lefts.insert(r.left);
    }
    return lefts;
  }
};

struct FitPicture {
  const char* name;
  const char* skin;
  // Opens the page as the user does; false when it did not open.
  std::function<bool()> open;
  // What the page's parts must show; empty for none.
  std::function<void()> check;
};

}  // namespace

TEST_F(PageFitPictures, ThePagesInColumnsAndInReach) {
  const auto top = [this]() { return Engine().TopPage(); };
  const FitPicture pages[] = {
      {"fit-status", "default", [this]() { return Run(kCmdStatus) != app->MainPage(); },
       [&]() { EXPECT_EQ(BarLefts(*top()).size(), 1u) << "the bars start at different places"; }},
      {"fit-status-darkness", "darkness.cskin", [this]() { return Run(kCmdStatus) != app->MainPage(); },
       [&]() { EXPECT_EQ(BarLefts(*top()).size(), 1u) << "the bars start at different places"; }},
      {"fit-trip-log", "default", [this]() { return Run(kCmdTripLog) != app->MainPage(); },
       [&]() { EXPECT_EQ(FieldLefts(*top()).size(), 2u) << "the fields stand in more than two columns"; }},
      {"fit-keys-list", "default",
       [this]() {
         auto* page = dynamic_cast<TPageKeysSelector*>(Run(kCmdHardwareKeys));
         if (page == nullptr || page->Combos().empty()) return false;
         TPDAUIEngineElementComboBox* combo = page->Combos().front();
         Tap(*combo);
         return combo->ListOpen();
       },
       {}},
      {"fit-tool-bar-buttons", "default",
       [this]() {
         TPDAUIEngineElementPage* page = Run(kCmdToolBarButtons);
         auto* rows = dynamic_cast<TPDAUIEngineElementBox*>(page->FindElementById(DString("boxElements"), false));
         return rows != nullptr && DragToLastRow(*rows);
       },
       {}},
  };
  const TRectIG screens[] = {TRectIG(0, 0, 480, 800), TRectIG(0, 0, 800, 480)};
  for (const FitPicture& page : pages) {
    for (const TRectIG& screen : screens) {
      for (const bool night : {false, true}) {
        const std::string name = std::string(page.name) + (night ? "-night-" : "-day-") +
                                 std::to_string(screen.Width()) + "x" + std::to_string(screen.Height());
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(StartOn(screen, page.skin, night));
        ASSERT_TRUE(page.open()) << "the page did not open";
        if (page.check) page.check();
        ExpectScreen(name, screen);
        ASSERT_NO_FATAL_FAILURE(Stop());
      }
    }
  }
}

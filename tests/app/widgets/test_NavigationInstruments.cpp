// The navigation widgets: the user-control factory, the data items, the
// arrow and the next manoeuvre, the instruments and the map information,
// alone on the map page and in the running program while the simulated
// receiver drives a route through the demo town.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "AppTesting.h"
#include "CamposGrafica.h"
#include "ConfigEngine.h"
#include "DatosZuntemap.h"
#include "DibIGformat.h"
#include "FicheroITV.h"
#include "EngineDevice.h"
#include "ElementosGPS.h"
#include "GeoCode.h"
#include "Graficas_2011B.h"
#include "IDC.h"
#include "PDAUIEngineXml.h"
#include "VisorPocket.h"
#include "elements/PDAUIEngineElementAutoFitLabel.h"
#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementLabel.h"
#include "elements/PDAUIEngineElementProgressBar.h"
#include "widgets/DataItemValue.h"
#include "DatosZuntemap.h"
#include "ElementosGPS.h"
#include "TempFolder.h"
#include "pages/dialogs/PageTextViewer.h"
#include "pages/trip/PageRadars.h"
#include "pages/viewers/PageAttachmentViewer.h"
#include "widgets/GadgetArrowGoto.h"
#include "widgets/GadgetNextManuobre.h"
#include "widgets/GadgetPolivalentDataItem.h"
#include "widgets/UserControlBattery.h"
#include "widgets/UserControlCompass.h"
#include "widgets/UserControlDistNextRadar.h"
#include "widgets/UserControlFactory.h"
#include "widgets/UserControlGraficas_2011B.h"
#include "widgets/UserControlLanes.h"
#include "widgets/UserControlMapInfoCurrent.h"
#include "widgets/UserControlMapInfoNext.h"
#include "widgets/UserControlMapScale.h"
#include "widgets/UserControlMapScaleOrStatus.h"
#include "widgets/UserControlMapStatus.h"
#include "widgets/UserControlMaxVelocity.h"
#include "widgets/UserControlPolivalentDataItem.h"
#include "widgets/UserControlGraficas_2011B.h"
#include "widgets/UserControlSatellites.h"
#include "widgets/UserControlSignpost.h"
#include "widgets/UserControlVelocity.h"

namespace {

// A null pointer fails this test too, because dynamic_cast of null gives null. A row that names a
// type therefore also checks that something was made. Being a plain function, each instance fits
// in a table cell through its address.
template <typename T>
bool Is(TPDAUIEngineElement* e) {
  return dynamic_cast<T*>(e) != nullptr;
}

// Each tag goes to the factory without an app, so the listed controls must be constructible with a
// null one. A null result is a normal answer for an unknown name, and the rows differ from the
// valid tags in one letter's case, a missing prefix or a missing name.
TEST(UserControlFactory, MakesTheNamedControlsAndNothingForOtherNames) {
  struct Case {
    const char* tag;
    std::function<bool(TPDAUIEngineElement*)> made;
  };
  const Case kCases[] = {
      {"usercontrol/usercontrolMapScale", &Is<TUserControlMapScale>},
      {"usercontrol/usercontrolMaxVelocity", &Is<TUserControlMaxVelocity>},
      {"usercontrol/usercontrolMapInfoNext", &Is<TUserControlMapInfoNext>},
      {"usercontrol/usercontrolCompass", &Is<TUserControlCompass>},
      {"usercontrol/usercontrolMapInfoCurrent", &Is<TUserControlMapInfoCurrent>},
      {"usercontrol/usercontrolPolivalentDataItem", &Is<TUserControlPolivalentDataItem>},
      {"usercontrol/usercontrolBattery", &Is<TUserControlBattery>},
      {"usercontrol/usercontrolDistNextRadar", &Is<TUserControlDistNextRadar>},
      {"usercontrol/usercontrolMapStatus", &Is<TUserControlMapStatus>},
      {"usercontrol/usercontrolMapScaleOrStatus", &Is<TUserControlMapScaleOrStatus>},
      {"usercontrol/usercontrolLanes", &Is<TUserControlLanes>},
      // Names are compared exactly.
      {"usercontrol/usercontrolcompass", [](TPDAUIEngineElement* e) { return e == nullptr; }},
      {"usercontrol/usercontrolNoSuchThing", [](TPDAUIEngineElement* e) { return e == nullptr; }},
      {"usercontrol/", [](TPDAUIEngineElement* e) { return e == nullptr; }},
      {"usercontrolCompass", [](TPDAUIEngineElement* e) { return e == nullptr; }},
      {"", [](TPDAUIEngineElement* e) { return e == nullptr; }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.tag);
    // The unique_ptr deletes the control at the end of the round, since no parent element adopts
    // it here.
    std::unique_ptr<TPDAUIEngineElement> made(CreateUserControl(nullptr, DString(c.tag)));
    EXPECT_TRUE(c.made(made.get()));
    // Only rows that made a control reach this check: the control must carry the full tag it was
    // asked for, including the "usercontrol/" prefix.
    if (made != nullptr) {
      EXPECT_STREQ(made->tagName.Get_str(), c.tag);
    }
  }
}

TEST(DataItemText, AGridReferenceIsShownInItsGroups) {
  // The 15 characters split into the zone 30T, the square WK and ten digits, which are halved into
  // 12345 and 67890.
  EXPECT_STREQ(dataitem::GridReference(DString("30TWK1234567890")).Get_str(), "30T WK 12345 67890");
  // A freshly built value has nothing set in it, and its text must be the common mark for a
  // missing value, not an empty string or a zero.
  TValCampo none;
  EXPECT_STREQ(dataitem::ValueText(none).Get_str(), dataitem::kNoValue);
}

// Capital letters mark the lanes to take, and a parenthesis stands where text was cut off. The cut
// counts characters, not whole lanes: "1s2s3s4s5s6s7S" keeps its last three characters and becomes
// "(s7S", so lane 6 loses its digit. "1S2s3s4s5s6s7s" keeps its first seven and becomes
// "1S2s3s4)". When the capitals reach further, as in "1s2S3S4S5S6s7s8s", ten characters stay so
// that none of them is lost.
TEST(Lanes, ALongLaneTextIsShortenedAroundTheLanesToTake) {
  struct Case {
    const char* text;
    const char* shown;
  };
  const Case kCases[] = {
      {"1S2S3R", "1S2S3R"},            // short: as it is
      {"1s2s3s4s5s6s7S", "(s7S"},      // the lane to take is at the end
      {"1S2s3s4s5s6s7s", "1S2s3s4)"},  // ... at the start
      {"1s2S3S4S5S6s7s8s", "1s2S3S4S5S)"},  // ... in the first half: kept up to the last of them
      {"abcdefghijklmn", "abcdefghijklmn"},  // no lane to take
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_STREQ(TUserControlLanes::Shortened(DString(c.text)).Get_str(), c.shown);
  }
}

// The upper end of a step belongs to it: 10 is still the empty picture while 10.5 is already the
// 25 percent one, and 95 is the 100 percent picture while 95.5 is the charged one. A negative
// level stands for charging, so 0 has to count as empty and not as charging.
TEST(Battery, EachLevelHasItsPictureInTheDarkSkins) {
  struct Case {
    double level;
    const char* picture;
  };
  const Case kCases[] = {
      {-5, "pageMainBatteryLevelCharging"},  {0, "pageMainBatteryLevelEmpty"},
      {10, "pageMainBatteryLevelEmpty"},     {10.5, "pageMainBatteryLevel25percent"},
      {20, "pageMainBatteryLevel25percent"}, {40, "pageMainBatteryLevel50percent"},
      {70, "pageMainBatteryLevel75percent"}, {95, "pageMainBatteryLevel100percent"},
      {95.5, "pageMainBatteryLevelCharged"}, {100, "pageMainBatteryLevelCharged"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.level);
    EXPECT_STREQ(TUserControlBattery::LevelPicture(c.level), c.picture);
  }
}

// A centred picture that fits keeps its size: 48 in a box of 100 by 80 leaves 26 at the left and
// 16 above. One that is too wide keeps its proportions: 200 by 100 is halved to 100 by 50 and gets
// 15 above. Without centring, the box height gives the side of a square, so 48 grows to 60 in a
// box 60 high. Without alpha that square loses 4 pixels above and below, which leaves 52, from 27
// to 79.
TEST(NextManoeuvre, TheFullPictureIsPlacedByItsSizeAndTheBox) {
  struct Case {
    const char* what;
    TRectIG content;
    int iw, ih;
    bool alpha, centred;
    TRectIG place;
  };
  const Case kCases[] = {
      {"fits, centred", TRectIG(0, 0, 100, 80), 48, 48, true, true, TRectIG(26, 16, 74, 64)},
      {"too wide, centred: shrunk", TRectIG(0, 0, 100, 80), 200, 100, true, true, TRectIG(0, 15, 100, 65)},
      {"small box: fitted", TRectIG(0, 0, 30, 60), 48, 48, true, true, TRectIG(0, 15, 30, 45)},
      {"much taller than the box: fitted", TRectIG(0, 0, 100, 40), 64, 64, true, false, TRectIG(30, 0, 70, 40)},
      {"not centred: a square", TRectIG(0, 0, 100, 60), 48, 48, true, false, TRectIG(20, 0, 80, 60)},
      {"no alpha: inset", TRectIG(0, 0, 100, 60), 48, 48, false, false, TRectIG(27, 4, 79, 56)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const TRectIG got = TGadgetNextManuobre::FullPicturePlace(c.content, c.iw, c.ih, c.alpha, c.centred);
    EXPECT_EQ(got.left, c.place.left);
    EXPECT_EQ(got.top, c.place.top);
    EXPECT_EQ(got.right, c.place.right);
    EXPECT_EQ(got.bottom, c.place.bottom);
  }
  // A picture without a size has no proportions to scale by, so the place must come back with no
  // width even though the box has room.
  const TRectIG empty = TGadgetNextManuobre::FullPicturePlace(TRectIG(0, 0, 10, 10), 0, 0, true, true);
  EXPECT_EQ(empty.Width(), 0);
}

// Widgets hosted in a box of the running map page, with fields fixed.
class WidgetTest : public AppTest {
 protected:
  // Starts the program up to its main page, because the widgets read the running engine. The host
  // box is hidden and the tests paint their widgets straight into the frame, so the page's own
  // painting and the tests' painting stay apart. A failed start stops the test here, before its
  // body uses a null map.
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartToMainPage());
    map = app->MainPage()->MapPage();
    ASSERT_NE(map, nullptr);
    host = new TPDAUIEngineElementBox();
    map->AddChild(host);
    host->visible = false;
    frame.Crea(480, -800, 32);
  }
  // The field table is one global object, so a value fixed by one test would still be there in the
  // next. It is released before the base class takes its state down, because a fixed value can
  // hold a pointer to an object of the program's data.
  void TearDown() override {
    TTablaCampos::Global().SueltaTodos();
    AppTest::TearDown();
  }

  // Adds the element to the host and gives it a place.
  template <typename T>
  T* Host(T* element, int w = 120, int h = 60) {
    // The element joins its parent before it gets its bounds, and the same pointer comes back with
    // its own type so that creation and hosting fit in one expression.
    host->AddChild(element);
    element->SetBounds(10, 10, w, h);
    return element;
  }
  // Blackens the whole frame first, so nothing from an earlier paint is counted. The offset is 0,
  // 0, which makes the element's own x and y its frame coordinates; Drawn and the pixel loops in
  // the tests rely on that.
  void Paint(TPDAUIEngineElement& e) {
    IDC dc(&frame);
    dc.SetBrush(TColorIG(0u));
    dc.Rectangle(TRectIG(0, 0, 480, 800));
    e.Paint(dc, 0, 0);
  }
  // Pixels inside the element's rectangle that are not black.
  int Drawn(const TPDAUIEngineElement& e) {
    // Needs a Paint beforehand and an element inside the 480 by 800 frame. Black is the ground
    // colour, so a widget that paints in pure black counts as having drawn nothing.
    int n = 0;
    for (int y = e.y; y < e.y + e.height; ++y)
      for (int x = e.x; x < e.x + e.width; ++x) n += frame.GetPixel(x, y).GetRGB() != 0 ? 1 : 0;
    return n;
  }
  // The number and the text are set independently and nothing derives one from the other, so a
  // test can give a number with an empty text or a text that does not match. The field counts as
  // having a value even when the number is not one.
  static void Fix(int32_t field, double number, const char* text, int32_t unit = 0, int32_t alert = 0) {
    TValCampo value;
    value.hayValor = 1;
    value.numero = number;
    value.texto = text;
    value.unidad = unit;
    value.estado = alert;
    TTablaCampos::Global().Fija(field, value);
  }

  TPageMap* map = nullptr;
  TPDAUIEngineElementBox* host = nullptr;
  TDibIGformat frame;
};

// A field that has no widget of its own: the item shows it as text.
constexpr int32_t kPlainField = 41;

TEST_F(WidgetTest, ADataItemShowsItsValueWithTheUnitOrADefinedMark) {
  struct Case {
    const char* what;
    std::function<void()> fix;
    const char* shown;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case kCases[] = {
      {"a speed", [] { Fix(kPlainField, 57, "57", kUniKmh); }, "57 km/h"},
      {"no fix", [] { TTablaCampos::Global().FijaSinValor(kPlainField); }, dataitem::kNoValue},
      {"not a number", [nan] { Fix(kPlainField, nan, "nan", kUniKmh); }, dataitem::kNoValue},
      {"a huge value", [] { Fix(kPlainField, 1e300, "1e+300", kUniKmh); }, "1e+300 km/h"},
  };
  // In a box of its own: no units label around it.
  auto* box = Host(new TPDAUIEngineElementBox());
  // A field without a widget of its own gives the item a text label, asserted below before the
  // loop reads it. The label's text is filled by Paint, so each round fixes the field first, then
  // paints, then compares. A NaN must give the same mark as a field without a value, although it
  // was fixed as present and with a text.
  auto* item = new TGadgetPolivalentDataItem(app.get(), kPlainField, false, 0);
  box->AddChild(item);
  item->SetBounds(0, 0, 120, 60);
  ASSERT_NE(item->Parts().label, nullptr);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    c.fix();
    Paint(*item);
    EXPECT_STREQ(item->Parts().label->label.Get_str(), c.shown);
  }
  // An alert shows in light red.
  Fix(kPlainField, 90, "90", kUniKmh, 1);
  // The alert is part of the fixed value, so the same item changes colour with its next paint and
  // need not be built again.
  Paint(*item);
  EXPECT_EQ(item->Parts().label->style.foregrounds[0].GetRGB(), TColoresIG::F_LtRed.GetRGB());
}

// The fields that have a widget of their own get it; the selected object's
// chart comes only with a track or route selected on the map.
TEST_F(WidgetTest, ADataItemBuildsTheWidgetOfItsField) {
  TVisor_ZuntemapPocket* view = app->engineInterface.visor;
  ASSERT_NE(view, nullptr);
  // The tests take the first track of the demo data; the selection row below expects the chart to
  // hold this very object, not a copy.
  TElementoGPS* track = app->engineInterface.Datos().GetCarpetaTracks()->Hijo(0);
  ASSERT_NE(track, nullptr);
  struct Case {
    const char* what;
    int32_t field;
    bool big;
    TElementoGPS* selected;
    std::function<bool(TPDAUIEngineElement*)> expected;
  };
  // Both chart fields build the same class, so the zoom-in button tells them apart: it is visible
  // on the chart that takes the pointer and hidden on the one that only shows. A missing button
  // fails either row.
  auto chart = [](bool buttons) {
    return [buttons](TPDAUIEngineElement* child) {
      auto* made = dynamic_cast<TUserControlGraficas_2011B*>(child);
      if (made == nullptr) return false;
      TPDAUIEngineElement* zoomIn = made->FindElementById(DString("btnGraficasZoomIn"));
      return zoomIn != nullptr && zoomIn->visible == buttons;
    };
  };
  const Case cases[] = {
      {"speed", 21, false, nullptr,
       [](TPDAUIEngineElement* c) { return dynamic_cast<TUserControlVelocity*>(c) != nullptr; }},
      {"large speed", 21, true, nullptr,
       [](TPDAUIEngineElement* c) { return dynamic_cast<TUserControlVelocityBig*>(c) != nullptr; }},
      {"the track chart takes the pointer", 66, false, nullptr, chart(true)},
      {"the chart only shows", 339, false, nullptr, chart(false)},
      {"the selection's chart, on the map page", 373, false, track,
       [track](TPDAUIEngineElement* c) {
         auto* made = dynamic_cast<TUserControlGraficas_2011B*>(c);
         return made != nullptr && made->Track() == track;
       }},
      {"no selection, no chart", 373, false, nullptr, [](TPDAUIEngineElement* c) { return c == nullptr; }},
      {"satellites", 379, false, nullptr,
       [](TPDAUIEngineElement* c) { return dynamic_cast<TUserControlSatellites*>(c) != nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The selection has to be set before the item is built, because the item's child is checked
    // straight after construction and before any paint. Field 373 gives a chart or no child at all
    // depending on this line alone.
    view->SetObjetoSeleccionado(c.selected, -1, false);
    auto* item = Host(new TGadgetPolivalentDataItem(app.get(), c.field, c.big, 0), 200, 120);
    EXPECT_TRUE(c.expected(item->Parts().child));
    // Holds for the row without a chart as well: field 373 with no selection has neither a child
    // nor a label, and it must still paint without failing.
    EXPECT_EQ(item->Parts().label, nullptr) << "the widget reads the engine itself";
    Paint(*item);
    host->RemoveChild(item);
  }
  view->SetObjetoSeleccionado(nullptr, -1, false);
}

// The speed is red while a limit is known (the large one: once it is
// exceeded), whatever the item's own colour.
TEST_F(WidgetTest, TheSpeedOfADataItemTurnsRedByTheLimit) {
  // Field 352 holds the limit and field 21 the speed. At 40 with a limit of 50 the small display
  // is already red while the large one is not; at 80 both are. The limit is therefore released in
  // the first row, since any known limit would colour the small display.
  struct Case {
    const char* what;
    double limit;
    double speed;
    bool smallRed;
    bool bigRed;
  };
  const Case cases[] = {
      {"no limit known", 0, 80, false, false},
      {"below the limit", 50, 40, true, false},
      {"above the limit", 50, 80, true, true},
  };
  const uint32_t red = TColorIG(0x1402FDu).GetRGB();
  // Counts exact matches only. Smoothed edge pixels mix with the ground and are left out, so a red
  // figure is recognised by its solid parts.
  auto redPixels = [&](const TPDAUIEngineElement& e) {
    int n = 0;
    for (int y = e.y; y < e.y + e.height; ++y)
      for (int x = e.x; x < e.x + e.width; ++x) n += frame.GetPixel(x, y).GetRGB() == red ? 1 : 0;
    return n;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.limit > 0) Fix(352, c.limit, "50", kUniKmh);
    else TTablaCampos::Global().FijaSinValor(352);
    Fix(21, c.speed, c.speed > 50 ? "80" : "40", kUniKmh);
    for (const bool big : {false, true}) {
      SCOPED_TRACE(big ? "large" : "small");
      auto* item = Host(new TGadgetPolivalentDataItem(app.get(), 21, big, 0), 200, 120);
      item->Relayout();
      Paint(*item);
      EXPECT_EQ(redPixels(*item) > 0, big ? c.bigRed : c.smallRed);
      host->RemoveChild(item);
    }
  }
}

// The current place's "more" button and the next route point's attachments
// button show only for a place with an attachment (unless the user hides
// them); each opens the place's attachments, selected on the map.
TEST_F(WidgetTest, TheMapInformationOffersAPlacesAttachmentsAndShowsThem) {
  constexpr int32_t kPlaceHereField = 374;
  // The folder has to outlive the viewers opened below, which show the file stored in it.
  TempFolder files;
  files.Write("quay.txt", "Boats leave from the end of the quay.");
  auto* quay = new TBaliza("Quay", TPuntoCoord(1.003, 40.001));
  quay->AnyadeAdjunto(files.Native("quay.txt").c_str(), "Timetable");
  auto* bare = new TBaliza("Bench", TPuntoCoord(1.004, 40.002));
  // Both places go in at the front of the program's own tree of places, and the test does not
  // delete them. Only the quay has an attachment; the bench is the counterpart that must not offer
  // a button.
  TDatos_Zuntemap& places = *app->engineInterface.visor->GetDatos();
  places.GetRaizBalizas()->AnyadeHijo(quay, 0);
  places.GetRaizBalizas()->AnyadeHijo(bare, 0);
  auto* current = Host(new TUserControlMapInfoCurrent(app.get()), 300, 40);
  auto* next = Host(new TUserControlMapInfoNext(app.get()), 300, 40);
  ASSERT_NE(current->moreButton, nullptr);
  ASSERT_NE(next->attachmentsButton, nullptr);
  // Points a field at an object, which Fix cannot do. The buttons depend on that object and not on
  // the text, which is the same for both places.
  auto place = [](int32_t field, TElementoGPS* object) {
    TValCampo value;
    value.hayValor = 1;
    value.objeto = object;
    value.texto = "here";
    TTablaCampos::Global().Fija(field, value);
  };
  struct Case {
    const char* what;
    TElementoGPS* object;
    bool hidden;
    bool offered;
  };
  const Case cases[] = {
      {"a place with an attachment", quay, false, true},
      {"the user hides the buttons", quay, true, false},
      {"a place without any", bare, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app->engineInterface.Config().hideMoreButton.SetValor(c.hidden);
    place(kPlaceHereField, c.object);
    place(kCampoObjetoProximo, c.object);
    // Refresh is called directly so that each row takes effect at once; a paint within the refresh
    // period would still show the fields of the row before.
    current->Refresh();
    next->Refresh();
    EXPECT_EQ(current->moreButton->visible != 0, c.offered);
    EXPECT_EQ(next->attachmentsButton->visible != 0, c.offered);
  }
  app->engineInterface.Config().hideMoreButton.SetValor(false);
  place(kPlaceHereField, quay);
  place(kCampoObjetoProximo, quay);
  // The selection is cleared before each button, otherwise the place chosen by the first button
  // would satisfy the check for the second.
  for (TPDAUIEngineElement* button : {current->moreButton, next->attachmentsButton}) {
    SCOPED_TRACE(button->onCommand.Get_str());
    app->engineInterface.visor->SetObjetoSeleccionado(nullptr, -1, false);
    // The button's own command is raised on it directly, because its host is hidden and cannot be
    // tapped on the page. The pause after it gives the engine time to open the viewer.
    button->RaiseCommand(button->onCommand, 0, 0, false);
    PassTime(300);
    auto* viewer = dynamic_cast<TPageAttachmentViewer*>(Engine().TopPage());
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->Count(), 1);
    EXPECT_EQ(app->engineInterface.visor->GetObjetoSeleccionado(), quay);
    // The viewer has to be gone before the next round, or the second button could pass with the
    // first one's page still on top.
    viewer->Close(0);
    PassTime(300);
  }
}

// The current place's control reads its fields once a period of the engine
// clock; a paint between two reads shows what it read last.
TEST_F(WidgetTest, TheMapInformationReadsItsFieldsOncePerPeriod) {
  // With the display setting at 1, the control's label shows the text of field 46. Two different
  // texts under the same number make it visible which read a paint is showing.
  constexpr int32_t kReceiverStatusField = 46;
  auto& display = app->engineInterface.Config().manoeuvreDisplay;
  const int kept = display.GetValor();
  display.SetValor(1);
  Fix(kReceiverStatusField, 0, "First status");
  auto* current = Host(new TUserControlMapInfoCurrent(app.get()), 300, 40);
  ASSERT_NE(current->valueLabel, nullptr);
  Paint(*current);
  EXPECT_STREQ(current->valueLabel->label.Get_str(), "First status");
  Fix(kReceiverStatusField, 0, "Second status");
  Paint(*current);
  EXPECT_STREQ(current->valueLabel->label.Get_str(), "First status") << "read again within its period";
  // The clock moves by exactly one period, which must already be enough for the next paint to read
  // again.
  PassTime(TUserControlMapInfoCurrent::kRefreshMs);
  Paint(*current);
  EXPECT_STREQ(current->valueLabel->label.Get_str(), "Second status") << "not read after its period";
  display.SetValor(kept);
}

// "Hide the battery" hides it; a battery not watched (no low-battery
// warnings) still shows its level. While charging it shows the mains
// picture instead of the bar.
TEST_F(WidgetTest, TheBatteryShowsTheLevelUnlessTheUserHidesIt) {
  auto* battery = Host(new TUserControlBattery(app.get()), 120, 30);
  ASSERT_NE(battery->acImage, nullptr);
  ASSERT_NE(battery->levelBar, nullptr);
  TConfig& config = app->engineInterface.Config();
  struct Case {
    const char* what;
    bool hide;
    bool noWatch;
    bool drawn;
  };
  // The four combinations of the two switches show that hiding alone decides: the row with only
  // the watch turned off still draws, and the row with both draws nothing.
  const Case kCases[] = {
      {"shown", false, false, true},
      {"\"Hide the battery\"", true, false, false},
      {"the battery not watched", false, true, true},
      {"hidden and not watched", true, true, false},
  };
  TEngineDevice& device = TEngineDevice::Global();
  // The device object is global, so its level is kept here and put back at the end for the tests
  // that follow.
  const int kept = device.GetBattery();
  device.SetBattery(60);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    config.hideBattery.SetValor(c.hide);
    config.batteryWatchOff.SetValor(c.noWatch);
    Paint(*battery);
    EXPECT_EQ(Drawn(*battery) > 0, c.drawn);
  }
  config.hideBattery.SetValor(false);
  config.batteryWatchOff.SetValor(false);
  EXPECT_EQ(battery->levelBar->value, 60);
  // A negative level means that the device is on mains power, and its magnitude is still the
  // charge. The bar therefore takes the value 5 from -5 even though it is hidden behind the mains
  // picture.
  device.SetBattery(-5);
  Paint(*battery);
  EXPECT_TRUE(battery->acImage->visible);
  EXPECT_NE(battery->acImage->imageBitmap, nullptr) << "the mains picture ships";
  EXPECT_FALSE(battery->levelBar->visible);
  EXPECT_EQ(battery->levelBar->value, 5);
  device.SetBattery(kept);
}

// The skin's data-item control names its field by the attribute "campo",
// and its compiled page keeps it after the control's own record: loaded
// from that, the control builds the field's child (not while compiling).
TEST_F(WidgetTest, TheDataItemControlReadsItsFieldFromXmlAndFromItsRecord) {
  TPDAUIEngineXml node;
  node.name = "usercontrol";
  node.AddAttribute("usercontrolexpanded", "true");  // no skin file of its own
  node.AddAttribute("campo", "41");
  TUserControlPolivalentDataItem fromXml(app.get());
  // The flag belongs to the shared engine, so its old value is put back right after the load.
  // While it is set, the control reads its field number but builds no child.
  const auto compiling = map->engine->skinCompiling;
  map->engine->skinCompiling = 1;
  fromXml.OnLoad(map->engine, map, host, &node, nullptr);
  map->engine->skinCompiling = compiling;
  EXPECT_EQ(fromXml.fieldId, kPlainField);
  EXPECT_EQ(fromXml.Parts().child, nullptr);

  TempFolder folder;
  const DString path(folder.Native("item.cpage").c_str());
  TFicheroITV out;
  ASSERT_TRUE(out.Abre(path, kFitxWrite | kFitxBinary));
  fromXml.WriteCache(out);
  // Closing has to succeed before the file is opened again, so that the whole record is on disk
  // when it is read.
  ASSERT_TRUE(out.CierraEx());
  TFicheroITV in;
  ASSERT_TRUE(in.Abre(path, kFitxRead | kFitxBinary));
  // The record begins with a mark and the tag, and OnLoad expects the stream to stand behind them.
  // They are read here by hand; without that the control would take them for its own data.
  unsigned char mark = 0;
  DString tag;
  in >> mark >> tag;
  EXPECT_STREQ(tag.Get_str(), "usercontrol/usercontrolPolivalentDataItem");
  TUserControlPolivalentDataItem compiled(app.get());
  // This time the node is null and the stream is given, the reverse of the first load. The stream
  // must not have failed afterwards, which shows that the control asks for no more than WriteCache
  // wrote. The plain field then gets its label, because the compiling flag is off again.
  compiled.OnLoad(map->engine, map, host, nullptr, &in);
  EXPECT_FALSE(in.Failed());
  EXPECT_EQ(compiled.fieldId, kPlainField);
  EXPECT_NE(compiled.Parts().label, nullptr);
}

// The item finds the units label by its id among the elements of its own box. With one there, its
// own text is the bare "812" and the "m" goes to the neighbour; without one, as in the test of the
// plain values, the unit follows the number in the same label.
TEST_F(WidgetTest, ADataItemInABoxWithAUnitsLabelPutsTheUnitThere) {
  auto* box = new TPDAUIEngineElementBox();
  host->AddChild(box);
  auto* units = new TPDAUIEngineElementLabel();
  box->AddChild(units);
  units->id = "lblUnits";
  auto* item = new TGadgetPolivalentDataItem(app.get(), 41, false, 0);
  box->AddChild(item);
  Fix(41, 812, "812", kUniMetros);
  Paint(*item);
  EXPECT_STREQ(item->Parts().label->label.Get_str(), "812");
  EXPECT_STREQ(units->label.Get_str(), "m");
}

TEST_F(WidgetTest, APercentageShowsItsBarOnlyWhenThereIsRoomAndAValue) {
  struct Case {
    int height;
    double value;
    int rows;
  };
  // The bar needs a height of at least 32 and a value above zero. A height of 31 leaves one row
  // even at 80 percent, and at 32 a value of 0 or -5 does too, while 0.5 is enough for the second
  // row. The huge value must not upset the layout.
  const Case kCases[] = {{31, 80, 1}, {32, 0, 1}, {32, 0.5, 2}, {32, 1e300, 2}, {32, -5, 1}};
  auto* item = Host(new TGadgetPolivalentDataItem(app.get(), 2103, false, 0));
  ASSERT_NE(item->Parts().bar, nullptr);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.height);
    SCOPED_TRACE(c.value);
    item->SetBounds(0, 0, 120, c.height);
    Fix(2103, c.value, "x", kUniPorcentaje);
    Paint(*item);
    EXPECT_EQ(item->layoutRows, c.rows);
    EXPECT_EQ(item->Parts().bar->visible, c.rows == 2);
  }
}

TEST_F(WidgetTest, TheSpeedLimitRoundsTheLimitAndWarnsAboveIt) {
  app->engineInterface.Config().speedAlertMode.SetValor(2);
  auto* sign = Host(new TUserControlMaxVelocity(app.get()), 60, 60);
  ASSERT_NE(sign->valueLabel, nullptr);
  // The comparison uses the rounded limit that the sign shows. 49.6 becomes 50, so a speed of 50
  // is not yet too fast although it is above 49.6, and 51 is.
  Fix(99, 49.6, "49.6", kUniKmh);
  struct Case {
    double speed;
    bool exceeded;
  };
  for (const Case& c : {Case{50, false}, Case{51, true}}) {
    SCOPED_TRACE(c.speed);
    Fix(21, c.speed, "", kUniKmh);
    Paint(*sign);
    EXPECT_STREQ(sign->valueLabel->label.Get_str(), "50");
    EXPECT_EQ(sign->exceeded != 0, c.exceeded);
    // The warning look comes from the label being disabled, so the enabled flag is the opposite of
    // the exceeded one.
    EXPECT_EQ(sign->valueLabel->enabled, !c.exceeded);
  }
  // No limit known, or the alert off: no sign.
  TTablaCampos::Global().FijaSinValor(99);
  Paint(*sign);
  EXPECT_EQ(sign->shown, 0);
  EXPECT_EQ(Drawn(*sign), 0);
  // The point lies within the sign's bounds, which start at 10, 10 and are 60 wide and high. A
  // sign that is not shown must let the pointer through to what lies under it.
  EXPECT_EQ(sign->HitTest(20, 20), nullptr);
}

TEST_F(WidgetTest, TheArrowShowsNothingWithoutABearingAndDrawsWithoutItsBitmap) {
  auto* arrow = Host(new TGadgetArrowGoto(app.get()), 100, 60);
  // A bearing of -360 degrees counts as no bearing, although the field itself has a value.
  Fix(313, -360, "", TGadgetArrowGoto::kUnitDegrees);
  Paint(*arrow);
  EXPECT_EQ(Drawn(*arrow), 0);
  Fix(313, 90, "90", TGadgetArrowGoto::kUnitDegrees);
  Paint(*arrow);
  const int withBitmap = Drawn(*arrow);
  EXPECT_GT(withBitmap, 0);
  // The bitmap stays in the centred square of a wide element.
  for (int y = arrow->y; y < arrow->y + arrow->height; ++y) {
    // The element is 100 wide and 60 high, so the centred square covers the columns 20 to 79. The
    // columns 10 and 89 lie outside it, one on each side, and must keep the black ground.
    EXPECT_EQ(frame.GetPixel(arrow->x + 10, y).GetRGB(), 0u);
    EXPECT_EQ(frame.GetPixel(arrow->x + 89, y).GetRGB(), 0u);
  }
  arrow->arrowBitmap = nullptr;
  // Without a bitmap the arrow is drawn in the element's own foreground colour. White makes sure
  // that Drawn can tell it from the black ground.
  arrow->style.foregrounds[0] = TColorIG(255, 255, 255);
  Paint(*arrow);
  EXPECT_GT(Drawn(*arrow), 0);
  // Sizes that leave no room draw nothing and do not fail.
  for (int side : {0, 1}) {
    arrow->SetBounds(10, 10, side, side);
    Paint(*arrow);
  }
}

TEST_F(WidgetTest, TheCompassTurnsWithTheHeading) {
  // Both headings are painted by the same control at the same bounds, so the two pixel lists have
  // the same length and differ only by what was drawn. The number it keeps as drawn must match
  // too, which shows that the heading was read and not just that the picture changed.
  for (int h : {40, 80, 200}) {
    SCOPED_TRACE(h);
    auto* compass = Host(new TUserControlCompass(app.get()), h, h);
    std::vector<uint32_t> pictures[2];
    for (int i = 0; i < 2; ++i) {
      Fix(47, i == 0 ? 0 : 90, "", kUniGrados);
      Paint(*compass);
      EXPECT_EQ(compass->drawnHeading, i == 0 ? 0 : 90);
      EXPECT_GT(Drawn(*compass), 0);
      for (int y = compass->y; y < compass->y + compass->height; ++y)
        for (int x = compass->x; x < compass->x + compass->width; ++x) pictures[i].push_back(frame.GetPixel(x, y).GetRGB());
    }
    EXPECT_NE(pictures[0], pictures[1]) << "a quarter turn shows";
    host->RemoveChild(compass);
  }
}

// The arrow and the compass copy back the turned picture of their last
// paint while nothing changed: every paint, the first and the repeated
// one, equals a fresh control's over a table of changes (the bearing and
// heading, the colour far from the target, the ground under it by day and
// by night, the size: the dial and the rose of the compass).
TEST_F(WidgetTest, TurnedPicturesCopiedBackEqualFreshPaints) {
  struct Step {
    const char* name;
    double degrees;
    double distance;
    uint32_t ground;
    int side;
  };
  const Step steps[] = {
      {"first", 90, 10, 0x000000, 60},          {"turned", 135, 10, 0x000000, 60},
      {"far away: red", 135, 500, 0x000000, 60}, {"a night ground", 135, 500, 0x203040, 60},
      {"bigger", 135, 500, 0x203040, 160},       {"back to the first", 90, 10, 0x000000, 60},
  };
  // Makers instead of finished controls, because every step needs a new one for comparison beside
  // the one that is kept through the whole table.
  const std::function<TPDAUIEngineElement*()> makers[] = {
      [this] { return new TGadgetArrowGoto(app.get()); },
      [this] { return new TUserControlCompass(app.get()); },
  };
  // Like Paint, but over a chosen ground colour and returning the element's pixels. The ground
  // matters because a kept picture with smoothed edges would carry the old colour with it if only
  // the bearing were compared.
  const auto paintOver = [this](TPDAUIEngineElement& e, uint32_t ground) {
    IDC dc(&frame);
    dc.SetBrush(TColorIG(ground));
    dc.Rectangle(TRectIG(0, 0, 480, 800));
    e.Paint(dc, 0, 0);
    std::vector<uint32_t> pixels;
    for (int y = e.y; y < e.y + e.height; ++y)
      for (int x = e.x; x < e.x + e.width; ++x) pixels.push_back(frame.GetPixel(x, y).GetRGB());
    return pixels;
  };
  for (const auto& make : makers) {
    TPDAUIEngineElement* kept = Host(make());
    SCOPED_TRACE(kept->tagName.Get_str());
    for (const Step& step : steps) {
      SCOPED_TRACE(step.name);
      // The arrow reads fields 313 and 317 and the compass field 47. Fixing them together lets one
      // table of steps serve both controls.
      Fix(313, step.degrees, "", TGadgetArrowGoto::kUnitDegrees);
      Fix(317, step.distance, "");
      Fix(47, step.degrees, "", kUniGrados);
      kept->SetBounds(10, 10, step.side, step.side);
      // The fresh control gets the same place and size as the kept one, so their pixels can be
      // compared one by one. It is painted first and removed again before the kept one paints.
      TPDAUIEngineElement* fresh = Host(make(), step.side, step.side);
      const std::vector<uint32_t> expected = paintOver(*fresh, step.ground);
      host->RemoveChild(fresh);
      // Some ground must stay visible and not all of it. The two checks rule out a control that
      // fills its whole rectangle and one that draws nothing, either of which would make the
      // comparison worthless.
      EXPECT_GT(std::count(expected.begin(), expected.end(), step.ground), 0);
      EXPECT_NE(std::count(expected.begin(), expected.end(), step.ground), long(expected.size()));
      // The first round paints after the change and must not reuse an outdated picture; the second
      // repeats it unchanged and may copy. The last step of the table returns to the first values
      // after a different size and ground, so a leftover of any step between would show here.
      for (int round = 0; round < 2; ++round) EXPECT_EQ(paintOver(*kept, step.ground), expected) << round;
    }
    host->RemoveChild(kept);
  }
}

// Numbers far outside what an int holds reach the controls that show a
// whole number of them: each is bounded first, never cast as it is.
TEST_F(WidgetTest, HugeNumbersAreBoundedBeforeTheyBecomeWholeNumbers) {
  auto* compass = Host(new TUserControlCompass(app.get()), 80, 80);
  auto* current = Host(CreateUserControl(app.get(), DString("usercontrol/usercontrolMapInfoCurrent")), 200, 40);
  auto* status = Host(dynamic_cast<TUserControlMapStatus*>(
                          CreateUserControl(app.get(), DString("usercontrol/usercontrolMapStatus"))),
                      200, 40);
  ASSERT_NE(status, nullptr);
  app->engineInterface.Config().manoeuvreDisplay.SetValor(1);
  // 4.5e9 lies beyond both the signed and the unsigned 32-bit range, and converting such a double
  // straight to an int is undefined in C++. The last value has a remainder within a full turn, so
  // it checks that a heading is reduced and not simply rejected.
  for (double huge : {1e300, -1e300, 4.5e9, -4.5e9, 1e12 + 90}) {
    SCOPED_TRACE(huge);
    Fix(47, huge, "", kUniGrados);
    Fix(330, huge, "");
    Fix(2205, huge, "");
    Paint(*compass);
    EXPECT_GT(compass->drawnHeading, -360);
    EXPECT_LT(compass->drawnHeading, 360);
    // The timer also works on the heading, so it has to cope with the same value as the paint did.
    compass->OnTimer(0, 0);
    Paint(*current);
    auto* label = static_cast<TPDAUIEngineElementBox*>(current)->FindElementById(DString("lblValue"));
    ASSERT_NE(label, nullptr);
    // rfind with a start of 0 can only match at the beginning, which makes this a test for the
    // prefix.
    EXPECT_EQ(std::string(label->label.Get_str()).rfind("GPS: ", 0), 0u) << label->label.Get_str();
    status->Update();
  }
}

// The replay's clock and the track's points run in UTC; the chart shows
// and follows them in the local time of the device.
TEST_F(WidgetTest, TheChartFollowsTheReplayInLocalTime) {
  constexpr int kHoursAhead = 3;
  // In a POSIX zone string the number is what must be added to local time to reach UTC, so -3
  // means three hours ahead. The C library takes up the change through tzset.
  setenv("TZ", "ZWT-3", 1);
  tzset();
  TDatos_Zuntemap& engineData = app->engineInterface.Datos();
  auto* track = dynamic_cast<TTrackRutaBase*>(engineData.GetCarpetaTracks()->Hijo(0));
  ASSERT_NE(track, nullptr);
  ASSERT_GE(track->Puntos().size(), 2u);
  const int64_t start = track->Puntos().front().time;
  const int64_t end = track->Puntos().back().time;
  auto* chart = Host(new TUserControlGraficas_2011B(app.get(), track, 1, 0, nullptr), 300, 150);
  engineData.SetAnimacion(track, (start + end) / 2);
  ASSERT_EQ(engineData.GetAnimationTrack(), track);
  TTablaCampos::Global().FijaSinValor(kCampoRecorridoTrack);
  // The outputs start with values that the call must replace: true for the flag and -1 for the
  // numbers. The field for the position along the track has no value, so the time has to come from
  // the replay.
  bool byField = true;
  double time = -1.0, value = -1.0;
  chart->UpdateTrack(byField, time, value);
  engineData.BorraAnimacion();
  EXPECT_FALSE(byField);
  // The replay stands halfway between the first and last point, and the chart's time is that
  // moment plus 3 * 3600 = 10800 seconds.
  EXPECT_DOUBLE_EQ(time, static_cast<double>((start + end) / 2 + kHoursAhead * 3600));
  // The curve's times are local too: its first point is the track's start.
  Paint(*chart);
  ASSERT_NE(chart->Chart(), nullptr);
  // A position far to the left of the curve gives its nearest point, which is the first one. It is
  // looked up after the paint, when the chart exists.
  const TPuntoGraf first = chart->Chart()->findPuntoCoords(-1000, 0, true);
  ASSERT_TRUE(first.Valido());
  EXPECT_DOUBLE_EQ(first.tiempo, static_cast<double>(start + kHoursAhead * 3600));
}

// Every control and every kind of data item, at sizes that leave no room
// and at sizes far beyond the screen, with values no receiver gives: each
// paints what fits, or nothing.
TEST_F(WidgetTest, NoSizeAndNoValueMakeAWidgetFail) {
  // Most of the fields get a NaN that still counts as a value, so the widgets cannot fall back on
  // their handling of missing ones. Two fields are then replaced: 300 by an ordinary distance and
  // 364 by a huge number with a long lane text.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (int32_t field : {19, 21, 41, 47, 98, 99, 300, 313, 314, 318, 351, 364, 2103, 805}) {
    Fix(field, nan, "", 0);
  }
  Fix(300, 500, "500", kUniMetros);
  Fix(364, 1e300, "#1L2S3S4S5S6R7R8r9r", 0);
  std::vector<TPDAUIEngineElement*> widgets;
  for (const char* name : {"usercontrolMapScale", "usercontrolMaxVelocity", "usercontrolMapInfoNext",
                           "usercontrolCompass", "usercontrolMapInfoCurrent", "usercontrolPolivalentDataItem",
                           "usercontrolBattery", "usercontrolDistNextRadar", "usercontrolMapStatus",
                           "usercontrolMapScaleOrStatus", "usercontrolLanes"}) {
    widgets.push_back(Host(CreateUserControl(app.get(), DString("usercontrol/") << name)));
  }
  for (int32_t field : {19, 21, 47, 98, 99, 313, 314, 318, 351, 2103, 805}) {
    widgets.push_back(Host(new TGadgetPolivalentDataItem(app.get(), field, true, 0)));
  }
  for (TPDAUIEngineElement* widget : widgets) {
    SCOPED_TRACE(widget->tagName.Get_str());
    // There is no expectation on the pixels: the test passes when each Paint returns. The sizes
    // run from nothing over a single pixel to 4000, far beyond the 480 by 800 frame, on the same
    // widgets, so what one size left behind meets the next.
    for (int side : {0, 1, 4000}) {
      widget->SetBounds(0, 0, side, side);
      Paint(*widget);
    }
  }
}

TEST_F(WidgetTest, TheManoeuvreFallsBackToTheArrowWithoutAManoeuvre) {
  auto* next = Host(new TGadgetNextManuobre(app.get(), 314), 80, 80);
  Fix(313, 45, "45", TGadgetArrowGoto::kUnitDegrees);
  // A value of -1 means that there is no manoeuvre, and the bearing fixed above is then enough for
  // the widget to draw an arrow. The paint at size zero only has to return.
  Fix(314, -1, "");
  Paint(*next);
  const int arrowOnly = Drawn(*next);
  EXPECT_GT(arrowOnly, 0);
  next->SetBounds(10, 10, 0, 0);
  Paint(*next);
}

}  // namespace

namespace {

// The running program while the simulated receiver drives a route through
// the demo town, with the navigation strip on.
class WidgetPictures : public PictureTest {
 protected:
  // A skip or a fatal failure in the base class leaves only that function, not this one. Both are
  // asked for here, because going on would use a program that may not have been started.
  void SetUp() override {
    PictureTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(StartToMainPage());
    map = app->MainPage()->MapPage();
    ASSERT_NE(map, nullptr);
  }
  // The program can be missing when SetUp was skipped, yet TearDown still runs. Navigation is
  // stopped while the program is still there, before the base class takes it down.
  void TearDown() override {
    if (app != nullptr) app->engineInterface.StopNavigation();
    PictureTest::TearDown();
  }

  // The map page's data items, in the order of the page.
  std::vector<TGadgetPolivalentDataItem*> DataItems() {
    VectorP<TPDAUIEngineElement> all(10, 10, false);
    map->CollectElements(all, false);
    std::vector<TGadgetPolivalentDataItem*> items;
    for (int i = 0; i < all.Count(); ++i) {
      if (auto* item = dynamic_cast<TGadgetPolivalentDataItem*>(all.At(i))) items.push_back(item);
    }
    return items;
  }
  // Looks through the page anew on each call and gives the first item that has the field and is
  // shown, or null. An item that exists but is hidden counts as absent.
  TGadgetPolivalentDataItem* Item(int field) {
    for (TGadgetPolivalentDataItem* item : DataItems()) {
      if (item->fieldId == field && item->IsShown()) return item;
    }
    return nullptr;
  }
  std::string Shown(int field) {
    TGadgetPolivalentDataItem* item = Item(field);
    if (item == nullptr || item->Parts().label == nullptr) return "<none>";
    return item->Parts().label->label.Get_str();
  }

  TPageMap* map = nullptr;
};

TEST_F(WidgetPictures, TheDataBarAndTheNavigationStripFollowTheDrive) {
  app->engineInterface.Config().navigationInfo.SetValor(true);
  TGeoCode place;
  place.nombre = "Market corner";
  place.coord = TPuntoCoord(1.0100, 40.0100);
  ASSERT_TRUE(app->engineInterface.Navega({&place}));
  Advance(2500);
  // These items must exist before their texts are compared, so that a missing one is reported by
  // its field number.
  for (int field : {21, 300, 310, 41, 363}) EXPECT_NE(Item(field), nullptr) << field;
  ExpectPicture("widgets-guidance");
  const std::string speed = Shown(21), turn = Shown(300);
  EXPECT_NE(speed, dataitem::kNoValue);
  EXPECT_NE(turn, dataitem::kNoValue);
  EXPECT_NE(Shown(310).find(':'), std::string::npos) << Shown(310);
  // Valor returns the number and fills the value passed to it, which is not needed here. The
  // temporary lives until the end of the statement, long enough for the call.
  const double before = TTablaCampos::Global().Valor(300, *std::make_unique<TValCampo>());
  Advance(3000);
  const double after = TTablaCampos::Global().Valor(300, *std::make_unique<TValCampo>());
  EXPECT_LT(after, before) << "the turn comes nearer";
  ExpectPicture("widgets-guidance-later");
}

}  // namespace

namespace {

// Sets only the text; the number, the unit and the object stay as a new value has them. The fixed
// text takes the place of what the navigation gives for the field.
void FixText(int32_t field, const char* text) {
  TValCampo value;
  value.hayValor = 1;
  value.texto = text;
  TTablaCampos::Global().Fija(field, value);
}

// Guiding, the next route point shows the signpost of the next turn. A
// sign longer than the line limit shows its "more" mark; a tap on it at
// the limit opens it in the text viewer and folds it, the next shows the
// limit again. A long name unfolds to two lines and back; a plain text
// stays in the label.
TEST_F(WidgetPictures, TheNextPlaceDrawsTheSignpostAndOpensALongOneInTheViewer) {
  // This is the page's own control and not a hosted one, so its line limit and the images come
  // from the loaded skin and real taps reach it.
  auto* next = dynamic_cast<TUserControlMapInfoNext*>(map->FindElementById(DString("usercontrolMapInfoNext")));
  ASSERT_NE(next, nullptr);
  auto* plate = dynamic_cast<TUserControlSignpost*>(next->signpost);
  ASSERT_NE(plate, nullptr);
  ASSERT_NE(next->textLabel, nullptr);
  ASSERT_NE(next->moreImage, nullptr);
  ASSERT_NE(next->lessImage, nullptr);
  ASSERT_EQ(next->lineLimit, 2);
  app->engineInterface.Config().navigationInfo.SetValor(true);
  TGeoCode place;
  place.nombre = "Market corner";
  place.coord = TPuntoCoord(1.0100, 40.0100);
  ASSERT_TRUE(app->engineInterface.Navega({&place}));
  Advance(2500);
  TValCampo sign;
  app->engineInterface.Retorna_Val_Campo_Global(kCampoCartel, sign, false, false);
  ASSERT_FALSE(sign.texto.IsEmpty());
  // A leading colon marks a plain text, which goes to the label instead of the plate. The route's
  // own sign must not have one for the next checks to mean anything.
  ASSERT_NE(sign.texto.Get_str()[0], ':');
  EXPECT_EQ(next->kind, TUserControlMapInfoNext::kSignpost);
  EXPECT_TRUE(plate->visible);
  EXPECT_FALSE(next->textLabel->visible);
  EXPECT_STREQ(plate->Sign().Texto().Get_str(), sign.texto.Get_str());

  auto expectLines = [&](int kind, int shown, bool more, bool less) {
    EXPECT_EQ(next->kind, kind);
    EXPECT_EQ(next->shownLines, shown);
    EXPECT_EQ(next->moreImage->visible, more);
    EXPECT_EQ(next->lessImage->visible, less);
  };
  // The strip refreshes with the next paint.
  auto repaint = [&] {
    Engine().Invalidate(1);
    Advance(300);
  };
  // The sign is emptied first because it takes precedence: with no sign text the control turns to
  // the name of the next point.
  FixText(kCampoCartel, "");
  FixText(kCampoNombreProximo, "Avinguda de la Mare de Deu de Montserrat, cantonada amb el carrer Major");
  repaint();
  expectLines(TUserControlMapInfoNext::kName, 1, true, false);
  Tap(*next);
  expectLines(TUserControlMapInfoNext::kName, 2, false, true);
  Tap(*next);
  expectLines(TUserControlMapInfoNext::kName, 1, true, false);

  const char* kLongSign = "Market Street - Old Town - Station - Harbour - North Beach - Castle Hill - Airport - "
      "Ferry Terminal - University - Hospital";
  FixText(kCampoCartel, kLongSign);
  repaint();
  // The sign must need more than the two lines allowed, otherwise a tap would have no reason to
  // open the viewer.
  ASSERT_GT(next->fullLines, next->lineLimit);
  expectLines(TUserControlMapInfoNext::kSignpost, 2, true, false);
  EXPECT_TRUE(plate->visible);
  ExpectPicture("next-place-signpost");
  // A tap at two lines opens the viewer and folds the sign to one; the next tap brings back two
  // lines without a viewer. The second round proves that the cycle ends in the state it began
  // with.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Tap(*next);
    auto* viewer = dynamic_cast<TPageTextViewer*>(Engine().TopPage());
    ASSERT_NE(viewer, nullptr);
    EXPECT_STREQ(viewer->text.Get_str(), kLongSign);
    EXPECT_EQ(viewer->signpost, 1);
    if (round == 0) ExpectPicture("next-place-viewer");
    viewer->Close(0);
    Advance(300);
    expectLines(TUserControlMapInfoNext::kSignpost, 1, true, false);
    Tap(*next);
    expectLines(TUserControlMapInfoNext::kSignpost, 2, true, false);
    EXPECT_EQ(next->expanded, 1);
  }

  FixText(kCampoCartel, ":Ferry to the islands");
  repaint();
  EXPECT_EQ(next->kind, TUserControlMapInfoNext::kSignpost);
  EXPECT_TRUE(next->textLabel->visible);
  EXPECT_FALSE(plate->visible);
  // The colon only selects the plain form and is not shown itself.
  EXPECT_STREQ(next->textLabel->label.Get_str(), "Ferry to the islands");
  // The fixed fields are given back here, because the TearDown of this class only stops the
  // navigation and the table is global.
  TTablaCampos::Global().SueltaTodos();
}

// In the dark skins the battery shows the picture of its level.
TEST_F(WidgetPictures, TheBatteryShowsItsLevelPictureInTheDarkSkins) {
  DString skin("darkness.cskin"), error;
  TPDAUIEngineSkinSettings& s = Engine().skinSettings;
  // The names are passed as copies, since the reference above leads to the engine's own settings
  // and the arguments should not change with them while the skin loads.
  ASSERT_TRUE(Engine().LoadSkin(skin, DString(s.themeName), DString(s.secondThemeName), DString(s.themeName), error));
  app->engineInterface.Config().skinName.SetValor("darkness.cskin");
  app->MainPage()->MarkForReload();
  Advance(300);
  auto ownedRadars = std::make_unique<TPageRadars>(app.get());
  // The plain pointer is taken before the page is moved into the engine; afterwards the unique_ptr
  // is empty and this is the only way to reach the page.
  TPageRadars* radars = ownedRadars.get();
  Engine().OpenPage(std::move(ownedRadars));
  Advance(600);
  VectorP<TPDAUIEngineElement> all(10, 10, false);
  radars->CollectElements(all, false);
  TUserControlBattery* battery = nullptr;
  for (int i = 0; i < all.Count() && battery == nullptr; ++i) battery = dynamic_cast<TUserControlBattery*>(all.At(i));
  ASSERT_NE(battery, nullptr);
  ASSERT_NE(battery->acImage, nullptr);
  struct Case {
    int level;
    const char* picture;
  };
  TEngineDevice& device = TEngineDevice::Global();
  const int kept = device.GetBattery();
  // The order matters for the picture at the end: 60 comes last, so the page is compared while it
  // shows the 75 percent picture.
  const Case kCases[] = {{-5, "pageMainBatteryLevelCharging"},
                         {10, "pageMainBatteryLevelEmpty"},
                         {100, "pageMainBatteryLevelCharged"},
                         {60, "pageMainBatteryLevel75percent"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.level);
    device.SetBattery(c.level);
    Engine().Invalidate(1);
    Advance(300);
    TDibIG* expected = Engine().commonResources.GetBitmap(c.picture);
    ASSERT_NE(expected, nullptr) << "the skin ships the picture";
    // Compares addresses: the image must use the very bitmap that the common resources hold under
    // that name.
    EXPECT_EQ(battery->acImage->imageBitmap, expected);
    EXPECT_TRUE(battery->acImage->visible);
    // A skin may leave the bar out or keep it hidden; either is accepted as long as it does not
    // show beside the picture.
    EXPECT_FALSE(battery->levelBar != nullptr && battery->levelBar->visible);
  }
  ExpectPicture("battery-darkness");
  device.SetBattery(kept);
}

// The instruments in the data bar: speed limit, arrow to the target, next
// manoeuvre and the radar distance, while the drive goes on.
TEST_F(WidgetPictures, TheInstrumentsFollowTheHeadingAndTheLimit) {
  TConfig& config = app->engineInterface.Config();
  config.speedAlertMode.SetValor(2);
  // The setting lists the fields by number, and the command below is sent straight to the page so
  // that it builds its items from the new list before the drive starts.
  config.dataPages.SetValor("99,313,314,351");
  TPDAUIEngineCommand load(nullptr, "loadPolivalentDataFields");
  map->OnCommand(load);
  TGeoCode place;
  place.nombre = "Market corner";
  place.coord = TPuntoCoord(1.0100, 40.0100);
  ASSERT_TRUE(app->engineInterface.Navega({&place}));
  Advance(2500);
  ExpectPicture("widgets-instruments");
  // Above the limit the sign shows its warning.
  auto* limitItem = Item(99);
  ASSERT_NE(limitItem, nullptr);
  auto* sign = dynamic_cast<TUserControlMaxVelocity*>(limitItem->Parts().child);
  ASSERT_NE(sign, nullptr);
  TValCampo limit;
  TTablaCampos::Global().Valor(99, limit);
  ASSERT_TRUE(limit.TieneValor());
  // Fixes the speed 20 above whatever limit the drive has reached, so the test does not depend on
  // the road. The simulated receiver's own speed does not show until the field is released at the
  // end.
  TTablaCampos::Global().FijaNumero(21, limit.numero + 20, nullptr, kUniKmh);
  Advance(100);
  ExpectPicture("widgets-instruments-over-limit");
  EXPECT_EQ(sign->exceeded, 1);
  EXPECT_FALSE(sign->valueLabel->enabled);
  TTablaCampos::Global().Suelta(21);
}

}  // namespace

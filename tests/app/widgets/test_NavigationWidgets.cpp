// The navigation widgets in the running application: the factory builds
// them by name, a page of the test lays them out full screen, and their
// frames on the test clock are compared with the pictures under
// tests/app/references/.
#include <cmath>
#include <functional>
#include <limits>

#include "AppTesting.h"
#include "CamposGrafica.h"
#include "Config.h"
#include "DatosZuntemap.h"
#include "DibIG.h"
#include "ElementosGPS.h"
#include "GPSSimulado.h"
#include "GeoCode.h"
#include "IDC.h"
#include "VisorPocket.h"
#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementComboBox.h"
#include "elements/PDAUIEngineElementImageList.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "elements/PDAUIEngineElementLabel.h"
#include "widgets/GadgetElementoGPSAutoPintable.h"
#include "widgets/GadgetMapaSatelites.h"
#include "widgets/UserControlGraficas_2011B.h"
#include "widgets/UserControlRadarBar.h"
#include "widgets/UserControlSatellites.h"
#include "widgets/UserControlSignpost.h"
#include "widgets/UserControlVelocity.h"

namespace {

// Used where a field or an angle has to hold something that is not a number. NaN is unequal to
// everything, itself included, so the tests check what comes out of it (a text, an index, a
// position) and never the value itself.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A page built in code: a dark ground and the widgets the test adds, one
// below the other, each as wide as the screen.
class WidgetPage : public TPDAUIEngineElementPage {
 public:
  // Keeps the builder without running it; OnLoad calls it. The builders below capture locals of
  // the test by reference, so the page has to load while OpenWidgets is still running, before
  // those locals are read.
  WidgetPage(TPDAUIEngine* owner, std::function<void(WidgetPage&)> build)
      : TPDAUIEngineElementPage(owner, DString("pageWidgetsTest")), m_build(std::move(build)) {}
  void OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn, TPDAUIEngineElement* parentIn,
              TPDAUIEngineXml* node, TFicheroITV* stream) override {
    TPDAUIEngineElementPage::OnLoad(engineIn, pageIn, parentIn, node, stream);
    // The base class loads first, so the ground and the layout set here replace whatever it put
    // there. The builder comes last and adds its children to a page that is already set up.
    style.backgrounds[kStateNormal].kind = TPDAUIEngineBackground::kColor;
    style.backgrounds[kStateNormal].color = TColorIG(0x2C2620u);
    layoutKind = kVertical;
    if (m_build) m_build(*this);
  }
  // Adds the element, stretched across, flex taking a share of the height.
  template <class T>
  T* Place(T* element, int flexShare = 1) {
    // The stretch and the share are set before the element joins the page. Handing back the same
    // typed pointer lets a test place a widget and keep hold of it in one expression.
    element->align = kStretch;
    element->flex = flexShare;
    AddChild(element);
    return element;
  }

 private:
  // May be empty, in which case the page stays a bare ground: OnLoad tests it before calling.
  std::function<void(WidgetPage&)> m_build;
};

// Base of the tests that need the running application: it brings the application to its main page,
// opens a WidgetPage on top and reads the painted window back, either as text in a label or as
// pixels.
class WidgetPictures : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    // A fatal assertion leaves only the function it stands in, so a failed or skipped base SetUp
    // still returns here. Without this line the start below would run on a half-built application.
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  }
  void TearDown() override {
    // The field table is reached through Global() and is not part of the fixture, so speeds,
    // limits and fix states a test has fixed are let go here before they can reach the next test.
    TTablaCampos::Global().SueltaTodos();
    PictureTest::TearDown();
  }

  // Opens a page filled by the builder and moves the test clock on by 100, so that the pointers
  // the builder stored can be used on return. The reference is good only while the page is open.
  WidgetPage& OpenWidgets(std::function<void(WidgetPage&)> build) {
    auto ownedPage = std::make_unique<WidgetPage>(&Engine(), std::move(build));
    // Taken before the move: afterwards ownedPage is null and the engine owns the page.
    WidgetPage* page = ownedPage.get();
    Engine().OpenPage(std::move(ownedPage));
    Advance(100);
    return *page;
  }
  // The whole window painted again: the widgets read their fields.
  void Repaint() {
    // Invalidating only asks for a paint; RunPending carries it out. Both are needed before a
    // label's text is compared after a field has changed.
    Engine().Invalidate(1);
    zw_display::RunPending();
  }
  // Returns null for a name the factory does not know. The caller owns the result until it is
  // added to a parent. The static_casts on it elsewhere are unchecked and lean on the factory
  // test, which proves the class behind each name.
  TPDAUIEngineElement* Make(const char* name) { return Engine().CreateElementByTag(DString(name)); }

  // Pixels of the frame inside the element's rectangle whose colour is
  // within a few steps of colour.
  int CountColour(TPDAUIEngineElement& element, TColorIG colour) {
    // Paints first, so a caller can change a field and count at once, and can also read the labels
    // afterwards without a Repaint of its own.
    Engine().Invalidate(1);
    zw_display::RunPending();
    const zw_display::Frame frame = zw_display::ReadFrame(app->mainWindow);
    TRectIG r;
    element.GetAbsoluteRect(r);
    int n = 0;
    // The rectangle is cut to the frame, so an element that reaches past the window counts only
    // its visible part, and one wholly outside gives 0 and reads no pixel.
    for (int y = std::max(0, r.top); y < std::min(frame.height, r.bottom); ++y) {
      for (int x = std::max(0, r.left); x < std::min(frame.width, r.right); ++x) {
        // Rows follow one another without a gap, red in bits 16 to 23 and blue in the lowest
        // eight. The index is worked out in size_t.
        const uint32_t p = frame.pixels[static_cast<size_t>(y) * frame.width + x];
        const int red = (p >> 16) & 0xFF, green = (p >> 8) & 0xFF, blue = p & 0xFF;
        // Each channel may be off by up to 7: for a red of 242, the values 235 to 249 pass and 250
        // does not. The channels are ints, so the differences can go below zero before abs.
        const bool near = std::abs(red - colour.red) < 8 && std::abs(green - colour.green) < 8 &&
                          std::abs(blue - colour.blue) < 8;
        n += near ? 1 : 0;
      }
    }
    return n;
  }
};

const TColorIG kLimitRed(0x1402FDu);

// Each instance is a plain function, which is what lets its address stand in a table of cases. A
// null element gives false, so a name the factory fails to build is reported as a failed check and
// not as a crash.
template <class T>
bool IsA(TPDAUIEngineElement* element) {
  return dynamic_cast<T*>(element) != nullptr;
}
const TColorIG kWhite(255, 255, 255);

}  // namespace

// --- The factory ---------------------------------------------------------------

TEST_F(WidgetPictures, TheFactoryBuildsEachControlByItsExactName) {
  // Each name, and a test that the element is of its class.
  struct Case {
    const char* name;
    bool (*isRight)(TPDAUIEngineElement*);
  };
  const Case cases[] = {
      {"usercontrol/usercontrolSatellites", &IsA<TUserControlSatellites>},
      {"usercontrol/usercontrolGraficas_2011B", &IsA<TUserControlGraficas_2011B>},
      {"usercontrol/usercontrolVelocity", &IsA<TUserControlVelocity>},
      {"usercontrol/usercontrolVelocityBig", &IsA<TUserControlVelocityBig>},
      {"usercontrol/usercontrolRadarBar", &IsA<TUserControlRadarBar>},
      {"usercontrol/usercontrolSignpost", &IsA<TUserControlSignpost>},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // None of these elements joins a page, so the test owns each one and frees it at the end of
    // its round.
    std::unique_ptr<TPDAUIEngineElement> element(Make(c.name));
    EXPECT_TRUE(c.isRight(element.get()));
  }
  // Three near misses: the right name in the wrong case, an unknown name after the right prefix,
  // and the prefix alone. Each must give null, not some default control.
  for (const char* name : {"usercontrol/usercontrolvelocity", "usercontrol/usercontrolNoSuchThing", "usercontrol/"}) {
    SCOPED_TRACE(name);
    std::unique_ptr<TPDAUIEngineElement> element(Make(name));
    EXPECT_EQ(element, nullptr);
  }
}

// --- Speed -------------------------------------------------------------------------

TEST_F(WidgetPictures, TheSpeedShowsTheLimitAndWarnsAboveIt) {
  TPDAUIEngineElement* units = nullptr;
  TUserControlVelocity* small = nullptr;
  TUserControlVelocityBig* big = nullptr;
  // The small control shares a box with a units label, and the big one takes three shares of the
  // height against the box's one. The pointers are filled in while the page loads.
  OpenWidgets([&](WidgetPage& page) {
    auto* item = page.Place(new TPDAUIEngineElementBox());
    item->AddChild(small = static_cast<TUserControlVelocity*>(Make("usercontrol/usercontrolVelocity")));
    units = new TPDAUIEngineElementLabel();
    // The test gives this label an id and a colour but no text. It is expected to read "km/h"
    // after the first repaint, so the text has to come from the widgets.
    units->id = "lblUnits";
    units->style.foregrounds[TPDAUIEngineElement::kStateNormal] = kWhite;
    item->AddChild(units);
    big = page.Place(static_cast<TUserControlVelocityBig*>(Make("usercontrol/usercontrolVelocityBig")), 3);
  });
  ASSERT_NE(small->valueLabel, nullptr);
  ASSERT_NE(big->valueLabel, nullptr);
  TTablaCampos& fields = TTablaCampos::Global();

  // The receiver's own speed, and the speed limit of its street.
  TValCampo speed;
  // Read before any field is fixed, so this is the simulated receiver's value. The big label must
  // show the very text the engine gives for it.
  app->engineInterface.Retorna_Val_Campo_Global(kCampoVelocidad, speed, false, false);
  ASSERT_TRUE(speed.TieneValor());
  Repaint();
  EXPECT_EQ(big->valueLabel->label.Strcmp(speed.texto.Get_str()), 0);
  EXPECT_EQ(units->label.Strcmp("km/h"), 0);

  struct Case {
    double speedKmh;
    double limit;
    bool smallRed;
    bool bigRed;
    const char* picture;
  };
  // A limit of 0 means no limit, and nothing is red. At 42 with a limit of 50 only the small
  // control has red, since it shows the limit itself; the big one turns red only when the speed is
  // above the limit, as 63 is.
  const Case cases[] = {
      {42, 0, false, false, "speed-no-limit"},
      {42, 50, true, false, nullptr},
      {63, 50, true, true, "speed-over-limit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speedKmh);
    fields.FijaNumero(kCampoVelocidad, c.speedKmh, nullptr, kUniKmh);
    fields.FijaNumero(kCampoLimiteVelocidad, c.limit, nullptr, kUniKmh);
    // This call also repaints with the two fields just fixed, so it has to come before the check
    // of the label's text.
    EXPECT_EQ(CountColour(*small->valueLabel, kLimitRed) > 0, c.smallRed);
    EXPECT_EQ(CountColour(*big->valueLabel, kLimitRed) > 0, c.bigRed);
    EXPECT_EQ(big->valueLabel->label.Strcmp(c.speedKmh == 42 ? "42" : "63"), 0);
    if (c.picture != nullptr) ExpectPicture(c.picture);
  }
  // The label's own colour is back after each paint.
  EXPECT_EQ(big->valueLabel->style.foregrounds[TPDAUIEngineElement::kStateNormal].GetRGB(), kWhite.GetRGB());
}

TEST_F(WidgetPictures, ASpeedWithoutAFixOrOfNoNumberShowsDashes) {
  TUserControlVelocityBig* big = nullptr;
  OpenWidgets([&](WidgetPage& page) {
    big = page.Place(static_cast<TUserControlVelocityBig*>(Make("usercontrol/usercontrolVelocityBig")));
  });
  TTablaCampos& fields = TTablaCampos::Global();
  // Not a number, infinity, and a finite value far too large for any integer type. All three must
  // be caught before the speed is turned into digits.
  const double odd[] = {kNaN, HUGE_VAL, 1e300};
  for (double value : odd) {
    SCOPED_TRACE(value);
    fields.FijaNumero(kCampoVelocidad, value, nullptr, kUniKmh);
    // The limit is not a number either, so the comparison of speed and limit has to cope with both
    // sides being odd at once.
    fields.FijaNumero(kCampoLimiteVelocidad, kNaN, nullptr, kUniKmh);
    Repaint();
    EXPECT_EQ(big->valueLabel->label.Strcmp("--"), 0);
  }
  // A different case from the ones above: here the field has no value at all, where before it had
  // one that could not be shown. Both must end in the same dashes.
  fields.FijaSinValor(kCampoVelocidad);
  Repaint();
  EXPECT_EQ(big->valueLabel->label.Strcmp("--"), 0);
}

// --- Sky -------------------------------------------------------------------------

TEST(SatelliteSky, PlacesLabelsByAzimuthAndElevation) {
  const TPointIG c(100, 100);
  struct Case {
    double azimuth, elevation;
    int x, y;
  };
  // With a radius of 100 the horizon lies at 93, and the distance shrinks evenly to 0 at the
  // zenith: 45 degrees gives 46.5. In the last row NaN counts as 0 for both angles, 1000 is held
  // at 90, and -30 is held at 0, so azimuth 45 lands 93 x 0.707 = 65.8 to the right and up.
  const Case cases[] = {
      {0, 90, 100, 100},   // the zenith in the middle
      {90, 0, 193, 100},   // east on the horizon, R - 7 to the right
      {0, 0, 100, 7},      // north up
      {180, 45, 100, 146}, // south, half way
      {kNaN, kNaN, 100, 7}, {45, 1000, 100, 100}, {45, -30, 165, 34},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.azimuth << "/" << k.elevation);
    const TPointIG p = TGadgetMapaSatelites::SkyPoint(c, 100, k.azimuth, k.elevation);
    // One pixel of slack takes in the rounding: the exact x of the last case is 165.8 and the
    // table says 165.
    EXPECT_NEAR(p.x, k.x, 1);
    EXPECT_NEAR(p.y, k.y, 1);
  }
  // One digit is padded with a zero to two.
  EXPECT_EQ(TGadgetMapaSatelites::LabelText(7).Strcmp("07"), 0);
  EXPECT_EQ(TGadgetMapaSatelites::LabelText(12).Strcmp("12"), 0);
}

TEST(SatelliteSky, ColoursLabelsBySystemAndUse) {
  struct Case {
    int type;
    uint8_t inUse;
    uint32_t box, text;
  };
  // Types 9 and -1 belong to no known system and share one box colour. Out of use, type 1 turns to
  // a white box with black text, while type 3 keeps its box and only the text goes black.
  const Case cases[] = {
      {0, 1, 7895160, 0xFFFFFF}, {1, 1, 13080875, 0xFFFFFF}, {2, 1, 5556010, 0xFFFFFF},
      {3, 1, 2844359, 0xFFFFFF}, {4, 1, 7154631, 0xFFFFFF}, {9, 1, 11753291, 0xFFFFFF},
      {-1, 1, 11753291, 0xFFFFFF}, {1, 0, 0xFFFFFF, 0}, {3, 0, 2844359, 0},
  };
  for (const Case& k : cases) {
    // The cast makes the flag print as a number; a uint8_t would be streamed as a character.
    SCOPED_TRACE(testing::Message() << k.type << "/" << int(k.inUse));
    TInfoSatelite s;
    s.tipo = k.type;
    s.enUso = k.inUse;
    TColorIG box, text;
    TGadgetMapaSatelites::LabelColours(s, box, text);
    EXPECT_EQ(box.GetRGB(), k.box);
    EXPECT_EQ(text.GetRGB(), k.text);
  }
}

TEST_F(WidgetPictures, TheSkyPlacesTheReceiversSatellites) {
  TMapaSatelites sky;
  // The satellites come from the simulator's own text. Fewer than four would leave too little to
  // compare, so the test stops here.
  ASSERT_GT(sky.Lee_Satelites(TGPSSimulado::Global().TextoSatelites().Get_str(), 1, false, 1.0f), 3);
  TGadgetMapaSatelites* gadget = nullptr;
  OpenWidgets([&](WidgetPage& page) {
    gadget = new TGadgetMapaSatelites(app.get());
    // The class and the picture's name are set before the gadget joins the page; the bitmap is
    // asserted once the page is open.
    gadget->className = "satelliteSky";
    gadget->image = "pageSatellitesSky";
    page.Place(gadget);
  });
  ASSERT_NE(gadget->satelliteBitmap, nullptr);
  // The gadget is lent the list by pointer, so it paints the same entries that the loop below
  // walks through.
  gadget->satellites = &sky.satelites;
  ExpectPicture("satellites-sky");
  // Each satellite in use has its system's colour where the sky puts it.
  TRectIG r;
  gadget->GetAbsoluteRect(r);
  const TPointIG c((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  // Half the shorter side of the content area, so a content of 480 by 400 gives 200. Centre and
  // radius must agree with those the gadget paints with, or the pixels looked up below lie beside
  // the boxes.
  const int radius = std::min(gadget->ContentRectOf(r).Width(), gadget->ContentRectOf(r).Height()) / 2;
  const zw_display::Frame frame = zw_display::ReadFrame(app->mainWindow);
  int checked = 0;
  for (int i = 0; i < sky.satelites.Count(); ++i) {
    const TInfoSatelite& s = *sky.satelites.At(i);
    // A satellite out of use is passed over; its box can be plain white, which says nothing about
    // its system.
    if (s.enUso == 0) continue;
    const TPointIG p = TGadgetMapaSatelites::SkyPoint(c, radius, s.azimut, s.elevacion);
    TColorIG box, text;
    TGadgetMapaSatelites::LabelColours(s, box, text);
    // The box's top left corner, clear of the digits.
    TPointIG size;
    // The box is as large as its text and centred on the point: a text of 16 by 12 at (100, 100)
    // starts at (92, 94). The gadget's own font is needed for the size to match.
    Engine().GetTextExtent(size, TGadgetMapaSatelites::LabelText(s.numero), gadget->font, 100, 0);
    const int x = p.x - size.x / 2, y = p.y - size.y / 2;
    const uint32_t pixel = frame.pixels[static_cast<size_t>(y) * frame.width + x];
    // The expected colour is put together channel by channel in the frame's order, and the mask
    // drops the pixel's top byte.
    EXPECT_EQ(pixel & 0xFFFFFF, (uint32_t(box.red) << 16) | (uint32_t(box.green) << 8) | box.blue) << s.numero;
    ++checked;
  }
  // Keeps the loop from passing on nothing, as it would if no satellite were in use.
  EXPECT_GT(checked, 2);
}

TEST_F(WidgetPictures, ASkyWithoutListOrBitmapsOrRoomStaysDefined) {
  TGadgetMapaSatelites* gadget = nullptr;
  TMapaSatelites sky;
  // One ordinary entry and two whose angles are not numbers, infinite or huge, so that the
  // painting meets them as they come out of the parser.
  sky.Lee_Satelites("5,90,0,40,1,1;7,nan,inf,20,1,2;8,1e30,-1e30,30,0,3", 1, false, 0.0f);
  // The gadget is first shown with no list at all, and the clock moves on before it is given one.
  OpenWidgets([&](WidgetPage& page) { gadget = page.Place(new TGadgetMapaSatelites(app.get())); });
  Advance(50);
  gadget->satellites = &sky.satelites;
  gadget->satelliteBitmap = nullptr;
  TDibIG target;
  ASSERT_TRUE(target.Crea(64, -64, 32));
  IDC dc(&target);
  // At 14 the radius is 7, and taking off the margin of 7 leaves a horizon of 0. At 5000 the
  // gadget is far larger than its 64 by 64 target. The loop expects no result: reaching its end is
  // the check.
  for (int size : {0, 1, 14, 64, 5000}) {
    SCOPED_TRACE(size);
    gadget->SetBounds(0, 0, size, size);
    gadget->Paint(dc, 0, 0);
  }
}

// --- Radar bar, signpost, satellites -------------------------------------------

TEST_F(WidgetPictures, TheRadarBarPlacesSpeedAndCameraOnItsScale) {
  TUserControlRadarBar* bar = nullptr;
  OpenWidgets([&](WidgetPage& page) {
    bar = page.Place(static_cast<TUserControlRadarBar*>(Make("usercontrol/usercontrolRadarBar")));
  });
  ASSERT_TRUE(bar->ready);
  TVisor_ZuntemapPocket* visor = app->engineInterface.visor;
  ASSERT_NE(visor, nullptr);
  TVisor_ZuntemapPocket::TRadar record;
  // A speed of 62 against a limit of 50. The scale is built around the reference, so the record
  // has to be set before positions are asked for.
  record.valor = 62;
  record.referencia = 50;
  record.marcador = 50;
  record.texto = "300 m";
  visor->SetRadar(record);
  ExpectPicture("radar-bar");
  // The camera's limit sits in the middle; a speed far beyond pins the pointer.
  EXPECT_EQ(bar->PositionOf(50), bar->middle);
  // Higher speeds lie towards the bottom and lower ones towards the top. Finite or infinite, a
  // value off the scale stops at the end it passed, while NaN goes to the middle.
  EXPECT_EQ(bar->PositionOf(1e9), bar->bottom);
  EXPECT_EQ(bar->PositionOf(-1e9), bar->top);
  EXPECT_EQ(bar->PositionOf(HUGE_VAL), bar->bottom);
  EXPECT_EQ(bar->PositionOf(kNaN), bar->middle);
  // With the record gone the engine must no longer report the bar as visible.
  visor->BorraRadar();
  EXPECT_FALSE(app->engineInterface.SpeedRadarBar_Visible());
}

TEST_F(WidgetPictures, ASignpostShowsItsTextAndKeepsTheLastSign) {
  TUserControlSignpost* sign = nullptr;
  OpenWidgets([&](WidgetPage& page) {
    sign = page.Place(static_cast<TUserControlSignpost*>(Make("usercontrol/usercontrolSignpost")), 0);
  });
  sign->label = "Market Street - Old Town - Station";
  // The text was changed after the page was laid out and the sign was placed with no share of the
  // height, so the page has to be laid out again before the picture is taken.
  Engine().TopPage()->Relayout();
  Advance(50);
  ExpectPicture("signpost");
  EXPECT_GT(sign->Sign().NumLineas(), 0);
  EXPECT_GE(sign->GetPreferredHeight(480), sign->minimumHeight);
  // An empty label must not wipe the sign: the control goes on showing the last text it was given.
  sign->label = "";
  Repaint();
  EXPECT_EQ(sign->Sign().Texto().Strcmp("Market Street - Old Town - Station"), 0);
  // A width of zero or below leaves no room to break lines in. The height asked for must still not
  // be negative.
  EXPECT_GE(sign->GetPreferredHeight(0), 0);
  EXPECT_GE(sign->GetPreferredHeight(-5), 0);
  // Guiding, the engine's signpost of the next turn is the sign.
  TGeoCode place;
  place.nombre = "Market corner";
  place.coord = TPuntoCoord(1.0100, 40.0100);
  ASSERT_TRUE(app->engineInterface.Navega({&place}));
  Advance(300);
  TValCampo signpost;
  app->engineInterface.Retorna_Val_Campo_Global(kCampoCartel, signpost, false, false);
  ASSERT_TRUE(signpost.TieneValor());
  // An empty text would leave the earlier sign standing, as just shown, and the comparison below
  // would then say nothing about the guidance.
  ASSERT_FALSE(signpost.texto.IsEmpty());
  sign->label = signpost.texto;
  Repaint();
  EXPECT_EQ(sign->Sign().Texto().Strcmp(signpost.texto.Get_str()), 0);
  EXPECT_GT(sign->Sign().NumLineas(), 0);
  app->engineInterface.StopNavigation();
}

TEST_F(WidgetPictures, TheSatellitesControlShowsTheFixState) {
  TUserControlSatellites* control = nullptr;
  OpenWidgets([&](WidgetPage& page) {
    control = page.Place(static_cast<TUserControlSatellites*>(Make("usercontrol/usercontrolSatellites")));
  });
  ASSERT_NE(control->satelliteImages, nullptr);
  struct Case {
    double state;
    int index;
  };
  // States 0 to 5 pick the picture of the same number. Below zero and NaN both fall back to
  // picture 0, so the index never leaves the list.
  const Case cases[] = {{3, 3}, {0, 0}, {-4, 0}, {5, 5}, {kNaN, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    TTablaCampos::Global().FijaNumero(kCampoEstadoFix, c.state);
    Repaint();
    EXPECT_EQ(control->satelliteImages->selectedIndex, c.index);
    // A state below 0 shows the first picture and the window settles: no
    // paint that asks for another one.
    EXPECT_LT(zw_display::RunPending(), 10);
  }
  // The differential mark over a differential fix, when asked for.
  TvarConfig mark("SatellitesDifferentialMark", 0);
  mark.SetValor(1);
  TTablaCampos::Global().FijaNumero(kCampoEstadoFix, 5);
  // Counted with the mark on and compared with the count after it is turned off. Only the
  // difference matters, so amber elsewhere in the picture does no harm. Each count repaints, which
  // is how the changed setting reaches the screen.
  const int amber = CountColour(*control, TColorIG(242, 201, 76));
  mark.SetValor(0);
  EXPECT_GT(amber, CountColour(*control, TColorIG(242, 201, 76)));
}

// --- Track profile chart ------------------------------------------------------

namespace {

class ChartPictures : public WidgetPictures {
 protected:
  // The chart in view mode 1 (buttons and pointer) charting the engine's
  // track, or the given one for good.
  TUserControlGraficas_2011B& OpenChart(TElementoGPS* track = nullptr, int viewMode = 1) {
    TUserControlGraficas_2011B* made = nullptr;
    OpenWidgets([&](WidgetPage& page) {
      made = page.Place(new TUserControlGraficas_2011B(app.get(), track, viewMode, 0, nullptr));
    });
    return *made;
  }
  // The first track in the engine's folder, which is the one the simulated receiver drives along.
  TElementoGPS* DemoTrack() { return app->engineInterface.Datos().GetCarpetaTracks()->Hijo(0); }
};

}  // namespace

TEST_F(ChartPictures, TheEngineNamesTheDrivenTrackAndThePlaceAlongIt) {
  TValCampo track, along;
  app->engineInterface.Retorna_Val_Campo_Global(kCampoTrackGrafica, track, false, false);
  ASSERT_TRUE(track.TieneValor());
  EXPECT_EQ(track.objeto, DemoTrack());
  app->engineInterface.Retorna_Val_Campo_Global(kCampoRecorridoTrack, along, false, false);
  ASSERT_TRUE(along.TieneValor());
  // Kept apart because the same variable takes the later reading. The 27.8 expected below is in
  // metres: 50 / 3.6 = 13.9 a second, for two seconds.
  const double before = along.numero;
  EXPECT_GE(before, 0.0);
  Advance(2000);
  app->engineInterface.Retorna_Val_Campo_Global(kCampoRecorridoTrack, along, false, false);
  // 50 km/h for two seconds.
  EXPECT_NEAR(along.numero - before, 27.8, 3.0);
  // Without a fix there is no place along it.
  TGPSSimulado::Global().SetFixState(1);
  app->engineInterface.Retorna_Val_Campo_Global(kCampoRecorridoTrack, along, false, false);
  // The simulator is shared, so its state is set back as soon as the field has been read.
  TGPSSimulado::Global().SetFixState(-1);
  EXPECT_FALSE(along.TieneValor());
}

TEST_F(ChartPictures, TheChartDrawsTheProfileWithItsCursorAndZooms) {
  TUserControlGraficas_2011B& chart = OpenChart();
  EXPECT_EQ(chart.Track(), DemoTrack());
  // The theme's chart ground.
  uint32_t ground = 0;
  ASSERT_TRUE(g_skinSettings->theme.GetStockColor("chart.background", ground));
  EXPECT_EQ(chart.style.backgrounds[TPDAUIEngineElement::kStateNormal].color.GetRGB(), ground);
  ExpectPicture("chart");
  EXPECT_FALSE(chart.IsEmpty());
  ASSERT_NE(chart.ZoomResetButton(), nullptr);
  EXPECT_FALSE(chart.ZoomResetButton()->visible);
  // The full extent of both axes, the measure for every zoom below.
  const GraficasState whole = chart.GetState();
  // The zoom-in button: both axes closer, the reset button shown.
  Tap(*static_cast<TPDAUIEngineElementBox&>(chart).FindElementById(DString("btnGraficasZoomIn")));
  const GraficasState closer = chart.GetState();
  EXPECT_LT(closer.x1 - closer.x0, whole.x1 - whole.x0);
  EXPECT_LT(closer.y1 - closer.y0, whole.y1 - whole.y0);
  EXPECT_TRUE(chart.ZoomResetButton()->visible);
  ExpectPicture("chart-zoomed");
  // Altitude only.
  chart.ZoomReset();
  // Follows a reset, so the widths can be compared with the full view: the x axis must keep its
  // extent and only the y axis may shrink.
  chart.SetZoomMode(2);
  chart.ZoomIn();
  const GraficasState taller = chart.GetState();
  EXPECT_DOUBLE_EQ(taller.x1 - taller.x0, whole.x1 - whole.x0);
  EXPECT_LT(taller.y1 - taller.y0, whole.y1 - whole.y0);
  // Mode 3 shows it all and hands the chart its mode; mode 6 is ignored.
  chart.SetZoomMode(3);
  EXPECT_EQ(chart.GetState().zoomMode, 3);
  EXPECT_FALSE(chart.GetState().zoomed);
  EXPECT_FALSE(chart.ZoomResetButton()->visible);
  chart.SetZoomMode(6);
  EXPECT_EQ(chart.GetState().zoomMode, 3);
  // The state's zoom mode and the axis mode are separate values: the first still reads 3 here, the
  // second 2.
  EXPECT_EQ(chart.ZoomAxisMode(), 2);
}

TEST_F(ChartPictures, ATapNineApartPivotsTenApartDoesNot) {
  TUserControlGraficas_2011B& chart = OpenChart();
  Advance(50);
  const int cx = chart.width / 2, cy = chart.height / 2;
  struct Case {
    int apart;
    bool pivot;
  };
  // The pointer moves by this much on both axes. At 9 the straight distance is already 12.7 and it
  // still counts as a tap, so the limit of 10 holds for each axis by itself.
  for (const Case& c : {Case{0, true}, Case{9, true}, Case{10, false}}) {
    SCOPED_TRACE(c.apart);
    // Takes away what the case before left behind; otherwise the pivot set at 9 could still be
    // active when 10 is tried.
    chart.Chart()->resetZoom(true);
    chart.OnMouseDown(cx, cy, TUserControlGraficas_2011B::kButtonLeft, 0, 0);
    // Starts false, so the check proves that the release was taken, for a drag as well as for a
    // tap.
    bool handled = false;
    chart.OnMouseUp(cx + c.apart, cy + c.apart, TUserControlGraficas_2011B::kButtonLeft, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(chart.Chart()->PivotActivo(), c.pivot);
  }
}

TEST_F(ChartPictures, AMiddleGestureZoomsToTheSelectionOrResetsInPlace) {
  TUserControlGraficas_2011B& chart = OpenChart();
  Advance(50);
  const int y = chart.height / 2;
  const GraficasState whole = chart.GetState();
  bool handled = false;
  // A drag from 100 to 300 selects the stretch between them, and the x axis must narrow to it.
  chart.OnMouseDown(100, y, TUserControlGraficas_2011B::kButtonMiddle, 0, 0);
  chart.OnMouseMove(300, y, TUserControlGraficas_2011B::kButtonMiddle, handled, 0, 0);
  chart.OnMouseUp(300, y, TUserControlGraficas_2011B::kButtonMiddle, handled);
  const GraficasState selected = chart.GetState();
  EXPECT_LT(selected.x1 - selected.x0, whole.x1 - whole.x0);
  // Pressed and released on the same spot, so nothing is selected and the x axis returns to its
  // full extent.
  chart.OnMouseDown(200, y, TUserControlGraficas_2011B::kButtonMiddle, 0, 0);
  chart.OnMouseUp(200, y, TUserControlGraficas_2011B::kButtonMiddle, handled);
  EXPECT_DOUBLE_EQ(chart.GetState().x1 - chart.GetState().x0, whole.x1 - whole.x0);
}

TEST_F(ChartPictures, DisplayOnlyHidesTheButtonsAndIgnoresThePointer) {
  TUserControlGraficas_2011B* chart = nullptr;
  OpenWidgets([&](WidgetPage& page) {
    // Built by the factory and not through OpenChart, so the chart has the view mode the factory
    // gives it, which is display only.
    chart = page.Place(static_cast<TUserControlGraficas_2011B*>(Make("usercontrol/usercontrolGraficas_2011B")));
  });
  Advance(50);
  for (const char* id : {"btnGraficasZoomIn", "btnGraficasZoomOut", "btnGraficasZoomReset"}) {
    SCOPED_TRACE(id);
    // The buttons still exist and can be found by id; they are merely not visible.
    EXPECT_FALSE(static_cast<TPDAUIEngineElementBox*>(chart)->FindElementById(DString(id))->visible);
  }
  const GraficasState before = chart->GetState();
  bool handled = false;
  chart->OnMouseDown(50, 50, TUserControlGraficas_2011B::kButtonLeft, 0, 0);
  chart->OnMouseMove(150, 80, TUserControlGraficas_2011B::kButtonLeft, handled, 0, 0);
  // Display only still marks the move as handled. What must not change is the view, and no hint
  // may appear.
  EXPECT_TRUE(handled);
  chart->OnMouseUp(150, 80, TUserControlGraficas_2011B::kButtonLeft, handled);
  EXPECT_DOUBLE_EQ(chart->GetState().x0, before.x0);
  EXPECT_FALSE(chart->Chart()->HintActivo());
}

TEST_F(ChartPictures, AGivenTrackStaysAndAnEmptyOneSaysSo) {
  TTrackRutaBase empty(kTipoTrack, "Empty");
  TUserControlGraficas_2011B& chart = OpenChart(&empty);
  // Starting values the call has to replace: a true flag and a value of at least 0 show that it
  // wrote its results for a track without points.
  bool byField = false;
  double time = -1.0, value = -1.0;
  chart.UpdateTrack(byField, time, value);
  EXPECT_EQ(chart.Track(), &empty);
  EXPECT_TRUE(byField);
  EXPECT_GE(value, 0.0);
  ExpectPicture("chart-empty");
  EXPECT_TRUE(chart.IsEmpty());
  // One point, and a slider of no number: drawn, nothing breaks.
  empty.AnyadePunto(TPuntoCoord(1.0, 40.0, 120.0), 0);
  TTablaCampos::Global().FijaNumero(kCampoRecorridoTrack, kNaN);
  TTablaCampos::Global().FijaNumero(kCampoDeslizadorExtra, HUGE_VAL);
  // The point was added to the track directly, so the chart is told to read the track again.
  chart.Chart()->updateTrackData(&empty);
  Advance(50);
  // With no area left the chart must still get through its painting.
  chart.SetBounds(0, 0, 0, 0);
  Advance(50);
  // Closed while the empty track still exists, since the chart holds a pointer to it until then.
  Engine().ClosePage(Engine().TopPage(), true);
  Advance(50);
}

// The chart leaves the frame's ground out under its area and fills that
// itself: nothing that lay under the chart shows there, on a day or a
// (translucent) night ground, with or without a border, with a track, an
// empty one, or a rectangle too small to chart.
TEST_F(ChartPictures, TheChartCoversTheGroundItLeavesOut) {
  TTrackRutaBase empty(kTipoTrack, "Empty");
  struct Case {
    const char* name;
    bool emptyTrack;
    uint32_t ground;
    int alpha;
    int border;
    int width, height;
  };
  // In the last case two borders of 3 need 6 pixels and the side has 5, so no content is left. The
  // ground is opaque, though, and all 5 by 5 pixels are still checked.
  const Case cases[] = {
      {"day ground", false, 0xFFFFFF, 255, 0, 300, 200},
      {"night ground, translucent", false, 0x302820, 160, 0, 300, 200},
      {"bordered", false, 0xFFFFFF, 255, 3, 240, 120},
      {"an empty track", true, 0x302820, 255, 2, 300, 200},
      {"too small to chart", false, 0xFFFFFF, 255, 3, 5, 5},
  };
  // The frame leaves 10 pixels around the largest chart: 10 + 300 + 10 = 320 and 10 + 200 + 10 =
  // 220.
  constexpr int kLeft = 10, kTop = 10, kFrameWidth = 320, kFrameHeight = 220;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TUserControlGraficas_2011B& chart = OpenChart(c.emptyTrack ? &empty : nullptr);
    // References into the chart's own style, changed after the page has opened so that they
    // replace the ground the theme gave it.
    TPDAUIEngineBackground& ground = chart.style.backgrounds[TPDAUIEngineElement::kStateNormal];
    ground.kind = TPDAUIEngineBackground::kColor;
    ground.color = TColorIG(c.ground);
    ground.alpha = c.alpha;
    TPDAUIEngineBorder& border = chart.style.borders[TPDAUIEngineElement::kStateNormal];
    border.kind = c.border > 0 ? TPDAUIEngineBorder::kSolid : TPDAUIEngineBorder::kNone;
    border.width = c.border;
    border.color = TColorIG(200, 30, 30);
    chart.SetBounds(kLeft, kTop, c.width, c.height);
    // Paints the chart over a frame filled with one colour. Magenta and green are opposite in
    // every channel, so a pixel the chart leaves open, or covers only in part, comes out different
    // in the two frames.
    const auto paintOver = [&](TColorIG under, TDibIG& frame) {
      frame.Crea(kFrameWidth, -kFrameHeight, 32);
      IDC dc(&frame);
      dc.SetBrush(under);
      dc.Rectangle(TRectIG(0, 0, kFrameWidth, kFrameHeight));
      chart.Paint(dc, 0, 0);
    };
    TDibIG overMagenta, overGreen;
    paintOver(TColorIG(255, 0, 255), overMagenta);
    paintOver(TColorIG(0, 255, 0), overGreen);
    // An opaque frame hides all under it; a translucent one its area.
    const TRectIG whole(kLeft, kTop, kLeft + c.width, kTop + c.height);
    // At an alpha of 160 the frame itself lets some of the colour below through, so only the
    // content area, which the chart fills, can be held to the rule.
    const TRectIG covered = c.alpha == 255 ? whole : chart.ContentRectOf(whole);
    int differing = 0;
    for (int y = covered.top; y < covered.bottom; ++y)
      for (int x = covered.left; x < covered.right; ++x)
        differing += overMagenta.GetPixel(x, y).SameRGB(overGreen.GetPixel(x, y)) ? 0 : 1;
    EXPECT_EQ(differing, 0);
    // Each case opens a page of its own; closing it keeps them from piling up and lets go of the
    // empty track before that is destroyed.
    Engine().ClosePage(Engine().TopPage(), true);
    Advance(50);
  }
}

// --- The self-drawing combo ---------------------------------------------------------

namespace {

// An object that draws its field as the engine's do, and counts the calls;
// its text field answers -1 when asked.
class CountingObject : public TBaliza {
 public:
  CountingObject() : TBaliza("Counting", TPuntoCoord(1.0, 40.0, 115.0)) {}
  void Retorna_Val_Campo(int32_t field, TValCampo& value, bool a, bool b) override {
    // The base fills the value in first, and only then is the number replaced. The other way round
    // the base would overwrite the -1.
    TBaliza::Retorna_Val_Campo(field, value, a, b);
    if (field == kCampoCoordenadas && noneText) value.numero = -1;
  }
  void PintaValCampo(IDC& dc, const TRectIG& rect, TColorIG background, TColorIG text, int32_t field,
                     const TValCampo* value, bool flag) override {
    // Notes the call and then passes it on unchanged, so the picture is the one an ordinary object
    // would give.
    ++paints;
    lastRect = rect;
    lastGround = background;
    lastValue = value;
    TBaliza::PintaValCampo(dc, rect, background, text, field, value, flag);
  }
  // Off unless a test sets it, and it touches the coordinates field alone.
  bool noneText = false;
  int paints = 0;
  TRectIG lastRect;
  TColorIG lastGround;
  // Kept only to compare addresses: null when the object was asked to draw its own value,
  // otherwise the option it was handed.
  const TValCampo* lastValue = nullptr;
};

}  // namespace

TEST_F(WidgetPictures, TheSelfDrawingComboLetsTheObjectPaintFaceAndChoices) {
  CountingObject object;
  TGadgetElementoGPSAutoPintable* combo = nullptr;
  OpenWidgets([&](WidgetPage& page) {
    combo = page.Place(new TGadgetElementoGPSAutoPintable(app.get(), &object, kCampoAltitud), 0);
  });
  ASSERT_NE(combo->list, nullptr);
  EXPECT_TRUE(combo->list->OwnerDraws());
  // The face: the object's own value, no ground, inside the arrow's square.
  object.paints = 0;
  // The count was cleared just before, as opening the page has already painted the face.
  Repaint();
  ASSERT_GT(object.paints, 0);
  EXPECT_EQ(object.lastValue, nullptr);
  // This colour is how the combo tells the object to leave the ground alone.
  EXPECT_EQ(object.lastGround.GetRGB(), 0xFF00FFu);
  TRectIG outer;
  combo->GetAbsoluteRect(outer);
  const TRectIG content = combo->ContentRectOf(outer);
  EXPECT_EQ(object.lastRect.left, content.left);
  // The arrow's square is as wide as the content is high: a content of 200 by 30 leaves 170 for
  // the object.
  EXPECT_EQ(object.lastRect.right, content.right - content.Height());
  // The choices: an index outside the list is not drawn.
  TDibIG target;
  ASSERT_TRUE(target.Crea(200, -40, 32));
  IDC dc(&target);
  const TRectIG row(0, 0, 200, 40);
  combo->options.Insert(new TValCampo());
  // With a single option only index 0 is valid. These are one below, one past the end and far
  // outside, and each must return false.
  for (int index : {-1, 1, 99}) {
    SCOPED_TRACE(index);
    EXPECT_FALSE(combo->DrawOption(dc, row, index, false, true));
  }
  object.paints = 0;
  // The flag after the index marks the choice as the selected one, which gives it the pressed
  // ground. The object draws one pixel inside the row.
  EXPECT_TRUE(combo->DrawOption(dc, row, 0, true, true));
  EXPECT_EQ(object.paints, 1);
  EXPECT_EQ(object.lastValue, combo->options.At(0));
  EXPECT_EQ(object.lastGround.GetRGB(), combo->style.backgrounds[TPDAUIEngineElement::kStatePressed].color.GetRGB());
  EXPECT_EQ(object.lastRect.left, 1);
  EXPECT_EQ(object.lastRect.top, 1);
}

TEST_F(WidgetPictures, ATextFieldOfMinusOneShowsNoValueInTheFace) {
  CountingObject object;
  object.noneText = true;
  TGadgetElementoGPSAutoPintable* combo = nullptr;
  TPDAUIEngineElementComboBox* plain = nullptr;
  OpenWidgets([&](WidgetPage& page) {
    combo = page.Place(new TGadgetElementoGPSAutoPintable(app.get(), &object, kCampoCoordenadas), 0);
    plain = page.Place(new TPDAUIEngineElementComboBox(), 0);
  });
  object.paints = 0;
  // The plain combo is given the translated text as its value, to serve as the pattern for the
  // face of the other one.
  plain->value = Engine().GetTranslatedText(DString("{E54}"));
  Repaint();
  // The object is not called at all for a -1, and the text shown is not kept as the combo's value
  // either.
  EXPECT_EQ(object.paints, 0);
  EXPECT_TRUE(combo->value.IsEmpty());
  // The face reads as a plain combo showing the text.
  const zw_display::Frame frame = zw_display::ReadFrame(app->mainWindow);
  TRectIG a, b;
  combo->GetAbsoluteRect(a);
  plain->GetAbsoluteRect(b);
  // The two faces are compared from their own top left corners, which needs equal heights; both
  // are stretched to the same width.
  ASSERT_EQ(a.Height(), b.Height());
  int differing = 0;
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      differing += frame.pixels[size_t(a.top + y) * frame.width + a.left + x] !=
                   frame.pixels[size_t(b.top + y) * frame.width + b.left + x];
    }
  }
  EXPECT_EQ(differing, 0);
  // The options of a text field sit 40 and 5 inside the row.
  TDibIG target;
  ASSERT_TRUE(target.Crea(200, -40, 32));
  IDC dc(&target);
  combo->options.Insert(new TValCampo());
  // The list goes on calling the object for a text field, though the face did not. Only the inset
  // differs from the 1 and 1 of the altitude field.
  ASSERT_TRUE(combo->DrawOption(dc, TRectIG(0, 0, 200, 40), 0, false, true));
  EXPECT_EQ(object.lastRect.left, 40);
  EXPECT_EQ(object.lastRect.top, 5);
}

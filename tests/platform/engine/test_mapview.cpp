// The map view: the painted world against reference pictures, the
// position arrow, pointer gestures, objects on the map, and the command
// interface.
//
// The reference pictures sit in data/; run with ZW_UPDATE_MAP_REFERENCES=1
// to write them again after a deliberate change of the map's look (and
// look at them before committing).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "Campos.h"
#include "CamposGlobal.h"
#include "ComandasZuntemap.h"
#include "ConfigEngine.h"
#include "DemoTrack.h"
#include "DibIGformat.h"
#include "IDC.h"
#include "InAppAds.h"
#include "TempFolder.h"
#include "ServicioLugares.h"
#include "VisorPocket.h"

namespace {

// The portrait view that the pixel numbers in the tests rely on. Its middle is (240, 400), which
// is where a point given to SetCentro lands when following is off.
const TRectIG kScreen(0, 0, 480, 800);
// The pixel that holds the position while the map follows it: 160 pixels below the middle, so that
// more of the map ahead is in view.
const TPointIG kVehicle(240, 560);
constexpr TColorIG kArrow{30, 90, 220};
constexpr TColorIG kLand{242, 239, 233};

// Each test gets a fresh data tree and a view over it. The tree is declared before the view
// because the view is built with a pointer to it; members are destroyed in reverse order, so the
// view goes first.
class MapView : public ::testing::Test {
 protected:
  MapView() {
    // The moving map as the map page shows it: the arrow low in the view.
    visor.SetPixelPosMobile({240, 400}, kVehicle);
    visor.SetPosicion(TPuntoCoord(demo::kTrack[6].lon, demo::kTrack[6].lat), 270.0);
  }
  void Render(TDibIGformat& out, bool quick = false) {
    // The negative height asks for rows from the top down, so that y in GetPixel counts the same
    // way as the view's screen coordinates. The comparisons below use AbsHeight for the same
    // reason.
    out.Crea(kScreen.Width(), -kScreen.Height(), 32);
    IDC dc(&out);
    visor.RepintateI(dc, kScreen, quick);
  }
  TColorIG PixelAt(const TPuntoCoord& point) {
    TDibIGformat frame;
    // Painting comes before the conversion, so the colour and the pixel belong to the same state
    // of the view. A test can change the tree, call this again and see the effect at the same
    // ground point.
    Render(frame);
    TPointIG pixel;
    // EXPECT and not ASSERT: the ASSERT macros return without a value, which a function with a
    // result does not allow.
    EXPECT_TRUE(visor.CoordsAPantalla(point, pixel));
    return frame.GetPixel(pixel.x, pixel.y);
  }
  TDatos_Zuntemap datos;
  TVisor_ZuntemapPocket visor{&datos};
};

// Share of pixels whose channels differ by more than 3.
double Differing(const TDibIG& a, const TDibIG& b) {
  // Frames of different size count as wholly different. That fails any sensible limit and keeps
  // the loop from reading outside the smaller one.
  if (a.Width() != b.Width() || a.AbsHeight() != b.AbsHeight()) return 1.0;
  int differing = 0;
  for (int y = 0; y < a.AbsHeight(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      const TColorIG p = a.GetPixel(x, y), q = b.GetPixel(x, y);
      if (std::abs(p.red - q.red) > 3 || std::abs(p.green - q.green) > 3 || std::abs(p.blue - q.blue) > 3)
        ++differing;
    }
  }
  // The conversion to double has to come before the division: two integers would give 0 for
  // anything but a complete difference.
  return double(differing) / (a.Width() * a.AbsHeight());
}

}  // namespace

TEST_F(MapView, PaintsTheWorldAsTheReferencePictures) {
  struct Case {
    const char* file;
    double scale;
    double rotation;
    double course;
  };
  // The first three cases change only the scale, from near to far. The last turns the map and the
  // course together, so it covers rotated drawing.
  const Case cases[] = {{"map_close_0.5m.png", 0.5, 0.0, 270.0},
                        {"map_town_2m.png", 2.0, 0.0, 270.0},
                        {"map_area_6m.png", 6.0, 0.0, 270.0},
                        {"map_turned_2m.png", 2.0, 300.0, 300.0}};
  // Only the presence of the variable counts. Even an empty value or 0 makes the test write the
  // pictures instead of comparing them.
  const bool update = std::getenv("ZW_UPDATE_MAP_REFERENCES") != nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    visor.SetEscala(c.scale);
    visor.SetRotacion(c.rotation);
    // The position is set again in every round because the course is part of the case.
    visor.SetPosicion(TPuntoCoord(demo::kTrack[6].lon, demo::kTrack[6].lat), c.course);
    TDibIGformat frame;
    Render(frame);
    const std::string path = std::string(ZW_TEST_DATA) + "/" + c.file;
    if (update) {
      ASSERT_TRUE(frame.Guarda(DString(path.c_str())));
      continue;
    }
    TDibIGformat reference;
    DString error;
    ASSERT_TRUE(reference.Lee(DString(path.c_str()), &error)) << error.Get_str();
    // The frame has 480 x 800 = 384000 pixels, so fewer than 768 may differ. That leaves room for
    // small drawing differences along edges but not for a missing street or area.
    EXPECT_LT(Differing(frame, reference), 0.002);
  }
}

TEST_F(MapView, TheArrowSitsAtTheVehiclePixelOnAStreet) {
  TDibIGformat frame;
  Render(frame);
  EXPECT_TRUE(frame.GetPixel(kVehicle.x, kVehicle.y).SameRGB(kArrow));
  // The arrow points along the course: with 270 (west) its tip is left of the pixel.
  EXPECT_TRUE(frame.GetPixel(kVehicle.x - 12, kVehicle.y).SameRGB(kArrow));
  // The pixel behind the arrow's tail. Together with the one above it shows which way the arrow
  // points: a symmetrical mark or one turned to the east would fail.
  EXPECT_FALSE(frame.GetPixel(kVehicle.x + 14, kVehicle.y).SameRGB(kArrow));
  // Without a position nothing is drawn there; painting stays inside the rectangle.
  visor.BorraPosicion();
  // A new bitmap is expected to be black, so black at (60, 60) means that pixel was left alone and
  // any other colour at (30, 30) means it was painted.
  TDibIGformat small;
  small.Crea(100, -100, 32);
  IDC dc(&small);
  visor.RepintateI(dc, TRectIG(10, 10, 50, 50), false);
  EXPECT_TRUE(small.GetPixel(60, 60).SameRGB(TColorIG(0, 0, 0)));
  EXPECT_FALSE(small.GetPixel(30, 30).SameRGB(TColorIG(0, 0, 0)));
}

TEST_F(MapView, ShownObjectsFollowTheDataTree) {
  visor.SetEscala(3.0);  // no points of interest in the way
  // The centre is set by hand below, so the view must not follow the vehicle. The position goes
  // too, which keeps the arrow out of the sampled pixels.
  visor.SetSiguePosicion(false);
  visor.BorraPosicion();
  // A point of the loop track on Central Street, off the route.
  const TPuntoCoord onTrack(1.0060, 40.0075);
  visor.SetCentro(onTrack.Lon(), onTrack.Lat());
  // The same ground point is sampled three times while layers are taken away: first the track,
  // then the road beneath it, then bare land. Each sample must differ from what the removed layer
  // showed.
  const TColorIG track = PixelAt(onTrack);
  EXPECT_FALSE(track.SameRGB(kLand));
  // The folder is deleted directly, without telling the view. The next paint has to find the
  // change in the tree by itself.
  delete datos.GetCarpetaTracks();
  const TColorIG road = PixelAt(onTrack);
  EXPECT_FALSE(road.SameRGB(track));
  // Switching the vector map off leaves bare ground (the photo's tint).
  datos.GetCarpetaMapas()->Hijo(1)->Deactivate();
  // Both maps have to be off: child 1 is the vector map and child 0 the orthophoto, as the file
  // names in the map controls test show.
  datos.GetCarpetaMapas()->Hijo(0)->Deactivate();
  EXPECT_TRUE(PixelAt(onTrack).SameRGB(kLand));
}

TEST_F(MapView, OpenedFilesShowOnTheMap) {
  const char* gpx =
      "<gpx><wpt lat=\"40.0066\" lon=\"1.0070\"><name>Kiosk</name></wpt><trk><trkseg>"
      "<trkpt lat=\"40.0045\" lon=\"1.0030\"/><trkpt lat=\"40.0055\" lon=\"1.0030\"/></trkseg></trk></gpx>";
  DString error;
  // The result counts the objects opened: one waypoint and one track make 2.
  ASSERT_EQ(datos.AbreGpx(gpx, std::strlen(gpx), "walk.gpx", error), 2);
  visor.SetEscala(3.0);
  visor.SetSiguePosicion(false);
  visor.SetCentro(1.0050, 40.0055);
  // The track runs from latitude 40.0045 to 40.0055 at one longitude, so 40.0050 lies on its line,
  // halfway between the two points and clear of both ends.
  EXPECT_TRUE(PixelAt(TPuntoCoord(1.0030, 40.0050)).SameRGB(TColorIG(220, 40, 40)));
  EXPECT_TRUE(PixelAt(TPuntoCoord(1.0070, 40.0066)).SameRGB(TColorIG(200, 30, 60)));
  // A tap next to the opened waypoint selects it.
  TPointIG pixel;
  ASSERT_TRUE(visor.CoordsAPantalla(TPuntoCoord(1.0070, 40.0066), pixel));
  // Press and release at the same pixel make a tap. The 3 pixels to the side check that a near
  // miss still selects.
  visor.MouseDown(pixel.x + 3, pixel.y, 1, 0.0);
  visor.MouseUp(pixel.x + 3, pixel.y, 1);
  ASSERT_NE(visor.GetObjetoSeleccionado(), nullptr);
  DString name;
  visor.GetObjetoSeleccionado()->GetName(name);
  EXPECT_STREQ(name.Get_str(), "Kiosk");
}

TEST_F(MapView, DragPansAndStopsFollowing) {
  TDibIGformat frame;
  Render(frame);  // following the position
  TPuntoCoord before;
  visor.PantallaACoords(240, 400, before);
  visor.MouseDown(240, 400, 1, 0.0);
  visor.MouseMove(243, 402, 1, 0.0);  // inside the tap tolerance: no drag yet
  // The pan counts from the press, not from where the tolerance was passed: the pointer went from
  // 240 to 340, so the ground must have moved the full 100 pixels, the first 3 included.
  visor.MouseMove(340, 400, 1, 0.0);
  visor.MouseUp(340, 400, 1);
  EXPECT_FALSE(visor.SiguePosicion());
  // The ground point that was under the pointer moved with it.
  TPointIG pixel;
  ASSERT_TRUE(visor.CoordsAPantalla(before, pixel));
  EXPECT_NEAR(pixel.x, 340, 1);
  EXPECT_NEAR(pixel.y, 400, 1);
  TPuntoCoord cursor;
  EXPECT_FALSE(visor.GetCursor(cursor));  // a drag sets no cursor
}

TEST_F(MapView, WheelZoomKeepsThePointUnderThePointer) {
  visor.SetSiguePosicion(false);
  TDibIGformat frame;
  Render(frame);
  TPuntoCoord under;
  visor.PantallaACoords(100, 200, under);
  // One wheel notch is 120 and halves the scale, here from 2 metres per pixel to 1. The pointer is
  // well away from the middle, since a zoom about the middle would pass unnoticed there.
  visor.ZoomWheel(120, {100, 200});  // turned up: in
  EXPECT_DOUBLE_EQ(visor.GetEscala(), 1.0);
  TPointIG pixel;
  ASSERT_TRUE(visor.CoordsAPantalla(under, pixel));
  EXPECT_NEAR(pixel.x, 100, 1);
  EXPECT_NEAR(pixel.y, 200, 1);
  // A double click zooms in by a factor of four: 1.0 becomes 0.25.
  visor.MouseDblClick(100, 200);
  EXPECT_DOUBLE_EQ(visor.GetEscala(), 0.25);
  // Forty notches out in one event would go far beyond the largest scale, so the result must be
  // held at the limit.
  visor.ZoomWheel(-120 * 40, {0, 0});
  EXPECT_DOUBLE_EQ(visor.GetEscala(), TVisor_Zuntemap_Comun::kEscalaMax);
}

TEST_F(MapView, TapSetsTheCursorAndSelectsTheNearestObject) {
  visor.SetSiguePosicion(false);
  TElementoGPS* castle = datos.GetRaizBalizas()->Hijo(3);
  TPuntoCoord at;
  ASSERT_TRUE(TVisor_Zuntemap_Comun::PosicionObjeto(castle, at));
  visor.SetCentro(at.Lon(), at.Lat());
  TDibIGformat frame;
  Render(frame);
  visor.MouseDown(250, 405, 1, 0.0);
  visor.MouseUp(250, 405, 1);
  EXPECT_EQ(visor.GetObjetoSeleccionado(), castle);
  TPuntoCoord cursor;
  ASSERT_TRUE(visor.GetCursor(cursor));
  // The castle is at (240, 400) and the tap 10 right and 5 below it: about 11.18 pixels, or 22.4
  // metres at 2 metres per pixel. The cursor must therefore be at the tapped point and not moved
  // onto the selected object.
  EXPECT_NEAR(cursor.Distancia(at), std::hypot(10, 5) * 2.0, 1.0);
  EXPECT_TRUE(visor.isObjectCentered(castle));
  // Deleted, it is no longer selected nor centred.
  delete castle;
  EXPECT_EQ(visor.GetObjetoSeleccionado(), nullptr);
  // The pointer is dangling here on purpose. The view has to answer from the address alone,
  // without reading the object.
  EXPECT_FALSE(visor.isObjectCentered(castle));
  Render(frame);  // paints without the deleted object
}

TEST_F(MapView, ATapNeverSelectsAnObjectFarOffScreen) {
  visor.SetSiguePosicion(false);
  visor.SetEscala(TVisor_Zuntemap_Comun::kEscalaMin);
  TElementoGPS* castle = datos.GetRaizBalizas()->Hijo(3);
  TPuntoCoord at;
  ASSERT_TRUE(TVisor_Zuntemap_Comun::PosicionObjeto(castle, at));
  // Zoomed in, a drag takes the castle `west` pixels left of where it was
  // and the tap lands there: at 65536 pixels the square of the distance is
  // 2^32, which a 32-bit sum wraps to 0.
  for (const int west : {65536, 54969, 100000}) {
    // The other widths test the same sum: the square of 54969 is 3021590961, which as a signed
    // 32-bit number is -1273376335 and so smaller than any tolerance. 100000 goes well beyond the
    // 32-bit range.
    SCOPED_TRACE(west);
    // The drag of the round before moved the map, so each round puts the castle back in the
    // middle.
    visor.SetCentro(at.Lon(), at.Lat());
    TDibIGformat frame;
    Render(frame);
    const TPointIG start(240, 400);
    visor.MouseDown(start.x, start.y, 1, 0.0);
    visor.MouseMove(start.x - west, start.y, 1, 0.0);
    visor.MouseUp(start.x - west, start.y, 1);
    TPointIG moved;
    ASSERT_TRUE(visor.CoordsAPantalla(at, moved));
    // The castle now lies near x = 240 - west, so adding west brings the tap back to about 240.
    // The tap is on the screen and exactly west pixels from the castle; the two checks below
    // confirm the first part.
    const TPointIG tap(moved.x + west, moved.y);
    ASSERT_GE(tap.x, 0);
    ASSERT_LT(tap.x, kScreen.right);
    visor.MouseDown(tap.x, tap.y, 1, 0.0);
    visor.MouseUp(tap.x, tap.y, 1);
    EXPECT_EQ(visor.GetObjetoSeleccionado(), nullptr);
  }
}

TEST_F(MapView, CommandsAreLoggedAndAnsweredPerIdAndArgument) {
  TCommandZuntemapadv zoomIn(kCmdZoomIn);
  EXPECT_TRUE(visor.PreCommandLog(zoomIn));
  // The setting changes only the answer. The call that is refused next is recorded all the same,
  // so both ids appear in the list.
  visor.SetPreCommandLog(false);
  EXPECT_FALSE(visor.PreCommandLog(TCommandZuntemapadv(130, "0")));
  EXPECT_EQ(visor.PreCommandLogIds(), (std::vector<int>{101, 130}));

  EXPECT_EQ(visor.EjecutaComanda(zoomIn), 1);
  EXPECT_DOUBLE_EQ(visor.GetEscala(), 1.0);
  TElementoGPS* made = datos.GetRaizBalizas()->Hijo(0);
  // Results are set per command id before the command runs. The object given here is handed back
  // in the command's own objeto field, which starts as null.
  visor.SetResultadoComanda(kCmdSaveTrack, 1, made);
  visor.SetResultadoComanda(kCmdScreenshot, 0);
  TCommandZuntemapadv create(kCmdSaveTrack, "x", nullptr, 3, 7);
  EXPECT_EQ(visor.EjecutaComanda(create), 1);
  EXPECT_EQ(create.objeto, made);
  TCommandZuntemapadv failing(kCmdScreenshot);
  EXPECT_EQ(visor.EjecutaComanda(failing), 0);
  // The three executed commands are zoom in, save track and screenshot, in that order. The two
  // calls to PreCommandLog above go into their own list and do not count here.
  ASSERT_EQ(visor.RegistroComandas().size(), 3u);
  const auto& logged = visor.RegistroComandas()[1];
  EXPECT_EQ(logged.id, 205);
  EXPECT_EQ(logged.argumento, "x");
  EXPECT_EQ(logged.flag, 3);
  EXPECT_EQ(logged.valor, 7);
  EXPECT_EQ(logged.extra, -1);
  EXPECT_EQ(visor.RegistroComandas()[2].resultado, 0);

  // States: set per (id, argument), else the view's own answer.
  TVisor_ZuntemapPocket::TEstadoComanda state;
  state.kind = 1;
  state.checked = true;
  state.enabled = false;
  visor.SetEstadoComanda(290, "0", state);
  int kind = -1;
  // The starting values are the opposite of what is expected, so each of the four results must
  // really have been written.
  bool checked = false, visible = false, enabled = true;
  visor.EstadoComanda(TCommandZuntemapadv(290, "0"), kind, checked, visible, enabled);
  EXPECT_EQ(kind, 1);
  EXPECT_TRUE(checked);
  EXPECT_TRUE(visible);
  EXPECT_FALSE(enabled);
  // The argument is part of the key: the state set for "0" does not apply to "1", which gets the
  // view's own answer.
  visor.EstadoComanda(TCommandZuntemapadv(290, "1"), kind, checked, visible, enabled);
  EXPECT_EQ(kind, 0);
  EXPECT_FALSE(checked);
  visor.CancelMovingMap();
  visor.EstadoComanda(TCommandZuntemapadv(130), kind, checked, visible, enabled);
  EXPECT_FALSE(checked);
  TCommandZuntemapadv follow(kCmdMapMode);
  visor.EjecutaComanda(follow);
  visor.EstadoComanda(follow, kind, checked, visible, enabled);
  EXPECT_TRUE(checked);
}

// Command 130 switches the cursor mode and only that: following the vehicle
// (2512) has a state of its own.
TEST_F(MapView, TheCursorModeIsSwitchedByItsCommandApartFromFollowing) {
  visor.SetSiguePosicion(true);
  TDibIGformat frame;
  Render(frame);
  const auto checkedState = [&](int id) {
    int kind = -1;
    bool checked = false, visible = false, enabled = false;
    visor.EstadoComanda(TCommandZuntemapadv(id), kind, checked, visible, enabled);
    return checked;
  };
  EXPECT_FALSE(checkedState(kCmdMapMode));
  EXPECT_TRUE(checkedState(kCmdAutoCentre));
  TCommandZuntemapadv cursor(kCmdMapMode);
  // Switching the mode on puts the cursor in the middle of the view and stops following, otherwise
  // the map would move away beneath it.
  EXPECT_EQ(visor.EjecutaComanda(cursor), 1);
  EXPECT_TRUE(checkedState(kCmdMapMode));
  EXPECT_FALSE(checkedState(kCmdAutoCentre)) << "the map holds still under the cursor";
  TPuntoCoord at;
  ASSERT_TRUE(visor.GetCursor(at));
  TPointIG pixel;
  ASSERT_TRUE(visor.CoordsAPantalla(at, pixel));
  EXPECT_NEAR(pixel.x, visor.pointerPos.x, 1);
  EXPECT_NEAR(pixel.y, visor.pointerPos.y, 1);
  // The middle of the view, not the vehicle low in it.
  EXPECT_NEAR(pixel.x, 240, 1);
  EXPECT_NEAR(pixel.y, 400, 1);
  // The same command switches the mode off again.
  EXPECT_EQ(visor.EjecutaComanda(cursor), 1);
  EXPECT_FALSE(checkedState(kCmdMapMode));
  // Following again leaves the cursor mode alone.
  visor.EjecutaComanda(cursor);
  // Turning the cursor on stopped the following, so this command has something to switch back on.
  // Afterwards both states are checked at once, which shows that neither excludes the other.
  TCommandZuntemapadv follow(kCmdAutoCentre);
  visor.EjecutaComanda(follow);
  EXPECT_TRUE(checkedState(kCmdAutoCentre));
  EXPECT_TRUE(checkedState(kCmdMapMode));
  // The end of a picking page ends it.
  visor.SetToolMode(TVisor_ZuntemapPocket::kModoElegirLugar);
  visor.SetToolMode(0);
  EXPECT_FALSE(checkedState(kCmdMapMode));
}

TEST_F(MapView, ShowObjectCommandCentresAndSelectsIt) {
  TElementoGPS* office = datos.GetRaizBalizas()->Hijo(1);
  TCommandZuntemapadv show(kCmdShowOnMap, "forceAnimation", office);
  EXPECT_EQ(visor.EjecutaComanda(show), 1);
  EXPECT_EQ(visor.GetObjetoSeleccionado(), office);
  // Showing an object has to end following, or the next paint would take the map back to the
  // vehicle.
  EXPECT_FALSE(visor.SiguePosicion());
  TDibIGformat frame;
  Render(frame);
  EXPECT_TRUE(visor.isObjectCentered(office));
}

TEST_F(MapView, ShowObjectCommandFailsForAnObjectItCannotShow) {
  TElementoGPS* office = datos.GetRaizBalizas()->Hijo(1);
  // Something is selected beforehand, so that a failed command which cleared the selection would
  // be noticed.
  visor.SetObjetoSeleccionado(office);
  // A folder has no place on the map; a deleted waypoint is gone.
  TCommandZuntemapadv folder(kCmdShowOnMap, "", datos.GetRaizBalizas());
  EXPECT_EQ(visor.EjecutaComanda(folder), 0);
  TElementoGPS* gone = datos.GetRaizBalizas()->Hijo(2);
  delete gone;
  // Only the address of the deleted waypoint goes into the command. The view must recognise that
  // it is no longer in the tree without reading it.
  TCommandZuntemapadv deleted(kCmdShowOnMap, "", gone);
  EXPECT_EQ(visor.EjecutaComanda(deleted), 0);
  EXPECT_EQ(visor.RegistroComandas().back().resultado, 0);
  EXPECT_EQ(visor.GetObjetoSeleccionado(), office) << "the selection stays";
}

TEST_F(MapView, DisplayModesAndTheOneShotNotice) {
  visor.SetModoVisualizacion(20, true);
  // A second mode is switched on so that switching off 20 can be seen to leave it alone.
  visor.SetModoVisualizacion(3, true);
  EXPECT_TRUE(visor.GetModoVisualizacion(20));
  visor.SetModoVisualizacion(20, false);
  EXPECT_FALSE(visor.GetModoVisualizacion(20));
  EXPECT_TRUE(visor.GetModoVisualizacion(3));
  // Setting mode 0 clears a mode that was set before.
  visor.SetModoVisualizacion(0);
  EXPECT_FALSE(visor.GetModoVisualizacion(3));
  visor.SetModoVisualizacion(99, true);  // out of range: ignored
  EXPECT_FALSE(visor.GetModoVisualizacion(99));
  // The one-shot notice is read once.
  EXPECT_FALSE(visor.LeeAvisoUnaVez());
  visor.SetAvisoUnaVez();
  EXPECT_TRUE(visor.LeeAvisoUnaVez());
  EXPECT_FALSE(visor.LeeAvisoUnaVez());
}

TEST_F(MapView, StartsProgramsNamedWithExe) {
  TempFolder folder;
  // The script writes its first argument to a file beside itself, which is the sign that it ran.
  // It is stored without an extension although the view is asked for updater.exe, so the name must
  // be found without the .exe.
  folder.Write("updater", "#!/bin/sh\necho \"$1\" > \"$(dirname \"$0\")/started\"\n");
  std::filesystem::permissions(folder.Native("updater"), std::filesystem::perms::owner_all);
  const std::u16string program = folder.Path(u"updater.exe");
  DString error;
  ASSERT_TRUE(visor.ArrancaPrograma(DString(reinterpret_cast<const WCHAR*>(program.c_str())).Get_str(),
                                    "now", error))
      << error.Get_str();
  const std::string marker = folder.Native("started");
  // The program runs on its own after ArrancaPrograma returns, so the file may come later. The
  // loop looks every 10 ms, for 5 seconds at most, and stops as soon as the file is there.
  for (int i = 0; i < 500 && !std::filesystem::exists(marker); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(std::filesystem::exists(marker));
  EXPECT_FALSE(visor.ArrancaPrograma("\\nowhere\\missing.exe", "", error));
  EXPECT_FALSE(error.IsEmpty());
}

TEST_F(MapView, ScaleBarFileNameAndRadarForTheMapControls) {
  visor.SetEscala(2.0);
  struct Case {
    int room;
    int bar;
    const char* text;
  };
  // The bar is the longest round length (1, 2 or 5 times a power of ten) that fits the room. At 2
  // metres per pixel, 99 pixels are 198 m, so the bar is 100 m or 50 pixels; 300 pixels are 600 m
  // and give 500 m or 250 pixels. With no room there is no bar.
  const Case cases[] = {{100, 100, "200 m"}, {99, 50, "100 m"}, {300, 250, "500 m"},
                        {600, 500, "1 km"},  {1, 1, "2 m"},     {0, 0, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room);
    TPointIG p1(20, 30), p2(20 + c.room, 60);
    DString text;
    double metres = 0;
    ASSERT_EQ(visor.DatosEscala(p1, p2, text, metres), c.text != nullptr);
    if (c.text == nullptr) continue;
    EXPECT_EQ(p2.x - p1.x, c.bar);
    // The right end stays and the left end moves in: for a room of 99, p2.x remains 119 and p1.x
    // becomes 69.
    EXPECT_EQ(p2.x, 20 + c.room);
    EXPECT_STREQ(text.Get_str(), c.text);
  }
  // The vector map covers the town; without it the orthophoto is the file.
  TDibIGformat frame;
  Render(frame);
  DString name;
  ASSERT_TRUE(visor.CurrentFileName(name));
  EXPECT_STREQ(name.Get_str(), "norland_sudria.zmv");
  datos.GetCarpetaMapas()->Hijo(1)->Deactivate();
  // There is no paint in between: the answer must follow the data tree at once.
  ASSERT_TRUE(visor.CurrentFileName(name));
  EXPECT_STREQ(name.Get_str(), "portavella_ortho.ecw");
  datos.GetCarpetaMapas()->Hijo(0)->Deactivate();
  EXPECT_FALSE(visor.CurrentFileName(name));

  TVisor_ZuntemapPocket::TRadar radar;
  EXPECT_FALSE(visor.GetRadar(radar));
  radar.valor = 62;
  radar.referencia = 50;
  radar.marcador = 300;
  radar.texto = "50";
  visor.SetRadar(radar);
  TVisor_ZuntemapPocket::TRadar read;
  ASSERT_TRUE(visor.GetRadar(read));
  EXPECT_EQ(read.valor, 62);
  EXPECT_STREQ(read.texto.Get_str(), "50");
  visor.BorraRadar();
  EXPECT_FALSE(visor.GetRadar(read));
}

TEST_F(MapView, RichTextAttachmentsBecomeLabelText) {
  struct Case {
    const char* in;
    const char* text;
    const char* title;
  };
  // Text without a complete tag is plain and stays as it is, so "<p unterminated" is kept, while
  // the open "<i" after a real tag is dropped. Runs of blank lines shrink to one. Characters come
  // out as UTF-8, so 233 in HTML and e9 in RTF both give C3 A9. A number beyond Unicode stays as
  // written, and a surrogate becomes a question mark.
  const Case cases[] = {
      {"Hello   world\n\n\n\nBye\n", "Hello world\n\nBye", ""},
      {"<html><head><title>Menu &amp; more</title><style>p{}</style></head><body><p>Soup &lt;hot&gt;</p>"
       "<p>Bread&#233;<br>Wine</p><script>if (a<b) x();</script></body></html>",
       "Soup <hot>\n\nBread\xC3\xA9\nWine", "Menu & more"},
      {"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\*\\generator X;}\\f0 Caf\\'e9 open\\par Tue\\{2\\}}",
       "Caf\xC3\xA9 open\nTue{2}", ""},
      {"ok <b>bold</b> <i", "ok bold", ""},
      {"<p unterminated", "<p unterminated", ""},
      {"<b>&#99999999; &#xD800; &unknown; &</b>", "&#99999999; ? &unknown; &", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    DString text, title;
    ASSERT_TRUE(TVisor_ZuntemapPocket::ConvierteTexto(c.in, std::strlen(c.in), text, title));
    EXPECT_STREQ(text.Get_str(), c.text);
    EXPECT_STREQ(title.Get_str(), c.title);
  }
  TempFolder folder;
  folder.Write("note.html", "<p>Open <i>daily</i></p>");
  // The old contents show that a conversion replaces what was in the strings, and that a failed
  // one leaves the text empty rather than stale.
  DString text("old"), title("old");
  ASSERT_TRUE(visor.Convierte_Texto_Enriquecido(DString(folder.Native("note.html").c_str()), text, title));
  EXPECT_STREQ(text.Get_str(), "Open daily");
  EXPECT_FALSE(visor.Convierte_Texto_Enriquecido(DString(folder.Native("none.html").c_str()), text, title));
  EXPECT_TRUE(text.IsEmpty());
}

TEST_F(MapView, StartUpFilesOpenFromTheCommandLineThenWithTheMainPage) {
  TempFolder folder;
  const std::string gpx = "<gpx><wpt lat=\"40.005\" lon=\"1.005\"><name>W</name></wpt></gpx>";
  folder.Write("a walk.gpx", gpx);
  folder.Write("b.GPX", gpx);
  // Four kinds of argument: an option, a quoted path with a space, a file of another type and a
  // GPX file that does not exist. Only the second opens; the last is named in the errors.
  const std::string line = "-demo \"" + folder.Native("a walk.gpx") + "\" notes.txt " + folder.Native("gone.gpx");
  // The list is separated by semicolons, and the blank entry at its end must not count as a file.
  // The capital extension checks that case does not matter.
  const std::string autoOpen = folder.Native("b.GPX") + " ; ";
  const int before = datos.GetRaiz()->NumHijos();
  // The result counts only the files of the command line. The list in the last argument is kept
  // until Carga_AutoOpen2.
  EXPECT_EQ(visor.Carga_AutoOpen1(line.c_str(), 480, 800, autoOpen.c_str()), 1);
  EXPECT_NE(std::string(visor.ErroresAutoOpen().Get_str()).find("gone.gpx"), std::string::npos);
  EXPECT_EQ(datos.GetRaiz()->NumHijos(), before + 1);
  EXPECT_EQ(visor.Carga_AutoOpen2(), 1);
  EXPECT_EQ(visor.Carga_AutoOpen2(), 0);  // once
  EXPECT_EQ(datos.GetRaiz()->NumHijos(), before + 2);
  // The screen is the view until the first paint.
  TPointIG pixel;
  ASSERT_TRUE(visor.CoordsAPantalla(TPuntoCoord(demo::kTrack[6].lon, demo::kTrack[6].lat), pixel));
  EXPECT_EQ(pixel, kVehicle);
}

TEST_F(MapView, AttachmentsGoToTheSystem) {
  TempFolder folder;
  folder.Write("tool", "#!/bin/sh\ntouch \"$(dirname \"$0\")/ran\"\n");
  std::filesystem::permissions(folder.Native("tool"), std::filesystem::perms::owner_all);
  folder.Write("note.txt", "text");
  DString out;
  ASSERT_TRUE(visor.Ejecuta_Adjunto(nullptr, DString(folder.Native("tool").c_str()), out, false, 0, nullptr, nullptr))
      << out.Get_str();
  for (int i = 0; i < 500 && !std::filesystem::exists(folder.Native("ran")); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(std::filesystem::exists(folder.Native("ran")));
  // A text file without the execute permission cannot be started as a program; the reason comes
  // back in out.
  EXPECT_FALSE(visor.Ejecuta_Adjunto(nullptr, DString(folder.Native("note.txt").c_str()), out, false, 0, nullptr, nullptr));
  EXPECT_FALSE(out.IsEmpty());
  EXPECT_FALSE(visor.Ejecuta_Adjunto(nullptr, DString(""), out, false, 0, nullptr, nullptr));
}

TEST_F(MapView, TheCursorAsAPlace) {
  TGeoCode place;
  EXPECT_FALSE(visor.GetSelectedPos(place));
  visor.SetSiguePosicion(false);
  visor.SetEscala(1.0);
  visor.SetCentro(1.0130, 40.0020);  // on Harbour Road, between two crossings
  TDibIGformat frame;
  Render(frame);
  visor.MouseDown(240, 400, 1, 0.0);
  visor.MouseUp(240, 400, 1);
  ASSERT_TRUE(visor.GetSelectedPos(place));
  EXPECT_EQ(place.tipo, kGeoMapa);  // no address service: the bare position
  EXPECT_LT(place.coord.Distancia(TPuntoCoord(1.0130, 40.0020)), 1.0);
  TServicioLugares lugares;
  // The cursor has not moved. With the service attached, the same point is now answered as a
  // street address.
  visor.SetServicioLugares(&lugares);
  ASSERT_TRUE(visor.GetSelectedPos(place));
  EXPECT_EQ(place.tipo, kGeoDireccion);
  EXPECT_STREQ(place.calle.Get_str(), "Harbour Road");
  EXPECT_GE(place.numero, 1);
}

TEST_F(MapView, NightModeCommandSwitchesTheConfiguration) {
  TConfig config;
  TCommandZuntemapadv toggle(kCmdDayNight);
  // Without a configuration there is nothing to switch.
  EXPECT_EQ(visor.EjecutaComanda(toggle), 0);
  visor.SetConfig(&config);
  config.nightMode.SetValor(false);
  struct Case {
    const char* argument;
    bool night;
  };
  // The cases build on each other. "1" switches on and "0" off; the empty argument toggles, so the
  // last two turn the mode off and on again.
  const Case cases[] = {{"1", true}, {"0", false}, {"2", true}, {"", false}, {"", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    TCommandZuntemapadv command(kCmdDayNight, c.argument);
    EXPECT_EQ(visor.EjecutaComanda(command), 1);
    EXPECT_EQ(config.nightMode.IsOn(), c.night);
  }
  // The configuration is local to the test and dies before the fixture's view, so the view has to
  // let go of it first.
  visor.SetConfig(nullptr);
}

// The banners' controller follows the view's configuration: one made over
// a configuration that went away must not outlive it.
TEST_F(MapView, TheBannerControllerFollowsTheConfiguration) {
  EXPECT_EQ(visor.GetInAppAdsController(), nullptr);
  TConfigStore withoutStore, withStore;
  // Held by a pointer so that it can be destroyed in the middle of the test, once the view has
  // changed to the other configuration.
  auto without = std::make_unique<TConfig>(&withoutStore);
  TConfig with(&withStore);
  with.adsServer.SetValor("/nowhere/ads.txt");
  visor.SetConfig(without.get());
  DString key;
  const auto ignore = [](VectorS<AdsData>&, void*, bool) {};
  ASSERT_NE(visor.GetInAppAdsController(), nullptr);
  EXPECT_FALSE(visor.GetInAppAdsController()->DownloadBanner(key, 480, 800, 1.0f, false, ignore, nullptr))
      << "no list address, no download";
  visor.SetConfig(&with);
  without.reset();
  // The controller is asked for again, since the one obtained before belonged to the configuration
  // that has just been destroyed.
  InAppAdsController* controller = visor.GetInAppAdsController();
  ASSERT_NE(controller, nullptr);
  EXPECT_TRUE(controller->DownloadBanner(key, 480, 800, 1.0f, false, ignore, nullptr))
      << "the controller reads the configuration the view has now";
  visor.SetConfig(nullptr);
  EXPECT_EQ(visor.GetInAppAdsController(), nullptr);
}

// Mean brightness of a frame's pixels, 0-255.
double MeanBrightness(const TDibIG& frame) {
  double sum = 0;
  for (int y = 0; y < frame.AbsHeight(); ++y) {
    for (int x = 0; x < frame.Width(); ++x) {
      const TColorIG p = frame.GetPixel(x, y);
      // The three channels weigh the same, which is enough to tell a dark map from a light one.
      sum += (p.red + p.green + p.blue) / 3.0;
    }
  }
  return sum / (frame.Width() * frame.AbsHeight());
}

// In night mode the ground, the areas and the streets take dark colours
// (the map does not dazzle in the dark); by day they come back.
TEST_F(MapView, TheNightModeDrawsTheMapDark) {
  TConfig config;
  visor.SetConfig(&config);
  TDibIGformat day, night, dayAgain;
  config.nightMode.SetValor(false);
  Render(day);
  // The view is not told about the change: it has to read the setting again at each paint.
  config.nightMode.SetValor(true);
  Render(night);
  config.nightMode.SetValor(false);
  Render(dayAgain);
  // The two limits lie far apart, so a map that is only slightly dimmed fails at night.
  EXPECT_GT(MeanBrightness(day), 180.0);
  EXPECT_LT(MeanBrightness(night), 90.0);
  // Nothing of the night colours may remain, for example in a cache. Zero means that no pixel is
  // off by more than the 3 per channel that Differing allows.
  EXPECT_EQ(Differing(day, dayAgain), 0.0);
  visor.SetConfig(nullptr);
}

TEST_F(MapView, QuitSubOperationsAndActionsAreLoggedAndAnsweredAsSet) {
  EXPECT_TRUE(visor.Salir(true));
  visor.SetPuedeSalir(false);
  EXPECT_FALSE(visor.Salir(false));
  // A refused request to quit is recorded like a granted one.
  EXPECT_EQ(visor.RegistroSalir(), (std::vector<bool>{true, false}));
  EXPECT_EQ(visor.SubOperacion(4, 0), 1);
  EXPECT_EQ(visor.SubOperacion(10, 0), 0);
  EXPECT_EQ(visor.RegistroSubOperaciones().size(), 2u);
  // An action runs inside the command and may replace itself.
  int runs = 0;
  // The action clears its own entry while it is still running. The view must keep the callable
  // alive until it returns, or the captured references would go with the entry.
  visor.SetAccionComanda(7000, [&](TCommandZuntemapadv& command) {
    ++runs;
    command.valor = 5;
    visor.SetAccionComanda(7000, nullptr);
  });
  TCommandZuntemapadv first(7000);
  visor.EjecutaComanda(first);
  TCommandZuntemapadv second(7000);
  visor.EjecutaComanda(second);
  EXPECT_EQ(runs, 1);
  // The log shows the value that the action wrote into the command, not the one the command was
  // created with.
  EXPECT_EQ(visor.RegistroComandas().front().valor, 5);
  visor.BorraRegistros();
  EXPECT_TRUE(visor.RegistroSalir().empty());
  EXPECT_TRUE(visor.RegistroSubOperaciones().empty());
}

namespace {

// While a page chooses a bearing on the map, a tap makes the heading the
// bearing from the vehicle to the point tapped; once the mode ends the
// heading is the receiver's again and the cursor of the choice is gone.
TEST_F(MapView, TheBearingModeTurnsATapIntoTheHeading) {
  visor.SetSiguePosicion(false);
  visor.SetCentro(demo::kTrack[6].lon, demo::kTrack[6].lat);  // the vehicle in the middle
  TDibIGformat frame;
  Render(frame);
  visor.SetToolMode(TVisor_ZuntemapPocket::kModoElegirRumbo);
  struct Case {
    int dx, dy;
    double bearing;
  };
  // Screen y grows downwards, so -150 is north of the vehicle. At 150 pixels a rounding of half a
  // pixel turns the bearing by about 0.2 degrees, well within the tolerance of 1.
  for (const Case& c : {Case{150, 0, 90}, Case{0, -150, 0}, Case{-150, 0, 270}, Case{0, 150, 180}}) {
    SCOPED_TRACE(c.bearing);
    visor.MouseDown(240 + c.dx, 400 + c.dy, 1, 0);
    visor.MouseUp(240 + c.dx, 400 + c.dy, 1);
    TValCampo value;
    const double heading = TTablaCampos::Global().Valor(kCampoRumbo, value);
    // The difference is brought into -180 to 180 before it is compared, because 359.5 and 0 are
    // close: 359.5 + 540 = 899.5, modulo 360 that is 179.5, and less 180 it is -0.5.
    EXPECT_NEAR(std::fmod(heading - c.bearing + 540.0, 360.0) - 180.0, 0.0, 1.0);
  }
  TPuntoCoord cursor;
  EXPECT_TRUE(visor.GetCursor(cursor));
  visor.SetToolMode(0);
  // The field table is global and outlives the view, so a heading left fixed here would reach the
  // tests that run afterwards.
  EXPECT_FALSE(TTablaCampos::Global().Fijado(kCampoRumbo));
  EXPECT_FALSE(visor.GetCursor(cursor)) << "the choice's cross goes with its page";
}

}  // namespace

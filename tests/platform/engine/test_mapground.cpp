// The map's kept ground: after every change of what it depends on, the
// ground it gives is, pixel for pixel, the one painted afresh, and it is
// copied or shifted only where the view stayed or moved by whole pixels.
// A drag moves the view by whole pixels. The kept street names, likewise,
// are the names written afresh after every change.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CapaMapa.h"
#include "DatosZuntemap.h"
#include "DemoTrack.h"
#include "DibIG.h"
#include "IDC.h"
#include "PintorMapa.h"
#include "RotulosCalles.h"
#include "VisorPocket.h"

namespace {

// What the ground is painted for.
struct Estado {
  int ancho = 480, alto = 800;  // the target's
  TRectIG rect{0, 60, 480, 740};
  TVistaMapa vista;
  bool noche = false;
  bool conDatos = true;
};

Estado Inicial() {
  Estado e;
  e.vista.anchor = {demo::kTownLon, demo::kTownLat};
  e.vista.anchorX = 240;
  e.vista.anchorY = 400;
  e.vista.metresPerPixel = 1.5;
  e.vista.rotation = 20.0;
  return e;
}

// A target of the state's size full of a colour the ground never has.
void Lienzo(TDibIG& frame, const Estado& e) {
  frame.Crea(e.ancho, -e.alto, 32);
  IDC dc(&frame);
  dc.SetBrush(TColorIG(1, 2, 3));
  dc.Rectangle(TRectIG(0, 0, e.ancho, e.alto));
}

bool MismosPixeles(const TDibIG& a, const TDibIG& b) {
  if (a.Width() != b.Width() || a.AbsHeight() != b.AbsHeight()) return false;
  for (int y = 0; y < a.AbsHeight(); ++y) {
    if (std::memcmp(a.Row(y), b.Row(y), size_t(a.Width()) * 4) != 0) return false;
  }
  return true;
}

class MapGround : public ::testing::Test {
 protected:
  // The ground of the state through the layer, and painted afresh.
  void Compara(const Estado& e, TCapaMapa::TOrigen expected) {
    TDibIG kept, fresh;
    Lienzo(kept, e);
    Lienzo(fresh, e);
    const TDatos_Zuntemap* data = e.conDatos ? &datos : nullptr;
    IDC keptDc(&kept);
    capa.Pinta(keptDc, e.rect, e.vista, data, e.noche);
    IDC freshDc(&fresh);
    PintaFondo(freshDc, e.rect, e.vista, data, e.noche);
    EXPECT_EQ(capa.UltimoOrigen(), expected);
    EXPECT_TRUE(MismosPixeles(kept, fresh));
  }
  TDatos_Zuntemap datos;
  TCapaMapa capa;
};

}  // namespace

TEST_F(MapGround, EveryChangeGivesTheFreshGround) {
  using Change = std::function<void(Estado&, TDatos_Zuntemap&)>;
  struct Case {
    const char* name;
    Change change;
    TCapaMapa::TOrigen origin;
  };
  TElementoGPS* vector = datos.GetCarpetaMapas()->Hijo(1);
  const Case cases[] = {
      {"nothing", [](Estado&, TDatos_Zuntemap&) {}, TCapaMapa::kCopiada},
      {"moved right and up", [](Estado& e, TDatos_Zuntemap&) { e.vista.anchorX += 37, e.vista.anchorY -= 12; },
       TCapaMapa::kDesplazada},
      {"moved left and down", [](Estado& e, TDatos_Zuntemap&) { e.vista.anchorX -= 5, e.vista.anchorY += 300; },
       TCapaMapa::kDesplazada},
      {"moved along one axis", [](Estado& e, TDatos_Zuntemap&) { e.vista.anchorY -= 1; }, TCapaMapa::kDesplazada},
      {"moved by half a pixel", [](Estado& e, TDatos_Zuntemap&) { e.vista.anchorX += 0.5; }, TCapaMapa::kPintada},
      {"moved by a whole rectangle", [](Estado& e, TDatos_Zuntemap&) { e.vista.anchorX += 480; },
       TCapaMapa::kPintada},
      {"zoomed in", [](Estado& e, TDatos_Zuntemap&) { e.vista.metresPerPixel = 0.75; }, TCapaMapa::kPintada},
      {"turned", [](Estado& e, TDatos_Zuntemap&) { e.vista.rotation = 300.0; }, TCapaMapa::kPintada},
      {"anchored elsewhere", [](Estado& e, TDatos_Zuntemap&) { e.vista.anchor.lat += 0.0004; },
       TCapaMapa::kPintada},
      {"night", [](Estado& e, TDatos_Zuntemap&) { e.noche = true; }, TCapaMapa::kPintada},
      {"day again", [](Estado& e, TDatos_Zuntemap&) { e.noche = false; }, TCapaMapa::kPintada},
      {"the rectangle moved", [](Estado& e, TDatos_Zuntemap&) { e.rect = TRectIG(0, 40, 480, 720); },
       TCapaMapa::kPintada},
      {"the rectangle shrank", [](Estado& e, TDatos_Zuntemap&) { e.rect = TRectIG(0, 40, 400, 720); },
       TCapaMapa::kPintada},
      {"the target turned to landscape",
       [](Estado& e, TDatos_Zuntemap&) { e.ancho = 800, e.alto = 480, e.rect = TRectIG(0, 0, 800, 420); },
       TCapaMapa::kPintada},
      {"the vector map switched off", [vector](Estado&, TDatos_Zuntemap&) { vector->Deactivate(); },
       TCapaMapa::kPintada},
      {"moved without it", [](Estado& e, TDatos_Zuntemap&) { e.vista.anchorX += 3; }, TCapaMapa::kDesplazada},
      {"the vector map switched on", [vector](Estado&, TDatos_Zuntemap&) { vector->Activate(); },
       TCapaMapa::kPintada},
      {"no data", [](Estado& e, TDatos_Zuntemap&) { e.conDatos = false; }, TCapaMapa::kPintada},
      {"the data back", [](Estado& e, TDatos_Zuntemap&) { e.conDatos = true; }, TCapaMapa::kPintada},
      {"still the same", [](Estado&, TDatos_Zuntemap&) {}, TCapaMapa::kCopiada},
  };
  Estado e = Inicial();
  Compara(e, TCapaMapa::kPintada);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change(e, datos);
    Compara(e, c.origin);
  }
  // Forgotten, the ground is painted again.
  capa.Descarta();
  Compara(e, TCapaMapa::kPintada);
}

// The copy keeps to the clip of the target's context; a rectangle that
// reaches past the target is painted, never kept.
TEST_F(MapGround, TheCopyKeepsToTheClipAndTheTarget) {
  Estado e = Inicial();
  Compara(e, TCapaMapa::kPintada);
  TDibIG frame;
  Lienzo(frame, e);
  IDC dc(&frame);
  dc.PushClipRect(TRectIG(100, 100, 200, 200));
  capa.Pinta(dc, e.rect, e.vista, &datos, false);
  EXPECT_EQ(capa.UltimoOrigen(), TCapaMapa::kCopiada);
  EXPECT_TRUE(frame.GetPixel(99, 150).SameRGB(TColorIG(1, 2, 3)));
  EXPECT_TRUE(frame.GetPixel(150, 200).SameRGB(TColorIG(1, 2, 3)));
  EXPECT_FALSE(frame.GetPixel(150, 150).SameRGB(TColorIG(1, 2, 3)));
  e.rect = TRectIG(-20, 60, 480, 740);
  Compara(e, TCapaMapa::kPintada);
  Compara(e, TCapaMapa::kPintada);
}

// The names kept for a view, written over the ground, against the names
// written afresh (turned blits) after each change: placed anew whenever the
// view or the rectangle changed, in the day's or the night's ink as asked.
TEST(StreetNames, EveryChangeGivesTheFreshNames) {
  struct Case {
    const char* name;
    std::function<void(Estado&)> change;
    bool placed;  // anew
  };
  const Case cases[] = {
      {"nothing", [](Estado&) {}, false},
      {"night", [](Estado& e) { e.noche = true; }, false},
      {"day again", [](Estado& e) { e.noche = false; }, false},
      {"panned by whole pixels", [](Estado& e) { e.vista.anchorX += 37, e.vista.anchorY -= 12; }, true},
      {"panned by half a pixel", [](Estado& e) { e.vista.anchorY += 0.5; }, true},
      {"zoomed in", [](Estado& e) { e.vista.metresPerPixel = 0.8; }, true},
      {"turned", [](Estado& e) { e.vista.rotation = 300.0; }, true},
      {"the vehicle moved, the view following",
       [](Estado& e) { e.vista.anchor = {demo::kTrack[7].lon, demo::kTrack[7].lat}; }, true},
      {"the rectangle shrank", [](Estado& e) { e.rect = TRectIG(0, 40, 400, 720); }, true},
      {"still the same", [](Estado&) {}, false},
  };
  TDatos_Zuntemap datos;
  TRotulosVista kept;
  Estado e = Inicial();
  auto compare = [&](bool placed) {
    TDibIG keptFrame, freshFrame;
    for (TDibIG* frame : {&keptFrame, &freshFrame}) {
      Lienzo(*frame, e);
      IDC dc(frame);
      PintaFondo(dc, e.rect, e.vista, &datos, e.noche);
    }
    IDC keptDc(&keptFrame);
    const auto keptNames = kept.Pinta(keptDc, e.rect, e.vista, e.noche);
    EXPECT_EQ(kept.UltimaColocada(), placed);
    IDC freshDc(&freshFrame);
    const auto freshNames = TRotulosCalles::Global().Pinta(freshDc, e.rect, e.vista, e.noche);
    ASSERT_EQ(keptNames.size(), freshNames.size());
    EXPECT_FALSE(freshNames.empty());
    for (size_t i = 0; i < freshNames.size(); ++i) EXPECT_EQ(keptNames[i].nombre, freshNames[i].nombre);
    EXPECT_TRUE(MismosPixeles(keptFrame, freshFrame));
  };
  compare(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change(e);
    compare(c.placed);
  }
  // Forgotten, the names are placed anew; too far out there are none.
  kept.Descarta();
  compare(true);
  e.vista.metresPerPixel = TRotulosCalles::kEscalaMaxima * 2;
  TDibIG frame;
  Lienzo(frame, e);
  IDC dc(&frame);
  EXPECT_TRUE(kept.Pinta(dc, e.rect, e.vista, false).empty());
}

// No name covers the vehicle's mark: each name that would sits further
// along its street, or is left out; names away from it stay where they
// were, and the kept names are placed anew when the mark moves.
TEST(StreetNames, NamesKeepClearOfTheVehicleMark) {
  Estado e = Inicial();
  e.vista.rotation = 0.0;
  const std::vector<TRotulosCalles::TColocado> free = TRotulosCalles::Global().Coloca(e.rect, e.vista);
  ASSERT_FALSE(free.empty());
  int moved = 0;
  for (const TRotulosCalles::TColocado& name : free) {
    SCOPED_TRACE(name.rotulo.nombre);
    // The mark right on the name's middle.
    const TRectIG& box = name.rotulo.caja;
    const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    const TRectIG mark(cx - 24, cy - 24, cx + 25, cy + 25);
    const auto placed = TRotulosCalles::Global().Coloca(e.rect, e.vista, mark);
    for (const TRotulosCalles::TColocado& other : placed) {
      const TRectIG& b = other.rotulo.caja;
      EXPECT_FALSE(b.left < mark.right && mark.left < b.right && b.top < mark.bottom && mark.top < b.bottom)
          << other.rotulo.nombre << " covers the mark";
    }
    for (const TRotulosCalles::TColocado& other : placed) {
      if (other.rotulo.nombre == name.rotulo.nombre) moved += other.rotulo.x != name.rotulo.x ? 1 : 0;
    }
  }
  EXPECT_GT(moved, 0) << "some names moved along their streets rather than going";
  // The kept names follow the mark.
  TDatos_Zuntemap datos;
  TRotulosVista kept;
  TDibIG frame;
  Lienzo(frame, e);
  IDC dc(&frame);
  kept.Pinta(dc, e.rect, e.vista, false, TRectIG(100, 100, 149, 149));
  kept.Pinta(dc, e.rect, e.vista, false, TRectIG(100, 100, 149, 149));
  EXPECT_FALSE(kept.UltimaColocada());
  kept.Pinta(dc, e.rect, e.vista, false, TRectIG(200, 300, 249, 349));
  EXPECT_TRUE(kept.UltimaColocada());
}

// Dragged, the view moves by exactly the pointer's pixels, so that its
// ground shifts; each frame of the drag, and the one after it, is the
// fresh paint.
TEST(MapDrag, TheViewMovesByWholePixelsAndPaintsAsAFreshView) {
  TDatos_Zuntemap datos;
  TVisor_ZuntemapPocket visor(&datos);
  const TRectIG screen(0, 0, 480, 800);
  visor.SetSiguePosicion(false);
  visor.SetRotacion(33.0);
  visor.SetCentro(demo::kTownLon, demo::kTownLat);
  const TPuntoCoord market(1.0100, 40.0100);
  auto render = [&](TDibIG& frame) {
    frame.Crea(480, -800, 32);
    IDC dc(&frame);
    visor.RepintateI(dc, screen, false);
  };
  TDibIG frame;
  render(frame);
  TPointIG start;
  ASSERT_TRUE(visor.CoordsAPantalla(market, start));
  const TPointIG steps[] = {{250, 400}, {262, 371}, {200, 420}, {200, 421}, {-300, 900}};
  visor.MouseDown(240, 400, 1, 0.0);
  for (const TPointIG& to : steps) {
    SCOPED_TRACE(testing::Message() << to.x << "," << to.y);
    visor.MouseMove(to.x, to.y, 1, 0.0);
    TPointIG now;
    ASSERT_TRUE(visor.CoordsAPantalla(market, now));
    EXPECT_EQ(now.x - start.x, to.x - 240);
    EXPECT_EQ(now.y - start.y, to.y - 400);
    TDibIG kept, fresh;
    render(kept);
    visor.DescartaCapa();
    render(fresh);
    EXPECT_TRUE(MismosPixeles(kept, fresh));
  }
  visor.MouseUp(-300, 900, 1);
  TPointIG end;
  ASSERT_TRUE(visor.CoordsAPantalla(market, end));
  EXPECT_NEAR(end.x - start.x, -540, 1);
  EXPECT_NEAR(end.y - start.y, 500, 1);
  TDibIG kept, fresh;
  render(kept);
  visor.DescartaCapa();
  render(fresh);
  EXPECT_TRUE(MismosPixeles(kept, fresh));
}

// Following the vehicle, each paint with what the view kept is the fresh
// paint, and shows the change: the vehicle moving on, the vector map
// switched off and on again.
TEST(MapFollow, TheKeptMapIsTheFreshOneAsTheVehicleMovesAndTheMapsChange) {
  TDatos_Zuntemap datos;
  TVisor_ZuntemapPocket visor(&datos);
  visor.SetEscala(1.5);
  visor.SetPixelPosMobile({240, 400}, {240, 560});
  TElementoGPS* vector = datos.GetCarpetaMapas()->Hijo(1);
  auto at = [&visor](size_t i) {
    return [&visor, i] { visor.SetPosicion(TPuntoCoord(demo::kTrack[i].lon, demo::kTrack[i].lat), 270.0); };
  };
  struct Step {
    const char* name;
    std::function<void()> change;
  };
  const Step steps[] = {
      {"the first position", at(6)},
      {"the vehicle moved on", at(7)},
      {"the vector map switched off", [vector] { vector->Deactivate(); }},
      {"the vector map switched on", [vector] { vector->Activate(); }},
  };
  auto render = [&](TDibIG& frame) {
    frame.Crea(480, -800, 32);
    IDC dc(&frame);
    visor.RepintateI(dc, TRectIG(0, 0, 480, 800), false);
  };
  TDibIG before;
  render(before);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change();
    TDibIG kept, fresh;
    render(kept);
    EXPECT_FALSE(MismosPixeles(kept, before));
    visor.DescartaCapa();
    render(fresh);
    EXPECT_TRUE(MismosPixeles(kept, fresh));
    before.Asigna(kept);
  }
}

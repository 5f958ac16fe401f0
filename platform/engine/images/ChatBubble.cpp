// The chat bubble of a message (TFrMessage::PintaGloboChat): one layout
// pass shared by measuring and painting, then the painting passes (body,
// text, attachments, footer).
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

#include "CacheBMP.h"
#include "DibIG.h"
#include "ElementosGPS.h"
#include "EstadoDC.h"
#include "FontIG.h"
#include "IDC.h"
#include "PalabrasStr.h"

namespace {

using zw_pictures::Escala;

constexpr TColorIG kFondoMio{220, 248, 198};
constexpr TColorIG kFondoAmigo{255, 255, 255};
constexpr TColorIG kContorno{170, 170, 170};
constexpr TColorIG kTexto{0, 0, 0};
constexpr TColorIG kPie{110, 110, 110};
constexpr TColorIG kLeido{52, 152, 219};
constexpr TColorIG kSeleccion{255, 160, 0};
constexpr TColorIG kAdjunto{232, 232, 232};
constexpr int kMaxFuente = 512;
// 2^30 - 1: a clamped position plus a clamped width still fits in an int.
constexpr int kMaxAncho = 0x3FFFFFFF;

// The bubble's pieces, relative to the top-left of its rectangle.
struct TGlobo {
  TFontIG fuente, fuentePie;
  TPalabrasStr lineas;
  int altoLinea = 0, altoPie = 0;
  int hueco = 0, relleno = 0, cola = 0, radio = 0;
  // Coloca sets the sides and the top; the bottom is known only once ColocaVertical has stacked
  // the contents.
  TRectIG cuerpo;  // without the tail
  TRectIG texto;
  TRectIG adjuntos[TFrMessage::kMaxAdjuntos];  // empty: none
  TRectIG pie;
  int anchoEstado = 0;  // the delivery state's part of the footer
  DString hora;
  int alto = 0;
};

// The message's time as the user's clock reads it: local time.
DString Hora(int64_t seconds) {
  const time_t t = static_cast<time_t>(seconds);
  struct tm parts;
  if (localtime_r(&t, &parts) == nullptr) return DString();
  char text[8];
  // The remainders keep each part to two digits, so the text fits its buffer.
  std::snprintf(text, sizeof(text), "%02d:%02d", parts.tm_hour % 100, parts.tm_min % 100);
  return DString(text);
}

// The widths of everything but the text (attachments, footer); the text
// then fills the room it has, at most `room` pixels.
int AnchoMinimo(IDC& dc, const TFrMessage& message, const TGlobo& g) {
  int width = TPalabrasStr::Ancho(dc, g.fuentePie, g.hora.Get_str()) + g.anchoEstado;
  for (const DString& name : message.adjuntos) {
    if (name.IsEmpty()) continue;
    // The same measures PintaAdjuntos uses: the mark's column of altoPie, a gap before it, one
    // after it and one behind the name.
    width = std::max(width, TPalabrasStr::Ancho(dc, g.fuentePie, name.Get_str()) + g.altoPie + 3 * g.hueco);
  }
  return width;
}

// Stacks text, attachments and footer downwards and closes the body below them. With a gap of 4,
// padding 8, lines of 18 and a footer of 14, two lines of text take 12 to 48, the footer 52 to 66,
// the body ends at 74 and alto is 78.
void ColocaVertical(const TFrMessage& message, int contentWidth, TGlobo& g) {
  const int left = g.cuerpo.left + g.relleno;
  int y = g.cuerpo.top + g.relleno;
  g.texto = TRectIG(left, y, left + contentWidth, y + g.lineas.NumLineas() * g.altoLinea);
  y = g.texto.bottom;
  for (int i = 0; i < TFrMessage::kMaxAdjuntos; ++i) {
    // The painting passes take an empty rectangle as "no attachment", so unused places are reset
    // and take no height.
    g.adjuntos[i] = TRectIG();
    if (message.adjuntos[i].IsEmpty()) continue;
    g.adjuntos[i] = TRectIG(left, y + g.hueco, left + contentWidth, y + g.hueco + g.altoPie + 2 * g.hueco);
    y = g.adjuntos[i].bottom;
  }
  g.pie = TRectIG(left, y + g.hueco, left + contentWidth, y + g.hueco + g.altoPie);
  g.cuerpo.bottom = g.pie.bottom + g.relleno;
  g.alto = g.cuerpo.bottom + g.hueco;
}

// Pass 1: the layout for a width, shared by measuring and painting.
void Coloca(IDC& dc, const TFrMessage& message, int width, TGlobo& g) {
  // The order matters: the fonts need the scale, the line heights need the fonts, and AnchoMinimo
  // needs the time text and the state's width.
  const double scale = zw_pictures::EscalaSegura(dc.scale);
  g.hueco = Escala(4, scale);
  g.relleno = Escala(8, scale);
  g.cola = Escala(8, scale);
  g.radio = Escala(10, scale);
  g.fuente = TFontIG("arial", std::min(Escala(15, scale), kMaxFuente));
  g.fuentePie = TFontIG("arial", std::min(Escala(11, scale), kMaxFuente));
  g.altoLinea = TPalabrasStr::AltoLinea(dc, g.fuente);
  g.altoPie = TPalabrasStr::AltoLinea(dc, g.fuentePie);
  g.hora = Hora(message.time);
  g.anchoEstado = message.mio ? g.hueco + g.altoPie * 3 / 2 : 0;

  // The bubble, tail included, takes at most four fifths of the width. For a width of 400, gap 4,
  // tail 8 and padding 8 that is 392 * 4 / 5 = 313, which leaves 289 for the content.
  const long long bubbleMax = (static_cast<long long>(width) - 2 * g.hueco) * 4 / 5;
  // On a very narrow or strongly scaled area the difference may be negative; the text is still
  // broken for a room of 1.
  const int room = static_cast<int>(std::max<long long>(1, bubbleMax - g.cola - 2LL * g.relleno));
  DString text(message.text);
  // 65001 is the Windows code page number for UTF-8.
  text.ConvertCodepage(65001);
  if (!text.IsEmpty()) g.lineas.Parte(dc, g.fuente, text.Get_str(), room);
  // The body shrinks to its widest piece: a 60 pixel line over a 70 pixel footer gives 70. A long
  // attachment name cannot widen it past room.
  const int content = std::min(room, std::max(g.lineas.AnchoMax(), AnchoMinimo(dc, message, g)));
  const int bodyWidth = content + 2 * g.relleno;
  // The user's own messages stand at the right, the others at the left, each with space for the
  // tail on the outer side. At width 400 a body of 86 starts at 302 and ends at 388, followed by
  // the tail's 8 and the gap of 4.
  const int left = message.mio ? width - g.hueco - g.cola - bodyWidth : g.hueco + g.cola;
  g.cuerpo = TRectIG(left, g.hueco, left + bodyWidth, 0);
  ColocaVertical(message, content, g);
}

// A bitmap cell stretched over dst in nine parts: the corners keep their
// size (a third of the cell's shorter side, less on a small dst), the
// edges and the middle stretch. Magenta is transparent.
void NueveTrozos(IDC& dc, const TRectIG& dst, const TRectIG& src, const TDibIG& bitmap) {
  const int corner = std::min(src.Width(), src.Height()) / 3;
  // Half the target at most, so opposite corners do not overlap: corners of 10 become 6 on a
  // target 12 wide.
  const int cornerDst = std::min({corner, dst.Width() / 2, dst.Height() / 2});
  // Source and target cuts share their indexes, so part (col, row) of the cell lands on the same
  // part of dst.
  const int sx[4] = {src.left, src.left + corner, src.right - corner, src.right};
  const int sy[4] = {src.top, src.top + corner, src.bottom - corner, src.bottom};
  const int dx[4] = {dst.left, dst.left + cornerDst, dst.right - cornerDst, dst.right};
  const int dy[4] = {dst.top, dst.top + cornerDst, dst.bottom - cornerDst, dst.bottom};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      dc.StretchDIBits_Transparent(TRectIG(dx[col], dy[row], dx[col + 1], dy[row + 1]),
                                   TRectIG(sx[col], sy[row], sx[col + 1], sy[row + 1]), &bitmap,
                                   TColoresIG::F_Magenta);
}

// Pass 2: the body, from the cached bitmap or as a rounded shape with a
// tail at its top outer corner.
void PintaCuerpo(IDC& dc, const TFrMessage& message, const TGlobo& g, bool selected) {
  const std::shared_ptr<const TDibIG> skin = TCacheBMP::GetDIB("chat_bubble");
  const TRectIG& body = g.cuerpo;
  // The bitmap holds two cells side by side, the friend's at the left and the user's at the right;
  // under two pixels wide a cell would be empty.
  if (skin != nullptr && skin->Width() >= 2) {
    const int half = skin->Width() / 2;
    const TRectIG cell = message.mio ? TRectIG(half, 0, 2 * half, skin->AbsHeight())
                                     : TRectIG(0, 0, half, skin->AbsHeight());
    // The tail belongs to the picture, so the target is widened by cola on the outer side.
    const TRectIG whole(message.mio ? body.left : body.left - g.cola, body.top,
                        message.mio ? body.right + g.cola : body.right, body.bottom);
    NueveTrozos(dc, whole, cell, *skin);
  } else {
    dc.SetBrush(message.mio ? kFondoMio : kFondoAmigo);
    dc.Rectangle_Arrodonit(body, g.radio);
    dc.SetPen(kContorno, 1);
    dc.Rectangle_Arrodonit_Vacio(body, g.radio);
    const int edge = message.mio ? body.right : body.left;
    // The sign mirrors the tail. For an own body ending at 388 with cola 8, its corners are at x
    // 376, 396 and 388, the last one 16 lower.
    const int out = message.mio ? g.cola : -g.cola;
    const TPointIG tail[3] = {{edge - out - out / 2, body.top}, {edge + out, body.top}, {edge, body.top + 2 * g.cola}};
    dc.Polygon(tail, 3);
  }
  if (selected) {
    dc.SetPen(kSeleccion, std::max(2, g.hueco / 2));
    dc.Rectangle_Arrodonit_Vacio(body, g.radio);
  }
}

void PintaTexto(IDC& dc, TGlobo& g) {
  dc.SetFont(&g.fuente);
  dc.SetTextColor(kTexto);
  for (int i = 0; i < g.lineas.NumLineas(); ++i) {
    TRectIG line(g.texto.left, g.texto.top + i * g.altoLinea, g.texto.right, g.texto.top + (i + 1) * g.altoLinea);
    const DString text = g.lineas.Linea(i);
    dc.DrawTextA(text.Get_str(), text.Length(), line, IDC::kDtSingleLine);
  }
}

// Pass 3: a row per attachment, a document mark and its name.
void PintaAdjuntos(IDC& dc, const TFrMessage& message, TGlobo& g) {
  dc.SetFont(&g.fuentePie);
  dc.SetTextColor(kTexto);
  for (int i = 0; i < TFrMessage::kMaxAdjuntos; ++i) {
    const TRectIG& row = g.adjuntos[i];
    if (row.IsEmpty()) continue;
    dc.SetBrush(kAdjunto);
    dc.Rectangle_Arrodonit(row, g.hueco);
    dc.SetBrush(kPie);
    dc.Rectangle(TRectIG(row.left + g.hueco, row.top + g.hueco, row.left + g.hueco + g.altoPie * 3 / 4,
                         row.bottom - g.hueco));
    TRectIG name(row.left + 2 * g.hueco + g.altoPie, row.top, row.right - g.hueco, row.bottom);
    dc.DrawTextA(message.adjuntos[i].Get_str(), -1, name, IDC::kDtSingleLine | IDC::kDtVCenter);
  }
}

// One tick (sent) or two (delivered, read: blue) ending at the right.
void PintaMarcas(IDC& dc, const TRectIG& area, int estado, int width) {
  // State 0 is one grey tick, 1 two grey ones, 2 two blue ones.
  dc.SetPen(estado >= 2 ? kLeido : kPie, width);
  // In an area 24 high a tick is 16 wide, and the second is shifted 8 to the left. Together they
  // take 24 of the 36 pixels that PintaPie gives the state.
  const int size = area.Height() * 2 / 3;
  const int bottom = area.bottom - area.Height() / 6;
  const int ticks = estado >= 1 ? 2 : 1;
  for (int i = 0; i < ticks; ++i) {
    const int right = area.right - i * (size / 2);
    dc.Line(right - size, bottom - size / 3, right - size * 2 / 3, bottom);
    dc.Line(right - size * 2 / 3, bottom, right, bottom - size);
  }
}

// Pass 4: the time and, for the user's own messages, the delivery state.
void PintaPie(IDC& dc, const TFrMessage& message, TGlobo& g) {
  dc.SetFont(&g.fuentePie);
  dc.SetTextColor(kPie);
  // The time ends where the state begins; for a friend's message anchoEstado is 0 and it reaches
  // the right edge.
  TRectIG time(g.pie.left, g.pie.top, g.pie.right - g.anchoEstado, g.pie.bottom);
  dc.DrawTextA(g.hora.Get_str(), -1, time, IDC::kDtSingleLine | IDC::kDtRight);
  if (!message.mio) return;
  const TRectIG state(g.pie.right - g.altoPie * 3 / 2, g.pie.top, g.pie.right, g.pie.bottom);
  // Other values take the nearest state, which keeps the source cell inside the three of the
  // bitmap.
  const int estado = std::clamp(message.estado, 0, 2);
  const std::shared_ptr<const TDibIG> cells = TCacheBMP::GetDIB("chat_messages_status");
  if (cells == nullptr || cells->Width() < 3) {
    PintaMarcas(dc, state, estado, std::max(1, g.altoPie / 8));
    return;
  }
  const int cell = cells->Width() / 3;
  const TRectIG square(state.right - state.Height(), state.top, state.right, state.bottom);
  dc.StretchDIBits_Transparent(square, TRectIG(estado * cell, 0, (estado + 1) * cell, cells->AbsHeight()),
                               cells.get(), TColoresIG::F_Magenta);
}

}  // namespace

// Returns the bubble's height, or 0 for a rectangle without width. Measuring and painting go
// through the same Coloca, so the height measured is the height painted for the same width and
// scale. rect.bottom is not used.
int TFrMessage::PintaGloboChat(IDC& dc, const TRectIG& rect, bool selected, TFriendChat* /*chat*/,
                               bool measureOnly) {
  const long long width = std::min<long long>(static_cast<long long>(rect.right) - rect.left, kMaxAncho);
  if (width <= 0) return 0;
  TGlobo g;
  zw_pictures::TEstadoDC keep(dc);
  Coloca(dc, *this, static_cast<int>(width), g);
  // Measuring ends here and leaves rectAdjunto as the last painting set it.
  if (measureOnly) return g.alto;

  // The layout is relative to the rectangle, so every piece is moved to its place before painting.
  const int left = std::clamp(rect.left, -kMaxAncho, kMaxAncho);
  const int top = std::clamp(rect.top, -kMaxAncho, kMaxAncho);
  for (TRectIG* part : {&g.cuerpo, &g.texto, &g.pie}) part->Desplaza(left, top);
  for (int i = 0; i < kMaxAdjuntos; ++i) {
    if (!g.adjuntos[i].IsEmpty()) g.adjuntos[i].Desplaza(left, top);
    // Keeps where each attachment was painted, in the coordinates of dc; empty for those the
    // message lacks.
    rectAdjunto[i] = g.adjuntos[i];
  }
  dc.PushClipRect(TRectIG(left, top, left + static_cast<int>(width), top + g.alto));
  dc.SetBkMode(IDC::kBkTransparent);
  PintaCuerpo(dc, *this, g, selected);
  // The body is painted first because its tail lies outside g.cuerpo. The second clip then cuts
  // off text and names that are wider than the body. Both clips must be popped before returning.
  dc.PushClipRect(g.cuerpo);
  PintaTexto(dc, g);
  PintaAdjuntos(dc, *this, g);
  PintaPie(dc, *this, g);
  dc.PopClipRect();
  dc.PopClipRect();
  return g.alto;
}

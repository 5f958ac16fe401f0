// The drawing context: a software rasteriser over a 32-bit TDibIG.
//
// An IDC draws into a bitmap given with SetTarget, or, between
// BeginPaintDBuffer and EndPaintDBuffer, into its own back buffer, which
// EndPaintDBuffer copies to a window, or straight into the window's frame
// buffer (option kPaintInWindow). Everything it draws is clipped to the
// target and to the clip rectangle; pixels it writes are opaque (alpha 255).
// Coordinates are target pixels; there is no origin and no scaling.
//
// Rectangles cover left <= x < right, top <= y < bottom, except for
// Rectangle_Vacio, whose right and bottom are the last pixels of its frame.
// Empty and inverted rectangles draw nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ColorIG.h"
#include "DibIG.h"
#include "FontIG.h"
#include "RectIG.h"
#include "wintypes.h"

namespace zw_display {
class FrameLoan;
}

class IDC;
class TMatriz3RodAdv;

// Bits of TAdvStetchDIBitsData::modo.
enum : uint32_t {
  kAdvTransparente = 1,      // skip source pixels of colorTransparente
  kAdvOpacidad = 2,          // draw at the opacity alpha
  kAdvAlphaPixel = 32,       // blend by the source's own alpha; done whenever
                             // the bitmap has alpha, so the bit may be left out
  kAdvCobertura = 64,        // the source is coverage: 255 - its grey level (of
                             // an 8-bit bitmap; the luma otherwise) is how much
                             // of colorTinta covers the pixel, times alpha / 255
  kAdvRotacionPropia = 128,  // show the bitmap turned by its own orientation
                             // (TDibIG::GetRotacion), filling the destination
};

// The parameter block of IDC::StretchDIBits_Adv. Words not used by the
// mode's bits are ignored; a rotation, when given, places the source.
struct TAdvStetchDIBitsData {
  uint32_t modo = 0;
  uint32_t colorTransparente = 0;  // 0x00BBGGRR
  uint32_t colorTinta = 0;         // 0x00BBGGRR
  uint32_t alpha = 255;            // 0-255
  uint32_t reservado1 = 0;         // unused; 0
  uint32_t reservado2 = 0;         // unused; 0
  const TMatriz3RodAdv* rotacion = nullptr;  // not owned
};

// Text services that the engine's own text drawing (map labels) borrows
// from the application, set with IDC::SetFontFunctionCallbacks.
struct TIDCFontCallbacks {
  // Draws text (size 0: the default size) in the rectangle; 1 when drawn.
  int (*drawText)(void* user, IDC* dc, const char* text, TRectIG* rect, TColorIG colour, int flags,
                  int size) = nullptr;
  // Measures text; the size is (-1, 0) when nothing can measure it.
  int (*textExtent)(void* user, const char* text, int size, int maxWidth, int flags,
                    TPointIG* outSize) = nullptr;
  // Records a drawing flag for later drawText calls.
  int (*drawingFlag)(void* user, int flag) = nullptr;
  // A glyph's coverage bitmap (owned by the callee) and its box and metrics.
  TDibIG* (*glyphBitmap)(void* user, int code, int size, TRectIG* box, int* advance,
                         int* top) = nullptr;
  void* user = nullptr;
};

class IDC {
 public:
  static constexpr uint32_t kSrcCopy = 0x00CC0020;

  IDC();
  explicit IDC(TDibIG* target);
  virtual ~IDC();
  IDC(const IDC&) = delete;
  IDC& operator=(const IDC&) = delete;

  // Draws into bitmap (not owned; must outlive the drawing) from now on;
  // null draws nowhere. The clip stack is cleared. False, drawing nowhere,
  // for a bitmap that is not 32 bits per pixel.
  bool SetTarget(TDibIG* bitmap);
  TDibIG* GetTarget() const { return m_target; }
  // (0, 0, width, height) of the target; without one, the logical size
  // that the next BeginPaintDBuffer gives its back buffer.
  virtual void GetClientRect(TRectIG& rect) const;

  // --- Double buffer ---------------------------------------------------
  // The option that paints straight into the window's frame buffer, where
  // the last frame is kept: nothing is copied at the end of the paint.
  static constexpr int kPaintInWindow = 1;
  // Starts painting a window: the back buffer (logicalWidth x
  // logicalHeight, or the window's client size when these are not
  // positive) becomes the target, its contents kept from the last paint.
  // With option kPaintInWindow the back buffer is the window's own frame
  // buffer when it has that size; with any other option, without a window
  // or with a window of another size, a bitmap of the context's own.
  // flag is accepted for the callers' sake. False when no back buffer can
  // be made.
  bool BeginPaintDBuffer(HDC hdc, HWND hwnd, int option, int flag);
  // Ends the paint: a back buffer of the context's own has rect copied to
  // the same place of the window's device context (and stays for the next
  // paint and for SavePaintDBuffer); a window's frame buffer painted in
  // place holds everything drawn already.
  bool EndPaintDBuffer(const TRectIG& rect);
  // Copies the logical area of the last paint's back buffer into out (32
  // bits, top-down). mode is 1, or 2 for a back buffer drawn by OpenGL,
  // which this stand-in never has. False when there is no back buffer yet.
  bool SavePaintDBuffer(TDibIG& out, int mode = 1) const;
  // This stand-in draws without OpenGL: it never begins an OpenGL paint.
  bool BeginOpenGL() { return false; }
  // The device context of the paint in progress; null otherwise.
  HDC Obten_hdc() const { return m_hdc; }

  // --- Clip stack -------------------------------------------------------
  // The clip becomes its intersection with rect; PopClipRect restores the
  // clip before the matching push; ClearClipRect forgets the whole stack
  // (drawing is clipped to the target only).
  void PushClipRect(const TRectIG& rect);
  void PopClipRect();
  void ClearClipRect();
  // The clip in force (the target's rectangle without one).
  TRectIG GetClipRect() const;
  int GetClipDepth() const { return static_cast<int>(m_clips.size()); }

  // --- Pens and brushes -------------------------------------------------
  // Lines and frames use the pen's colour (its alpha is ignored) and width
  // (at least 1). Only the solid style exists; style, pattern and
  // cosmetic are accepted and not used.
  void SetPen(TColorIG colour, int width = 1, int style = 0, const void* pattern = nullptr,
              bool cosmetic = false);
  // Fills use a solid brush of the colour (its alpha is ignored).
  void SetBrush(TColorIG colour, int style = 0);
  // Selects a hatched brush: fills, and the frames of Rectangle_Vacio,
  // paint only the pattern's pixels. Styles: 0 horizontal, 1 vertical,
  // 2 forward diagonal, 3 backward diagonal, 4 cross, 5 diagonal cross;
  // lines 4 pixels apart on the target's grid. The hatch lasts until the
  // next SetBrush or SetPen: a dotted frame is drawn with the hatch set
  // after its pen, and the frames drawn after it with a pen of their own
  // stay solid.
  void SetHatchBrush(TColorIG colour, int style);
  TColorIG GetPenColor() const { return m_penColour; }
  int GetPenWidth() const { return m_penWidth; }
  TColorIG GetBrushColor() const { return m_brushColour; }

  // --- Primitives -------------------------------------------------------
  // From (x1, y1) up to, not including, (x2, y2); a pen wider than 1 is a
  // square of its width centred on each point (the extra pixel of an even
  // width lies up and left).
  void Line(int x1, int y1, int x2, int y2);
  // Blends one pixel of colour at opacity alpha (0-255).
  void SetPixel(int x, int y, TColorIG colour, int alpha = 255);
  // Filled with the brush.
  void Rectangle(const TRectIG& rect);
  // Filled with the brush at opacity alpha (0-255).
  void RectangleA(const TRectIG& rect, int alpha);
  // A frame of the pen's width inside left..right, top..bottom, both
  // inclusive; a hatched brush makes it dotted.
  void Rectangle_Vacio(const TRectIG& rect);
  // Rounded corners of radius (limited to half the shorter side; a pixel
  // is in when its centre is); filled with the brush, or a frame of the
  // pen's width just inside the rounded outline.
  void Rectangle_Arrodonit(const TRectIG& rect, int radius);
  void Rectangle_Arrodonit_Vacio(const TRectIG& rect, int radius);
  // From colour1 at the top (left when horizontal) to colour2 at the bottom
  // (right) row; the colours' own alphas are blended in.
  void RectangleGradient(const TRectIG& rect, bool horizontal, TColorIG colour1, TColorIG colour2);
  // The ellipse inscribed in rect (pixel centres inside): filled with the
  // brush, with a frame of the pen's width inside its outline.
  void Ellipse(const TRectIG& rect);
  // The polygon of n points filled with the brush (pixel centres inside,
  // even-odd rule).
  void Polygon(const TPointIG* points, int n);
  // An arrow from `from` to its tip at `to`: a shaft and a triangular head.
  // The head is headFraction of the arrow's length long and wide, but at
  // least minHeadLength long and minHeadWidth wide, and never longer than
  // the arrow; the shaft is shaftWidth wide (-1: a third of the head's
  // width). Filled with the brush when filled; outlined with the pen when
  // outlineWidth > 0 (that many pixels) or when not filled.
  void Flecha(const TPointIG& from, const TPointIG& to, int minHeadLength, int minHeadWidth,
              bool filled, int outlineWidth, int shaftWidth, double headFraction);

  // --- Blits ------------------------------------------------------------
  // Copies the source rectangle of bitmap (rows counted from the top) into
  // dst, scaled to the nearest pixel. Parts of the source outside the
  // bitmap draw nothing. A bitmap with alpha is blended by it. The target
  // itself may be the bitmap (the parts may overlap). rop other than
  // kSrcCopy is treated as kSrcCopy.
  void StretchDIBits(const TRectIG& dst, const TRectIG& src, const TDibIG* bitmap,
                     uint32_t rop = kSrcCopy);
  // As StretchDIBits, skipping source pixels of the transparency colour
  // (red, green and blue compared).
  void StretchDIBits_Transparent(const TRectIG& dst, const TRectIG& src, const TDibIG* bitmap,
                                 TColorIG transparent);
  // As StretchDIBits with the choices of the parameter block.
  void StretchDIBits_Adv(const TRectIG& dst, const TRectIG& src, const TDibIG* bitmap,
                         const TAdvStetchDIBitsData& data);
  // The coverage a turned coverage blit (kAdvCobertura, src of bitmap put
  // into dst by placement) lays on each pixel of dst, as an 8-bit grey mask
  // of dst's size: 255 - coverage, 255 where no sample lands. Drawn
  // unturned into dst with kAdvCobertura, the mask paints the colours the
  // turned blit paints, at a fraction of the cost. False, the mask empty,
  // when dst is empty or too large for a bitmap.
  static bool MascaraGirada(const TRectIG& dst, const TRectIG& src, const TDibIG& bitmap,
                            const TMatriz3RodAdv& placement, TDibIG& mask);
  // The pixels StretchDIBits_Transparent would blend over a width x height
  // rectangle, made once: out becomes a top-down 32-bit bitmap with
  // premultiplied alpha that StretchDIBits draws unscaled to the same
  // pixels. False, out unchanged, when some of the rectangle would stay
  // undrawn (src reaching past the bitmap) or the size is not drawable.
  static bool PrepareTransparent(const TDibIG& bitmap, const TRectIG& src, TColorIG transparent, int width,
                                 int height, TDibIG& out);

  // --- Fonts --------------------------------------------------------------
  // Stock fonts live for the whole process; equal requests share one id.
  // The id is at least 1.
  static int CreateStockFont(const char* name, int size, int italic, bool bold, int quality);
  // Null for an unknown id.
  static TFontIG* GetStockFont(int id);
  // Selects a font (not owned) for text drawing; RestoreFont selects the
  // context's default (none) again.
  void SetFont(TFontIG* font) { m_font = font; }
  void RestoreFont() { m_font = nullptr; }
  TFontIG* GetFont() const { return m_font; }
  // The factor by which font sizes follow the interface scale.
  static float GetFontScreenScale(float uiScale);
  // Installs the application's text services for the whole process; all
  // null removes them.
  static void SetFontFunctionCallbacks(decltype(TIDCFontCallbacks::drawText) drawText,
                                       decltype(TIDCFontCallbacks::textExtent) textExtent,
                                       decltype(TIDCFontCallbacks::drawingFlag) drawingFlag,
                                       decltype(TIDCFontCallbacks::glyphBitmap) glyphBitmap,
                                       void* user);
  static const TIDCFontCallbacks& GetFontFunctionCallbacks();

  // --- Text ---------------------------------------------------------------
  // Flags of DrawTextA.
  static constexpr uint32_t kDtLeft = 0, kDtCenter = 1, kDtRight = 2, kDtVCenter = 4,
                            kDtBottom = 8, kDtWordBreak = 16, kDtSingleLine = 32,
                            kDtNoClip = 256, kDtCalcRect = 1024;
  // Background modes.
  static constexpr int kBkTransparent = 1, kBkOpaque = 2;

  void SetTextColor(TColorIG colour) { m_textColour = colour; }
  TColorIG GetTextColor() const { return m_textColour; }
  // With the opaque mode (the default), each line of text is drawn on a
  // band of the background colour (default white) as wide as the line.
  void SetBkColor(TColorIG colour) { m_bkColour = colour; }
  TColorIG GetBkColor() const { return m_bkColour; }
  void SetBkMode(int mode) { m_bkMode = mode == kBkTransparent ? kBkTransparent : kBkOpaque; }
  int GetBkMode() const { return m_bkMode; }
  // Draws UTF-8 text (length -1: up to its terminator) with the selected
  // font (none: the default font) inside rect: lines break at line feeds,
  // and with kDtWordBreak between words that would overflow the width;
  // kDtSingleLine keeps one line. Aligned by the flags, clipped to rect
  // unless kDtNoClip. kDtCalcRect draws nothing and sets rect's right and
  // bottom to the text's extent. Returns the text's height in pixels; 0
  // when nothing can be drawn (no font file).
  int DrawTextA(const char* text, int length, TRectIG& rect, uint32_t flags);
  // The same for a text in any code page.
  int DrawTextA(const DString& text, TRectIG& rect, uint32_t flags);

  // --- Recording --------------------------------------------------------
  // While on, every call that draws or changes the pen, brush or clip also
  // appends one line to the recording: the call's name and its arguments
  // separated by blanks; rectangles as l,t,r,b, points as x,y, colours as
  // #RRGGBB, for example "SetPen #FF0000 1" and "Line 0 5 10 5". The pixels
  // are drawn as usual.
  void SetRecording(bool on) { m_recording = on; }
  bool IsRecording() const { return m_recording; }
  const std::string& GetRecording() const { return m_recordText; }
  void ClearRecording() { m_recordText.clear(); }

  // The size of the back buffer the next BeginPaintDBuffer makes.
  int logicalWidth = 0;
  int logicalHeight = 0;
  // Scale factors kept for the callers and the engine's own drawing; the
  // primitives above do not apply them.
  double scale = 1.0;
  double fontScale = 1.0;

 private:
  void Record(const char* format, ...) __attribute__((format(printf, 2, 3)));
  TDibIG* LendWindowFrame(HWND hwnd, int width, int height);
  TDibIG* OwnBackBuffer(int width, int height);
  bool CopyToWindow(const TRectIG& rect);
  bool SaveWindowFrame(TDibIG& out) const;
  // Takes the clip from the target as it is now (a target may have been
  // re-created since it was set); false when there is nothing to draw on.
  bool RefreshClip();
  void FillSpan(int y, int x0, int x1, uint32_t colour, int alpha, int hatch);
  void FillRectClipped(const TRectIG& rect, uint32_t colour, int alpha, int hatch);
  void FillRoundedRows(const TRectIG& rect, int radius, const TRectIG* hole, int holeRadius,
                       uint32_t colour, int hatch);
  void FillEllipseRows(const TRectIG& rect, const TRectIG* hole, uint32_t colour, int hatch);
  void Blit(const TRectIG& dst, const TRectIG& src, const TDibIG& bitmap,
            const TAdvStetchDIBitsData& data);
  void DrawTextLine(const std::string& line, int left, int baseline, const TRectIG& clip);
  void BlitRotated(const TRectIG& dst, const TRectIG& src, const TDibIG& bitmap,
                   const TAdvStetchDIBitsData& data, const TMatriz3RodAdv& placement);

  TDibIG* m_target = nullptr;
  std::vector<TRectIG> m_clips;
  TRectIG m_clip;  // target and clip stack combined, by RefreshClip
  TColorIG m_penColour;
  int m_penWidth = 1;
  TColorIG m_brushColour{255, 255, 255};
  int m_hatch = -1;  // -1: solid brush
  TFontIG* m_font = nullptr;
  TColorIG m_textColour{0, 0, 0};
  TColorIG m_bkColour{255, 255, 255};
  int m_bkMode = kBkOpaque;
  HDC m_hdc = nullptr;
  // The back buffer of the context's own: there only while the last paint
  // went into it.
  std::unique_ptr<TDibIG> m_backBuffer;
  // The window painted last, and whether that paint went into its frame
  // buffer, lent for the paint and seen through m_windowFrame.
  HWND m_window = nullptr;
  bool m_inWindow = false;
  std::unique_ptr<zw_display::FrameLoan> m_loan;
  TDibIG m_windowFrame;
  bool m_painting = false;
  bool m_recording = false;
  std::string m_recordText;
};

/*
 * Keeps a drawing context's state: its 32-bit target, clip stack, pen, brush and optional text
 * record, plus stock fonts shared by the process. A window paint runs from BeginPaintDBuffer to
 * EndPaintDBuffer and draws either straight into the window's borrowed frame or into a back buffer
 * that is copied out at the end. m_inWindow tells which of the two was used and outlives the
 * paint, so that a later paint or save knows where the latest picture is.
 */
#include "IDC.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "PixelOps.h"
#include "wingdi.h"
#include "zw_display.h"

namespace {

// Stock fonts for the whole process; ids are index + 1. Never freed: font
// descriptions keep pointers to them.
struct StockFonts {
  std::mutex lock;
  // Each font is allocated on its own, so the pointers GetStockFont hands out stay good when the
  // vector grows.
  std::vector<std::unique_ptr<TFontIG>> fonts;
};

StockFonts& Stock() {
  static StockFonts* stock = new StockFonts;
  return *stock;
}

TIDCFontCallbacks& FontCallbacks() {
  static TIDCFontCallbacks callbacks;
  return callbacks;
}

// What fits of a window's frame into the top left of a 32-bit bitmap.
void CopyFrameInto(const zw_display::Frame& frame, TDibIG& bitmap) {
  const int width = std::min(frame.width, bitmap.Width());
  const int height = std::min(frame.height, bitmap.AbsHeight());
  for (int y = 0; y < height; ++y) {
    // Frame rows are packed without padding, so row y starts at y * frame.width, even when fewer
    // pixels are copied.
    std::memcpy(bitmap.Row(y), frame.pixels.data() + static_cast<size_t>(y) * frame.width,
                static_cast<size_t>(width) * sizeof(uint32_t));
  }
}

}  // namespace

IDC::IDC() = default;

IDC::IDC(TDibIG* target) {
  SetTarget(target);
}

IDC::~IDC() = default;

// The bitmap is borrowed and must outlive its use here. One that is not 32 bits deep leaves the
// context with no target at all, not with the former one. The clips go in every case, since they
// were set for the former target.
bool IDC::SetTarget(TDibIG* bitmap) {
  const bool ok = bitmap == nullptr || bitmap->BitsPerPixel() == 32;
  m_target = ok ? bitmap : nullptr;
  m_clips.clear();
  return ok;
}

void IDC::GetClientRect(TRectIG& rect) const {
  if (m_target != nullptr) {
    rect = TRectIG(0, 0, m_target->Width(), m_target->AbsHeight());
  } else {
    rect = TRectIG(0, 0, std::max(0, logicalWidth), std::max(0, logicalHeight));
  }
}

// The logical size decides the buffer's size when both sides are positive; otherwise the window's
// client area does, and then a window is required.
bool IDC::BeginPaintDBuffer(HDC hdc, HWND hwnd, int option, int /*flag*/) {
  int w = logicalWidth;
  int h = logicalHeight;
  if (w <= 0 || h <= 0) {
    RECT client{};
    if (hwnd == nullptr || !::GetClientRect(hwnd, &client)) return false;
    w = client.right - client.left;
    h = client.bottom - client.top;
  }
  TDibIG* target = option == kPaintInWindow ? LendWindowFrame(hwnd, w, h) : nullptr;
  if (target == nullptr) target = OwnBackBuffer(w, h);
  if (target == nullptr) return false;
  // The window and m_inWindow change only now: OwnBackBuffer above still needs the previous
  // paint's values to fetch its picture.
  m_hdc = hdc;
  m_window = hwnd;
  m_inWindow = target == &m_windowFrame;
  // The back buffer's picture is out of date once the window is painted directly; OwnBackBuffer
  // makes a new one from the window if it is needed again.
  if (m_inWindow) m_backBuffer.reset();
  SetTarget(target);
  m_painting = true;
  return true;
}

// The window's frame buffer when it has the back buffer's size, else null.
TDibIG* IDC::LendWindowFrame(HWND hwnd, int width, int height) {
  if (hwnd == nullptr) return nullptr;
  if (!m_loan) m_loan = std::make_unique<zw_display::FrameLoan>();
  if (!m_loan->Borrow(hwnd)) return nullptr;
  if (m_loan->Width() == width && m_loan->Height() == height &&
      m_windowFrame.Vista32(m_loan->Pixels(), width, height)) {
    return &m_windowFrame;
  }
  // A frame of another size is handed back at once, and the caller falls back to the back buffer.
  m_loan->Return();
  return nullptr;
}

// The context's own back buffer, holding the last frame: after a paint in
// the window it starts from what the window shows.
TDibIG* IDC::OwnBackBuffer(int width, int height) {
  if (!m_backBuffer) m_backBuffer = std::make_unique<TDibIG>();
  // Height() is negative for a top-down bitmap, hence -height. While the size stays the same the
  // bitmap is kept, and the last frame with it.
  if (m_backBuffer->Width() != width || m_backBuffer->Height() != -height) {
    if (!m_backBuffer->Crea(width, -height, 32)) return nullptr;
  }
  if (m_inWindow) {
    CopyFrameInto(zw_display::ReadFrame(m_window), *m_backBuffer);
    m_inWindow = false;
  }
  return m_backBuffer.get();
}

// Answers false without a paint under way. m_inWindow is left as it is, for SavePaintDBuffer and
// the next paint.
bool IDC::EndPaintDBuffer(const TRectIG& rect) {
  if (!m_painting) return false;
  m_painting = false;
  bool ok = true;
  if (m_inWindow) {
    // The view points into the loan's pixels, so it is let go before the loan is returned.
    m_windowFrame.Libera();
    m_loan->Return();
  } else {
    ok = CopyToWindow(rect);
  }
  m_hdc = nullptr;
  SetTarget(nullptr);
  return ok;
}

bool IDC::CopyToWindow(const TRectIG& rect) {
  const TDibIG& bb = *m_backBuffer;
  const TRectIG r = rect.Intersect(TRectIG(0, 0, bb.Width(), bb.AbsHeight()));
  // Having nothing to copy counts as success, so false is kept for a failed StretchDIBits.
  if (m_hdc == nullptr || r.IsEmpty()) return true;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = bb.Width();
  // Negative for this top-down buffer, which is how GDI is told that the first row is the top one.
  info.bmiHeader.biHeight = bb.Height();
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  TGetTDibBits bits(*m_backBuffer);
  return ::StretchDIBits(m_hdc, r.left, r.top, r.Width(), r.Height(), r.left, r.top, r.Width(), r.Height(),
                         bits.GetBits(), &info, DIB_RGB_COLORS, SRCCOPY) != 0;
}

bool IDC::SaveWindowFrame(TDibIG& out) const {
  const zw_display::Frame frame = zw_display::ReadFrame(m_window);
  if (frame.pixels.empty()) return false;
  // A positive logical size trims the saved picture but never enlarges it: 800 against a frame 640
  // wide saves 640.
  const int w = logicalWidth > 0 ? std::min(logicalWidth, frame.width) : frame.width;
  const int h = logicalHeight > 0 ? std::min(logicalHeight, frame.height) : frame.height;
  if (!out.Crea(w, -h, 32)) return false;
  CopyFrameInto(frame, out);
  return true;
}

bool IDC::SavePaintDBuffer(TDibIG& out, int /*mode*/) const {
  // Once its paint has ended, a frame painted in the window is the window's.
  if (m_inWindow && !m_painting) return SaveWindowFrame(out);
  // During a paint in the window the view is still valid and is read directly; otherwise the back
  // buffer still holds the last frame.
  const TDibIG* last = m_inWindow ? &m_windowFrame : m_backBuffer.get();
  if (last == nullptr || last->IsEmpty()) return false;
  const int w = logicalWidth > 0 ? std::min(logicalWidth, last->Width()) : last->Width();
  const int h = logicalHeight > 0 ? std::min(logicalHeight, last->AbsHeight()) : last->AbsHeight();
  if (!out.Crea(w, -h, 32)) return false;
  const TRectIG area(0, 0, w, h);
  return out.StretchDIBits(area, area, *last);
}

void IDC::PushClipRect(const TRectIG& rect) {
  Record("PushClipRect %d,%d,%d,%d", rect.left, rect.top, rect.right, rect.bottom);
  // Each entry is already cut by the one below it, so a nested clip can only shrink: 0 to 100,
  // then 50 to 150, leaves 50 to 100. GetClipRect therefore needs just the last entry.
  m_clips.push_back(m_clips.empty() ? rect : m_clips.back().Intersect(rect));
}

void IDC::PopClipRect() {
  Record("PopClipRect");
  // A pop without its push is ignored.
  if (!m_clips.empty()) m_clips.pop_back();
}

void IDC::ClearClipRect() {
  Record("ClearClipRect");
  m_clips.clear();
}

TRectIG IDC::GetClipRect() const {
  const TRectIG whole =
      m_target ? TRectIG(0, 0, m_target->Width(), m_target->AbsHeight()) : TRectIG();
  return m_clips.empty() ? whole : whole.Intersect(m_clips.back());
}

void IDC::SetPen(TColorIG colour, int width, int /*style*/, const void* /*pattern*/,
                 bool /*cosmetic*/) {
  m_penColour = colour;
  m_penWidth = width < 1 ? 1 : width;
  // Choosing a pen also ends a hatch brush, so SetHatchBrush has to come after SetPen to take
  // effect.
  m_hatch = -1;
  Record("SetPen #%06X %d", zw_draw::PixelOf(colour) & zw_draw::kRGBMask, m_penWidth);
}

void IDC::SetBrush(TColorIG colour, int /*style*/) {
  m_brushColour = colour;
  m_hatch = -1;
  Record("SetBrush #%06X", zw_draw::PixelOf(colour) & zw_draw::kRGBMask);
}

void IDC::SetHatchBrush(TColorIG colour, int style) {
  m_brushColour = colour;
  // A style outside 0 to 5 falls back to 2; -1 is kept for no hatch.
  m_hatch = style < 0 || style > 5 ? 2 : style;
  Record("SetHatchBrush #%06X %d", zw_draw::PixelOf(colour) & zw_draw::kRGBMask, m_hatch);
}

int IDC::CreateStockFont(const char* name, int size, int italic, bool bold, int /*quality*/) {
  const TFontIG wanted(name ? name : "", size, bold, italic != 0);
  StockFonts& stock = Stock();
  std::lock_guard<std::mutex> guard(stock.lock);
  for (size_t i = 0; i < stock.fonts.size(); ++i) {
    // An equal description gets its existing id back, so repeated requests do not grow the list.
    if (*stock.fonts[i] == wanted) return static_cast<int>(i + 1);
  }
  stock.fonts.emplace_back(new TFontIG(wanted));
  return static_cast<int>(stock.fonts.size());
}

TFontIG* IDC::GetStockFont(int id) {
  StockFonts& stock = Stock();
  std::lock_guard<std::mutex> guard(stock.lock);
  // Ids start at 1, so 0 can never name a font and gives null, as does an id not yet handed out.
  if (id < 1 || size_t(id) > stock.fonts.size()) return nullptr;
  return stock.fonts[size_t(id - 1)].get();
}

float IDC::GetFontScreenScale(float uiScale) {
  return uiScale;
}

void IDC::SetFontFunctionCallbacks(decltype(TIDCFontCallbacks::drawText) drawText,
                                   decltype(TIDCFontCallbacks::textExtent) textExtent,
                                   decltype(TIDCFontCallbacks::drawingFlag) drawingFlag,
                                   decltype(TIDCFontCallbacks::glyphBitmap) glyphBitmap,
                                   void* user) {
  // The callbacks and their user pointer are replaced as one set for the whole process; a null
  // argument clears its entry.
  TIDCFontCallbacks& callbacks = FontCallbacks();
  callbacks.drawText = drawText;
  callbacks.textExtent = textExtent;
  callbacks.drawingFlag = drawingFlag;
  callbacks.glyphBitmap = glyphBitmap;
  callbacks.user = user;
}

const TIDCFontCallbacks& IDC::GetFontFunctionCallbacks() {
  return FontCallbacks();
}

void IDC::Record(const char* format, ...) {
  if (!m_recording) return;
  char line[256];
  va_list args;
  va_start(args, format);
  // Lines longer than 255 characters are cut to fit, not overrun.
  std::vsnprintf(line, sizeof(line), format, args);
  va_end(args);
  m_recordText += line;
  m_recordText += '\n';
}

bool IDC::RefreshClip() {
  // The depth is checked again because the bitmap belongs to the caller, who may have remade it
  // since SetTarget. Blit draws only when this answers true.
  const bool drawable = m_target != nullptr && m_target->BitsPerPixel() == 32;
  m_clip = drawable ? GetClipRect() : TRectIG();
  return !m_clip.IsEmpty();
}

// Painting the Today item: the highlight while selected or pressed, the
// program icon, and the two pictures with magenta left out.
#include "TodayItem.h"

namespace wayfen_today {
namespace {

COLORREF TodayColour(HWND window, WPARAM id) {
  return static_cast<COLORREF>(SendMessageW(GetParent(window), TODAYM_GETCOLOR, id, 0));
}

// A bitmap resource with its size; null when it is missing.
struct Picture {
  HBITMAP bitmap = nullptr;
  BITMAP size{};
};

Picture LoadPicture(HINSTANCE instance, UINT id) {
  Picture picture;
  picture.bitmap = LoadBitmapW(instance, MAKEINTRESOURCEW(id));
  if (picture.bitmap && !GetObjectW(picture.bitmap, sizeof picture.size, &picture.size)) {
    DeleteObject(picture.bitmap);
    picture.bitmap = nullptr;
  }
  return picture;
}

// Stretched by the scale factor, the transparent colour left out.
void DrawPicture(HDC dc, const Picture& picture, int x, int y, int scale) {
  if (!picture.bitmap) return;
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, picture.bitmap);
  TransparentBlt(dc, x, y, picture.size.bmWidth * scale, picture.size.bmHeight * scale, memory, 0, 0,
                 picture.size.bmWidth, picture.size.bmHeight, kTransparent);
  SelectObject(memory, old);
  DeleteDC(memory);
}

// Moves a picture column's top so that a picture of `height` (unscaled)
// stands in the middle of what is left below it.
int CentredTop(int top, int bottom, int height, int scale) { return top + (bottom - top) / 2 - height * scale / 2; }

void DrawIcon(HDC dc, HINSTANCE instance, int x, int y, int scale) {
  const int side = kIconSize * scale;
  auto icon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kIconId), IMAGE_ICON, side, side, 0));
  if (!icon) return;
  DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL);
  DestroyIcon(icon);
}

}  // namespace

void PaintItem(HWND window, const ItemState& state) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window, &paint);
  RECT r{};
  GetClientRect(window, &r);
  const int f = state.scale;
  SetBkMode(dc, TRANSPARENT);
  const bool lit = state.selected || state.pressed;
  if (lit) {
    HBRUSH brush = CreateSolidBrush(TodayColour(window, TODAYCOLOR_HIGHLIGHT));
    FillRect(dc, &r, brush);
    DeleteObject(brush);
  }
  SetTextColor(dc, TodayColour(window, lit ? TODAYCOLOR_HIGHLIGHTEDTEXT : TODAYCOLOR_TEXT));

  const int iconLeft = r.left + 2 * f;
  const int iconRight = iconLeft + kIconSize * f;
  const int iconTop = r.top + (r.bottom - r.top) / 2 - kIconSize * f / 2;
  DrawIcon(dc, state.instance, iconLeft, iconTop, f);

  const int columnLeft = iconRight + 4 * f;
  const Picture badge = LoadPicture(state.instance, kBadgeBitmapId);
  const Picture name = LoadPicture(state.instance, kNameBitmapId);
  int top = r.top;
  if (badge.bitmap) top = CentredTop(top, r.bottom, badge.size.bmHeight, f);
  DrawPicture(dc, badge, iconLeft, iconTop, f);
  if (name.bitmap) top = CentredTop(top, r.bottom, name.size.bmHeight, f);
  DrawPicture(dc, name, columnLeft, top, f);
  if (badge.bitmap) DeleteObject(badge.bitmap);
  if (name.bitmap) DeleteObject(name.bitmap);
  EndPaint(window, &paint);
}

}  // namespace wayfen_today

/*
 * Reads both counts anew at each paint and draws in layers: the picture chosen by the first count,
 * then the badge on top. With a first count of 0 it draws nothing and a tap opens nothing.
 */
#include "UserControlFriends.h"

#include <algorithm>

#include "AppIcon.h"
#include "Campos.h"
#include "ComandasZuntemap.h"
#include "DibIG.h"
#include "WayfenApp.h"
#include "WidgetSupport.h"
#include "elements/PDAUIEngineElementImageList.h"

namespace {

int FieldCount(const TWayfenApp* app, int field) {
  // The range test comes before the cast, since converting a double that int cannot hold is
  // undefined. Fractions are cut: 2.9 gives 2 and 0.5 gives 0; NaN fails both comparisons and
  // gives 0.
  const double n = widgets::FieldNumber(app, field, 0.0);
  // Counts no service reaches are read as none.
  return n >= 1.0 && n < 1e6 ? static_cast<int>(n) : 0;
}

// The pictures of the strip: square cells as high as the bitmap.
int Pictures(const TPDAUIEngineElementImageList& list) {
  const TDibIG* bitmap = list.imageBitmap;
  if (bitmap == nullptr || bitmap->AbsHeight() <= 0) return 0;
  return bitmap->Width() / bitmap->AbsHeight();
}

}  // namespace

TUserControlFriends::TUserControlFriends(TWayfenApp* appIn) : TAppUserControl(appIn, "usercontrolFriends") {}

void TUserControlFriends::OnContentLoaded() {
  friendsImage = OptionalChild<TPDAUIEngineElementImageList>("imlFriends");
}

int TUserControlFriends::PictureOf(int count, int pictures) {
  // Without a known strip length the count passes unchanged. With 4 pictures, 2 picks index 2 and
  // 7 picks the last, 3.
  if (pictures <= 0) return count;
  return std::min(std::max(count, 0), pictures - 1);
}

void TUserControlFriends::Paint(IDC& dc, int ox, int oy) {
  const int count = FieldCount(app, kCampoFriendsActivos);
  widgets::Show(friendsImage, count != 0);
  if (count == 0) return;
  if (friendsImage != nullptr) friendsImage->SetSelectedIndex(PictureOf(count, Pictures(*friendsImage)));
  TAppUserControl::Paint(dc, ox, oy);
  const int fresh = FieldCount(app, kCampoFriendsNuevos);
  if (fresh <= 0) return;
  const TRectIG r = widgets::OuterRect(*this, ox, oy);
  // The top right quarter of the control.
  const TRectIG badge(r.left + r.Width() / 2, r.top, r.right, r.top + r.Height() / 2);
  DString text;
  text << fresh;
  TAppIcon::GetThis()->Pinta_IconoBadgeNumber(dc, badge, text.Get_str(), TColoresIG::F_LtRed, true);
}

void TUserControlFriends::OnMouseUp(int px, int py, int button, bool& handled) {
  TAppUserControl::OnMouseUp(px, py, button, handled);
  if (app == nullptr || FieldCount(app, kCampoFriendsActivos) == 0) return;
  handled = true;
  app->ExecuteAppCommand(kCmdFriends, nullptr, -1, nullptr);
}

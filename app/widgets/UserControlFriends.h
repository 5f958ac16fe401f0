// The friends button: a picture that follows the number of friends online
// (field 391; none: nothing shown) with a badge of the number of new items
// (field 394); a tap opens the friends page (command 3203). Keeps nothing
// between paints; the application outlives it.
#pragma once

#include "AppWidget.h"

class TPDAUIEngineElementImageList;
class TWayfenApp;

class TUserControlFriends : public TAppUserControl {
 public:
  explicit TUserControlFriends(TWayfenApp* app);

  void Paint(IDC& dc, int x, int y) override;
  void OnMouseUp(int x, int y, int button, bool& handled) override;

  // The picture of a friends count in a strip of pictures (0 .. pictures
  // - 1): counts beyond the strip show its last picture.
  static int PictureOf(int count, int pictures);

  TPDAUIEngineElementImageList* friendsImage = nullptr;

 protected:
  void OnContentLoaded() override;
};

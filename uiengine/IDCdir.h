// The engine's drawing context: the back buffer into which every page paints.
#pragma once

#include "IDC.h"

class IDCdir : public IDC {
 public:
  IDCdir();
  ~IDCdir() override;

  void GetClientRect(TRectIG& rect) const override;
  // Stereo 3D painting is never available here.
  virtual int IsStereo3D() const;
};

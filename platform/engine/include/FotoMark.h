// The mark a user puts on a photo (the point stored with the photo),
// drawn over the photo wherever it is shown.
#pragma once

#include "RectIG.h"

class IDC;
class TDibIG;

class TFotoMark {
 public:
  // The photo (not owned; must outlive the drawing) whose mark is drawn.
  void SetImage(const TDibIG* photo) { m_photo = photo; }
  // Draws the mark where it falls in destination, the rectangle the whole
  // photo is shown in (turned by its own orientation): a red ring with a
  // cross. False, drawing nothing, without a photo or a mark.
  bool Pinta_Marca_Foto(IDC& dc, const TRectIG& destination) const;
  // Where the mark falls in destination; false without one.
  bool MarkPosition(const TRectIG& destination, TPointIG& point) const;

 private:
  const TDibIG* m_photo = nullptr;
};

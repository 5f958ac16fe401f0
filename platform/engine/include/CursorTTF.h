// Caret bookkeeping while TrueType text is drawn: the renderer reports
// where it put every character, and text editing asks where a caret goes.
#pragma once

#include "RectIG.h"
#include "wintypes.h"

// One reported character.
struct TCursorChar {
  int index = 0;  // position of the character in the drawn text
  WCHAR ch = 0;
  TRectIG rect;
};

// The bookkeeping belongs to the drawing thread: each thread keeps its own,
// so text drawn elsewhere never mixes into the UI's.
class TCursorTTF {
 public:
  // Forgets the characters of the previous drawing.
  static void InitCalcCursor();
  // Records where the character at index of the text was drawn.
  static void CalcCursor(int index, WCHAR ch, const TRectIG& rect);

  // Characters reported since InitCalcCursor, in reporting order.
  static int Count();
  // False when i is outside 0 .. Count() - 1.
  static bool GetChar(int i, TCursorChar& out);
  // The caret position for the point (x, y): on the line whose rectangle
  // spans y (else the nearest line), the index of the first character whose
  // middle lies right of x, or one past the line's last character. -1 when
  // nothing was reported.
  static int CaretIndexAt(int x, int y);
};

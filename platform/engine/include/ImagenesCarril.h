// The lane pictures of the lane assistant: one picture per character of a
// lane text. Letters are 32 x 40 arrows (L left, H half left, S straight,
// G half right, R right, U u-turn), white for a lane to take (capital) and
// grey for another lane (small); the pictures of one lane are drawn over
// each other. The digits 1-9 are 4 x 40 lane separators, '(' and ')' mark
// lanes left out at either side. Pictures are 32-bit with alpha, clear
// around the drawing, and live for the whole process.
#pragma once

class TDibIG;

class TImagenesCarril {
 public:
  static constexpr int kAncho = 32;
  static constexpr int kAnchoEstrecho = 4;
  static constexpr int kAlto = 40;

  // The picture of c; null for a character without one. Any thread.
  static const TDibIG* GetDibLaneInfoChar(char c);
};

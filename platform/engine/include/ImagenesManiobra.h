// The pictures of the manoeuvres (TManiobra::TTipo): a road arrow that
// bends the way of the turn, a turn back, a stop and a finish flag, white
// with a dark outline on clear ground. 32-bit with alpha, square, made on
// first use and alive for the whole process.
#pragma once

class TDibIG;

class TImagenesManiobra {
 public:
  static constexpr int kGrande = 64;
  static constexpr int kPequena = 32;

  // The picture of a manoeuvre kind at one of the two sizes; null for an
  // unknown kind. Any thread.
  static const TDibIG* Icono(int tipo, bool grande);
};

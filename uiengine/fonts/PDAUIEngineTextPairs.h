// Kerning pairs that the faces do not carry: character pairs after which
// the TrueType layout moves the pen by one pixel.
#pragma once

// -1, 0 or +1 for the pair (previous, current) in the bold or regular face.
int PairAdjustment(bool bold, int previous, int current);

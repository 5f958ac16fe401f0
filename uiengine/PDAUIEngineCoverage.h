// What a background still has to fill when opaque drawing goes over parts
// of it next: the parts of a rectangle that others leave uncovered.
#pragma once

#include <vector>

#include "RectIG.h"

// Disjoint rectangles that together hold every pixel of area outside all of
// covers (each taken as far as it lies in area); none when covers hide the
// whole area, area itself when they miss it.
std::vector<TRectIG> UncoveredParts(const TRectIG& area, const std::vector<TRectIG>& covers);

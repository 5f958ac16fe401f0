#include "PDAUIEngineCoverage.h"

#include <algorithm>
#include <utility>

namespace {

using Spans = std::vector<std::pair<int, int>>;

// The columns of the band between two neighbouring edges that the covers
// leave open: every cover either spans the band's height or misses it.
void OpenColumns(const TRectIG& area, int top, int bottom, const std::vector<TRectIG>& covers, Spans& open) {
  Spans shut;
  for (const TRectIG& c : covers) {
    if (c.top <= top && c.bottom >= bottom) shut.emplace_back(c.left, c.right);
  }
  std::sort(shut.begin(), shut.end());
  open.clear();
  int x = area.left;
  for (const auto& s : shut) {
    if (s.first > x) open.emplace_back(x, s.first);
    x = std::max(x, s.second);
  }
  if (x < area.right) open.emplace_back(x, area.right);
}

}  // namespace

std::vector<TRectIG> UncoveredParts(const TRectIG& area, const std::vector<TRectIG>& covers) {
  if (area.IsEmpty()) return {};
  std::vector<TRectIG> inside;
  std::vector<int> edges{area.top, area.bottom};
  for (const TRectIG& c : covers) {
    const TRectIG part = c.Intersect(area);
    if (part.IsEmpty()) continue;
    inside.push_back(part);
    edges.push_back(part.top);
    edges.push_back(part.bottom);
  }
  if (inside.empty()) return {area};
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  // Bands between neighbouring edges, top down; an open column under the
  // same column of the band above grows that part downwards.
  std::vector<TRectIG> parts, growing, next;
  Spans open;
  for (size_t i = 0; i + 1 < edges.size(); ++i) {
    const int top = edges[i], bottom = edges[i + 1];
    OpenColumns(area, top, bottom, inside, open);
    next.clear();
    for (const auto& column : open) {
      TRectIG part(column.first, top, column.second, bottom);
      const auto above = std::find_if(growing.begin(), growing.end(), [&](const TRectIG& g) {
        return g.left == part.left && g.right == part.right;
      });
      if (above != growing.end()) {
        part.top = above->top;
        growing.erase(above);
      }
      next.push_back(part);
    }
    parts.insert(parts.end(), growing.begin(), growing.end());
    growing.swap(next);
  }
  parts.insert(parts.end(), growing.begin(), growing.end());
  return parts;
}

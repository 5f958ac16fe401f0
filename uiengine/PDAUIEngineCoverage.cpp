#include "PDAUIEngineCoverage.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

using Spans = std::vector<std::pair<int, int>>;

// The working lists of one look-up, kept between look-ups (which never nest).
struct Scratch {
  std::vector<TRectIG> inside, growing, next;
  std::vector<int> edges;
  Spans open, shut;
};

Scratch& ThreadScratch() {
  thread_local Scratch scratch;
  return scratch;
}

// The columns of the band between two neighbouring edges that the covers
// leave open: every cover either spans the band's height or misses it.
void OpenColumns(const TRectIG& area, int top, int bottom, const std::vector<TRectIG>& covers, Spans& shut,
                 Spans& open) {
  shut.clear();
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

// Every lent list, by depth; a list keeps its memory when given back.
struct Lender {
  std::vector<std::unique_ptr<std::vector<TRectIG>>> lists;
  size_t lent = 0;
};

Lender& ThreadLender() {
  thread_local Lender lender;
  return lender;
}

}  // namespace

std::vector<TRectIG> UncoveredParts(const TRectIG& area, const std::vector<TRectIG>& covers) {
  std::vector<TRectIG> parts;
  UncoveredParts(area, covers, parts);
  return parts;
}

void UncoveredParts(const TRectIG& area, const std::vector<TRectIG>& covers, std::vector<TRectIG>& parts) {
  parts.clear();
  if (area.IsEmpty()) return;
  Scratch& s = ThreadScratch();
  s.inside.clear();
  s.edges.clear();
  s.edges.push_back(area.top);
  s.edges.push_back(area.bottom);
  for (const TRectIG& c : covers) {
    const TRectIG part = c.Intersect(area);
    if (part.IsEmpty()) continue;
    s.inside.push_back(part);
    s.edges.push_back(part.top);
    s.edges.push_back(part.bottom);
  }
  if (s.inside.empty()) {
    parts.push_back(area);
    return;
  }
  std::sort(s.edges.begin(), s.edges.end());
  s.edges.erase(std::unique(s.edges.begin(), s.edges.end()), s.edges.end());
  // Bands between neighbouring edges, top down; an open column under the
  // same column of the band above grows that part downwards.
  s.growing.clear();
  for (size_t i = 0; i + 1 < s.edges.size(); ++i) {
    const int top = s.edges[i], bottom = s.edges[i + 1];
    OpenColumns(area, top, bottom, s.inside, s.shut, s.open);
    s.next.clear();
    for (const auto& column : s.open) {
      TRectIG part(column.first, top, column.second, bottom);
      const auto above = std::find_if(s.growing.begin(), s.growing.end(), [&](const TRectIG& g) {
        return g.left == part.left && g.right == part.right;
      });
      if (above != s.growing.end()) {
        part.top = above->top;
        s.growing.erase(above);
      }
      s.next.push_back(part);
    }
    parts.insert(parts.end(), s.growing.begin(), s.growing.end());
    s.growing.swap(s.next);
  }
  parts.insert(parts.end(), s.growing.begin(), s.growing.end());
}

TLentRects::TLentRects() {
  Lender& lender = ThreadLender();
  if (lender.lent == lender.lists.size()) lender.lists.push_back(std::make_unique<std::vector<TRectIG>>());
  m_rects = lender.lists[lender.lent++].get();
  m_rects->clear();
}

TLentRects::~TLentRects() {
  --ThreadLender().lent;
}

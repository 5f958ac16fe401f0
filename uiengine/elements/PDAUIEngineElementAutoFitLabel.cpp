#include "PDAUIEngineElementAutoFitLabel.h"

#include <cmath>
#include <cstring>

#include "FicheroITV.h"
#include "IDC.h"
#include "PDAUIEngine.h"
#include "base/PDAUIEngineAttributeTable.h"
#include "base/PDAUIEngineElementKindHelpers.h"

using namespace zw_element;

namespace {

constexpr int kFlagExtra = 0x400000;

}  // namespace

TPDAUIEngineElementAutoFitLabel::TPDAUIEngineElementAutoFitLabel() {
  static const DString kTag = DString::Interned("autofitlabel");
  tagName = kTag;
  pack = kCenter;
  align = kCenter;
}

void TPDAUIEngineElementAutoFitLabel::OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn,
                                             TPDAUIEngineElement* parentIn, TPDAUIEngineXml* node,
                                             TFicheroITV* stream) {
  LoadKind<TPDAUIEngineElement>(*this, engineIn, pageIn, parentIn, node, stream);
}

const TPDAUIEngineAttributeTable<TPDAUIEngineElementAutoFitLabel>& TPDAUIEngineElementAutoFitLabel::Attributes() {
  using K = TPDAUIEngineElementAutoFitLabel;
  using A = TPDAUIEngineAttribute<K>;
  static const TPDAUIEngineAttributeTable<K> table{
      A::ScaledLength("minimumFontSize", &K::minimumFontSize, 0),
      A::ScaledLength("maximumFontSize", &K::maximumFontSize, 1),
      A::Lines("maxLines", &K::maxLines, 2),
      A::Flag("autoCalculateMaxLines", &K::autoCalculateMaxLines, 3),
  };
  return table;
}

void TPDAUIEngineElementAutoFitLabel::WriteCache(TFicheroITV& stream) {
  WriteKindCache<TPDAUIEngineElement>(*this, stream);
}

void TPDAUIEngineElementAutoFitLabel::SetBounds(int32_t left, int32_t top, int32_t w, int32_t h) {
  TPDAUIEngineElement::SetBounds(left, top, w, h);
  lastFittedText = "";
}

int TPDAUIEngineElementAutoFitLabel::TextFlags(int& lines) {
  int flags = align == kCenter ? kFlagCenter : align == kEnd ? kFlagRight : 0;
  if (autoCalculateMaxLines) {
    for (int i = 0; i < label.Length(); ++i) {
      if (label[i] == '\r' || label[i] == '\n') label[i] = ' ';
    }
    lines = -1;
    flags |= kFlagVCenter | kFlagWordBreak;
  } else {
    lines = label.strchr(0, '\r') >= 0 ? 2 : 1;
    if (maxLines != -1 && maxLines < lines) lines = maxLines;
    if (lines == 1) {
      flags |= kFlagSingleLine | (pack == kCenter ? kFlagVCenter : pack == kEnd ? kFlagBottom : 0);
    } else {
      flags = kFlagCenter | kFlagWordBreak;
    }
  }
  if (extraTextFlag) flags |= kFlagExtra;
  return flags;
}

void TPDAUIEngineElementAutoFitLabel::Paint(IDC& dc, int ox, int oy) {
  const TRectIG outer(ox + x, oy + y, ox + x + width, oy + y + height);
  TPDAUIEnginePadding& p = style.padding;
  const int b = BorderWidth();
  TRectIG text(outer.left + b + p.GetLeft(), outer.top + b + p.GetTop(), outer.right - b - p.GetRight(),
               outer.bottom - b - p.GetBottom());
  PaintStateFrame(dc, outer, kStateNormal);
  int lines = 1;
  const int flags = TextFlags(lines);
  if (label.IsEmpty() || std::strcmp(label.Get_str(), "--") == 0 || engine == nullptr) return;
  if (std::strcmp(label.Get_str(), lastFittedText.Get_str()) != 0) {
    const int fitted = engine->GetFittingFontSize(label, text, font, flags, maxLines);
    font.size = std::min(std::max(fitted, static_cast<int>(minimumFontSize)), static_cast<int>(maximumFontSize));
    lastFittedText = label;
  }
  if (lines > 1 && pack == kCenter) {
    const int h = engine->GetLinesHeight(label, font, lines, text.Width());
    if (h < text.Height()) {
      const int down = text.Height() / 2 - h / 2;
      text.top += down;
      text.bottom += down;
    }
  }
  engine->SnapFontSize(font);
  const int state = IsPressed() ? kStatePressed : IsHover() ? kStateHover : IsFocused() ? kStateFocus
                                                            : !IsEnabled() ? kStateDisabled : kStateNormal;
  engine->DrawText(&dc, label, &text, font, style.foregrounds[state], nullptr, flags, lines);
}

void TPDAUIEngineElementAutoFitLabel::SetAttribute(const char* name, const char* value) {
  if (name == nullptr || value == nullptr) return;
  // Any text that holds "true" turns the line count on.
  if (Is(name, "autoCalculateMaxLines")) autoCalculateMaxLines = std::strstr(value, "true") != nullptr;
  else SetKindAttribute<TPDAUIEngineElement>(*this, name, value);
}

DString TPDAUIEngineElementAutoFitLabel::GetAttribute(const char* name) {
  return GetKindAttribute<TPDAUIEngineElement>(*this, name);
}

void TPDAUIEngineElementAutoFitLabel::CopyFrom(const TPDAUIEngineElement& other) {
  TPDAUIEngineElement::CopyFrom(other);
  if (const auto* source = dynamic_cast<const TPDAUIEngineElementAutoFitLabel*>(&other)) Attributes().Copy(*this, *source);
}

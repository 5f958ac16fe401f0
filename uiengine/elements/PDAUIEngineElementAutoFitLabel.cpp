/*
 * Paints one text at a font size fitted to the box. Each paint works out the text rectangle and
 * the draw flags, fits and snaps the font, then either draws directly or goes through a small
 * store of kept faces. The fitted size lives in the element's own font, and lastFittedText tells
 * whether it still belongs to the label. The order matters: TextFlags may rewrite the label, the
 * fit needs its flags, and the key of a kept face needs the final font.
 */
#include "PDAUIEngineElementAutoFitLabel.h"

#include <cmath>
#include <cstring>
#include <typeinfo>

#include "FicheroITV.h"
#include "IDC.h"
#include "PDAUIEngineElementFaceLook.h"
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
  // FitFont compares texts, not rectangles, so without this reset an unchanged label would keep
  // the size fitted to the old box.
  lastFittedText = "";
}

// Sets lines to -1 in automatic mode, else to 1, or 2 when the label holds a '\r', capped by
// maxLines unless that is -1. With "A\rB" and maxLines 1 the text goes out as a single line.
int TPDAUIEngineElementAutoFitLabel::TextFlags(int& lines) {
  int flags = align == kCenter ? kFlagCenter : align == kEnd ? kFlagRight : 0;
  if (autoCalculateMaxLines) {
    for (int i = 0; i < label.Length(); ++i) {
      // Line breaks are replaced in the label itself, so the text wraps by words alone and the
      // change outlasts this call.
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
      // The flags are replaced, not extended: wrapped lines are centred whatever align says, and
      // PaintFace does the vertical centring.
      flags = kFlagCenter | kFlagWordBreak;
    }
  }
  if (extraTextFlag) flags |= kFlagExtra;
  return flags;
}

TRectIG TPDAUIEngineElementAutoFitLabel::TextRect(const TRectIG& outer) {
  const TPDAUIEnginePadding& p = style.padding;
  const int b = BorderWidth();
  // With outer from 0 to 100, a border of 1 and side paddings of 4, the text runs from 5 to 95.
  return TRectIG(outer.left + b + p.GetLeft(), outer.top + b + p.GetTop(), outer.right - b - p.GetRight(),
                 outer.bottom - b - p.GetBottom());
}

bool TPDAUIEngineElementAutoFitLabel::ShowsText() const {
  // The text "--" counts as nothing to show. FitFont and PaintFace rely on this test before they
  // use engine for the text.
  return !label.IsEmpty() && std::strcmp(label.Get_str(), "--") != 0 && engine != nullptr;
}

void TPDAUIEngineElementAutoFitLabel::FitFont(const TRectIG& text, int flags) {
  if (!ShowsText()) return;
  if (std::strcmp(label.Get_str(), lastFittedText.Get_str()) != 0) {
    const int fitted = engine->GetFittingFontSize(label, text, font, flags, maxLines);
    // The maximum is applied last and wins over a larger minimum: a fit of 6 with limits 10 and
    // 999 gives 10, but with limits 20 and 15 it gives 15.
    font.size = std::min(std::max(fitted, static_cast<int>(minimumFontSize)), static_cast<int>(maximumFontSize));
    lastFittedText = label;
  }
  // Snapping runs at every paint that shows a text, even when the fitted size is reused.
  engine->SnapFontSize(font);
}

int TPDAUIEngineElementAutoFitLabel::InkState() {
  // The first match wins, so a pressed, hovered or focused label takes that ink before the
  // disabled one is considered.
  return IsPressed() ? kStatePressed : IsHover() ? kStateHover : IsFocused() ? kStateFocus
                                                 : !IsEnabled() ? kStateDisabled : kStateNormal;
}

void TPDAUIEngineElementAutoFitLabel::Paint(IDC& dc, int ox, int oy) {
  const TRectIG outer(ox + x, oy + y, ox + x + width, oy + y + height);
  const TRectIG text = TextRect(outer);
  int lines = 1;
  const int flags = TextFlags(lines);
  FitFont(text, flags);
  // KeepsFace also refuses a label without an engine, so the code below may use engine freely.
  if (!KeepsFace()) return PaintFace(dc, outer, text, flags, lines);
  // The look names its pictures by address: a picture changed in place
  // leaves no face kept from it.
  if (!m_drawnPictures.Keep(zw_face::PicturesWithGrounds(nullptr, style))) m_faces.Clear();
  // A ground just filled by a box (and drawn over by nothing since) is
  // known without a read.
  TPDAUIEngineGroundNote& note = engine->groundNote;
  const uint32_t* ground = note.EvenUnder(this, dc.GetTarget(), outer);
  if (m_faces.Draw(dc, outer, Look(flags, lines), [&] { PaintFace(dc, outer, text, flags, lines); }, ground)) {
    note.Drew(this, outer);
  }
}

bool TPDAUIEngineElementAutoFitLabel::KeepsGroundNote() const {
  // The exact type is compared, because a derived class may paint differently.
  return typeid(*this) == typeid(TPDAUIEngineElementAutoFitLabel);
}

void TPDAUIEngineElementAutoFitLabel::PaintFace(IDC& dc, const TRectIG& outer, TRectIG text, int flags,
                                                int lines) {
  PaintStateFrame(dc, outer, kStateNormal);
  if (!ShowsText()) return;
  if (lines > 1 && pack == kCenter) {
    const int h = engine->GetLinesHeight(label, font, lines, text.Width());
    if (h < text.Height()) {
      // Moves the block down by half the spare height: 40 pixels of lines in a rectangle of 60
      // give 30 - 20 = 10. Lines that fill the rectangle or overflow it stay at its top.
      const int down = text.Height() / 2 - h / 2;
      text.top += down;
      text.bottom += down;
    }
  }
  engine->DrawText(&dc, label, &text, font, style.foregrounds[InkState()], nullptr, flags, lines);
}

bool TPDAUIEngineElementAutoFitLabel::KeepsFace() {
  if (typeid(*this) != typeid(TPDAUIEngineElementAutoFitLabel) || engine == nullptr) return false;
  // The text is drawn clipped to its rectangle: inside the box while no
  // padding or border reaches out of it.
  for (int side = 0; side < TPDAUIEnginePadding::kSideCount; ++side) {
    if (style.padding.Get(side) < 0) return false;
  }
  return BorderWidth() >= 0;
}

// Whatever changes the face's pixels has to be part of this key, or a kept face would be shown for
// a different look. The position is left out, so a moved label can reuse its face.
TPDAUIEnginePaintMemo::Key TPDAUIEngineElementAutoFitLabel::Look(int flags, int lines) {
  TPDAUIEnginePaintMemo::Key v;
  const int ink = InkState();
  for (const int32_t value : {width, height, flags, lines, static_cast<int32_t>(pack), ink}) v.Add(value);
  v.Add(UiScale()).Add(zw_face::ColourPart(style.foregrounds[ink]));
  zw_face::AddPaintedState(v, style, kStateNormal);
  zw_face::AddFont(v, font);
  v.AddText(ShowsText() ? label.Get_str() : "");
  return v;
}

void TPDAUIEngineElementAutoFitLabel::SetAttribute(const char* name, const char* value) {
  // The automatic line flag is tested before the attribute table, which lists the same name, so
  // the looser rule below decides it.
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

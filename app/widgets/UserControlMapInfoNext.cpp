#include "UserControlMapInfoNext.h"

#include <algorithm>

#include "ConfigEngine.h"
#include "PDAUIEngine.h"
#include "PlaceAttachments.h"
#include "UserControlSignpost.h"
#include "WayfenApp.h"
#include "WidgetSupport.h"
#include "elements/PDAUIEngineElementLabel.h"
#include "fonts/PDAUIEngineTextFlags.h"
#include "pages/dialogs/PageTextViewer.h"

namespace {

// Shows the text in the label and hides the sign; true when that changed
// anything.
bool LabelInsteadOfSign(TPDAUIEngineElement* label, TPDAUIEngineElement* sign, const DString& text) {
  bool changed = widgets::SetText(label, text);
  changed = widgets::Show(label, true) || changed;
  return widgets::Show(sign, false) || changed;
}

constexpr int kMaxLines = 20;
// A name wider than its label takes two lines at most.
constexpr int kNameLines = 2;
constexpr int kUnboundedWidth = 1 << 20;

}  // namespace

TUserControlMapInfoNext::TUserControlMapInfoNext(TWayfenApp* appIn)
    : TAppUserControl(appIn, "usercontrolMapInfoNext") {
  if (app != nullptr) lineLimit = std::clamp(app->EngineDoor().Config().lineLimit.GetValor(), 1, kMaxLines);
}

void TUserControlMapInfoNext::OnContentLoaded() {
  textLabel = OptionalChild("lblText");
  signpost = OptionalChild("usercontrolSignpost");
  attachmentsButton = OptionalChild("btnShowAttachments");
  moreImage = OptionalChild("imbMore");
  lessImage = OptionalChild("imbLess");
  moreLessBox = OptionalChild("boxMoreLess");
  if (embedded != 0 && textLabel != nullptr) {
    textLabel->font = font;
    textLabel->style.foregrounds[kStateNormal] = style.foregrounds[kStateNormal];
  }
  RefreshSoon();
  Refresh();
}

int TUserControlMapInfoNext::ContentWidth(TPDAUIEngineElement* element) {
  if (element == nullptr || element->width <= 0) return 0;
  return std::max(0, element->ContentRectOf(TRectIG(0, 0, element->width, element->height)).Width());
}

int TUserControlMapInfoNext::LinesFor(const DString& text) {
  if (engine == nullptr || textLabel == nullptr || text.IsEmpty()) return 1;
  const int w = std::max(1, ContentWidth(textLabel));
  TPointIG one(0, 0), all(0, 0);
  engine->GetTextExtent(one, DString("A"), textLabel->font, w, kTextWordBreak);
  engine->GetTextExtent(all, text, textLabel->font, w, kTextWordBreak);
  if (one.y <= 0) return 1;
  return std::clamp((all.y + one.y - 1) / one.y, 1, kMaxLines);
}

void TUserControlMapInfoNext::ShowLines(int lines) {
  shownLines = std::clamp(lines, 1, std::max(1, fullLines));
  if (auto* text = dynamic_cast<TPDAUIEngineElementLabel*>(textLabel)) {
    text->wordBreak = true;
    text->maxLines = shownLines;
    text->ClearSizeCache();
  }
  auto* plate = dynamic_cast<TUserControlSignpost*>(signpost);
  if (plate != nullptr && plate->lines != shownLines) {
    plate->lines = shownLines;
    plate->ClearSizeCache();
  }
}

bool TUserControlMapInfoNext::ShowSignpost(const DString& text) {
  auto* plate = dynamic_cast<TUserControlSignpost*>(signpost);
  if (plate == nullptr) {
    // A skin without the signpost control shows the sign's text.
    const bool changed = LabelInsteadOfSign(textLabel, nullptr, text);
    fullLines = LinesFor(text);
    return changed;
  }
  // The sign takes the place and the width the label had.
  const int signWidth = std::max(ContentWidth(plate), ContentWidth(textLabel));
  bool changed = widgets::Show(plate, true);
  changed = widgets::Show(textLabel, false) || changed;
  const bool sameText = textLabel == nullptr || textLabel->label.Strcmp(text.Get_str()) == 0;
  if (!sameText || plate->Sign().Texto().Strcmp(text.Get_str()) != 0 || signWidth != m_signWidth) {
    // The label keeps the text the viewer shows.
    widgets::SetText(textLabel, text);
    if (textLabel != nullptr) {
      plate->font = textLabel->font;
      plate->style.foregrounds[kStateNormal] = textLabel->style.foregrounds[kStateNormal];
    }
    plate->BuildSign(text, signWidth);
    m_signWidth = signWidth;
    changed = true;
  }
  fullLines = std::clamp(plate->Sign().NumLineas(), 1, kMaxLines);
  return changed;
}

bool TUserControlMapInfoNext::ShowRouteText(const DString& text, int before) {
  bool changed;
  if (text.Get_str()[0] == ':') {
    const DString rest = text.SubString(1);
    changed = LabelInsteadOfSign(textLabel, signpost, rest);
    fullLines = LinesFor(rest);
  } else {
    changed = ShowSignpost(text);
  }
  kind = kSignpost;
  if (embedded != 0) ShowLines(fullLines);
  else if (before != kSignpost) ShowLines(lineLimit);
  else if (expanded != 0) ShowLines(std::min(fullLines, lineLimit));
  else ShowLines(shownLines);
  return changed;
}

bool TUserControlMapInfoNext::ShowName(const DString& name) {
  const bool changed = LabelInsteadOfSign(textLabel, signpost, name);
  kind = kName;
  bool wide = false;
  if (engine != nullptr && textLabel != nullptr && ContentWidth(textLabel) > 0) {
    TPointIG size(0, 0);
    engine->GetTextExtent(size, name, textLabel->font, kUnboundedWidth, 0);
    wide = size.x >= ContentWidth(textLabel);
  }
  fullLines = wide ? kNameLines : 1;
  ShowLines(wide && (shownLines > 1 || embedded != 0) ? kNameLines : 1);
  return changed;
}

bool TUserControlMapInfoNext::ShowNothing() {
  const bool changed = LabelInsteadOfSign(textLabel, signpost, DString());
  kind = kNothing;
  fullLines = 1;
  ShowLines(1);
  return changed;
}

bool TUserControlMapInfoNext::ShowMarks() {
  // More lines to show, or more than one shown that a tap folds.
  const bool more = embedded == 0 && shownLines < fullLines;
  const bool less = embedded == 0 && !more && shownLines > 1;
  bool changed = widgets::Show(moreImage, more);
  changed = widgets::Show(lessImage, less) || changed;
  return widgets::Show(moreLessBox, more || less) || changed;
}

bool TUserControlMapInfoNext::Refresh() {
  const int before = kind, beforeLines = shownLines;
  const TValCampo sign = widgets::ReadField(app, kCampoCartel);
  bool changed;
  if (!sign.texto.IsEmpty()) {
    changed = ShowRouteText(sign.texto, before);
  } else {
    const TValCampo name = widgets::ReadField(app, kCampoNombreProximo);
    changed = name.texto.IsEmpty() ? ShowNothing() : ShowName(name.texto);
  }
  changed = widgets::Show(attachmentsButton, widgets::OffersAttachments(app, NextPlace())) || changed;
  changed = ShowMarks() || changed;
  return changed || before != kind || beforeLines != shownLines;
}

TElementoGPS* TUserControlMapInfoNext::NextPlace() const {
  return static_cast<TElementoGPS*>(widgets::ReadField(app, kCampoObjetoProximo).objeto);
}

void TUserControlMapInfoNext::OnCommand(TPDAUIEngineCommand& event) {
  if (event.name.Strcmp("showAttachments") != 0) {
    TAppUserControl::OnCommand(event);
    return;
  }
  widgets::ShowAttachments(app, NextPlace());
}

void TUserControlMapInfoNext::Paint(IDC& dc, int ox, int oy) {
  if (RefreshDue(kRefreshMs) && Refresh() && parent != nullptr) parent->Relayout();
  TAppUserControl::Paint(dc, ox, oy);
}

void TUserControlMapInfoNext::OpenViewer() {
  if (app == nullptr || engine == nullptr) return;
  const DString text = textLabel != nullptr ? textLabel->label : DString();
  const bool asSign = signpost != nullptr && signpost->visible;
  engine->OpenPage(std::make_unique<TPageTextViewer>(app, viewerKind.Get_str(), text.Get_str(), asSign));
}

void TUserControlMapInfoNext::OnMouseUp(int px, int py, int button, bool& handled) {
  TAppUserControl::OnMouseUp(px, py, button, handled);
  if (handled || !IsEnabled() || button != 0 || embedded != 0) return;
  const int limit = Limit();
  if (shownLines == limit && fullLines > limit) {
    if (kind == kSignpost) {
      OpenViewer();
      expanded = 0;
      ShowLines(1);
    } else {
      expanded = 1;
      ShowLines(fullLines);
    }
  } else if (shownLines == limit || shownLines >= fullLines) {
    expanded = 0;
    ShowLines(1);
  } else {
    expanded = 1;
    ShowLines(limit);
  }
  Invalidate();
  Refresh();
  if (parent != nullptr) parent->Relayout();
}

#include "UserControlMapInfoNext.h"

#include <algorithm>

#include "ConfigEngine.h"
#include "PDAUIEngine.h"
#include "WayfenApp.h"
#include "PlaceAttachments.h"
#include "WidgetSupport.h"
#include "elements/PDAUIEngineElementLabel.h"
#include "fonts/PDAUIEngineTextFlags.h"

namespace {

constexpr int kMaxLines = 20;

}  // namespace

TUserControlMapInfoNext::TUserControlMapInfoNext(TWayfenApp* appIn) : app(appIn) {
  tagName = "usercontrol/usercontrolMapInfoNext";
  if (app != nullptr) lineLimit = std::clamp(app->engineInterface.Config().lineLimit.GetValor(), 1, kMaxLines);
}

void TUserControlMapInfoNext::OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn,
                                     TPDAUIEngineElement* parentIn, TPDAUIEngineXml* node, TFicheroITV* stream) {
  TPDAUIEngineElementUserControl::OnLoad(engineIn, pageIn, parentIn, node, stream);
  textLabel = widgets::Find<TPDAUIEngineElement>(*this, "lblText");
  signpost = widgets::Find<TPDAUIEngineElement>(*this, "usercontrolSignpost");
  attachmentsButton = widgets::Find<TPDAUIEngineElement>(*this, "btnShowAttachments");
  if (embedded != 0 && textLabel != nullptr) {
    textLabel->font = font;
    textLabel->style.foregrounds[kStateNormal] = style.foregrounds[kStateNormal];
  }
  lastUpdate = 0;
  Refresh();
}

int TUserControlMapInfoNext::LinesFor(const DString& text) {
  if (engine == nullptr || textLabel == nullptr || text.IsEmpty()) return 1;
  const int w = std::max(1, textLabel->width - textLabel->style.padding.GetLeft() - textLabel->style.padding.GetRight());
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
}

bool TUserControlMapInfoNext::Refresh() {
  const int before = kind, beforeLines = shownLines;
  const TValCampo sign = widgets::ReadField(app, 318);
  const TValCampo name = widgets::ReadField(app, 308);
  DString text;
  if (!sign.texto.IsEmpty()) {
    // A signpost is shown as its text where the skin has no signpost control.
    text = sign.texto.Get_str()[0] == ':' ? sign.texto.SubString(1) : sign.texto;
    kind = kSignpost;
  } else if (!name.texto.IsEmpty()) {
    text = name.texto;
    kind = kName;
  } else {
    kind = kNothing;
  }
  widgets::Show(signpost, false);
  widgets::Show(textLabel, true);
  const bool textChanged = widgets::SetText(textLabel, text);
  fullLines = kind == kNothing ? 1 : LinesFor(text);
  const int limit = kind == kName ? 1 : lineLimit;
  if (embedded != 0) ShowLines(fullLines);
  else if (before != kind) ShowLines(kind == kSignpost ? limit : 1);
  else if (expanded != 0) ShowLines(std::min(fullLines, limit));
  else ShowLines(shownLines);
  const bool attachments = widgets::OffersAttachments(app, NextPlace());
  const bool buttonChanged = widgets::Show(attachmentsButton, attachments);
  return textChanged || before != kind || beforeLines != shownLines || buttonChanged;
}

TElementoGPS* TUserControlMapInfoNext::NextPlace() const {
  return static_cast<TElementoGPS*>(widgets::ReadField(app, kCampoObjetoProximo).objeto);
}

void TUserControlMapInfoNext::OnCommand(TPDAUIEngineCommand& event) {
  if (event.name.Strcmp("showAttachments") != 0) {
    TPDAUIEngineElementUserControl::OnCommand(event);
    return;
  }
  widgets::ShowAttachments(app, NextPlace());
}

void TUserControlMapInfoNext::Paint(IDC& dc, int ox, int oy) {
  const uint32_t now = engine != nullptr ? engine->GetMilliseconds() : 0;
  if (lastUpdate == 0 || now - lastUpdate >= kRefreshMs) {
    lastUpdate = now == 0 ? 1 : now;
    if (Refresh() && parent != nullptr) parent->Relayout();
  }
  TPDAUIEngineElementUserControl::Paint(dc, ox, oy);
}

void TUserControlMapInfoNext::OnMouseUp(int px, int py, int button, bool& handled) {
  TPDAUIEngineElementUserControl::OnMouseUp(px, py, button, handled);
  if (handled || !IsEnabled() || button != 0 || embedded != 0) return;
  const int limit = kind == kName ? 1 : lineLimit;
  if (shownLines >= fullLines || (shownLines == limit && fullLines <= limit)) {
    expanded = 0;
    ShowLines(1);
  } else if (shownLines == limit) {
    expanded = 1;
    ShowLines(fullLines);
  } else {
    expanded = 1;
    ShowLines(limit);
  }
  Invalidate();
  if (parent != nullptr) parent->Relayout();
}

#include "PDAUIEngineElementComboBox.h"

#include "DibIG.h"
#include "FicheroITV.h"
#include "IDC.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineElementKindHelpers.h"
#include "PDAUIEngineElementPage.h"

using namespace zw_element;

TPDAUIEngineElementComboBox::ListFactory TPDAUIEngineElementComboBox::listFactory = nullptr;

TPDAUIEngineElementComboBox::TPDAUIEngineElementComboBox() {
  tagName = "combobox";
  pack = kCenter;
  align = kAuto;
  isFocusable = true;
  TPDAUIEngineBorder& border = style.borders[kStateNormal];
  border.width = 1;
  border.kind = TPDAUIEngineBorder::kSolid;
  border.color = TColorIG(255, 0, 0);
  TPDAUIEnginePadding& p = style.padding;
  const int side = ToPixels(2.0f * UiScale());
  p.pixels[TPDAUIEnginePadding::kLeft] = p.pixels[TPDAUIEnginePadding::kTop] = side;
  p.pixels[TPDAUIEnginePadding::kRight] = p.pixels[TPDAUIEnginePadding::kBottom] = side;
  p.pixels[TPDAUIEnginePadding::kInner] = 0;
  listFontSize = font.size;
  if (listFactory != nullptr) list = listFactory();
  if (list != nullptr) {
    TPDAUIEngineElement* element = list->Element();
    element->style.backgrounds[kStateFocus] = element->style.backgrounds[kStateNormal];
    element->style.borders[kStateFocus] = element->style.borders[kStateNormal];
    element->onCommand = "selectedIndexChanged";
  }
}

TPDAUIEngineElementComboBox::~TPDAUIEngineElementComboBox() {
  delete list;
}

void TPDAUIEngineElementComboBox::OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn,
                                         TPDAUIEngineElement* parentIn, TPDAUIEngineXml* node, TFicheroITV* stream) {
  TPDAUIEngineElement::OnLoad(engineIn, pageIn, parentIn, node, stream);
  TPDAUIEngineElement* element = list != nullptr ? list->Element() : nullptr;
  if (element != nullptr) element->OnLoad(engine, page, this, nullptr, nullptr);
  if (stream != nullptr) {
    int32_t selected = -1, minimumItemWidth = 0;
    bool showImage = true;
    *stream >> value >> selected >> showImage >> beforeShowListCommand >> minimumItemWidth >> listFontSize;
    *stream >> mode >> hideImageInSelectedItem;
    if (mode != kModeWindow) mode = kModeDefault;
    if (list != nullptr) {
      list->SetSelectedIndex(selected);
      list->SetShowImage(showImage);
      list->SetMinimumItemWidth(minimumItemWidth);
    }
  }
  if (element != nullptr) {
    element->font = font;
    element->font.size = listFontSize;
    element->id = id;
    element->id << "__listbox";
    element->style.borders[kStateNormal] = style.borders[kStateNormal];
    element->style.borders[kStateFocus] = style.borders[kStateFocus];
    element->style.backgrounds[kStateNormal] = style.backgrounds[kStateNormal];
  }
  if (page != nullptr) {
    arrowImage = page->resources.GetBitmap(CommonBitmapName(TPDAUIEngineSkinSettings::kCommonComboBoxDown,
                                                            "commonComboBoxDown"));
    arrowImagePressed = page->resources.GetBitmap(
        CommonBitmapName(TPDAUIEngineSkinSettings::kCommonComboBoxDownPressed, "commonComboBoxDownPressed"));
  }
}

void TPDAUIEngineElementComboBox::WriteCache(TFicheroITV& stream) {
  TPDAUIEngineElement::WriteCache(stream);
  stream << value << static_cast<int>(list != nullptr ? list->GetSelectedIndex() : -1);
  stream << (list != nullptr ? list->ShowImage() : true) << beforeShowListCommand;
  stream << static_cast<int>(list != nullptr ? list->MinimumItemWidth() : 0) << static_cast<int>(listFontSize);
  stream << static_cast<int>(mode) << hideImageInSelectedItem;
}

int TPDAUIEngineElementComboBox::GetPreferredHeight(int availableWidth) {
  const int memo = CachedSize(availableWidth, -1);
  if (memo >= 0 || engine == nullptr) return memo;
  TPDAUIEnginePadding& p = style.padding;
  const int b = BorderWidth();
  TPointIG size;
  if (multiLineValue) {
    int available = availableWidth - b - p.GetRight();
    if (arrowImage != nullptr) available -= static_cast<int>(arrowImage->Width() * UiScale()) + p.GetInner();
    engine->GetTextExtent(size, value, font, available - b - p.GetLeft(), kFlagWordBreak);
  } else {
    engine->GetTextExtent(size, DString("A"), font, 1024, 0);
  }
  const int result = Limit(p.GetTop() + 2 * b + p.GetBottom() + size.y, minimumHeight, maximumHeight);
  StoreSize(availableWidth, -1, result);
  return result;
}

int TPDAUIEngineElementComboBox::GetPreferredWidth(int availableHeight) {
  TPointIG size;
  if (engine != nullptr) engine->GetTextExtent(size, value, font, -1, 0);
  TPDAUIEnginePadding& p = style.padding;
  (void)availableHeight;
  return Limit(p.GetLeft() + 2 * BorderWidth() + p.GetRight() + size.x, minimumWidth, maximumWidth);
}

bool TPDAUIEngineElementComboBox::ListOpen() {
  TPDAUIEngineElementPage* owner = GetPage();
  return list != nullptr && owner != nullptr && owner->popups.IndexOf(list->Element()) >= 0;
}

int TPDAUIEngineElementComboBox::TextAlign() const {
  if (align == kAuto) return RightToLeft() ? kEnd : kStart;
  return align;
}

void TPDAUIEngineElementComboBox::Paint(IDC& dc, int ox, int oy) {
  const TRectIG outer(ox + x, oy + y, ox + x + width, oy + y + height);
  TPDAUIEnginePadding& p = style.padding;
  const int b = BorderWidth();
  TRectIG content(outer.left + b + p.GetLeft(), outer.top + b + p.GetTop(), outer.right - b - p.GetRight(),
                  outer.bottom - b - p.GetBottom());
  const bool open = ListOpen();
  const int state = !enabled ? kStateDisabled : (pressed || open) ? kStatePressed : IsFocused() ? kStateFocus
                                                                  : hover ? kStateHover : kStateNormal;
  PaintStateFrame(dc, outer, state);
  const int shown = TextAlign();
  if (shown == kEnd) content.left += p.GetRight() - p.GetLeft(), content.right += p.GetRight() - p.GetLeft();
  TRectIG text = content;
  PaintImage(dc, content, text, shown);
  if (arrowImage != nullptr) {
    const int room = static_cast<int>(arrowImage->Width() * UiScale()) + p.GetInner();
    if (shown == kStart || shown == kCenter) text.right -= room;
    else if (shown == kEnd) text.left += room;
  }
  int flags = shown == kCenter ? kFlagCenter : shown == kEnd ? kFlagRight : 0;
  flags |= multiLineValue ? (kFlagVCenter | kFlagWordBreak) : (kFlagVCenter | kFlagSingleLine | kFlagEllipsis);
  if (engine != nullptr) engine->DrawText(&dc, value, &text, font, style.foregrounds[state], nullptr, flags, -1);
  if (enabled) PaintArrow(dc, outer, shown);
}

void TPDAUIEngineElementComboBox::PaintImage(IDC& dc, const TRectIG& content, TRectIG& text, int shownAlign) {
  TDibIG* bitmap = imageBitmap;
  if (list != nullptr && list->ShowImage() && !hideImageInSelectedItem) {
    const int selected = list->GetSelectedIndex();
    if (selected >= 0 && selected < list->ItemCount() && list->ItemImage(selected) != nullptr) {
      bitmap = list->ItemImage(selected);
    }
  }
  if (bitmap == nullptr) return;
  const float s = UiScale();
  const int w = static_cast<int>(bitmap->Width() * s), h = static_cast<int>(bitmap->AbsHeight() * s);
  const int inset = static_cast<int>((content.Height() - h) * 0.5);
  TRectIG place(content.left + inset, content.top + inset, content.left + inset + w, content.top + inset + h);
  if (shownAlign != kStart && shownAlign != kCenter) place = TRectIG(content.right - inset - w, place.top, content.right - inset, place.bottom);
  if (place.top < content.top) {
    const int d = content.top - place.top;
    place = TRectIG(place.left + d, place.top + d, place.right - d, place.bottom - d);
  }
  TPDAUIEnginePadding& p = style.padding;
  if (shownAlign == kStart || shownAlign == kCenter) text.left = place.right + p.GetInner();
  else text.right = place.left - p.GetInner();
  if (place.Width() <= 0 || place.Height() <= 0) return;
  dc.StretchDIBits_Transparent(place, TRectIG(0, 0, bitmap->Width(), bitmap->AbsHeight()), bitmap,
                               TransparencyColour());
}

void TPDAUIEngineElementComboBox::PaintArrow(IDC& dc, const TRectIG& outer, int shownAlign) {
  TDibIG* arrow = (pressed || ListOpen()) && arrowImagePressed != nullptr ? arrowImagePressed : arrowImage;
  if (arrow == nullptr) return;
  const int w = arrow->Width(), h = arrow->AbsHeight();
  const int left = shownAlign != kStart && shownAlign != kCenter
                       ? outer.left + style.padding.GetLeft()
                       : outer.right - w - style.padding.GetRight() - static_cast<int>(4.0f * UiScale());
  const int top = outer.top + outer.Height() / 2 - h / 2;
  dc.StretchDIBits_Transparent(TRectIG(left, top, left + w, top + h), TRectIG(0, 0, w, h), arrow,
                               TransparencyColour());
}

void TPDAUIEngineElementComboBox::DrawItem(IDC&, const TRectIG&, int, int) {}

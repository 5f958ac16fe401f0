/*
 * Sets the list up and takes it down: default look, attributes, the compiled stream, copying and
 * detaching. Values reach the fields as text through SetAttribute, or in OnLoad from a stream that
 * WriteCache filled, so those two must keep the same field order. OnLoad then applies the theme
 * and looks up the shared bitmaps. Changes to the look first drop the kept painted content. The
 * scroll bar is a member, so loading, detaching, copying and id searches are passed on to it by
 * hand.
 */
#include "PDAUIEngineElementListBox.h"
#include "PDAUIEngineElementListBoxCache.h"

#include <cstring>

#include "DibIG.h"
#include "FicheroITV.h"
#include "PDAUIEngine.h"
#include "base/PDAUIEngineElementKindHelpers.h"
#include "PDAUIEngineElementPage.h"

namespace {

constexpr TColorIG kBrown{165, 42, 42};

using zw_element::Is;

// Attribute names of the per-state item records, in state order.
const char* const kForegroundNames[] = {"foregroundItem", "foregroundItemFocus", "foregroundItemHover",
                                        "foregroundItemPressed", "foregroundItemDisabled"};
// There is no pressed entry, so index 3 means disabled here while ItemState has pressed at 3 and
// disabled at 4. An item state therefore cannot be used directly as an index into
// foregroundDescription.
const char* const kDescriptionNames[] = {"foregroundItemDescription", "foregroundItemFocusDescription",
                                         "foregroundItemHoverDescription", "foregroundItemDisabledDescription"};
const char* const kBackgroundNames[] = {"backgroundItem", "backgroundItemFocus", "backgroundItemHover",
                                        "backgroundItemPressed", "backgroundItemDisabled"};
const char* const kBorderNames[] = {"borderItem", "borderItemFocus", "borderItemHover", "borderItemPressed",
                                    "borderItemDisabled"};
// Entry i names the field that flags[i] points to in SetAttribute. Only the order ties the two
// arrays together, so a new flag goes into both at the same position.
const char* const kFlagNames[] = {"showDescription",
                                  "showCheckBox",
                                  "showImage",
                                  "showLabel",
                                  "showHorizontal",
                                  "showCheckBoxAtRight",
                                  "raiseCommandOnMouseDown",
                                  "focusSelectedItemAlways",
                                  "raiseSelectedCheckedUncheckedCommandWhenUncheckedByKey"};
// The position is the index into itemPadding.pixels, which makes the inner gap entry 4.
const char* const kPaddingSides[] = {"paddingItemLeft", "paddingItemTop", "paddingItemRight", "paddingItemBottom",
                                     "paddingItemInner"};
const char* const kMarginSides[] = {"marginItemLeft", "marginItemTop", "marginItemRight", "marginItemBottom"};
constexpr int kDescriptionFontPrefix = 19;  // strlen("fontItemDescription")

// The product is cut towards zero, not rounded: "5" at a factor of 1.5 is 7.5 and gives 7.
int Scaled(const char* value, float factor) {
  return static_cast<int>(static_cast<float>(DString(value).atoi()) * factor);
}

// Fills the first count entries, raw and pixel values alike. A count of 4 covers the outer sides
// and leaves the inner gap at index 4 as it was.
void SetSides(TPDAUIEnginePadding& record, int count, int value) {
  for (int i = 0; i < count; ++i) record.pixels[i] = record.raw[i] = value;
}

}  // namespace

TPDAUIEngineElementListBox::TPDAUIEngineElementListBox() {
  static const DString kTag = DString::Interned("listbox");
  tagName = kTag;
  style.backgrounds[kStateNormal].kind = TPDAUIEngineBackground::kColor;
  style.backgrounds[kStateNormal].color = TColoresIG::F_White;
  textAlign = 4;
  isFocusable = true;
  // Both tables follow ItemState: normal, focus, hover, pressed, disabled.
  const TColorIG foreground[] = {TColoresIG::F_Black, TColoresIG::F_White, TColoresIG::F_White,
                                 TColoresIG::F_White, TColoresIG::F_White};
  const TColorIG background[] = {TColoresIG::F_Black, TColoresIG::F_Black, kBrown, kBrown, kBrown};
  for (int i = 0; i < kItemStates; ++i) {
    foregroundItem[i] = foreground[i];
    backgroundItem[i].kind = backgroundItemH[i].kind = TPDAUIEngineBackground::kColor;
    backgroundItem[i].color = background[i];
    backgroundItemH[i].color = background[i];
  }
  // The two background sets start out equal except for this entry: the normal state is black in
  // backgroundItem and white in backgroundItemH.
  backgroundItemH[kItemNormal].color = TColoresIG::F_White;
  for (TColorIG& colour : foregroundDescription) colour = TColoresIG::F_Gray;
  SetSides(itemPadding, TPDAUIEnginePadding::kSideCount, 0);
  fontItemDescription = font;
  scrollBar.parent = this;
}

TPDAUIEngineElementListBox::~TPDAUIEngineElementListBox() {
  // The argument makes the list delete its items as well as forget them. An item's image and data
  // are not deleted with it, as ListBoxItem does not own them.
  items.Clear(true);
}

bool TPDAUIEngineElementListBox::IsKinetic() const {
  // The scroll mode counts only while the bar is visible; with a hidden bar the list is never
  // kinetic, whatever mode is set.
  return scrollBar.visible && (scrollBar.scrollMode == TPDAUIEngineElementVScrollBar::kIScroll ||
                               scrollBar.scrollMode == TPDAUIEngineElementVScrollBar::kIScroll3);
}

void TPDAUIEngineElementListBox::SetAttribute(const char* name, const char* value) {
  if (name == nullptr || value == nullptr) return;
  // The kept pixels show the old look, so they go before any field changes. This happens for every
  // name, even one that only the base class knows.
  ForgetPaintedContent();
  const float uiScale = UiScale();
  // The factor applies to the minimum item sizes and itemWidth; paddings and margins use uiScale
  // itself. A listScale of 0 falls back to uiScale, and a uiScale above 1.5 sets both to 1.5. At a
  // uiScale of 2, minimumItemHeight "40" becomes 60 while paddingItem "4" becomes 8.
  float factor = listScale != 0.0f ? listScale : uiScale;
  if (uiScale > 1.5f) listScale = factor = 1.5f;
  const bool flag = Is(value, "true");
  TPDAUIEngineResourceManager* resources = page != nullptr ? &page->resources : nullptr;
  // Sizes are multiplied when they are set, so a new listScale does not rescale those already
  // stored.
  if (Is(name, "listScale")) {
    listScale = static_cast<float>(DString(value).atof());
    return;
  }
  for (int i = 0; i < kItemStates; ++i) {
    if (Is(name, kForegroundNames[i])) return (void)foregroundItem[i].DecodeFromString(value);
    if (Is(name, kBackgroundNames[i])) return backgroundItem[i].Parse(DString(value), resources);
    // The second background set has the same names with an H added, so backgroundItemFocus becomes
    // backgroundItemFocusH.
    const DString horizontal = DString(kBackgroundNames[i]) + "H";
    if (Is(name, horizontal.Get_str())) return backgroundItemH[i].Parse(DString(value), resources);
    if (Is(name, kBorderNames[i])) return borderItem[i].Parse(DString(value));
  }
  for (int i = 0; i < 4; ++i) {
    if (Is(name, kDescriptionNames[i])) return (void)foregroundDescription[i].DecodeFromString(value);
  }
  bool* const flags[] = {&showDescription,          &showCheckBox,           &showImage,
                         &showLabel,                &showHorizontal,         &showCheckBoxAtRight,
                         &raiseCommandOnMouseDown,  &focusSelectedItemAlways,
                         &raiseSelectedCheckedUncheckedCommandWhenUncheckedByKey};
  for (size_t i = 0; i < sizeof(kFlagNames) / sizeof(kFlagNames[0]); ++i) {
    if (Is(name, kFlagNames[i])) return (void)(*flags[i] = flag);
  }
  // Must be tested before the general scroll test below, which would also match this name and hand
  // it to the bar's SetAttribute.
  if (Is(name, "scrollTrackVisible")) return (void)(scrollBar.scrollTrackVisible = flag);
  if (Is(name, "showLabelMultilines")) return (void)(showLabelMultilines = DString(value).atoi());
  // Any name that contains "scroll" ends here. A list attribute with that text in its name has to
  // be handled above this line.
  if (std::strstr(name, "scroll") != nullptr) return scrollBar.SetAttribute(name, value);
  if (Is(name, "onSelectedIndexChangedCommand")) return (void)(onSelectedIndexChangedCommand = value);
  if (Is(name, "onSelectedCheckedUncheckedCommand")) return (void)(onSelectedCheckedUncheckedCommand = value);
  if (Is(name, "paddingItem")) return SetSides(itemPadding, 5, Scaled(value, uiScale));
  if (Is(name, "marginItem")) return SetSides(itemMargin, 4, Scaled(value, uiScale));
  for (int i = 0; i < 5; ++i) {
    if (Is(name, kPaddingSides[i])) return (void)(itemPadding.pixels[i] = Scaled(value, uiScale));
  }
  for (int i = 0; i < 4; ++i) {
    if (Is(name, kMarginSides[i])) return (void)(itemMargin.pixels[i] = Scaled(value, uiScale));
  }
  if (Is(name, "minimumItemHeight")) return (void)(minimumItemHeight = Scaled(value, factor));
  if (Is(name, "minimumItemWidth")) return (void)(minimumItemWidth = Scaled(value, factor));
  if (Is(name, "itemWidth")) return (void)(itemWidth = Scaled(value, factor));
  // The font record gets the rest of the name: fontItemDescriptionSize arrives there as Size. The
  // bare name has no rest and falls through to the base class.
  if (std::strstr(name, "fontItemDescription") != nullptr && std::strlen(name) > kDescriptionFontPrefix) {
    fontItemDescription.SetAttribute(name + kDescriptionFontPrefix, value);
    return;
  }
  TPDAUIEngineElement::SetAttribute(name, value);
}

DString TPDAUIEngineElementListBox::GetAttribute(const char* name) {
  // The list answers href with an empty text itself, without asking the base class.
  if (name != nullptr && Is(name, "href")) return DString("");
  return TPDAUIEngineElement::GetAttribute(name);
}

void TPDAUIEngineElementListBox::OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn,
                                        TPDAUIEngineElement* parentIn, TPDAUIEngineXml* node, TFicheroITV* stream) {
  ForgetPaintedContent();
  // The description's default size is scaled like an explicit one (the
  // compiled read scales whatever size it finds).
  if (node != nullptr && stream == nullptr && !DefaultFontScaled()) {
    fontItemDescription.size = ScreenFontSize(fontItemDescription.size);
  }
  TPDAUIEngineElement::OnLoad(engineIn, pageIn, parentIn, node, stream);
  TPDAUIEngineResourceManager* resources = page != nullptr ? &page->resources : nullptr;
  if (stream != nullptr) {
    TFicheroITV& s = *stream;
    // WriteCache casts these fields to int, so they are read through plain int locals and then
    // stored in the int32_t fields.
    int selected = -1, lines = -1, stripWidth = 0;
    s >> selected >> ownerDraw >> showDescription >> showCheckBox >> showImage >> showLabel >> lines;
    s >> showHorizontal >> showCheckBoxAtRight >> stripWidth;
    selectedIndex = selected;
    showLabelMultilines = lines;
    itemWidth = PixelsFromCache(stripWidth);
    for (TColorIG& colour : foregroundItem) {
      unsigned long rgb = 0;
      s >> rgb;
      colour = TColorIG(static_cast<uint32_t>(rgb));
    }
    for (TPDAUIEngineBackground& record : backgroundItem) record.Read(s, resources);
    for (TPDAUIEngineBackground& record : backgroundItemH) record.Read(s, resources);
    for (TPDAUIEngineBorder& record : borderItem) record.Read(s);
    for (TColorIG& colour : foregroundDescription) {
      unsigned long rgb = 0;
      s >> rgb;
      colour = TColorIG(static_cast<uint32_t>(rgb));
    }
    s >> onSelectedIndexChangedCommand >> onSelectedCheckedUncheckedCommand;
    scrollBar.ReadFields(s);
    int minHeight = 0, minWidth = 0;
    s >> raiseCommandOnMouseDown;
    itemPadding.Read(s);
    itemMargin.Read(s);
    s >> minHeight >> minWidth >> focusSelectedItemAlways >> raiseSelectedCheckedUncheckedCommandWhenUncheckedByKey;
    s >> listScale;
    minimumItemHeight = PixelsFromCache(minHeight);
    minimumItemWidth = PixelsFromCache(minWidth);
    // WriteCache stores the size through StoredFontSize, so Read is given ScreenFontSize to turn
    // it into a size for this screen.
    fontItemDescription.Read(s, &ScreenFontSize);
  }
  // The bar gets neither node nor stream: its fields have already come in through SetAttribute or
  // ReadFields.
  scrollBar.OnLoad(engine, page, this, nullptr, nullptr);
  // Runs after the stream's colours are read, which would otherwise overwrite the themed ones, and
  // before the return below, so a list without resources or skin settings is themed too.
  ApplyThemeToItems();
  if (resources == nullptr || g_skinSettings == nullptr) return;
  const DString* names = g_skinSettings->commonBitmapNames;
  auto lookUp = [resources](TDibIG*& slot, const DString& name) {
    // Only an empty slot is filled, so a picture taken over by CopyFrom stays. A skin that names
    // no bitmap leaves the slot null.
    if (slot == nullptr && !name.IsEmpty()) slot = resources->GetBitmap(name.Get_str());
  };
  lookUp(checkBoxImage, names[TPDAUIEngineSkinSettings::kCommonCheckBox]);
  lookUp(checkMarkImage, names[TPDAUIEngineSkinSettings::kCommonCheck]);
  lookUp(moreItemsImage, names[TPDAUIEngineSkinSettings::kCommonMoreItems]);
  lookUp(moreItemsInverseImage, names[TPDAUIEngineSkinSettings::kCommonMoreItemsInverse]);
  lookUp(treeExpanderImage, DString("tree_Expander_tn"));
  // A picture 16 pixels wide at a scale of 1.5 reserves 24 pixels. Without a picture the width
  // keeps its default of 22.
  if (checkBoxImage != nullptr) checkBoxWidth = static_cast<int32_t>(checkBoxImage->Width() * UiScale());
}

void TPDAUIEngineElementListBox::ApplyThemeToItems() {
  for (TColorIG& colour : foregroundItem) ApplyThemeColour(colour);
  for (TColorIG& colour : foregroundDescription) ApplyThemeColour(colour);
  for (TPDAUIEngineBorder& record : borderItem) ApplyThemeColour(record.color);
  for (TPDAUIEngineBackground* records : {backgroundItem, backgroundItemH}) {
    for (int i = 0; i < kItemStates; ++i) {
      // The colour rule applies only to records of the plain colour kind; other kinds of
      // background are left as they are.
      if (records[i].kind == TPDAUIEngineBackground::kColor) ApplyThemeColour(records[i].color);
    }
  }
}

void TPDAUIEngineElementListBox::WriteCache(TFicheroITV& stream) {
  // The base class's part comes first because OnLoad has the base class read its part before the
  // list's own fields.
  TPDAUIEngineElement::WriteCache(stream);
  TFicheroITV& s = stream;
  s << static_cast<int>(selectedIndex) << ownerDraw << showDescription << showCheckBox << showImage << showLabel;
  s << static_cast<int>(showLabelMultilines) << showHorizontal << showCheckBoxAtRight;
  // Pixel sizes go out through PixelsToCache and come back through PixelsFromCache in OnLoad; a
  // new size field needs both calls.
  s << static_cast<int>(PixelsToCache(itemWidth));
  for (const TColorIG& colour : foregroundItem) s << static_cast<unsigned long>(colour.GetRGB());
  for (const TPDAUIEngineBackground& record : backgroundItem) record.Write(s);
  for (const TPDAUIEngineBackground& record : backgroundItemH) record.Write(s);
  for (const TPDAUIEngineBorder& record : borderItem) record.Write(s);
  for (const TColorIG& colour : foregroundDescription) s << static_cast<unsigned long>(colour.GetRGB());
  s << onSelectedIndexChangedCommand << onSelectedCheckedUncheckedCommand;
  scrollBar.WriteFields(s);
  s << raiseCommandOnMouseDown;
  itemPadding.Write(s);
  itemMargin.Write(s);
  s << static_cast<int>(PixelsToCache(minimumItemHeight));
  s << static_cast<int>(PixelsToCache(minimumItemWidth));
  s << focusSelectedItemAlways << raiseSelectedCheckedUncheckedCommandWhenUncheckedByKey << listScale;
  // The size is converted in a copy, so that writing the stream leaves the font of the live list
  // unchanged.
  TPDAUIEngineFontDescription written = fontItemDescription;
  written.size = StoredFontSize(written.size);
  written.Write(s);
}

void TPDAUIEngineElementListBox::CopyFrom(const TPDAUIEngineElement& other) {
  ForgetPaintedContent();
  TPDAUIEngineElement::CopyFrom(other);
  const auto* source = dynamic_cast<const TPDAUIEngineElementListBox*>(&other);
  // A source of another element type gives only what the base class copies.
  if (source == nullptr) return;
  for (int i = 0; i < kItemStates; ++i) {
    foregroundItem[i] = source->foregroundItem[i];
    backgroundItem[i] = source->backgroundItem[i];
    borderItem[i] = source->borderItem[i];
  }
  for (int i = 0; i < 4; ++i) foregroundDescription[i] = source->foregroundDescription[i];
  itemPadding = source->itemPadding;
  itemMargin = source->itemMargin;
  minimumItemHeight = source->minimumItemHeight;
  minimumItemWidth = source->minimumItemWidth;
  barHoldsPointer = source->barHoldsPointer;
  showDescription = source->showDescription;
  showLabelMultilines = source->showLabelMultilines;
  showImage = source->showImage;
  showLabel = source->showLabel;
  showCheckBox = source->showCheckBox;
  showHorizontal = source->showHorizontal;
  onSelectedIndexChangedCommand = source->onSelectedIndexChangedCommand;
  onSelectedCheckedUncheckedCommand = source->onSelectedCheckedUncheckedCommand;
  // Only the pointers are copied, so both lists then use the same pictures; the list's destructor
  // does not delete them.
  checkBoxImage = source->checkBoxImage;
  checkMarkImage = source->checkMarkImage;
  ownerDraw = source->ownerDraw;
  raiseCommandOnMouseDown = source->raiseCommandOnMouseDown;
  focusSelectedItemAlways = source->focusSelectedItemAlways;
  raiseSelectedCheckedUncheckedCommandWhenUncheckedByKey =
      source->raiseSelectedCheckedUncheckedCommandWhenUncheckedByKey;
  itemPaintCallback = source->itemPaintCallback;
  callbackUserData = source->callbackUserData;
  listScale = source->listScale;
  scrollBar.CopyFrom(source->scrollBar);
}

void TPDAUIEngineElementListBox::Detach() {
  paintCache.reset();
  scrollBar.Detach();
  items.Clear(true);
  // The items are gone by now, so an old index would point at no row.
  selectedIndex = -1;
  TPDAUIEngineElement::Detach();
}

TPDAUIEngineElement* TPDAUIEngineElementListBox::FindElementByNumericId(int32_t n) {
  if (numericId == n) return this;
  // The search goes on in the bar, so an id within it is found through the list.
  return scrollBar.FindElementByNumericId(n);
}

bool TPDAUIEngineElementListBox::IsAnimating() {
  return animating || scrollBar.IsAnimating();
}

int TPDAUIEngineElementListBox::CountVisibleItems() const {
  // Counts the items that are not hidden, whether or not they are scrolled into view.
  return static_cast<int>(Places().visible.size());
}

int TPDAUIEngineElementListBox::GetVisibleRank(int index) const {
  // The bounds are checked first because rankOf has one entry per item. With three items of which
  // the middle one is hidden, the ranks are 0, -1 and 1.
  if (index < 0 || index >= items.Count()) return -1;
  return Places().rankOf[static_cast<size_t>(index)];
}

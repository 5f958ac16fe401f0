/*
 * Keeps an owned list of child elements, fills it from an xml node, a compiled record or another
 * box, and passes searches, translation, font snapping and clean-up down the tree. OnLoad picks
 * the source; each child then enters through AddChild, whose OnLoad call loads nested boxes in
 * turn. WriteCache and LoadChildrenFromStream are two halves of one format and must change
 * together. A vertical scroll box also owns a scroll bar, which is not in the child list and so is
 * handled separately. Removal detaches children before disposing of them, because detaching can
 * destroy the whole page.
 */
#include "PDAUIEngineElementBox.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

#include "FicheroITV.h"
#include "PDAUIEngine.h"
#include "base/PDAUIEngineElementKindHelpers.h"
#include "base/PDAUIEngineRecordText.h"
#include "PDAUIEngineElementPage.h"
#include "PDAUIEngineElementVScrollBar.h"
#include "PDAUIEngineXml.h"

namespace {

// The position of a word is its layoutKind value, and compiled pages store that number, so
// reordering the words would change the meaning of pages already written.
const char* const kLayoutWords[] = {"Vertical", "VerticalInverted", "Horizontal", "HorizontalInverted",
                                    "HorizontalAutoLeftToRight", "Flow", "Absolute", "Stack",
                                    "StackInverted", "VerticalScroll", "Table", "CardVertical",
                                    "CardHorizontal", "Auto", "HorizontalSpaced", "VerticalSpaced",
                                    "HorizontalInvertedSpaced"};
// Overflow rules may use all four words; underflow rules accept only the first three, so the order
// matters here too.
const char* const kFlexWords[] = {"None", "FlexLastChild", "FlexFirstChild", "FlexSecondChild"};

// Children and nesting a compiled page may declare; more is a broken file.
constexpr int kMaxChildren = 100000;
constexpr int kMaxDepth = 200;
// Stands before each child's tag in a compiled page; any other byte there means that reader and
// data are out of step.
constexpr unsigned char kRecordMark = 42;
// Columns and rows a table may have, and cells it may skip: enough for any
// skin, and small enough that the layout's products stay within 32 bits.
constexpr int kMaxTableSide = 256;
constexpr int kMaxTableSkip = kMaxTableSide * kMaxTableSide;

int BoundTable(int n, int most) {
  // Clamps to 0..most: with a limit of 256, -3 becomes 0 and 300 becomes 256.
  return std::min(std::max(n, 0), most);
}

using zw_element::Is;

// Gives the word's position, or -1 when it is not among the first count words.
int WordIndex(const char* word, const char* const* words, int count) {
  for (int i = 0; i < count; ++i) {
    if (Is(word, words[i])) return i;
  }
  return -1;
}

// Counts the element itself, so one without a parent has depth 1.
int Depth(const TPDAUIEngineElement* element) {
  int depth = 0;
  for (; element != nullptr; element = element->parent) ++depth;
  return depth;
}

}  // namespace

TPDAUIEngineElementBox::TPDAUIEngineElementBox() {
  static const DString kTag = DString::Interned("box");
  tagName = kTag;
  align = kStretch;
  pack = kStretch;
  style.backgrounds[kStateNormal].kind = TPDAUIEngineBackground::kNone;
}

TPDAUIEngineElementBox::~TPDAUIEngineElementBox() {
  children.Clear(true);
  delete scrollBar;
}

void TPDAUIEngineElementBox::OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn,
                                    TPDAUIEngineElement* parentIn, TPDAUIEngineXml* node,
                                    TFicheroITV* stream) {
  // The base goes first: its part of a compiled record precedes the box's, and the depth check
  // needs the parent link.
  TPDAUIEngineElement::OnLoad(engineIn, pageIn, parentIn, node, stream);
  if (stream != nullptr) {
    LoadChildrenFromStream(*stream);
  } else if (node != nullptr) {
    // At a UI scale above 1.5 the box gives up its own scale; 0 makes ScaleScope do nothing, so
    // the children load at the scale in force.
    if (UiScale() > 1.5f) boxScale = 0.0f;
    LoadChildrenFromNode(*node);
    if (layoutKind == kVerticalScroll) CreateScrollBar(node, nullptr);
  } else if (layoutKind == kVerticalScroll && scrollBar == nullptr) {
    CreateScrollBar(nullptr, nullptr);
  }
}

// Reads the fields in the order WriteCache wrote them, then the scroll bar's fields if the layout
// has one, then the children. Bad data ends in std::runtime_error; children added before that stay
// in the box, which frees them.
void TPDAUIEngineElementBox::LoadChildrenFromStream(TFicheroITV& stream) {
  int kind = 0, count = 0;
  stream >> kind >> layoutColumns >> layoutRows >> cardIndex >> tableSkipCells;
  stream >> resizeCellOnOverflowY >> scrollBarOverlays >> drawInInvertOrder;
  stream >> overflowY >> overflowX >> underflowY >> underflowX >> boxScale >> count;
  // An inverted box was written with its children already reversed. Nodes A, B, C are stored and
  // written as C, B, A; reading them as plain vertical appends them in that order, while keeping
  // the inverted kind would reverse them again.
  if (kind == kVerticalInverted) kind = kVertical;
  // Checked before anything is built from the values, so a damaged count or endless nesting stops
  // here. A box at depth 200 is still accepted, one at 201 is not.
  if (stream.Failed() || kind < 0 || kind >= kLayoutKindCount || count < 0 || count > kMaxChildren ||
      Depth(this) > kMaxDepth) {
    throw std::runtime_error("broken box record");
  }
  layoutKind = kind;
  layoutColumns = BoundTable(layoutColumns, kMaxTableSide);
  layoutRows = BoundTable(layoutRows, kMaxTableSide);
  tableSkipCells = BoundTable(tableSkipCells, kMaxTableSkip);
  boxScale = BoundSkinScale(boxScale);
  if (UiScale() > 1.5f) boxScale = 0.0f;
  if (layoutKind == kVerticalScroll) CreateScrollBar(nullptr, &stream);
  ScaleScope scale(*this);
  // Tags are the shared texts of their names.
  DString tag;
  for (int i = 0; i < count; ++i) {
    unsigned char mark = 0;
    stream >> mark;
    zw_records::ReadText(stream, tag);
    if (stream.Failed() || mark != kRecordMark) throw std::runtime_error("broken element record");
    TPDAUIEngineElement* child = engine != nullptr ? engine->CreateElementForRecord(tag) : nullptr;
    // An unknown tag is fatal here, since the record carries no length by which it could be
    // skipped. The xml loader passes over such nodes instead.
    if (child == nullptr) throw std::runtime_error("unknown element in a compiled page");
    AddChild(child, nullptr, &stream);
    if (stream.Failed()) throw std::runtime_error("truncated element record");
  }
}

void TPDAUIEngineElementBox::LoadChildrenFromNode(TPDAUIEngineXml& node) {
  ScaleScope scale(*this);
  for (int i = 0; i < node.children.Count(); ++i) {
    TPDAUIEngineXml* childNode = node.children.At(i);
    DString tag(childNode->name);
    if (Is(tag.Get_str(), "usercontrol")) {
      // A user control is looked up by tag and type together: type "clock" gives
      // "usercontrol/clock".
      tag << "/" << childNode->GetAttribute("type", "");
    }
    TPDAUIEngineElement* child = engine != nullptr ? engine->CreateElementByTag(tag) : nullptr;
    if (child != nullptr) AddChild(child, childNode, nullptr);
  }
}

// Replaces any earlier bar and takes its settings from the record, from the box's xml attributes,
// or from fixed defaults, in that order of preference.
void TPDAUIEngineElementBox::CreateScrollBar(TPDAUIEngineXml* node, TFicheroITV* stream) {
  delete scrollBar;
  scrollBar = new TPDAUIEngineElementVScrollBar();
  if (stream != nullptr) {
    scrollBar->ReadFields(*stream);
  } else if (node != nullptr) {
    // Set before the attributes are read, so that one of them can still change it.
    scrollBar->autoScroll = true;
    for (int i = 0; i < node->GetAttributeCount(); ++i) {
      const TPDAUIEngineXml::TAttribute* attribute = node->GetAttributeAt(i);
      DString lower(attribute->name);
      lower.A_Minusculas();
      // The lower-case copy serves this test only; the bar receives the attribute under its
      // original name.
      if (lower.strstr("scroll") >= 0) {
        scrollBar->SetAttribute(attribute->name.Get_str(), attribute->value.Get_str());
      }
    }
  } else {
    scrollBar->scrollTrackVisible = false;
    scrollBar->scrollTimeout = 25;
    scrollBar->autoScroll = scrollBar->smothScroll = true;
    scrollBar->scrollMode = TPDAUIEngineElementVScrollBar::kIScroll;
  }
  // The settings are in place by now, so the bar is loaded with neither node nor stream. The box
  // becomes its parent.
  scrollBar->OnLoad(engine, page, this, nullptr, nullptr);
}

void TPDAUIEngineElementBox::WriteCache(TFicheroITV& stream) {
  TPDAUIEngineElement::WriteCache(stream);
  stream << static_cast<int>(layoutKind) << static_cast<int>(layoutColumns) << static_cast<int>(layoutRows)
         << static_cast<int>(cardIndex) << static_cast<int>(tableSkipCells);
  stream << resizeCellOnOverflowY << scrollBarOverlays << drawInInvertOrder;
  stream << static_cast<int>(overflowY) << static_cast<int>(overflowX) << static_cast<int>(underflowY)
         << static_cast<int>(underflowX) << boxScale << static_cast<int>(children.Count());
  if (layoutKind == kVerticalScroll) {
    if (scrollBar != nullptr) {
      scrollBar->WriteFields(stream);
    } else {
      // The reader expects bar fields after every vertical scroll box, so a box without a bar
      // writes those of a default one to keep the stream aligned.
      TPDAUIEngineElementVScrollBar plain;
      plain.WriteFields(stream);
    }
  }
  for (int i = 0; i < children.Count(); ++i) children.At(i)->WriteCache(stream);
}

void TPDAUIEngineElementBox::SetAttribute(const char* name, const char* value) {
  if (name == nullptr || value == nullptr) return;
  const int number = DString(value).atoi();
  if (Is(name, "layout")) {
    const int kind = WordIndex(value, kLayoutWords, kLayoutKindCount);
    // An unknown word leaves the layout as it was; the overflow and underflow rules below behave
    // the same way.
    if (kind >= 0) layoutKind = kind;
  } else if (Is(name, "layoutColumns")) layoutColumns = BoundTable(number, kMaxTableSide);
  else if (Is(name, "layoutRows")) layoutRows = BoundTable(number, kMaxTableSide);
  else if (Is(name, "layoutCardIndex")) cardIndex = number;
  else if (Is(name, "layoutTableSkipCells")) tableSkipCells = BoundTable(number, kMaxTableSkip);
  else if (Is(name, "layoutTableOnCellOverflowYResizeCell")) resizeCellOnOverflowY = Is(value, "true");
  else if (Is(name, "drawInInvertOrder")) drawInInvertOrder = Is(value, "true");
  else if (Is(name, "boxScale")) boxScale = BoundSkinScale(static_cast<float>(DString(value).atof()));
  else if (Is(name, "overflowY") || Is(name, "overflowX")) {
    const int rule = WordIndex(value, kFlexWords, 4);
    if (rule >= 0) (Is(name, "overflowY") ? overflowY : overflowX) = rule;
  } else if (Is(name, "underflowY") || Is(name, "underflowX")) {
    const int rule = WordIndex(value, kFlexWords, 3);
    if (rule >= 0) (Is(name, "underflowY") ? underflowY : underflowX) = rule;
  } else {
    TPDAUIEngineElement::SetAttribute(name, value);
  }
}

DString TPDAUIEngineElementBox::GetAttribute(const char* name) {
  DString out;
  if (name == nullptr) return out;
  if (Is(name, "layout")) {
    if (layoutKind >= 0 && layoutKind < kLayoutKindCount) out = kLayoutWords[layoutKind];
  } else if (Is(name, "layoutColumns")) out << layoutColumns;
  else if (Is(name, "layoutRows")) out << layoutRows;
  else if (Is(name, "layoutCardIndex")) out << cardIndex;
  else if (Is(name, "layoutTableSkipCells")) out << tableSkipCells;
  else if (Is(name, "layoutTableOnCellOverflowYResizeCell")) out = resizeCellOnOverflowY ? "true" : "false";
  else if (Is(name, "drawInInvertOrder")) out = drawInInvertOrder ? "true" : "false";
  else if (Is(name, "boxScale")) out << static_cast<double>(boxScale);
  else out = TPDAUIEngineElement::GetAttribute(name);
  return out;
}

void TPDAUIEngineElementBox::OnMouseWheel(int px, int py, int delta) {
  if (layoutKind == kVerticalScroll && scrollBar != nullptr) {
    scrollBar->OnMouseWheel(px, py, delta);
  } else if (parent != nullptr) {
    // Converts the point to the parent's coordinates: (5, 7) in a box at (10, 20) becomes (15,
    // 27). The box's own scroll bar gets the point unchanged.
    parent->OnMouseWheel(px + x, py + y, delta);
  }
}

void TPDAUIEngineElementBox::OnKeyDown(int key, bool& handled, bool& noCharacters) {
  // Only a box with a command takes keys 13 and 32; other keys, and all keys of a box without one,
  // climb to the parent.
  if (!onCommand.IsEmpty() && (key == 13 || key == 32)) {
    SetPressed(true);
    handled = true;
    Invalidate();
  } else if (parent != nullptr) {
    parent->OnKeyDown(key, handled, noCharacters);
  }
}

void TPDAUIEngineElementBox::OnKeyUp(int key, bool& handled, uint32_t heldMs) {
  if (!onCommand.IsEmpty() && (key == 13 || key == 32)) {
    SetPressed(false);
    handled = true;
    Invalidate();
    // The command goes out on release and as the last step, so nothing here touches the box after
    // it has been raised.
    RaiseCommand(onCommand, 0, 0, true);
  } else if (parent != nullptr) {
    parent->OnKeyUp(key, handled, heldMs);
  }
}

void TPDAUIEngineElementBox::CopyFrom(const TPDAUIEngineElement& other) {
  TPDAUIEngineElement::CopyFrom(other);
  const auto* source = dynamic_cast<const TPDAUIEngineElementBox*>(&other);
  // A source of another kind contributes only the base fields.
  if (source == nullptr) return;
  layoutKind = source->layoutKind;
  layoutColumns = source->layoutColumns;
  layoutRows = source->layoutRows;
  cardIndex = source->cardIndex;
  tableSkipCells = source->tableSkipCells;
  resizeCellOnOverflowY = source->resizeCellOnOverflowY;
  drawInInvertOrder = source->drawInInvertOrder;
  overflowY = source->overflowY;
  overflowX = source->overflowX;
  underflowY = source->underflowY;
  underflowX = source->underflowX;
  boxScale = source->boxScale;
  for (int i = 0; i < source->children.Count(); ++i) {
    // Children are cloned, never shared, so each box owns its own. AddChild loads every copy
    // without node or stream.
    if (TPDAUIEngineElement* copy = source->children.At(i)->Clone()) AddChild(copy);
  }
}

void TPDAUIEngineElementBox::SnapFontSize() {
  TPDAUIEngineElement::SnapFontSize();
  for (int i = 0; i < children.Count(); ++i) children.At(i)->SnapFontSize();
}

void TPDAUIEngineElementBox::TranslateTexts() {
  TPDAUIEngineElement::TranslateTexts();
  for (int i = 0; i < children.Count(); ++i) children.At(i)->TranslateTexts();
}

void TPDAUIEngineElementBox::ClearSizeCache() {
  for (int i = 0; i < children.Count(); ++i) children.At(i)->ClearSizeCache();
}

int TPDAUIEngineElementBox::GetMemorySize() {
  int total = 1036;
  for (int i = 0; i < children.Count(); ++i) total += children.At(i)->GetMemorySize();
  if (scrollBar != nullptr) total += scrollBar->GetMemorySize();
  return total;
}

TPDAUIEngineElement* TPDAUIEngineElementBox::FindElementByNumericId(int32_t n) {
  if (numericId == n) return this;
  // The bar is not among the children, so it needs its own test. The search then goes depth first
  // and the first match wins.
  if (scrollBar != nullptr && scrollBar->numericId == n) return scrollBar;
  for (int i = 0; i < children.Count(); ++i) {
    if (TPDAUIEngineElement* found = children.At(i)->FindElementByNumericId(n)) return found;
  }
  return nullptr;
}

TPDAUIEngineElement* TPDAUIEngineElementBox::FindElementByClass(const DString& name) {
  if (TPDAUIEngineElement* self = TPDAUIEngineElement::FindElementByClass(name)) return self;
  for (int i = 0; i < children.Count(); ++i) {
    if (TPDAUIEngineElement* found = children.At(i)->FindElementByClass(name)) return found;
  }
  return nullptr;
}

TPDAUIEngineElement* TPDAUIEngineElementBox::FindElementByTag(const DString& name) {
  if (TPDAUIEngineElement* self = TPDAUIEngineElement::FindElementByTag(name)) return self;
  // The qualified call runs the base's tag test on the bar itself, bypassing any override.
  if (scrollBar != nullptr && scrollBar->TPDAUIEngineElement::FindElementByTag(name) != nullptr) return scrollBar;
  for (int i = 0; i < children.Count(); ++i) {
    if (TPDAUIEngineElement* found = children.At(i)->FindElementByTag(name)) return found;
  }
  return nullptr;
}

void TPDAUIEngineElementBox::CollectElements(VectorP<TPDAUIEngineElement>& out, bool onlyUsable) {
  for (int i = 0; i < children.Count(); ++i) {
    TPDAUIEngineElement* child = children.At(i);
    // A hidden or disabled child is left out with its whole subtree, even if elements inside it
    // are usable.
    if (onlyUsable && !(child->visible && child->enabled)) continue;
    out.Insert(child);
    child->CollectElements(out, onlyUsable);
  }
}

void TPDAUIEngineElementBox::Detach() {
  RemoveAllChildren();
  TPDAUIEngineElement::Detach();
}

bool TPDAUIEngineElementBox::IsAnimating() {
  if (animating || (scrollBar != nullptr && scrollBar->animating)) return true;
  for (int i = 0; i < children.Count(); ++i) {
    if (children.At(i)->IsAnimating()) return true;
  }
  return false;
}

void TPDAUIEngineElementBox::AddChild(TPDAUIEngineElement* child, TPDAUIEngineXml* node,
                                      TFicheroITV* stream) {
  if (child == nullptr) Error_Vectores_DG_x(16, "TPDAUIEngineElementBox", children.Count(), -1, -1, -1);
  // An inverted box puts each new child in front, so the list ends up in reverse order of adding.
  // The box owns the child from here on, so it is still freed if its OnLoad throws.
  children.Insert(child, layoutKind == kVerticalInverted ? 0 : -1);
  // The child must load under this box's scale, also when AddChild is called outside the loaders.
  ScaleScope scale(*this);
  child->OnLoad(engine, page, this, node, stream);
}

void TPDAUIEngineElementBox::InsertChild(TPDAUIEngineElement* child, int index, TPDAUIEngineXml* node,
                                         TFicheroITV* stream) {
  if (child == nullptr) Error_Vectores_DG_x(16, "TPDAUIEngineElementBox", children.Count(), index, -1, -1);
  children.Insert(child, index);
  // The child is loaded only if the box already has an engine; otherwise it is just stored.
  if (engine != nullptr) child->OnLoad(engine, page, this, node, stream);
}

void TPDAUIEngineElementBox::RemoveChild(TPDAUIEngineElement* child) {
  const int index = children.IndexOf(child);
  if (index < 0) return;
  // A detached hosted page hands the focus change to its host, whose focus
  // handler may delete the page this box is in, and the child with it.
  TPDAUIEngineElementPage* const owner = page;
  TPDAUIEngineElementPage::Watch alive(owner);
  child->Detach();
  if (owner != nullptr && !alive.PageAlive()) return;
  child->parent = nullptr;
  child->page = nullptr;
  child->engine = nullptr;
  // Ownership is switched off around the removal, because RemoveAt must only drop the pointer;
  // DisposeOf decides when the child is deleted.
  children.SetOwns(false);
  children.RemoveAt(index);
  children.SetOwns(true);
  DisposeOf(child);
}

void TPDAUIEngineElementBox::RemoveAllChildren() {
  // As in RemoveChild: the page's destructor then deletes the children.
  TPDAUIEngineElementPage* const owner = page;
  TPDAUIEngineElementPage::Watch alive(owner);
  for (int i = 0; i < children.Count(); ++i) {
    children.At(i)->Detach();
    if (owner != nullptr && !alive.PageAlive()) return;
  }
  // Disposal waits until every child is detached, so no Detach runs while a sibling is already
  // deleted. The list is then emptied without deleting anything.
  for (int i = 0; i < children.Count(); ++i) DisposeOf(children.At(i));
  children.Clear(false);
}

TPDAUIEngineElement* TPDAUIEngineElementBox::FindElementById(const DString& elementId, bool report) {
  TPDAUIEngineElement* found = nullptr;
  if (id.Strcmp(elementId.Get_str()) == 0) found = this;
  for (int i = 0; found == nullptr && i < children.Count(); ++i) {
    TPDAUIEngineElement* child = children.At(i);
    if (auto* box = dynamic_cast<TPDAUIEngineElementBox*>(child)) {
      // Nested boxes search silently, so a miss is reported once at most, by the outermost call.
      found = box->FindElementById(elementId, false);
    } else if (child->id.Strcmp(elementId.Get_str()) == 0) {
      found = child;
    }
  }
  if (found == nullptr && report && engine != nullptr) {
    DString message("Element '");
    message << elementId << "' not found in xml.";
    engine->MessageBox(message, DString(""));
    engine->AbortOnLoadError();
  }
  return found;
}

// Compares lookupId where FindElementById compares id, and a miss just gives null, with no
// message.
TPDAUIEngineElement* TPDAUIEngineElementBox::TryFindElementById(const DString& elementId) {
  if (lookupId.Strcmp(elementId.Get_str()) == 0) return this;
  for (int i = 0; i < children.Count(); ++i) {
    TPDAUIEngineElement* child = children.At(i);
    if (auto* box = dynamic_cast<TPDAUIEngineElementBox*>(child)) {
      if (TPDAUIEngineElement* found = box->TryFindElementById(elementId)) return found;
    } else if (child->lookupId.Strcmp(elementId.Get_str()) == 0) {
      return child;
    }
  }
  return nullptr;
}

int TPDAUIEngineElementBox::CountVisibleChildren() const {
  int n = 0;
  for (int i = 0; i < children.Count(); ++i) n += children.At(i)->visible ? 1 : 0;
  return n;
}

// Counts visible children only: if A is hidden, B has index 0 and C has 1. A hidden child, or one
// not in this box, gives -1.
int TPDAUIEngineElementBox::VisibleIndexOfChild(const TPDAUIEngineElement* child) const {
  int n = 0;
  for (int i = 0; i < children.Count(); ++i) {
    const TPDAUIEngineElement* c = children.At(i);
    if (!c->visible) continue;
    if (c == child) return n;
    ++n;
  }
  return -1;
}

void TPDAUIEngineElementBox::ScaleRect(const TRectIG& source, TRectIG& target, float factor) {
  // Each edge is scaled and cut toward zero by itself, so widths can vary by a pixel: at 1.5,
  // edges 3 and 8 become 4 and 12. Source and target may be the same rectangle.
  target = TRectIG(static_cast<int>(source.left * factor), static_cast<int>(source.top * factor),
                   static_cast<int>(source.right * factor), static_cast<int>(source.bottom * factor));
}

int TPDAUIEngineElementBox::ContentLeft() {
  return BorderWidth() + style.padding.GetLeft();
}

int TPDAUIEngineElementBox::ContentTop() {
  return BorderWidth() + style.padding.GetTop();
}

// Swaps the global UI scale for the box's own while the scope lives. A boxScale of 0 means that
// the box has none; in that case, or without settings or while the engine suspends the exchange,
// the scope stays inactive.
TPDAUIEngineElementBox::ScaleScope::ScaleScope(const TPDAUIEngineElementBox& box) {
  if (box.boxScale == 0.0f || g_skinSettings == nullptr) return;
  if (box.engine != nullptr && box.engine->scaleExchangeSuspended) return;
  m_saved = g_skinSettings->uiScale;
  g_skinSettings->uiScale = box.boxScale;
  m_active = true;
}

TPDAUIEngineElementBox::ScaleScope::~ScaleScope() {
  // Scopes nest, each restoring the value it found, and the destructor does so even when loading a
  // child throws.
  if (m_active) g_skinSettings->uiScale = m_saved;
}

void TPDAUIEngineElementBox::DisposeOf(TPDAUIEngineElement* child) {
  // The page is asked for through the box, since RemoveChild has already cleared the child's own
  // page pointer.
  TPDAUIEngineElementPage* owner = GetPage();
  // When DeferDelete returns true the page has taken over the deletion; otherwise, or without a
  // page, the child is deleted at once.
  if (owner == nullptr || !owner->DeferDelete(child)) delete child;
}

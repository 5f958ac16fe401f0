/*
 * Hosts another page as the child of a box and keeps hostedPage in step with the child list.
 * Adding a child first empties the frame, and taking out a hosted page raises its close command
 * through the frame before the child goes. A page that has marked itself as closing stays until
 * the frame has painted once more. Since close handlers can delete the containing page or change
 * the children, removal checks both again before going on.
 */
#include "PDAUIEngineElementIFrame.h"

#include <typeinfo>
#include <vector>

#include "FicheroITV.h"
#include "base/PDAUIEngineAttributeTable.h"
#include "base/PDAUIEngineElementKindHelpers.h"
#include "PDAUIEngineElementPage.h"

using namespace zw_element;

TPDAUIEngineElementIFrame::TPDAUIEngineElementIFrame() {
  static const DString kTag = DString::Interned("iframe");
  tagName = kTag;
  style.borders[kStateNormal].width = 0;
  style.borders[kStateNormal].kind = TPDAUIEngineBorder::kNone;
  flex = 1;
  layoutKind = kVertical;
}

void TPDAUIEngineElementIFrame::OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn,
                                       TPDAUIEngineElement* parentIn, TPDAUIEngineXml* node, TFicheroITV* stream) {
  LoadKind<TPDAUIEngineElementBox>(*this, engineIn, pageIn, parentIn, node, stream);
}

const TPDAUIEngineAttributeTable<TPDAUIEngineElementIFrame>& TPDAUIEngineElementIFrame::Attributes() {
  using K = TPDAUIEngineElementIFrame;
  using A = TPDAUIEngineAttribute<K>;
  static const TPDAUIEngineAttributeTable<K> table{
      A::Text("innerPageName", &K::innerPageName, 0),
  };
  return table;
}

void TPDAUIEngineElementIFrame::WriteCache(TFicheroITV& stream) {
  // The hosted page is the application's, opened at run time: the record
  // holds the frame without it (no element kind could build it again, and
  // the whole compiled page would be refused).
  std::vector<TPDAUIEngineElement*> kept;
  for (int i = 0; i < ChildCount(); ++i) kept.push_back(ChildAt(i));
  // The children must outlive this call, because the same pointers go back into the list below,
  // first without the hosted page for the record and then all in their old order.
  children.Clear(false);
  for (TPDAUIEngineElement* child : kept) {
    if (child != hostedPage) children.Insert(child, -1);
  }
  TPDAUIEngineElementBox::WriteCache(stream);
  children.Clear(false);
  for (TPDAUIEngineElement* child : kept) children.Insert(child, -1);
  Attributes().Write(*this, stream);
}

void TPDAUIEngineElementIFrame::Paint(IDC& dc, int ox, int oy) {
  TPDAUIEngineElementBox::Paint(dc, ox, oy);
  // Done after the box has painted, so the child list does not change during that painting.
  if (hostedPage != nullptr && hostedPage->closing != 0) {
    RemoveChild(hostedPage);
    Invalidate();
  }
}

void TPDAUIEngineElementIFrame::CollectOpaqueAreas(int ox, int oy, std::vector<TRectIG>& out) {
  // Holds for this exact class only: a derived kind may paint differently, so it reports no opaque
  // area from here.
  if (typeid(*this) == typeid(TPDAUIEngineElementIFrame)) CollectBoxOpaqueAreas(ox, oy, out);
}

void TPDAUIEngineElementIFrame::SetAttribute(const char* name, const char* value) {
  SetKindAttribute<TPDAUIEngineElementBox>(*this, name, value);
}

DString TPDAUIEngineElementIFrame::GetAttribute(const char* name) {
  return GetKindAttribute<TPDAUIEngineElementBox>(*this, name);
}

void TPDAUIEngineElementIFrame::CopyFrom(const TPDAUIEngineElement& other) {
  TPDAUIEngineElementBox::CopyFrom(other);
  // The table covers only the kind's attributes, so innerPageName is copied and hostedPage is not.
  if (const auto* source = dynamic_cast<const TPDAUIEngineElementIFrame*>(&other)) Attributes().Copy(*this, *source);
}

void TPDAUIEngineElementIFrame::AddChild(TPDAUIEngineElement* child, TPDAUIEngineXml* node, TFicheroITV* stream) {
  // Runs before the null test, so adding null simply empties the frame. A page hosted until now
  // raises its close command here.
  Clear();
  if (child == nullptr) return;
  child->parent = this;
  TPDAUIEngineElementBox::AddChild(child, node, stream);
  // Null when the child is not a page; such a child later leaves without a close command.
  hostedPage = dynamic_cast<TPDAUIEngineElementPage*>(child);
}

void TPDAUIEngineElementIFrame::InsertChild(TPDAUIEngineElement* child, int index, TPDAUIEngineXml* node,
                                           TFicheroITV* stream) {
  TPDAUIEngineElementBox::InsertChild(child, index, node, stream);
  hostedPage = dynamic_cast<TPDAUIEngineElementPage*>(child);
}

void TPDAUIEngineElementIFrame::RemoveChild(TPDAUIEngineElement* child) {
  if (child == nullptr || IndexOfChild(child) < 0) return;
  TPDAUIEngineElementPage* host = GetPage();
  if (child == hostedPage && !hostedPage->closeCommand.name.IsEmpty()) {
    // Sender and result are filled in on a copy, leaving the page's own closeCommand as it was
    // set.
    TPDAUIEngineCommand event(hostedPage->closeCommand);
    event.sender = hostedPage;
    event.result = hostedPage->result;
    // The watch must exist before the handler runs, or the loss of the containing page would go
    // unnoticed.
    TPDAUIEngineElementPage::Watch watch(host);
    OnCommand(event);
    // The handler may have closed the page or taken the child away itself.
    if (host != nullptr && !watch.PageAlive()) return;
    if (IndexOfChild(child) < 0) return;
  }
  if (child == hostedPage) hostedPage = nullptr;
  TPDAUIEngineElementBox::RemoveChild(child);
  if (host == nullptr) return;
  // These may point at the removed child or at something inside it. They are dropped without
  // looking, so the containing page also loses its focus and any press in progress.
  host->pressedElement = host->hoverElement = host->focusedElement = nullptr;
  host->keyDownTarget = host->trackedElement1 = host->trackedElement2 = nullptr;
}

void TPDAUIEngineElementIFrame::Clear() {
  // Each pass removes one child; a handler that adds children back ends it.
  int count = ChildCount();
  // From 3 children the count runs 3, 2, 1, 0. If a pass still leaves 3, the loop stops and the
  // frame keeps them, instead of removing and re-adding without end.
  while (count > 0) {
    RemoveChild(ChildAt(0));
    if (ChildCount() >= count) break;
    count = ChildCount();
  }
}

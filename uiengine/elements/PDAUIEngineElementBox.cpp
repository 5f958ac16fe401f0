#include "PDAUIEngineElementBox.h"

#include "PDAUIEngineElementPage.h"

TPDAUIEngineElementBox::TPDAUIEngineElementBox() {
  tagName = "box";
  align = kStretch;
  pack = kStretch;
}

TPDAUIEngineElementBox::~TPDAUIEngineElementBox() {
  children.Clear(true);
}

void TPDAUIEngineElementBox::OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn,
                                    TPDAUIEngineElement* parentIn, TPDAUIEngineXml* node,
                                    TFicheroITV* stream) {
  TPDAUIEngineElement::OnLoad(engineIn, pageIn, parentIn, node, stream);
  // FIXME: the layout members and the children are read from the node or
  // the compiled record here once boxes load from the skin.
}

void TPDAUIEngineElementBox::Paint(IDC& dc, int ox, int oy) {
  // FIXME: the box's own background and border are drawn first once the
  // style records exist.
  for (int i = 0; i < children.Count(); ++i) {
    TPDAUIEngineElement* child = children.At(i);
    if (child->visible) child->Paint(dc, ox + x, oy + y);
  }
}

TPDAUIEngineElement* TPDAUIEngineElementBox::FindElementByNumericId(int32_t n) {
  if (numericId == n) return this;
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
  for (int i = 0; i < children.Count(); ++i) {
    if (TPDAUIEngineElement* found = children.At(i)->FindElementByTag(name)) return found;
  }
  return nullptr;
}

void TPDAUIEngineElementBox::CollectElements(VectorP<TPDAUIEngineElement>& out, bool onlyUsable) {
  for (int i = 0; i < children.Count(); ++i) {
    TPDAUIEngineElement* child = children.At(i);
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
  if (animating) return true;
  for (int i = 0; i < children.Count(); ++i) {
    if (children.At(i)->IsAnimating()) return true;
  }
  return false;
}

void TPDAUIEngineElementBox::AddChild(TPDAUIEngineElement* child, TPDAUIEngineXml* node,
                                      TFicheroITV* stream) {
  if (child == nullptr) Error_Vectores_DG_x(16, "TPDAUIEngineElementBox", children.Count(), -1, -1, -1);
  children.Insert(child, layoutKind == kVerticalInverted ? 0 : -1);
  child->OnLoad(engine, page, this, node, stream);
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
  for (int i = 0; i < children.Count(); ++i) DisposeOf(children.At(i));
  children.Clear(false);
}

void TPDAUIEngineElementBox::DisposeOf(TPDAUIEngineElement* child) {
  TPDAUIEngineElementPage* owner = GetPage();
  if (owner == nullptr || !owner->DeferDelete(child)) delete child;
}

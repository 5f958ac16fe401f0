// A pointer to an element that is kept across calls into handlers: the
// page's pressed, hovered, focused and key-down elements, and whatever the
// engine holds while it delivers input. A handler may remove or delete the
// element it is given; the link then empties itself, so nothing reads the
// element afterwards. The rule has one place: a link holds only an element
// that is in a page, and an element's removal from its page (Detach) or its
// destruction empties every link to it.
//
// Neither side owns the other. The element keeps the links that name it in
// a list of its own; a link leaves that list when it is reset or destroyed.
#pragma once

class TPDAUIEngineElement;

class TPDAUIEngineElementLink {
 public:
  TPDAUIEngineElementLink() = default;
  // Implicit both ways, so that a link reads like the pointer it stands for.
  TPDAUIEngineElementLink(TPDAUIEngineElement* element);
  TPDAUIEngineElementLink(const TPDAUIEngineElementLink& other);
  ~TPDAUIEngineElementLink();
  TPDAUIEngineElementLink& operator=(TPDAUIEngineElement* element);
  TPDAUIEngineElementLink& operator=(const TPDAUIEngineElementLink& other);

  // Null when nothing is linked, or when the element left its page or died.
  TPDAUIEngineElement* Get() const { return m_element; }
  operator TPDAUIEngineElement*() const { return m_element; }
  TPDAUIEngineElement* operator->() const { return m_element; }

  // Empties every link to the element; called by the element itself.
  static void DropAll(TPDAUIEngineElement& element);

 private:
  void Set(TPDAUIEngineElement* element);
  void Unlink();

  TPDAUIEngineElement* m_element = nullptr;
  TPDAUIEngineElementLink* m_previous = nullptr;
  TPDAUIEngineElementLink* m_next = nullptr;
};

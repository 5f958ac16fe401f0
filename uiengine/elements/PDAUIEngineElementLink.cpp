/*
 * Keeps the doubly linked list through which an element knows every link that points at it. Set
 * leaves the old element's list and joins the new one at its head. Unlink patches the neighbours,
 * so leaving needs no search, and DropAll repeats it until the head is null.
 */
#include "PDAUIEngineElementLink.h"

#include "base/PDAUIEngineElement.h"

TPDAUIEngineElementLink::TPDAUIEngineElementLink(TPDAUIEngineElement* element) {
  Set(element);
}

TPDAUIEngineElementLink::TPDAUIEngineElementLink(const TPDAUIEngineElementLink& other) {
  Set(other.m_element);
}

TPDAUIEngineElementLink::~TPDAUIEngineElementLink() {
  Unlink();
}

TPDAUIEngineElementLink& TPDAUIEngineElementLink::operator=(TPDAUIEngineElement* element) {
  if (element != m_element) Set(element);
  return *this;
}

TPDAUIEngineElementLink& TPDAUIEngineElementLink::operator=(const TPDAUIEngineElementLink& other) {
  if (&other != this && other.m_element != m_element) Set(other.m_element);
  return *this;
}

void TPDAUIEngineElementLink::DropAll(TPDAUIEngineElement& element) {
  while (element.m_links != nullptr) element.m_links->Unlink();
}

void TPDAUIEngineElementLink::Set(TPDAUIEngineElement* element) {
  Unlink();
  // An element outside every page is no target: it was removed, maybe by
  // the very handler whose result is being stored.
  if (element == nullptr || element->page == nullptr) return;
  m_element = element;
  m_next = element->m_links;
  if (m_next != nullptr) m_next->m_previous = this;
  element->m_links = this;
}

void TPDAUIEngineElementLink::Unlink() {
  if (m_element == nullptr) return;
  // With no previous link this one is the head, so the element's m_links must move on; DropAll's
  // loop relies on that to end.
  if (m_previous != nullptr) m_previous->m_next = m_next;
  else m_element->m_links = m_next;
  if (m_next != nullptr) m_next->m_previous = m_previous;
  m_element = nullptr;
  m_previous = m_next = nullptr;
}

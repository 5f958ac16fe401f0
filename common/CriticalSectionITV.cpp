/*
 * Creates and destroys a system critical section and holds it for a scope; the guard records the
 * section only after entering it, so its destructor leaves exactly what was entered.
 */
#include "CriticalSectionITV.h"

TCriticalSectionITV::TCriticalSectionITV() {
  InitializeCriticalSection(&m_section);
}

TCriticalSectionITV::~TCriticalSectionITV() {
  DeleteCriticalSection(&m_section);
}

TCriticalSectionITVEntra::TCriticalSectionITVEntra(TCriticalSectionITV* section, bool enter,
                                                   TMonitorProc* /*monitor*/) {
  if (!enter || section == nullptr) return;
  EnterCriticalSection(&section->m_section);
  m_entered = section;
}

TCriticalSectionITVEntra::~TCriticalSectionITVEntra() {
  if (m_entered != nullptr) LeaveCriticalSection(&m_entered->m_section);
  m_entered = nullptr;
}

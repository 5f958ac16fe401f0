// Owning wrapper and scope guard over the system's critical sections.
#pragma once

#include <windows.h>

class TMonitorProc;

// Owns one system critical section. The section is recursive: the thread that
// holds it may enter again and must leave as often.
class TCriticalSectionITV {
 public:
  TCriticalSectionITV();
  ~TCriticalSectionITV();
  TCriticalSectionITV(const TCriticalSectionITV&) = delete;
  TCriticalSectionITV& operator=(const TCriticalSectionITV&) = delete;

 private:
  friend class TCriticalSectionITVEntra;
  CRITICAL_SECTION m_section;
};

// Holds a section for the lifetime of a scope. The section must outlive the
// guard. With enter false, or a null section, nothing is held. The progress
// record is accepted for callers that pass one and is not used.
class TCriticalSectionITVEntra {
 public:
  explicit TCriticalSectionITVEntra(TCriticalSectionITV* section, bool enter = true,
                                    TMonitorProc* monitor = nullptr);
  ~TCriticalSectionITVEntra();
  TCriticalSectionITVEntra(const TCriticalSectionITVEntra&) = delete;
  TCriticalSectionITVEntra& operator=(const TCriticalSectionITVEntra&) = delete;

 private:
  TCriticalSectionITV* m_entered = nullptr;  // the section this guard entered
};

// What the exports of every plug-in share: no exception leaves them.
#pragma once

#include <cstdint>

#include "PlugInInterface.h"

// Sends the text to the host's error sink; a null sink or text sends nothing.
inline void ReportToHost(TPlugInErrorSink* sink, const char* text) {
  if (sink && sink->send && text) sink->send(sink, text);
}

// Runs an export's work: an exception out of it answers 0 and sends the
// message (none when null) to the error sink.
template <class Work>
int32_t GuardedExport(TPlugInErrorSink* error, const char* message, Work work) {
  try {
    return work();
  } catch (...) {
    ReportToHost(error, message);
    return 0;
  }
}

// Runs one step of the UI thread's loop work (a tick, an event delivery, a
// paint) so that an exception of the common library is logged and the
// program goes on with the next step.
#pragma once

#include <exception>
#include <new>

#include "DString.h"
#include "LogWriter.h"

template <class F>
void RunLoggingFailures(const char* where, F&& step) {
  try {
    step();
  } catch (const char* text) {
    DString line(where);
    line << ": " << (text != nullptr ? text : "");
    LogLine(line.Get_str());
  } catch (const std::exception& e) {
    DString line(where);
    line << ": " << e.what();
    LogLine(line.Get_str());
  } catch (...) {
    DString line(where);
    line << ": unknown failure";
    LogLine(line.Get_str());
  }
}

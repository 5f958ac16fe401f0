// The completion of an image download as it travels through the engine's
// queue: the event's name carries the fields in parentheses.
#pragma once

#include <cstdint>

#include "DString.h"

// The name that the download thread's completions begin with.
extern const char kDownloadCompletionEvent[];

struct TDownloadCompletion {
  int32_t elementId = 0;
  bool ok = false;
  DString file;
  DString mimeType;
  bool reload = false;
};

// Reads "<name>(id,ok,file,mime,reload)". The fields run up to the last ")"
// and the file name, which may hold commas, is what lies between the first
// two and the last two fields. False with fewer than five fields.
bool ParseDownloadCompletion(const DString& name, TDownloadCompletion& out);

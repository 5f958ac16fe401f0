// Scripted download answers for tests. While any answer is scripted, every
// downloader answers from the script instead of the network and the disk,
// still on its own thread and writing the local file as a real download
// would; an address without an answer fails.
#pragma once

#include "ThreadFileDownload.h"

using TDownloadFakeAnswer = TDownloadAnswer;

class TDownloadFake {
 public:
  // address "*" answers every address that has no answer of its own.
  static void Answer(const char* address, const TDownloadFakeAnswer& answer);
  // Forgets every answer and the count; downloads use the network again.
  static void Clear();
  static bool IsActive();
  // Requests answered from the script since the last Clear.
  static int Served();
};

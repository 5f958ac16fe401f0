// The engine's millisecond clock and its beat: work other threads hand to
// the main thread runs once per engine tick.
#pragma once

#include <cstdint>

// Milliseconds since an arbitrary start, wrapping at 2^32. Follows the
// system's tick count, so the test clock drives it.
uint32_t GetTickCountAdv();

// Work for the main thread. Post queues an object from any thread; the next
// beat of the main thread runs it and deletes it.
class TBasePostExecute {
 public:
  TBasePostExecute() = default;
  virtual ~TBasePostExecute();
  TBasePostExecute(const TBasePostExecute&) = delete;
  TBasePostExecute& operator=(const TBasePostExecute&) = delete;

  // The queue owns the work from now on (a null work is ignored).
  static void Post(TBasePostExecute* work);
  // Once per engine tick, on the main thread: runs and deletes, in posting
  // order, the work queued before the beat began; work posted meanwhile
  // waits for the next beat. Work that throws is logged and dropped.
  // Returns how many ran.
  static int BeatTimer();

 protected:
  virtual void Execute() = 0;
};

// The engine's pending place request, held by the page that shows it: it
// is answered exactly once, with the page's choice or its cancel, or with
// 0 when the page goes without either (closed together with the pages
// above the main page, or deleted). A page that serves another page, not
// the engine, holds none and answers nothing.
#pragma once

class TGeoCode;
class TEngineDoor;

class TPlaceRequest {
 public:
  // held: the engine asked the page and waits for its answer.
  TPlaceRequest(TEngineDoor& engine, bool held);
  ~TPlaceRequest();
  TPlaceRequest(const TPlaceRequest&) = delete;
  TPlaceRequest& operator=(const TPlaceRequest&) = delete;

  // True while the engine waits for this request's answer.
  bool Open() const { return open; }
  // Answers the request when it is open; later answers do nothing.
  void Answer(int result, TGeoCode* place);

 private:
  TEngineDoor& engine;
  bool open;
};

// A WMS server for tests on 127.0.0.1: answers each tile request with a
// PNG of one colour of the size the request asks for (or a fixed size),
// once the test lets the answers go.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>

#include "DibIGformat.h"
#include "LoopbackHttpServer.h"

namespace raster_test {

inline std::string Png(int width, int height, const TColorIG& colour) {
  TDibIGformat bitmap;
  bitmap.Crea(width, -height, 32);
  bitmap.SetAllPixels(colour);
  std::string bytes;
  bitmap.GuardaMemoria(bytes, "png");
  return bytes;
}

// The decimal value of "key=" in the request's query; 0 without one.
inline int Number(const std::string& target, const std::string& key) {
  for (size_t at = target.find(key + "="); at != std::string::npos; at = target.find(key + "=", at + 1)) {
    if (at == 0 || (target[at - 1] != '?' && target[at - 1] != '&')) continue;
    int value = 0;
    for (size_t i = at + key.size() + 1; i < target.size() && value < 100000; ++i) {
      if (target[i] < '0' || target[i] > '9') break;
      value = value * 10 + (target[i] - '0');
    }
    return value;
  }
  return 0;
}

class RasterTileServer {
 public:
  static constexpr TColorIG kColour{40, 90, 160};
  ~RasterTileServer() { Release(); }
  void Hold() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_held = true;
  }
  void Release() {
    {
      std::lock_guard<std::mutex> guard(m_lock);
      m_held = false;
    }
    m_change.notify_all();
  }
  void AnswerWithSize(int side) { m_fixedSide = side; }
  int Requests() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_requests;
  }
  std::string Web() const { return "http://127.0.0.1:" + std::to_string(m_server.Port()) + "/wms?service=WMS"; }

 private:
  void Answer(int connection, const std::string& target) {
    std::unique_lock<std::mutex> lock(m_lock);
    ++m_requests;
    m_change.wait(lock, [this] { return !m_held; });
    lock.unlock();
    const int width = m_fixedSide > 0 ? m_fixedSide : Number(target, "width");
    const int height = m_fixedSide > 0 ? m_fixedSide : Number(target, "height");
    const std::string body = Png(width, height, kColour);
    LoopbackHttpServer::SendAll(connection, LoopbackHttpServer::Head("200 OK", "image/png", body.size()) + body);
  }

  std::mutex m_lock;
  std::condition_variable m_change;
  bool m_held = false;
  int m_requests = 0;
  int m_fixedSide = 0;
  LoopbackHttpServer m_server{[this](int connection, const std::string& target) { Answer(connection, target); }};
};

}  // namespace raster_test

using raster_test::RasterTileServer;

// A small WMS server on 127.0.0.1 for the plug-in tests: it answers tile
// requests and token requests with scripted replies, one connection at a
// time on its own thread, records every request, and stops by itself when
// destroyed (a stalled reply ends when the client gives up or the server
// stops).
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "LoopbackHttpServer.h"

namespace wms_test {

struct Reply {
  std::string status = "200 OK";
  std::string contentType;
  std::string body;
  bool cutShort = false;  // announce the whole body, send half, close
  bool stall = false;     // send the headers, then nothing
  std::string headers = "";  // more "Name: value\r\n" lines for the head
};

class WmsTestServer {
 public:
  // Answers a request target ("/wms?...") with a reply.
  using Script = std::function<Reply(const std::string& target)>;

  void SetScript(Script script) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_script = std::move(script);
  }
  std::string Host() const { return "127.0.0.1:" + std::to_string(m_server.Port()); }
  std::vector<std::string> Requests() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
  }
  void ClearRequests() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_requests.clear();
  }

 private:
  void Answer(int connection, const std::string& target) {
    Script script;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_requests.push_back(target);
      script = m_script;
    }
    const Reply reply = script ? script(target) : Reply{"404 Not Found", "", "", false, false, ""};
    std::string head = LoopbackHttpServer::Head(reply.status, reply.contentType, reply.body.size());
    head.insert(head.size() - 2, reply.headers);
    if (reply.stall) {
      LoopbackHttpServer::SendAll(connection, head);
      m_server.WaitForPeerOrStop(connection);
      return;
    }
    LoopbackHttpServer::SendAll(connection,
                                head + reply.body.substr(0, reply.cutShort ? reply.body.size() / 2 : std::string::npos));
  }

  std::mutex m_mutex;
  Script m_script;
  std::vector<std::string> m_requests;
  // Last: it stops before the script and the log go.
  LoopbackHttpServer m_server{[this](int connection, const std::string& target) { Answer(connection, target); }};
};

}  // namespace wms_test

// A small WMS server on 127.0.0.1 for the plug-in tests: it answers tile
// requests and token requests with scripted replies, one connection at a
// time on its own thread, records every request, and stops by itself when
// destroyed (a stalled reply ends when the client gives up or the server
// stops).
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace wms_test {

struct Reply {
  std::string status = "200 OK";
  std::string contentType;
  std::string body;
  bool cutShort = false;  // announce the whole body, send half, close
  bool stall = false;     // send the headers, then nothing
};

class WmsTestServer {
 public:
  // Answers a request target ("/wms?...") with a reply.
  using Script = std::function<Reply(const std::string& target)>;

  WmsTestServer() {
    m_listen = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (bind(m_listen, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(m_listen, 8) != 0 ||
        getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &size) != 0 || pipe(m_stop) != 0) {
      ADD_FAILURE() << "the test server cannot listen";
      return;
    }
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Serve(); });
  }
  ~WmsTestServer() {
    if (m_thread.joinable()) {
      (void)!write(m_stop[1], "x", 1);
      m_thread.join();
    }
    close(m_listen);
    close(m_stop[0]);
    close(m_stop[1]);
  }

  void SetScript(Script script) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_script = std::move(script);
  }
  std::string Host() const { return "127.0.0.1:" + std::to_string(m_port); }
  std::vector<std::string> Requests() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
  }
  void ClearRequests() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_requests.clear();
  }

 private:
  void Serve() {
    for (;;) {
      pollfd fds[2] = {{m_listen, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
      if (poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN) != 0) return;
      const int connection = accept(m_listen, nullptr, nullptr);
      if (connection < 0) continue;
      Answer(connection);
      close(connection);
    }
  }

  void Answer(int connection) {
    std::string request;
    char buffer[2048];
    while (request.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = recv(connection, buffer, sizeof buffer, 0);
      if (n <= 0) return;
      request.append(buffer, static_cast<size_t>(n));
    }
    const size_t start = request.find(' ') + 1;
    const std::string target = request.substr(start, request.find(' ', start) - start);
    Script script;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_requests.push_back(target);
      script = m_script;
    }
    const Reply reply = script ? script(target) : Reply{"404 Not Found", "", "", false, false};
    std::string head = "HTTP/1.1 " + reply.status + "\r\nContent-Length: " + std::to_string(reply.body.size()) +
                       "\r\nConnection: close\r\n";
    if (!reply.contentType.empty()) head += "Content-Type: " + reply.contentType + "\r\n";
    head += "\r\n";
    if (reply.stall) {
      SendAll(connection, head);
      WaitForPeerOrStop(connection);
      return;
    }
    SendAll(connection, head + reply.body.substr(0, reply.cutShort ? reply.body.size() / 2 : std::string::npos));
  }

  // Until the client hangs up or the server is stopped.
  void WaitForPeerOrStop(int connection) {
    for (;;) {
      pollfd fds[2] = {{connection, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
      if (poll(fds, 2, -1) < 0 || fds[1].revents != 0) return;
      char byte;
      if (fds[0].revents != 0 && recv(connection, &byte, 1, 0) <= 0) return;
    }
  }

  static void SendAll(int connection, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = send(connection, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
      if (n <= 0) return;
      done += static_cast<size_t>(n);
    }
  }

  int m_listen = -1;
  int m_stop[2] = {-1, -1};
  int m_port = 0;
  std::thread m_thread;
  std::mutex m_mutex;
  Script m_script;
  std::vector<std::string> m_requests;
};

}  // namespace wms_test

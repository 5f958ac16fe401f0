// A small HTTP/1.1 server on 127.0.0.1 for tests: it accepts one connection
// at a time on its own thread, reads the request head and hands the request
// target ("/path?query") to the test's handler, which writes the answer.
// It stops by itself when destroyed: declare it after everything its
// handler uses, so that it is destroyed first.
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <thread>

class LoopbackHttpServer {
 public:
  using Handler = std::function<void(int connection, const std::string& target)>;

  explicit LoopbackHttpServer(Handler handler) : m_handler(std::move(handler)) {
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
  ~LoopbackHttpServer() {
    if (m_thread.joinable()) {
      (void)!write(m_stop[1], "x", 1);
      m_thread.join();
    }
    close(m_listen);
    if (m_stop[0] >= 0) close(m_stop[0]);
    if (m_stop[1] >= 0) close(m_stop[1]);
  }
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  int Port() const { return m_port; }

  // The head of an answer of `length` body bytes; the connection closes after it.
  static std::string Head(const std::string& status, const std::string& contentType, size_t length) {
    std::string head = "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(length) +
                       "\r\nConnection: close\r\n";
    if (!contentType.empty()) head += "Content-Type: " + contentType + "\r\n";
    return head + "\r\n";
  }

  static void SendAll(int connection, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = send(connection, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
      if (n <= 0) return;
      done += static_cast<size_t>(n);
    }
  }

  // Until the client hangs up or the server is stopped.
  void WaitForPeerOrStop(int connection) const {
    for (;;) {
      pollfd fds[2] = {{connection, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
      if (poll(fds, 2, -1) < 0 || fds[1].revents != 0) return;
      char byte;
      if (fds[0].revents != 0 && recv(connection, &byte, 1, 0) <= 0) return;
    }
  }

 private:
  void Serve() {
    for (;;) {
      pollfd fds[2] = {{m_listen, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
      if (poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN) != 0) return;
      const int connection = accept(m_listen, nullptr, nullptr);
      if (connection < 0) continue;
      std::string target;
      if (ReadTarget(connection, target)) m_handler(connection, target);
      close(connection);
    }
  }

  static bool ReadTarget(int connection, std::string& target) {
    std::string request;
    char buffer[2048];
    while (request.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = recv(connection, buffer, sizeof buffer, 0);
      if (n <= 0) return false;
      request.append(buffer, static_cast<size_t>(n));
    }
    const size_t start = request.find(' ') + 1;
    target = request.substr(start, request.find(' ', start) - start);
    return true;
  }

  Handler m_handler;
  int m_listen = -1;
  int m_stop[2] = {-1, -1};
  int m_port = 0;
  std::thread m_thread;
};

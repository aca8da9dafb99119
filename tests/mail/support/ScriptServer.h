// A scripted TCP server on 127.0.0.1 for the mail library's tests. It listens
// on a free port, accepts one connection, plays its script (replies, replies
// in pieces with gaps, pauses, waits for client lines, an early close) and
// records every byte it receives. Every wait is bounded.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ScriptServer {
 public:
  ScriptServer();
  ~ScriptServer();
  ScriptServer(const ScriptServer&) = delete;
  ScriptServer& operator=(const ScriptServer&) = delete;

  int Port() const { return port_; }

  // Script steps, played in order once a client has connected.
  ScriptServer& Send(std::string bytes);
  // Writes each piece separately, gapMs apart.
  ScriptServer& SendPieces(std::vector<std::string> pieces, int gapMs);
  // Waits until `lines` more LF-terminated lines have come from the client.
  ScriptServer& Expect(int lines = 1);
  // Expects one line, then sends the reply.
  // Waits until the bytes received end with `tail` (the end of a message's data).
  ScriptServer& ExpectTail(std::string tail);
  ScriptServer& Reply(std::string bytes) { return Expect(1).Send(std::move(bytes)); }
  ScriptServer& Pause(int ms);
  // Reads on and answers nothing until Release() (bounded): a server that
  // takes its time, for as long as the test needs.
  ScriptServer& Hold();
  void Release();
  // Reads nothing more, with a small receive buffer, until the server is
  // destroyed: a peer that stops taking data.
  ScriptServer& StopReading();
  ScriptServer& Close();
  void Start();

  // Waits (bounded) until the client has closed or the script closed, then
  // returns everything received.
  std::string Finish(int boundMs = 5000);
  // Waits (bounded) until the client has closed or the script closed.
  bool WaitFinished(int boundMs = 5000);
  // Everything received so far.
  std::string Received() const;
  // Waits (bounded) until the received bytes contain `text`.
  bool WaitFor(const std::string& text, int boundMs = 5000) const;
  bool Accepted() const { return accepted_; }

 private:
  struct Step {
    enum Kind { kSend, kExpect, kExpectTail, kPause, kHold, kStopReading, kClose } kind;
    std::vector<std::string> pieces;
    int value = 0;
  };

  void Run();
  bool Accept();
  // Reads what is ready within ms; false when the client has closed.
  bool ReadFor(int ms);
  int LinesReceived() const;
  bool EndsWith(const std::string& tail) const;

  int listenFd_ = -1;
  int connFd_ = -1;
  int port_ = 0;
  std::vector<Step> steps_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> accepted_{false};
  std::atomic<bool> released_{false};
  bool finished_ = false;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::string received_;
};

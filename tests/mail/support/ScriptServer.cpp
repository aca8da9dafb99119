/*
 * Plays a prepared list of steps against one client on a background thread and records what the
 * client sends. The step methods only append to a list that has no lock, so the script must be
 * complete before Start; Run then accepts, walks the steps and reads on until the client closes.
 * The record and the finished flag are guarded by the mutex, and changed_ wakes the threads
 * waiting on them. Stop and release are atomic flags that the waiting loops look at between short
 * polls.
 */
#include "ScriptServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace {

constexpr int kAcceptBoundMs = 10000;
constexpr int kExpectBoundMs = 10000;
constexpr int kIdleBoundMs = 20000;
// Milliseconds per poll: a waiting step notices a stop or release after about this long.
constexpr int kSlice = 20;

using Clock = std::chrono::steady_clock;

bool Expired(Clock::time_point start, int boundMs) {
  return Clock::now() - start >= std::chrono::milliseconds(boundMs);
}

}  // namespace

ScriptServer::ScriptServer() {
  listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int yes = 1;
  setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  // Port 0 asks the system for a free port. The socket already listens when the constructor ends,
  // so Port() is valid before Start, and a client that connects before the thread accepts waits in
  // the backlog.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  if (bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      listen(listenFd_, 4) != 0 ||
      getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    throw std::runtime_error("script server cannot listen on 127.0.0.1");
  port_ = ntohs(addr.sin_port);
}

// The thread uses both descriptors, so it must be joined before they are closed. It is not
// joinable when Start was never called.
ScriptServer::~ScriptServer() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (connFd_ >= 0) close(connFd_);
  close(listenFd_);
}

ScriptServer& ScriptServer::Send(std::string bytes) {
  steps_.push_back({Step::kSend, {std::move(bytes)}, 0});
  return *this;
}

ScriptServer& ScriptServer::SendPieces(std::vector<std::string> pieces, int gapMs) {
  // The value is the gap in milliseconds here, a line count for Expect and a duration for Pause.
  steps_.push_back({Step::kSend, std::move(pieces), gapMs});
  return *this;
}

ScriptServer& ScriptServer::Expect(int lines) {
  steps_.push_back({Step::kExpect, {}, lines});
  return *this;
}

ScriptServer& ScriptServer::ExpectTail(std::string tail) {
  steps_.push_back({Step::kExpectTail, {std::move(tail)}, 0});
  return *this;
}

ScriptServer& ScriptServer::Pause(int ms) {
  steps_.push_back({Step::kPause, {}, ms});
  return *this;
}

ScriptServer& ScriptServer::Hold() {
  steps_.push_back({Step::kHold, {}, 0});
  return *this;
}

void ScriptServer::Release() { released_ = true; }

ScriptServer& ScriptServer::StopReading() {
  steps_.push_back({Step::kStopReading, {}, 0});
  return *this;
}

ScriptServer& ScriptServer::Close() {
  steps_.push_back({Step::kClose, {}, 0});
  return *this;
}

void ScriptServer::Start() { thread_ = std::thread([this] { Run(); }); }

bool ScriptServer::Accept() {
  auto start = Clock::now();
  while (!stop_ && !Expired(start, kAcceptBoundMs)) {
    pollfd p{listenFd_, POLLIN, 0};
    if (poll(&p, 1, kSlice) > 0) {
      connFd_ = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
      accepted_ = connFd_ >= 0;
      return accepted_;
    }
  }
  return false;
}

// A timeout returns true because the connection is still open; only a close or a receive error
// gives false. The lock is taken after recv, so threads asking for the record are not held up by
// the wait.
bool ScriptServer::ReadFor(int ms) {
  pollfd p{connFd_, POLLIN, 0};
  if (poll(&p, 1, ms) <= 0) return true;
  char buf[4096];
  ssize_t n = recv(connFd_, buf, sizeof buf, 0);
  if (n <= 0) return false;
  std::lock_guard<std::mutex> hold(mutex_);
  received_.append(buf, size_t(n));
  changed_.notify_all();
  return true;
}

int ScriptServer::LinesReceived() const {
  std::lock_guard<std::mutex> hold(mutex_);
  // Only line feeds count, so an unfinished line does not satisfy Expect.
  return int(std::count(received_.begin(), received_.end(), '\n'));
}

bool ScriptServer::EndsWith(const std::string& tail) const {
  std::lock_guard<std::mutex> hold(mutex_);
  // The size is compared first, since the subtraction would wrap around on a record shorter than
  // the tail.
  return received_.size() >= tail.size() &&
         received_.compare(received_.size() - tail.size(), tail.size(), tail) == 0;
}

void ScriptServer::Run() {
  bool open = Accept();
  // A running total over the whole script: Expect(2) followed by Expect(1) waits for 3 lines in
  // all, so a line that came early still counts.
  int linesWanted = 0;
  for (const Step& step : steps_) {
    if (!open || stop_) break;
    switch (step.kind) {
      case Step::kSend:
        for (size_t i = 0; i < step.pieces.size(); ++i) {
          if (i > 0) {
            // Reading during the gap, rather than sleeping, records client bytes and notices a
            // close.
            auto start = Clock::now();
            while (open && !Expired(start, step.value)) open = ReadFor(1);
          }
          const std::string& piece = step.pieces[i];
          // MSG_NOSIGNAL turns a send to a departed client into an error instead of a SIGPIPE that
          // would end the test process.
          send(connFd_, piece.data(), piece.size(), MSG_NOSIGNAL);
        }
        break;
      case Step::kExpect: {
        linesWanted += step.value;
        auto start = Clock::now();
        // When the bound runs out the script simply goes on to its next step; the test sees the
        // difference in what was received.
        while (open && !stop_ && LinesReceived() < linesWanted && !Expired(start, kExpectBoundMs))
          open = ReadFor(kSlice);
        break;
      }
      case Step::kExpectTail: {
        auto start = Clock::now();
        while (open && !stop_ && !EndsWith(step.pieces[0]) && !Expired(start, kExpectBoundMs))
          open = ReadFor(kSlice);
        break;
      }
      case Step::kPause: {
        auto start = Clock::now();
        while (open && !stop_ && !Expired(start, step.value)) open = ReadFor(1);
        break;
      }
      case Step::kHold: {
        auto start = Clock::now();
        while (open && !stop_ && !released_ && !Expired(start, kIdleBoundMs)) open = ReadFor(kSlice);
        break;
      }
      case Step::kStopReading: {
        // With a small receive buffer and no reads, the client's sends stall after less data.
        int small = 4096;
        setsockopt(connFd_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        // A poll without descriptors is just a sleep. Nothing is received here, and open becomes
        // false afterwards so that the final loop does not read either.
        auto start = Clock::now();
        while (!stop_ && !Expired(start, kIdleBoundMs)) poll(nullptr, 0, kSlice);
        open = false;
        break;
      }
      case Step::kClose:
        // Shutdown ends the connection for the client but keeps the descriptor valid until the
        // destructor closes it.
        shutdown(connFd_, SHUT_RDWR);
        open = false;
        break;
    }
  }
  // Collects what the client still sends after the last step, so that Finish can return it.
  auto start = Clock::now();
  while (open && !stop_ && !Expired(start, kIdleBoundMs)) open = ReadFor(kSlice);
  // Setting the flag under the lock keeps a waiter from missing the wake-up between its check and
  // its sleep.
  std::lock_guard<std::mutex> hold(mutex_);
  finished_ = true;
  changed_.notify_all();
}

// If the bound runs out, this returns what has come so far; WaitFinished tells the two cases
// apart.
std::string ScriptServer::Finish(int boundMs) {
  std::unique_lock<std::mutex> hold(mutex_);
  changed_.wait_for(hold, std::chrono::milliseconds(boundMs), [this] { return finished_; });
  return received_;
}

bool ScriptServer::WaitFinished(int boundMs) {
  std::unique_lock<std::mutex> hold(mutex_);
  return changed_.wait_for(hold, std::chrono::milliseconds(boundMs), [this] { return finished_; });
}

std::string ScriptServer::Received() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return received_;
}

// Searches the whole record, so text that came before the call, or was split over several reads,
// is found too.
bool ScriptServer::WaitFor(const std::string& text, int boundMs) const {
  std::unique_lock<std::mutex> hold(mutex_);
  return changed_.wait_for(hold, std::chrono::milliseconds(boundMs),
                           [&] { return received_.find(text) != std::string::npos; });
}

/*
 * Keeps one running copy per key with a file lock and lets a later start call the first to the
 * front. When Acquire returns false, HandOver sends a request over the socket that the other
 * copy's Listen thread serves. The lock alone decides who runs, so a failed socket set-up still
 * counts as success. Both starts must be given the same folder and key, since the file names
 * derive from them.
 */
#include "programs/mventora/application/SingleInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
constexpr char kRequest[] = "FRONT\n";
constexpr char kAnswer[] = "OK\n";

// FNV-1a, enough to tell device roots apart in a file name.
std::string KeyHash(const std::string& key) {
  uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : key) hash = (hash ^ c) * 1099511628211ull;
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

bool SocketAddress(const std::string& path, sockaddr_un& address) {
  // The path must fit with its terminator: in Linux's 108-byte field 107 characters pass and 108
  // are refused.
  if (path.size() >= sizeof address.sun_path) return false;
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}
}  // namespace

CSingleInstance::CSingleInstance(std::string folder, const std::string& key) {
  const std::string base = folder + "/mventora-" + KeyHash(key);
  m_lockPath = base + ".lock";
  m_socketPath = base + ".sock";
}

CSingleInstance::~CSingleInstance() {
  if (m_listener.joinable()) {
    const char stop = 1;
    if (write(m_stopPipe[1], &stop, 1) != 1) {
    }
    // The thread polls the socket and the pipe, so it must have ended before they are closed.
    m_listener.join();
  }
  // A start that did not get the lock has no listener and leaves the running copy's socket file
  // alone. The lock goes last: released sooner, a new copy could bind its socket and have it
  // unlinked here.
  if (m_listenFd >= 0) unlink(m_socketPath.c_str());
  CloseFd(m_listenFd);
  CloseFd(m_stopPipe[0]);
  CloseFd(m_stopPipe[1]);
  CloseFd(m_lockFd);  // releases the lock
}

bool CSingleInstance::IsPrivateFolder(const std::string& path) {
  struct stat s;
  return !path.empty() && lstat(path.c_str(), &s) == 0 && S_ISDIR(s.st_mode) && s.st_uid == geteuid() &&
         (s.st_mode & 077) == 0;
}

std::string CSingleInstance::LockFolder() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && IsPrivateFolder(runtime)) return runtime;
  const std::string folder = "/tmp/mventora-" + std::to_string(geteuid());
  // The result is ignored because the folder may exist from an earlier start; the check below
  // decides.
  mkdir(folder.c_str(), 0700);
  return IsPrivateFolder(folder) ? folder : std::string();
}

bool CSingleInstance::Acquire(std::function<void()> onFront) {
  // The lock belongs to the open file, so a started program that inherited the descriptor would
  // keep it; O_CLOEXEC prevents that.
  m_lockFd = open(m_lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  // Without a lock file there is no rule to keep: run.
  if (m_lockFd < 0) return true;
  if (flock(m_lockFd, LOCK_EX | LOCK_NB) != 0) {
    CloseFd(m_lockFd);
    return false;
  }
  m_onFront = std::move(onFront);
  sockaddr_un address;
  if (!SocketAddress(m_socketPath, address) || pipe2(m_stopPipe, O_CLOEXEC) != 0) return true;
  // A socket file left by a copy that was killed; the lock makes it ours.
  unlink(m_socketPath.c_str());
  m_listenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (m_listenFd < 0 || bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(m_listenFd, 4) != 0) {
    CloseFd(m_listenFd);
    return true;
  }
  m_listener = std::thread([this] { Listen(); });
  return true;
}

void CSingleInstance::Listen() {
  for (;;) {
    pollfd fds[2] = {{m_listenFd, POLLIN, 0}, {m_stopPipe[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) continue;
    // The stop is looked at before the socket, so shutting down wins over a waiting peer.
    if (fds[1].revents) return;
    if (!(fds[0].revents & POLLIN)) continue;
    int peer = accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (peer < 0) continue;
    // A peer that says nothing must not hold up the next one.
    pollfd in{peer, POLLIN, 0};
    char request[sizeof kRequest] = {};
    // The six bytes must arrive in one read; the seventh stays zero and ends the string for
    // strcmp.
    if (poll(&in, 1, 1000) == 1 && read(peer, request, sizeof kRequest - 1) == ssize_t(sizeof kRequest - 1) &&
        std::strcmp(request, kRequest) == 0) {
      // The answer follows the handler, and HandOver waits 2000 ms for it, so a slower handler
      // looks like no answer.
      if (m_onFront) m_onFront();
      if (write(peer, kAnswer, sizeof kAnswer - 1) < 0) {
      }
    }
    close(peer);
  }
}

bool CSingleInstance::HandOver(int attempts, int pauseMs) {
  sockaddr_un address;
  if (!SocketAddress(m_socketPath, address)) return false;
  for (int attempt = 0; attempt < attempts; ++attempt) {
    // Retries cover the gap between a copy taking its lock and listening. With 5 attempts and 200
    // ms there are 4 pauses, 0.8 s, besides up to 2 s of waiting for an answer in each try.
    if (attempt > 0) usleep(static_cast<useconds_t>(pauseMs) * 1000);
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    char answer[sizeof kAnswer] = {};
    pollfd in{fd, POLLIN, 0};
    const bool answered = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                          write(fd, kRequest, sizeof kRequest - 1) == ssize_t(sizeof kRequest - 1) &&
                          poll(&in, 1, 2000) == 1 && read(fd, answer, sizeof kAnswer - 1) > 0 &&
                          std::strcmp(answer, kAnswer) == 0;
    close(fd);
    if (answered) return true;
  }
  return false;
}

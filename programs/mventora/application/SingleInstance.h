#pragma once
// One copy of the program per device root. The first start holds an
// exclusive lock (flock) in the user's runtime folder and listens on a Unix
// socket beside it; a second start on the same root finds the lock taken,
// asks the running copy through the socket to come to the front and ends.
// The kernel drops the lock with its holder, so a copy that was killed never
// blocks the next start; the socket file it left is replaced.
//
// Threads: the listening thread only calls the front handler; everything
// else belongs to the thread that made the object.
#include <functional>
#include <memory>
#include <string>
#include <thread>

class CSingleInstance {
 public:
  // folder: where lock and socket live (LockFolder() normally); key: what
  // makes two starts "the same program" (the device root).
  CSingleInstance(std::string folder, const std::string& key);
  ~CSingleInstance();
  CSingleInstance(const CSingleInstance&) = delete;
  CSingleInstance& operator=(const CSingleInstance&) = delete;

  // True when this start is the only copy: the lock is held from now on and
  // onFront runs (on the listening thread) whenever a second start hands
  // over. False when another copy holds it.
  bool Acquire(std::function<void()> onFront);
  // The second start's side: up to `attempts` tries, pauseMs apart, to reach
  // the running copy. True when it answered.
  bool HandOver(int attempts, int pauseMs);

  const std::string& LockPath() const { return m_lockPath; }
  const std::string& SocketPath() const { return m_socketPath; }

  // $XDG_RUNTIME_DIR when it is a folder of ours that no one else may enter,
  // else "/tmp/mventora-UID" (made with mode 0700; refused, and so empty,
  // when it is not a real folder of ours with that mode).
  static std::string LockFolder();
  // True when the path is a folder (not a link) owned by the user with no
  // rights for group or others.
  static bool IsPrivateFolder(const std::string& path);

 private:
  void Listen();

  std::string m_lockPath;
  std::string m_socketPath;
  int m_lockFd = -1;
  int m_listenFd = -1;
  int m_stopPipe[2] = {-1, -1};
  std::function<void()> m_onFront;
  std::thread m_listener;
};

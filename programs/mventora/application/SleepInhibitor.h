#pragma once
// Keeps the desktop from blanking the screen or suspending while the pilot
// asked for it ("PreventSleep") and the glider flies: the session's idle
// inhibitor (the screen saver interface on the session bus), else logind's
// on the system bus. Used from one thread (the frame's timer).
#include <cstdint>
#include <string>

struct DBusConnection;

class CSleepInhibitor {
 public:
  // sessionBus / systemBus: bus addresses to use instead of the environment's
  // (tests); empty: the session bus and the system bus of this desktop.
  explicit CSleepInhibitor(std::string sessionBus = {}, std::string systemBus = {});
  ~CSleepInhibitor();
  CSleepInhibitor(const CSleepInhibitor&) = delete;
  CSleepInhibitor& operator=(const CSleepInhibitor&) = delete;

  // Holds or lets go of the inhibitor; a hold that fails is not tried again
  // until the next change. The text of what happened, empty when nothing did.
  std::wstring Want(bool hold);
  bool IsHeld() const { return m_cookie != 0 || m_logindFd >= 0; }

 private:
  std::wstring Hold();
  void Release();
  bool HoldScreenSaver(std::string& why);
  bool HoldLogind(std::string& why);

  std::string m_sessionBus, m_systemBus;
  DBusConnection* m_session = nullptr;
  uint32_t m_cookie = 0;
  int m_logindFd = -1;
  bool m_wanted = false;
};

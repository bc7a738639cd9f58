#pragma once
// The plain-text command groups the Cambridge recorders are kept in NMEA
// output mode with, queued on the manager's command queue. The "LOG 0" group
// is queued at most once per 5 s for all Cambridge classes together.
#include <cstdint>

class CDeviceManager;

class CCambridgeCommands {
 public:
  explicit CCambridgeCommands(CDeviceManager& manager) : m_manager(manager) {}
  void QueueLogGroup();
  void QueueNmeaGroup();

 private:
  CDeviceManager& m_manager;
  uint32_t m_logGroupTick = 0;
};

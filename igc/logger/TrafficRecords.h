#pragma once
// What the flight file keeps of the traffic device: its identity and
// settings as header notes, and each target's relative position every time
// the target was updated.
#include <memory>
#include <string>
#include <vector>

class CRadarContainer;
class CRadarEnum;

// The device's notes (without "LXQW"): hardware and software versions with
// the radio id, competition mode, privacy and no-track settings, each only
// once the device reported it; none while it is not connected.
std::vector<std::wstring> TrafficDeviceNotes(CRadarContainer& traffic);

// The "LMQV::R:" lines of the targets updated since the last call.
class CTrafficLogRecords {
 public:
  CTrafficLogRecords();
  ~CTrafficLogRecords();
  // The lines joined by CR LF (empty when no target was updated); every
  // target taken has its logger's updated flag cleared.
  std::wstring Take(CRadarContainer& traffic);

 private:
  std::unique_ptr<CRadarEnum> m_targets;
  bool m_taken = false;
};

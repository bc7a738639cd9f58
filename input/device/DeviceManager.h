#pragma once
// The instruments behind the port: one object per dialect in a fixed table of
// 22 slots. Every checked sentence goes to the current instrument, or in
// automatic mode to all of them until one recognises its dialect; the 100 ms
// step runs their periodic work and the command queue; the pilot's changes
// are forwarded; values taken from the instrument are published to the
// registered windows (1140, wParam 3) and presence changes too (1156).
//
// Threads: sentences arrive on the Reader thread, steps and settings on the
// UI thread, sounds on the Sound thread. One lock (the manager's) covers the
// instruments, the current index, the value block, the command queue and the
// window list; instrument output goes through the Reader's own queue.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/objects/SyncObj.h"
#include "input/device/CommandQueue.h"
#include "input/device/GpsDevice.h"
#include "platform/os/types.h"

namespace device_msg {
inline constexpr plat::UINT kInstrumentValues = 1140;    // wParam 3
inline constexpr plat::UINT kInstrumentPresence = 1156;  // wParam 1 connected, 2 lost
}  // namespace device_msg

class CDeviceManager {
 public:
  static constexpr int kSlotCount = 22;
  static constexpr int kAutomatic = -1;
  using Slots = std::array<std::unique_ptr<CGpsDevice>, kSlotCount>;

  // The table of every dialect; the index from "Hardware"/"HwIndex".
  CDeviceManager();
  // Tests hand their own table.
  explicit CDeviceManager(Slots slots);
  ~CDeviceManager();
  CDeviceManager(const CDeviceManager&) = delete;
  CDeviceManager& operator=(const CDeviceManager&) = delete;

  CGpsDevice* GetDevice(int index);
  // -1 unless an occupied slot is current.
  int GetCurrentIndex();
  int SetIndex(int index);
  void SetCurrent(int index);
  void SetAccept(bool accept);
  int GetLinkMode() const { return m_linkMode; }
  void ResetLinkMode(int32_t inputMode, const std::wstring& portSpec) { m_linkMode = 0; }

  void RegisterWindow(plat::HWND window);
  void UnregisterWindow(plat::HWND window);
  void UnregisterAll();
  void Broadcast(plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam);

  void GetValues(SDeviceValues& values);
  // The current instrument's type and identification ("%s %s"), empty without one.
  std::wstring GetCurrentDescription();
  // The same of a slot (an instrument lost is no longer current).
  std::wstring GetDescription(int index);
  // The current instrument's model and what it reported about itself (its
  // serial number, version or name); false without a current instrument.
  bool GetCurrentIdentity(std::wstring& model, std::wstring& serial);
  // The driver library the current instrument's flights come through, empty without.
  std::wstring GetCurrentDriverName();

  // Reader thread: every sentence that passed its checks.
  void OnSentence(const CNmeaSentence& sentence);
  // UI thread, every 100 ms.
  void Step(int timerId);
  // 169: the pilot changed MacCready, ballast, bugs, QNH or volume; 209: the
  // settings sheet was applied (mask: the pages that changed).
  void NotifyDevice(int code, uint32_t mask);
  void ReadSystemVolume();
  void SetVolume(int32_t percent);
  void PlaySound(int soundId);
  void SendTarget(const CGpsFix& fix, const SInstrumentTarget& target);

  // Plain-text commands of the instruments, sent one per step.
  bool QueueInstrumentCommand(std::string_view text);
  int GetPendingCommands();

 private:
  bool IsOccupied(int index) const;
  CGpsDevice& At(int index) { return *m_slots[static_cast<size_t>(index)]; }

  CCritSec m_lock;
  Slots m_slots;
  SDeviceValues m_values;
  int m_current = kAutomatic;
  bool m_accept = true;
  int m_linkMode = 0;
  std::vector<plat::HWND> m_windows;
  CInstrumentCommandQueue m_commands;
};

// The program's one manager; nullptr when there is none (sentences then go
// to no instrument).
void SetDeviceManager(CDeviceManager* manager);
CDeviceManager* GetDeviceManager();
// The current slot of the program's manager, -1 without one.
int GetCurrentInstrumentSlot();

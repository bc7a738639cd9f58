#pragma once
// The Bluetooth devices the program knows, the radio switched on for as long
// as someone needs it, and the binding of a device to a virtual serial port.
// The stack operations belong to a backend (BlueZ over D-Bus on Linux); this
// base answers them with neutral defaults, for a machine without a stack.
//
// Threads: the UI and the Reader both acquire and release the radio; the
// device list and the radio's count and tick are kept under one lock, and a
// second lock keeps switches in order, so the count never loses a change.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

struct SBtDevice {
  uint32_t addressLow = 0;
  uint16_t addressHigh = 0;
  std::wstring name;
  uint32_t flags = 0;
};

class CBtDeviceManager {
 public:
  static constexpr uint32_t kSwitchPauseMs = 3000;
  static constexpr uint32_t kOffDelayMs = 1000;

  CBtDeviceManager();
  virtual ~CBtDeviceManager();
  CBtDeviceManager(const CBtDeviceManager&) = delete;
  CBtDeviceManager& operator=(const CBtDeviceManager&) = delete;

  // The stack's paired devices into the list.
  virtual bool LoadKnownDevices() { return true; }
  // Devices in range into the list.
  virtual bool Inquiry() { return false; }
  virtual bool Pair(uint32_t low, uint16_t high, const std::wstring& name, const std::wstring& pin) { return false; }
  virtual bool RemoveDevice(uint32_t low, uint16_t high) { return false; }
  virtual bool ConnectVirtualPort(uint32_t low, uint16_t high, const std::wstring& portName) { return false; }
  // Every 100 ms from the frame; true asks it to refresh its Bluetooth state.
  virtual bool PollRadio(uint32_t timerId) { return false; }
  virtual bool RadioOn() { return false; }
  virtual bool RadioOff() { return false; }
  // Why no radio can be used, for the pilot; empty when an adapter is there.
  virtual std::wstring GetAdapterProblem() const { return L"no Bluetooth stack on this system"; }

  bool AcquireRadio();
  bool ReleaseRadio();
  int GetRadioUsers() const;

  static std::wstring MakePortKey(const std::wstring& portName);
  static std::wstring GetDisplayName(const SBtDevice& device);
  int FindDevice(uint32_t low, uint16_t high) const;
  // The record's index; a known address takes the flags and, when it has none, the name.
  int AddDevice(const SBtDevice& device, uint32_t flags);
  void RemoveAllDevices();
  int GetDeviceCount() const;
  bool GetDevice(int index, SBtDevice& out) const;

 protected:
  // Waits between switches; tests move the tick counter instead.
  virtual void Pause(uint32_t ms);

 private:
  void WaitForSwitchPause();
  int FindLocked(uint32_t low, uint16_t high) const;

  mutable std::mutex m_lock;   // devices, radio users, switch tick
  std::mutex m_switchLock;     // one switch at a time, outside m_lock
  std::vector<SBtDevice> m_devices;
  int m_radioUsers = 0;
  uint32_t m_lastSwitchTick;
};

// "%04x%08x": twelve lower-case hex digits, the high part first.
std::wstring FormatBtAddress(uint32_t low, uint16_t high);
// The last eight characters are the low part, those before the high part;
// a part that does not parse is 0.
void ParseBtAddress(const std::wstring& text, uint32_t& low, uint16_t& high);

// The program's one manager (the base, without a stack, until start-up sets one).
void SetBtDeviceManager(CBtDeviceManager* manager);
CBtDeviceManager& GetBtDeviceManager();

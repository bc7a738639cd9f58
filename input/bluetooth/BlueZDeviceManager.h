#pragma once
// The Bluetooth stack of Linux, BlueZ, over the system bus (D-Bus): the
// adapter's power as the radio, its paired devices, a search, pairing and
// removal. Without a system bus, BlueZ or an adapter it says why and answers
// like the base; every call has a time limit, so start-up never waits long.
// Binding a device to a serial port is not reachable over D-Bus: the port map
// names the device's RFCOMM link instead.
#include <memory>
#include <string>

#include "input/bluetooth/BtDeviceManager.h"

class CBlueZDeviceManager : public CBtDeviceManager {
 public:
  CBlueZDeviceManager();
  ~CBlueZDeviceManager() override;

  // Connects to the system bus and finds the first adapter; false (with the
  // reason in GetAdapterProblem) when there is none to use.
  bool Start();

  bool LoadKnownDevices() override;
  bool Inquiry() override;
  bool Pair(uint32_t low, uint16_t high, const std::wstring& name, const std::wstring& pin) override;
  bool RemoveDevice(uint32_t low, uint16_t high) override;
  bool ConnectVirtualPort(uint32_t low, uint16_t high, const std::wstring& portName) override;
  bool RadioOn() override;
  bool RadioOff() override;
  std::wstring GetAdapterProblem() const override;

 private:
  struct SBus;
  bool SetPowered(bool on);
  bool ReadObjects(bool pairedOnly);
  bool CallOnDevice(uint32_t low, uint16_t high, const char* interface, const char* method);

  std::unique_ptr<SBus> m_bus;
  std::string m_adapterPath;
  std::wstring m_problem = L"Bluetooth not started";
};

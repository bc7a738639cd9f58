#pragma once
// The "Hardware" page: the instrument protocol spoken with the connected
// device (or automatic detection), whether its own data is received from and
// sent to it, its sound alarms, and two GPS options. The new choice becomes
// the device manager's current instrument at OK.
#include <string>

#include "platform/ui/message/msgmap.h"
#include "settings/common/SettingsPage.h"

class CDeviceManager;

class CPageHardware : public CSettingsPage {
 public:
  // devices: the program's device manager, null without one.
  CPageHardware(CSettings& settings, CDeviceManager* devices);
  bool OnInitDialogBody() override;
  void Act() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  bool Store() override;
  void OnPortSettings();
  void OnTerminal();
  void OnUpdate();
  DECLARE_MESSAGE_MAP()

 private:
  CDeviceManager* m_devices;
  int m_deviceIndex = -1;
  int m_receive = 0;
  int m_send = 0;
  int m_sound = 0;
  int m_popup = 0;
  int m_clockSync = 0;
  std::wstring m_current;
  bool m_portChanged = false;
};

void RegisterHardwareTemplates();

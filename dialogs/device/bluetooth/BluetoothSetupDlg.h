#pragma once
// "Bluetooth serial setup": the devices the Bluetooth manager knows, a search
// for more, pairing the chosen one (fixed PINs of some families first, else
// the pilot's PIN) with the serial port made for it, and unpairing. The radio
// is on while the dialog is open; without an adapter the status line says
// why at once.
#include <string>
#include <vector>

#include "app/ui/dialogs/VtxDialog.h"
#include "input/bluetooth/BtDeviceManager.h"

class CBluetoothSetupDlg : public CVtxDialog {
 public:
  static constexpr int kPortrait = 289;
  static constexpr int kLandscape = 10076;
  static constexpr int kTall = 11076;

  // portName: the program's Bluetooth serial port (empty when there is none).
  CBluetoothSetupDlg(CWnd* parent, CBtDeviceManager& manager, std::wstring portName);

  bool OnInitDialogBody() override;
  // The port and device of the last pairing; both empty without one.
  void GetResult(std::wstring& portName, std::wstring& deviceName) const;

 protected:
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

 private:
  void FillList(const std::wstring& selectAddress);
  bool Selected(SBtDevice& device) const;
  void Busy(const std::wstring& status);
  void Idle();
  void RadioOn();
  void Lookup();
  void PairSelected();
  void UnpairSelected();
  void Error(const std::wstring& text);

  CBtDeviceManager& m_manager;
  std::wstring m_portName;
  std::vector<int> m_rows;  // the manager's device index of each list row
  std::wstring m_resultPort, m_resultDevice;
  bool m_radio = false;
};

void RegisterBluetoothSetupTemplates();
// The Input page's "Bluetooth...": the dialog over the program's manager.
bool RunBluetoothSetupDialog(CWnd* parent, std::wstring& portName, std::wstring& deviceName);

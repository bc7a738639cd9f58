#pragma once
// "Serial port": the GPS input's port description (SerialReader/ComParams):
// port, speed, parity, data bits, stop bits, DTR and RTS. OK writes it into
// the settings it was given; Cancel leaves them.
#include <string>
#include <vector>

#include "app/ui/dialogs/VtxDialog.h"
#include "platform/ui/message/msgmap.h"

class CSettings;

class CComOptionsDlg : public CVtxDialog {
 public:
  // ports: the ports offered ("COM5:"); the typed name is kept as well.
  CComOptionsDlg(CWnd* parent, CSettings& settings, std::vector<std::wstring> ports);

  bool OnInitDialogBody() override;
  void OnOK() override;
  // The description the controls make, with the given port or the combo's;
  // false when the controls' data do not transfer.
  bool BuildPortSpec(const std::wstring* port, std::wstring& out);

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

 private:
  CSettings& m_settings;
  std::vector<std::wstring> m_ports;
  int m_speed = -1, m_parity = -1, m_bits = -1, m_stop = -1;
  int m_dtr = 0, m_rts = 0;
};

// The port name a typed text stands for: cut at a blank that is not the
// first character; a ':' appended.
std::wstring PortNameOfText(const std::wstring& text);
void RegisterComOptionsTemplates();

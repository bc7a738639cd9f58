#pragma once
// "Terminal": a raw serial terminal on the GPS input's port. It shows what
// the port receives (optionally a time stamp a line, paused by hand or when
// a line holds the text to send), sends typed texts with their escapes and
// checksum, keeps ten sent texts, and changes the port through the serial
// port options. Cancel puts the port description back as it was.
#include <memory>
#include <string>

#include "app/ui/dialogs/VtxDialog.h"
#include "platform/ui/message/msgmap.h"

class CPort;
class CSettings;

class CTerminalDlg : public CVtxDialog {
 public:
  CTerminalDlg(CWnd* parent, CSettings& settings);
  ~CTerminalDlg() override;

  bool OnInitDialogBody() override;
  void OnOK() override;
  void OnCancel() override;
  bool PortSettingsChanged() const { return m_changed; }

 protected:
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

 private:
  void OpenPort();
  void Receive();
  void Append(const std::wstring& text);
  void AppendLine(const std::wstring& piece);
  void Send();
  void TogglePause();
  void PortSettings();
  void SetTitle();
  void SaveHistory();
  void SaveLog();

  CSettings& m_settings;
  std::unique_ptr<CPort> m_port;
  std::wstring m_openedWith;
  std::wstring m_line;  // received since the last line end, with stamps on
  bool m_changed = false;
  bool m_paused = false;
  bool m_stamp = false;
  bool m_saved = false;
};

void RegisterTerminalTemplates();

// The GPS input's Reader lends its serial port to the terminal: kAsk tells
// whether it reads a serial port, kBorrow takes it (the Reader waits), kGiveBack
// returns it. Registered by start-up.
enum class EPortLoan { kAsk, kBorrow, kGiveBack };
using TerminalPortHook = bool (*)(EPortLoan loan);
void SetTerminalPortHook(TerminalPortHook hook);
// The terminal as the Hardware page runs it; true when it changed the port settings.
bool RunTerminal(CWnd* parent, CSettings& settings);

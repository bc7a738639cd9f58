/*
 * Lets the user pause, pace, move or stop a running file replay. Opening reads the state from the
 * input source under raw access and remembers the rate and position found. While the dialog is
 * open only its controls change; Apply, reached through IDOK, compares them with the remembered
 * values and sends the differences to the reader as command texts. The caption of the play button
 * is the state that Apply reads, so it must be kept right.
 */
#include "dialogs/app/files/ReplayDlg.h"

#include <cmath>
#include <cwchar>
#include <cwctype>
#include <string>

#include "config/settings/Settings.h"
#include "core/locale/Localization.h"
#include "dialogs/app/common/DialogTemplates.h"
#include "dialogs/waypoint/DialogFixes.h"
#include "input/InputSettings.h"
#include "input/reader/ReaderThread.h"
#include "input/source/InputSource.h"
#include "mapscreen/view/MapView.h"
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/message/messages.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/window.h"

using namespace plat;

namespace {

constexpr int32_t kReplayDlgReplayMode = 3;
constexpr int kStopReplayCommand = 30098;

// One layout serves all three sizes: only the slider, the landing label and the stop button follow
// the width. UDS_SETBUDDYINT lets the spin control write its number into the rate edit.
DialogTemplate ReplayTemplate(int id, int cx) {
  constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;
  dlgt::Items items = {
      dlgt::Button(kReplayPlayId, 4, 4, 50, 16, L"Pause"),
      dlgt::Label(-1, 60, 7, 24, 10, L"Rate"),
      dlgt::TextEdit(kReplayRateId, 86, 4, 30, 14),
      {kReplaySpinId, L"msctls_updown32", L"", 116, 4, 10, 14, kShown | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS, 0},
      {kReplaySliderId, L"msctls_trackbar32", L"", 4, 24, cx - 8, 18, kShown | WS_TABSTOP, 0},
      dlgt::Label(-1, 4, 44, 40, 10, L"Takeoff"),
      {-1, L"STATIC", L"Landing", cx - 44, 44, 40, 10, kShown | SS_RIGHT, 0},
      dlgt::Button(kReplayStopId, 4, 58, cx - 8, 16, L"Stop file replay")};
  return dlgt::Dialog(id, L"File input", cx, 80, std::move(items));
}

bool ReplayMode(CReaderThread& reader) { return reader.GetSourceMode() == kReplayDlgReplayMode; }

}  // namespace

// These numbers must match those the constructor gives to SetTemplate.
void RegisterReplayTemplates() {
  RegisterDialogTemplate(ReplayTemplate(217, 140));
  RegisterDialogTemplate(ReplayTemplate(10050, 200));
  RegisterDialogTemplate(ReplayTemplate(11050, 140));
}

CFileReaderDlg::CFileReaderDlg(CWnd* parent) : CVtxDialog(217, parent, L"filereader") {
  SetTemplate(217, 10050, 11050);
  SetAutoCloseCommand(IDOK);
}

// Without a replay source m_hasSource stays false: the slider then has the range 0 to 0, and Apply
// sends nothing.
bool CFileReaderDlg::OnInitDialogBody() {
  CVtxDialog::OnInitDialogBody();
  int index = 0, count = 0;
  WithDialogReader([&](CReaderThread& reader) {
    if (!ReplayMode(reader)) return;
    CInputSource* source = reader.BeginRawAccess(false);
    if (source) {
      bool stopped = false;
      source->GetReplayState(index, count, stopped);
      m_paused = stopped;
      m_hasSource = true;
    }
    // Called also when BeginRawAccess gave no source, so each begin has its end.
    reader.EndRawAccess();
  });
  // The caption names what a tap will do: a paused replay shows "Play".
  SetDlgItemText(kReplayPlayId, m_paused ? TranslatedText(45207, L"Play") : TranslatedText(45208, L"Pause"));
  // The pace the replay runs at (--speed may differ from the profile's rate).
  const double running = GetRunningReplayRate();
  // The running pace comes first, then the rate in the settings, then 20. m_rateAtOpening gets the
  // same value, so Apply can tell whether the user changed it.
  m_rate = m_rateAtOpening = m_hasSource && running > 0 ? static_cast<int>(std::lround(running))
                             : g_settings                ? g_settings->Read(&CSettings::input).replayDataRate
                                                         : 20;
  m_spin.SubclassDlgItem(kReplaySpinId, this);
  m_spin.SetBuddy(GetDlgItem(kReplayRateId));
  m_spin.SetRange32(1, 100);
  m_spin.SetPos32(m_rate);
  // Written after the spin control is set: that one is limited to 1..100, and a replay running at
  // 500 must still show 500 here.
  SetDlgItemText(kReplayRateId, std::to_wstring(m_rate));
  m_slider.SubclassDlgItem(kReplaySliderId, this);
  m_slider.SendMessage(TBM_SETRANGEMIN, FALSE, 0);
  m_slider.SendMessage(TBM_SETRANGEMAX, TRUE, m_hasSource ? count : 0);
  m_positionAtOpening = m_hasSource ? index : 0;
  m_slider.SetPos(m_positionAtOpening);
  return true;
}

// Brings the typed rate into m_rate and writes the accepted number back. Text without a leading
// number restores the last rate, while "12x" counts as 12.
void CFileReaderDlg::ReadRate() {
  const std::wstring text = GetDlgItemText(kReplayRateId);
  wchar_t* end = nullptr;
  const long value = std::wcstol(text.c_str(), &end, 10);
  if (text.empty() || end == text.c_str()) {
    SetDlgItemText(kReplayRateId, std::to_wstring(m_rate));
    return;
  }
  // The running pace, beyond the dialog's range, stays as long as it is not changed.
  if (value == m_rateAtOpening) {
    m_rate = m_rateAtOpening;
    return;
  }
  // The spin control does the limiting by its range, and the two tests below hold the same limits:
  // 250 becomes 100 and 0 becomes 1.
  m_spin.SetPos32(static_cast<int>(value));
  bool error = false;
  m_rate = m_spin.GetPos32(&error);
  if (m_rate < 1) m_rate = 1;
  if (m_rate > 100) m_rate = 100;
  SetDlgItemText(kReplayRateId, std::to_wstring(m_rate));
}

// Collects the commands first and takes the reader only to send them. The rate is read again here
// because OK can come while the edit still has the focus.
void CFileReaderDlg::Apply() {
  ReadRate();
  if (!m_hasSource) return;
  std::wstring label = GetDlgItemText(kReplayPlayId);
  std::wstring play = TranslatedText(45207, L"Play");
  for (wchar_t& c : label) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  for (wchar_t& c : play) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  // Both texts were put in upper case, so the comparison ignores case. "Play" on the button means
  // the replay is to be paused.
  std::vector<std::wstring> commands = {label == play ? L"Pause=1" : L"Pause=0"};
  // An untouched rate is neither saved nor sent, so a pace set from elsewhere does not end up in
  // the settings.
  if (m_rate != m_rateAtOpening) {
    if (g_settings) {
      auto lock = g_settings->WriteLock();
      g_settings->input.replayDataRate = m_rate;
    }
    commands.push_back(L"Rate=" + std::to_wstring(m_rate));
  }
  // Sent only when the slider was moved. The replay runs on while the dialog is open, and sending
  // the old index would throw it back.
  const int position = m_slider.GetPos();
  if (position != m_positionAtOpening) commands.push_back(L"Position=" + std::to_wstring(position));
  WithDialogReader([&](CReaderThread& reader) {
    if (!ReplayMode(reader)) return;
    for (const std::wstring& command : commands) reader.SendCommand(command.c_str());
  });
}

bool CFileReaderDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (id == kReplayRateId && HIWORD(wParam) == EN_KILLFOCUS) {
    ReadRate();
    return true;
  }
  switch (id) {
    case kReplayPlayId: {
      // Only the caption is flipped here; the posted IDOK makes Apply read it. A tap on "Play"
      // leaves "Pause" on the button, which gives Pause=0.
      const bool paused = GetDlgItemText(kReplayPlayId) == TranslatedText(45207, L"Play");
      SetDlgItemText(kReplayPlayId, paused ? TranslatedText(45208, L"Pause") : TranslatedText(45207, L"Play"));
      PostMessage(WM_COMMAND, IDOK, 0);
      return true;
    }
    case kReplayStopId:
      // Closing is posted first, then the stop command to the map view. Without a map window
      // neither is sent and the dialog stays open.
      if (CMapView* view = GetMapView(); view && IsWindow(view->m_hWnd)) {
        PostMessage(WM_COMMAND, IDOK, 0);
        ::plat::PostMessage(view->m_hWnd, WM_COMMAND, kStopReplayCommand, 0);
      }
      return true;
    case IDOK:
      // A nonzero lParam means that a control sent the message; then only a click counts as OK.
      if (lParam != 0 && HIWORD(wParam) != BN_CLICKED) break;
      Apply();
      EndDialog(IDOK);
      return true;
    default: break;
  }
  return CVtxDialog::OnCommand(wParam, lParam);
}

void RunReplayControl(CWnd* parent) {
  CFileReaderDlg dialog(parent);
  dialog.DoModal();
}

/*
 * Runs a modal terminal on the port that input.comParams describes. Opening the dialog starts a
 * timer whose ticks drain the port into the output field through Append, while Send carries typed
 * text the other way. The shared settings link it to the serial port options: those store a new
 * description, and OpenPort reads it afresh. RunTerminal borrows the port from its Reader before
 * the dialog and returns it afterwards. OK, Cancel and the window's destruction all end in
 * SaveHistory, which stops the timer, closes the port and stores the sent texts.
 */
#include "settings/port/TerminalDlg.h"

#include <atomic>
#include <vector>

#include "config/AppSettingsStore.h"
#include "config/settings/Settings.h"
#include "core/locale/Localization.h"
#include "core/text/FormatText.h"
#include "core/thread/TickCount.h"
#include "input/port/CreatePort.h"
#include "input/port/MappedPorts.h"
#include "input/port/Port.h"
#include "input/port/PortText.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/message/messages.h"
#include "platform/ui/window/styles.h"
#include "settings/port/ComOptionsDlg.h"
#include "settings/port/TerminalLog.h"
#include "settings/port/TerminalText.h"
#include "settings/common/FileDialogHooks.h"
#include "app/ui/layout/DialogLayout.h"
#include "app/ui/shell/ShellFolders.h"
#include "config/shared/ChoiceTexts.h"

using namespace plat;

namespace {

constexpr int kSendText = 1023;
constexpr int kTerminalDlgPortSettings = 1084;
constexpr int kChecksum = 1087;
constexpr int kTerminalDlgSend = 1083;
constexpr int kOutput = 1072;
constexpr int kPause = 1085;
constexpr int kStampBox = 1071;
constexpr int kSave = 1086;
constexpr int kTerminalDlgPortrait = 222;
constexpr int kTerminalDlgLandscape = 10054;
constexpr int kTerminalDlgTall = 11054;
constexpr UINT_PTR kReadTimer = 7;
constexpr UINT kReadMs = 100;
constexpr int kChunk = 1999;
constexpr int kHistory = 10;
constexpr int kMostLines = 100;
constexpr int kDroppedLines = 50;
constexpr int kOpenReadWrite = 3;
const wchar_t kSection[] = L"TerminalHist";

// The buttons below the output share its width by their texts' lengths; a
// narrow screen gives "Port Settings..." a row of its own.
DialogTemplate TerminalTemplate(int id, int cx, int cy) {
  constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;
  constexpr DWORD kTab = kShown | WS_TABSTOP;
  // At cx 150, w is 146 and a top button 35 wide, so the combo runs from 2 to 74, the checksum
  // button from 76 to 111 and "Send" from 113 to 148.
  const int w = cx - 4, button = (w - 6) / 4;
  const bool narrow = cx < 200;
  const int bottom = narrow ? cy - 30 : cy - 15;
  std::vector<DialogItemTemplate> items = {
      {kSendText, L"COMBOBOX", L"", 2, 2, w - 2 * button - 4, 90, kTab | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, 0},
      {kChecksum, L"BUTTON", L"*", cx - 2 * button - 4, 2, button, 13, kTab | BS_PUSHBUTTON, 0},
      {kTerminalDlgSend, L"BUTTON", L"Send", cx - button - 2, 2, button, 13, kTab | BS_DEFPUSHBUTTON, 0},
      {kOutput, L"EDIT", L"", 2, 18, w, bottom - 21,
       kShown | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY, 0},
  };
  struct SButton {
    int id;
    const wchar_t* text;
    DWORD style;
    int slots;
  };
  const SButton row[] = {{kPause, L"Pause", BS_PUSHBUTTON, 1},
                         {kStampBox, L"Stamp", BS_AUTOCHECKBOX, 1},
                         {kTerminalDlgPortSettings, L"Port Settings...", BS_PUSHBUTTON, narrow ? 0 : 2},
                         {kSave, L"Save...", BS_PUSHBUTTON, 1}};
  const int slots = narrow ? 3 : 5;
  // Two units separate the slots. At cx 208 five slots are 39 wide and "Port Settings..." takes
  // two of them with the gap between, 80; at cx 150 three slots are 47 wide.
  const int slot = (w - 2 * (slots - 1)) / slots;
  int x = 2;
  for (const SButton& b : row) {
    if (b.slots == 0) continue;
    const int width = b.slots * slot + (b.slots - 1) * 2;
    const bool box = b.style == BS_AUTOCHECKBOX;
    items.push_back({b.id, L"BUTTON", b.text, x, box ? bottom + 1 : bottom, width, box ? 11 : 13, kTab | b.style, 0});
    x += width + 2;
  }
  if (narrow)
    items.push_back({kTerminalDlgPortSettings, L"BUTTON", L"Port Settings...", 2, cy - 15, w, 13, kTab | BS_PUSHBUTTON, 0});
  return FontDialogTemplate(id, WS_POPUP | WS_CAPTION, L"Terminal", cx, cy, std::move(items));
}

CComboBox* SendCombo(CWnd& dialog) { return static_cast<CComboBox*>(dialog.GetDlgItem(kSendText)); }

std::wstring Widened(const uint8_t* bytes, int count) {
  std::wstring text;
  for (int i = 0; i < count; ++i) text += static_cast<wchar_t>(bytes[i]);
  return text;
}

// Set at start-up, before any page; read on the UI thread.
std::atomic<TerminalPortHook> g_portHook{nullptr};

}  // namespace

void SetTerminalPortHook(TerminalPortHook hook) { g_portHook = hook; }

bool RunTerminal(CWnd* parent, CSettings& settings) {
  const TerminalPortHook hook = g_portHook.load();
  // Without a hook, or when the Reader has no serial port, nothing is asked or borrowed.
  const bool serial = hook && hook(EPortLoan::kAsk);
  if (serial && AfxMessageBox(TranslatedText(45307, L"While using terminal, application will not decode GPS data. Continue?"),
                              MB_YESNO | MB_ICONQUESTION) != IDYES)
    return false;
  if (serial) hook(EPortLoan::kBorrow);
  CTerminalDlg terminal(parent, settings);
  terminal.DoModal();
  // By now SaveHistory has closed the terminal's own port, so the Reader can take it back although
  // the dialog object still exists.
  if (serial) hook(EPortLoan::kGiveBack);
  return terminal.PortSettingsChanged();
}

void RegisterTerminalTemplates() {
  // Heights that leave the bottom row above the soft keys.
  RegisterDialogTemplate(TerminalTemplate(kTerminalDlgPortrait, 150, 170));
  RegisterDialogTemplate(TerminalTemplate(kTerminalDlgTall, 150, 200));
  RegisterDialogTemplate(TerminalTemplate(kTerminalDlgLandscape, 208, 100));
}

CTerminalDlg::CTerminalDlg(CWnd* parent, CSettings& settings)
    : CVtxDialog(kTerminalDlgPortrait, parent, L"terminal"), m_settings(settings) {
  SetTemplate(kTerminalDlgPortrait, kTerminalDlgLandscape, kTerminalDlgTall);
}

CTerminalDlg::~CTerminalDlg() {
  if (m_port) m_port->Close();
}

bool CTerminalDlg::OnInitDialogBody() {
  // The output takes the screen's room; the buttons below it stay above the soft keys.
  CDialogLayout layout(m_hWnd, kOutput, false, false);
  layout.Apply();
  CVtxDialog::OnInitDialogBody();
  {
    auto lock = m_settings.ReadLock();
    m_openedWith = m_settings.input.comParams;
  }
  if (CAppSettingsStore* store = CSettings::GetAppStore()) {
    // Loading in ascending order keeps the newest text on top, as SaveHistory numbered it; empty
    // entries are skipped.
    for (int i = 1; i <= kHistory; ++i) {
      const std::wstring sent = store->GetString(kSection, FormattedText(L"SendStr%d", i).c_str(), L"");
      if (!sent.empty() && SendCombo(*this)) SendCombo(*this)->AddString(sent);
    }
    m_stamp = store->GetInt(kSection, L"Stamp", 0) != 0;
  }
  if (CWnd* box = GetDlgItem(kStampBox)) box->SendMessage(BM_SETCHECK, m_stamp ? BST_CHECKED : BST_UNCHECKED);
  if (CWnd* save = GetDlgItem(kSave)) save->EnableWindow(static_cast<bool>(PageFileDialogs().openFile));
  OpenPort();
  SetTimer(kReadTimer, kReadMs);
  return true;
}

void CTerminalDlg::OpenPort() {
  // The old port is closed before the new one opens, as both may name the same device.
  if (m_port) m_port->Close();
  std::wstring description;
  {
    auto lock = m_settings.ReadLock();
    description = m_settings.input.comParams;
  }
  m_port = CreatePort(std::move(m_port), description, 0);
  // Open reports success with 0. When it fails the terminal stays usable for changing the
  // settings, with "Send" disabled.
  const bool open = m_port && m_port->Open(description, kOpenReadWrite) == 0 && m_port->IsOpen();
  if (CWnd* send = GetDlgItem(kTerminalDlgSend)) send->EnableWindow(open);
  SetTitle();
  // A line begun on the old port must not be joined to text from the new one.
  m_line.clear();
}

void CTerminalDlg::SetTitle() {
  std::wstring description;
  {
    auto lock = m_settings.ReadLock();
    description = m_settings.input.comParams;
  }
  SPortText port;
  ParsePortText(description, port);
  port.flags = 0;
  SetWindowText(FormatPortText(port));
}

void CTerminalDlg::Receive() {
  if (!m_port) return;
  uint8_t buffer[kChunk];
  if (m_paused) {
    // The port's input is dropped while the display rests.
    for (int count = 1; count > 0;)
      if (m_port->Read(buffer, kChunk, count) != 0) break;
    return;
  }
  // Reads until the port has nothing more, so one tick can take several chunks. The pause is
  // checked only on entry: one set by a matching line takes effect at the next tick.
  for (;;) {
    int count = 0;
    if (m_port->Read(buffer, kChunk, count) != 0) {
      Append(L"\r\nmQV:<Read failed>");
      return;
    }
    if (count <= 0) return;
    Append(Widened(buffer, count));
  }
}

void CTerminalDlg::Append(const std::wstring& text) {
  auto* output = static_cast<CEdit*>(GetDlgItem(kOutput));
  if (!output) return;
  std::wstring shown = output->GetWindowText();
  size_t lines = 0;
  for (wchar_t c : shown) lines += c == L'\n';
  // The whole text is rewritten on each call, so old lines are dropped: at 101 line ends the first
  // 50 lines go and 51 remain.
  if (lines > kMostLines) {
    size_t cut = 0;
    for (int i = 0; i < kDroppedLines && cut != std::wstring::npos; ++i) cut = shown.find(L'\n', cut) + 1;
    shown.erase(0, cut);
  }
  if (!m_stamp) {
    shown += text;
  } else {
    // Takes the text line by line with the line end kept. "AB\nCD" gives "AB\n" and "CD"; the next
    // chunk continues "CD" without a new stamp, because the shown text does not end in a line end.
    for (size_t at = 0; at < text.size();) {
      const size_t end = text.find(L'\n', at);
      const std::wstring piece = text.substr(at, end == std::wstring::npos ? std::wstring::npos : end - at + 1);
      at = end == std::wstring::npos ? text.size() : end + 1;
      if (shown.empty() || shown.back() == L'\n')
        shown += FormattedText(L"%08u: ", static_cast<unsigned>(GetTickCount() % 100000000u));
      shown += piece;
      AppendLine(piece);
    }
  }
  output->SetWindowText(shown);
  // An empty selection at the end puts the caret there, so the next message scrolls to the newest
  // text.
  output->SendMessage(EM_SETSEL, shown.size(), shown.size());
  output->SendMessage(EM_SCROLLCARET);
}

// A finished line holding the text to send pauses the display.
void CTerminalDlg::AppendLine(const std::wstring& piece) {
  // A line can arrive in several chunks, so its parts are gathered and the search waits for the
  // line end. This is reached only with stamps on.
  m_line += piece;
  if (piece.empty() || piece.back() != L'\n') return;
  const std::wstring wanted = GetDlgItemText(kSendText);
  // Testing m_paused matters because TogglePause switches both ways: a second match would
  // otherwise resume the display.
  if (!m_paused && !wanted.empty() && m_line.find(wanted) != std::wstring::npos) TogglePause();
  m_line.clear();
}

void CTerminalDlg::Send() {
  CComboBox* combo = SendCombo(*this);
  const std::wstring typed = GetDlgItemText(kSendText);
  if (!m_port || !combo || typed.empty()) return;
  const int same = combo->FindStringExact(-1, typed);
  // The search may accept another case, so only an identical text is taken out before it goes back
  // in on top.
  if (same >= 0 && combo->GetLBText(same) == typed) combo->DeleteString(same);
  combo->InsertString(0, typed);
  while (combo->GetCount() > kHistory) combo->DeleteString(combo->GetCount() - 1);
  SetDlgItemText(kSendText, typed);
  const std::string bytes = ExpandTerminalText(typed);
  if (bytes.empty()) {
    Append(L"\r\nmQV:<Empty string sent>");
    return;
  }
  int written = 0;
  if (m_port->Write(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int>(bytes.size()), written) != 0)
    Append(L"\r\nmQV:<WriteFile failed>");
}

void CTerminalDlg::TogglePause() {
  m_paused = !m_paused;
  SetDlgItemText(kPause, m_paused ? TranslatedText(45309, L"Resume") : TranslatedText(45308, L"Pause"));
}

void CTerminalDlg::PortSettings() {
  // The options write straight into the shared settings, so after OK the port has only to be
  // opened again from there.
  CComOptionsDlg options(this, m_settings, MappedPortNames());
  if (options.DoModal() == IDOK) {
    m_changed = true;
    OpenPort();
  } else {
    SetTitle();
  }
}

void CTerminalDlg::SaveLog() {
  const SPageFileDialogs& dialogs = PageFileDialogs();
  if (!dialogs.openFile) return;
  std::wstring path;
  GetSpecialFolderPath(path, kPersonalFolder);
  path += L"TERMLOG.TXT";
  const bool chosen = dialogs.openFile(m_hWnd, path, FormatFileFilter(46105, L"TXT Files", true, L"%s|*.txt|%s|*.*||"),
                                       L"txt", false, true);
  SetTitle();
  if (!chosen) return;
  if (SaveTerminalLog(path, GetDlgItemText(kOutput))) return;
  std::wstring text = TranslatedText(45311, L"Cannot create file \"%s\"");
  // Replaced by hand rather than formatted, so percent signs in a path stay plain text and a
  // translation without the mark is still shown.
  if (const size_t at = text.find(L"%s"); at != std::wstring::npos) text.replace(at, 2, path);
  MessageBox(m_hWnd, text, GetApplicationTitle(), MB_OK | MB_ICONERROR);
}

void CTerminalDlg::SaveHistory() {
  // OnOK and OnCancel come here first and WM_DESTROY again afterwards; only the first call does
  // the work.
  if (m_saved) return;
  m_saved = true;
  KillTimer(kReadTimer);
  if (m_port) m_port->Close();
  m_port.reset();
  CAppSettingsStore* store = CSettings::GetAppStore();
  CComboBox* combo = SendCombo(*this);
  if (!store || !combo) return;
  // Old entries go first: with three texts left, SendStr4 to SendStr10 must not survive.
  for (int i = 1; i <= kHistory; ++i) store->DeleteEntry(kSection, FormattedText(L"SendStr%d", i).c_str());
  for (int i = 0; i < combo->GetCount(); ++i)
    store->SetString(kSection, FormattedText(L"SendStr%d", i + 1).c_str(), combo->GetLBText(i).c_str());
  store->SetInt(kSection, L"Stamp", m_stamp ? 1 : 0);
}

void CTerminalDlg::OnOK() {
  SaveHistory();
  EndDialog(IDOK);
}

void CTerminalDlg::OnCancel() {
  // The sent texts are kept on Cancel too; only the port description goes back.
  SaveHistory();
  {
    auto lock = m_settings.WriteLock();
    m_settings.input.comParams = m_openedWith;
  }
  m_changed = false;
  EndDialog(IDCANCEL);
}

LRESULT CTerminalDlg::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_TIMER && wParam == kReadTimer) {
    Receive();
    return 0;
  }
  // Covers a window that closes without OK or Cancel; the child controls still exist at this
  // point, so the combo can be read.
  if (msg == WM_DESTROY) SaveHistory();
  if (msg == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case kTerminalDlgSend: Send(); return 0;
      case kChecksum: SetDlgItemText(kSendText, WithChecksum(GetDlgItemText(kSendText))); return 0;
      case kPause: TogglePause(); return 0;
      case kTerminalDlgPortSettings: PortSettings(); return 0;
      case kSave: SaveLog(); return 0;
      case kStampBox:
        // The box has already switched itself, so its state is read rather than reversed.
        m_stamp = GetDlgItem(kStampBox)->SendMessage(BM_GETCHECK) == BST_CHECKED;
        return 0;
      default: break;
    }
  }
  return CVtxDialog::WindowProc(msg, wParam, lParam);
}

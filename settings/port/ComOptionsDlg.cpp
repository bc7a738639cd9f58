/*
 * Lets the pilot edit a port description as separate fields. The description is parsed once on
 * opening, its parts become row numbers in the constant tables, and UpdateData moves those numbers
 * between the members and the combos. BuildPortSpec goes the other way, from the controls through
 * the same tables to a new description, which OnOK stores under the write lock. The combos must
 * hold their rows in table order, since a combo's index is used directly as a table index.
 */
#include "settings/port/ComOptionsDlg.h"

#include <cstdlib>
#include <cwctype>

#include "app/ui/layout/DialogLayout.h"
#include "app/ui/shell/ComboHistory.h"
#include "config/settings/Settings.h"
#include "core/lists/StrList.h"
#include "core/locale/Localization.h"
#include "input/port/PortText.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/dialog/data_exchange.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/message/messages.h"
#include "platform/ui/window/styles.h"

using namespace plat;

namespace {

constexpr int kPort = 1023;
constexpr int kComOptionsDlgSpeed = 1024;
constexpr int kComOptionsDlgParity = 1025;
constexpr int kBits = 1026;
constexpr int kStop = 1027;
constexpr int kComOptionsDlgDtr = 1071;
constexpr int kComOptionsDlgRts = 1070;
constexpr int kComOptionsDlgPortrait = 216;
constexpr int kComOptionsDlgLandscape = 10049;
constexpr int kComOptionsDlgTall = 11049;

struct SRow {
  const wchar_t* text;
  int textId;   // 0: not translated
  wchar_t code;  // the character the description holds (parity, stop bits)
};

const SRow kSpeeds[] = {{L"110"},   {L"300"},   {L"600"},   {L"1200"},   {L"2400"},   {L"4800"},   {L"9600"},
                        {L"14400"}, {L"19200"}, {L"38400"}, {L"57600"}, {L"115200"}, {L"128000"}, {L"256000"}};
const SRow kParities[] = {{L"Even", 45268, L'E'}, {L"Odd", 45269, L'O'}, {L"None", 45270, L'N'},
                          {L"Mark", 45271, L'M'}, {L"Space", 45272, L'S'}};
const SRow kBitsRows[] = {{L"4"}, {L"5"}, {L"6"}, {L"7"}, {L"8"}};
// One character stands for the stop bits, so "1.5" is held as '5'.
const SRow kStops[] = {{L"1", 0, L'1'}, {L"1.5", 0, L'5'}, {L"2", 0, L'2'}};

bool SameNoCase(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::towupper(a[i]) != std::towupper(b[i])) return false;
  return true;
}

// Finds the row with this text, or -1, which leaves the combo without a choice. "9600" gives row
// 6.
template <size_t N>
int RowOfText(const SRow (&rows)[N], const std::wstring& text) {
  for (size_t i = 0; i < N; ++i)
    if (SameNoCase(rows[i].text, text)) return static_cast<int>(i);
  return -1;
}

// The row whose character is nearest; the first wins a tie.
template <size_t N>
int ComOptionsDlgNearestRow(const SRow (&rows)[N], wchar_t code) {
  // Some row is always found, even for a character that no row holds. With the parities, 'Q' is 2
  // away from both 'O' and 'S'; the strict comparison keeps the earlier row, Odd.
  int best = 0;
  for (size_t i = 1; i < N; ++i)
    if (std::abs(rows[i].code - code) < std::abs(rows[best].code - code)) best = static_cast<int>(i);
  return best;
}

template <size_t N>
void ComOptionsDlgFill(CWnd& dialog, int id, const SRow (&rows)[N]) {
  auto* combo = static_cast<CComboBox*>(dialog.GetDlgItem(id));
  if (!combo) return;
  combo->ResetContent();
  for (size_t i = 0; i < N; ++i) {
    // The combos are made without a sorting style, so the items stay in the order of the rows.
    const int item = combo->AddString(rows[i].textId ? TranslatedText(rows[i].textId, rows[i].text) : rows[i].text);
    combo->SetItemData(item, i);
  }
}

DialogTemplate ComTemplate(int id, int cx) {
  constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;
  constexpr DWORD kTab = kShown | WS_TABSTOP;
  // At a width of 150 the fields are 106 wide and run from 40 to 146.
  const int label = 40, field = cx - label - 4;
  std::vector<DialogItemTemplate> items;
  int y = 2;
  const auto row = [&](int fieldId, const wchar_t* caption, DWORD style) {
    items.push_back({-1, L"STATIC", caption, 2, y + 2, label - 2, 10, kShown | SS_LEFT, 0});
    // A combo's height of 90 includes its opened list; the rows themselves are only 15 apart.
    items.push_back({fieldId, L"COMBOBOX", L"", label, y, field, 90, kTab | WS_VSCROLL | style, 0});
    y += 15;
  };
  // Only the port can be typed; the other four accept listed rows alone.
  row(kPort, L"Port", CBS_DROPDOWN);
  row(kComOptionsDlgSpeed, L"Speed", CBS_DROPDOWNLIST);
  row(kComOptionsDlgParity, L"Parity", CBS_DROPDOWNLIST);
  row(kBits, L"Bits", CBS_DROPDOWNLIST);
  row(kStop, L"Stop bit", CBS_DROPDOWNLIST);
  items.push_back({kComOptionsDlgDtr, L"BUTTON", L"Set DTR", 2, y, cx / 2 - 4, 11, kTab | BS_AUTOCHECKBOX, 0});
  items.push_back({kComOptionsDlgRts, L"BUTTON", L"Set RTS", cx / 2, y, cx / 2 - 4, 11, kTab | BS_AUTOCHECKBOX, 0});
  y += 14;
  items.push_back({IDOK, L"BUTTON", L"OK", 2, y, 50, 14, kTab | BS_DEFPUSHBUTTON, 0});
  items.push_back({IDCANCEL, L"BUTTON", L"Cancel", 56, y, 50, 14, kTab | BS_PUSHBUTTON, 0});
  // The height follows from the rows: five of them from 2 put the check boxes at 77 and the
  // buttons at 91, and the dialog becomes 107 high.
  return FontDialogTemplate(id, WS_POPUP | WS_CAPTION, L"Serial port", cx, y + 16, std::move(items));
}

}  // namespace

std::wstring PortNameOfText(const std::wstring& text) {
  std::wstring name = text;
  // "COM5: GPS" becomes "COM5:" and "COM7" becomes "COM7:"; an empty text stays empty.
  if (const size_t blank = name.find(L' '); blank != std::wstring::npos && blank > 0) name.resize(blank);
  if (!name.empty() && name.back() != L':') name += L':';
  return name;
}

void RegisterComOptionsTemplates() {
  RegisterDialogTemplate(ComTemplate(kComOptionsDlgPortrait, 150));
  RegisterDialogTemplate(ComTemplate(kComOptionsDlgTall, 150));
  RegisterDialogTemplate(ComTemplate(kComOptionsDlgLandscape, 200));
}

CComOptionsDlg::CComOptionsDlg(CWnd* parent, CSettings& settings, std::vector<std::wstring> ports)
    : CVtxDialog(kComOptionsDlgPortrait, parent, L"comoptions"), m_settings(settings), m_ports(std::move(ports)) {
  SetTemplate(kComOptionsDlgPortrait, kComOptionsDlgLandscape, kComOptionsDlgTall);
}

void CComOptionsDlg::DoDataExchange(CDataExchange* dx) {
  DDX_CBIndex(dx, kComOptionsDlgSpeed, m_speed);
  DDX_CBIndex(dx, kComOptionsDlgParity, m_parity);
  DDX_CBIndex(dx, kBits, m_bits);
  DDX_CBIndex(dx, kStop, m_stop);
  DDX_Check(dx, kComOptionsDlgDtr, m_dtr);
  DDX_Check(dx, kComOptionsDlgRts, m_rts);
}

bool CComOptionsDlg::OnInitDialogBody() {
  if (m_nIDTemplate == kComOptionsDlgTall) StretchAcross(m_hWnd);
  CVtxDialog::OnInitDialogBody();
  std::wstring description;
  {
    // The lock covers just the copy, and the parsing works on that.
    auto lock = m_settings.ReadLock();
    description = m_settings.input.comParams;
  }
  SPortText port;
  ParsePortText(description, port);
  ComOptionsDlgFill(*this, kComOptionsDlgSpeed, kSpeeds);
  ComOptionsDlgFill(*this, kComOptionsDlgParity, kParities);
  ComOptionsDlgFill(*this, kBits, kBitsRows);
  ComOptionsDlgFill(*this, kStop, kStops);
  CStrList names;
  std::wstring shown = port.port;
  for (const std::wstring& name : m_ports) {
    names.Add(name);
    // A port listed in another case is selected in its listed form; one that is not listed keeps
    // the name from the description.
    if (SameNoCase(name, port.port)) shown = name;
  }
  if (CWnd* combo = GetDlgItem(kPort)) FillComboAndSelect(names, combo->GetSafeHwnd(), shown);
  m_speed = RowOfText(kSpeeds, port.baud);
  m_bits = RowOfText(kBitsRows, port.dataBits);
  // An empty field counts as no parity here and as one stop bit below.
  m_parity = ComOptionsDlgNearestRow(kParities, port.parity.empty() ? L'N' : port.parity[0]);
  m_stop = ComOptionsDlgNearestRow(kStops, port.stopBits.empty() ? L'1' : port.stopBits[0]);
  m_dtr = (port.flags & port::kDtr) ? 1 : 0;
  m_rts = (port.flags & port::kRts) ? 1 : 0;
  // The combos must be filled by now, as this selects their rows by number.
  UpdateData(false);
  return true;
}

bool CComOptionsDlg::BuildPortSpec(const std::wstring* port, std::wstring& out) {
  // Brings the members up to date with the controls, so nothing below reads an old choice.
  if (!UpdateData(true)) return false;
  SPortText text;
  // A given port is used as it stands, while the combo's text is first cut and completed.
  text.port = port ? *port : PortNameOfText(GetDlgItemText(kPort));
  // A combo without a choice gives the first row, or an empty field for a character.
  text.baud = kSpeeds[m_speed < 0 ? 0 : m_speed].text;
  text.parity = m_parity < 0 ? std::wstring() : std::wstring(1, kParities[m_parity].code);
  text.dataBits = kBitsRows[m_bits < 0 ? 0 : m_bits].text;
  text.stopBits = m_stop < 0 ? std::wstring() : std::wstring(1, kStops[m_stop].code);
  text.flags = (m_dtr ? port::kDtr : 0) | (m_rts ? port::kRts : 0);
  out = FormatPortText(text);
  return true;
}

void CComOptionsDlg::OnOK() {
  std::wstring description;
  // When the transfer fails the dialog stays open and the settings are untouched.
  if (!BuildPortSpec(nullptr, description)) return;
  {
    auto lock = m_settings.WriteLock();
    m_settings.input.comParams = description;
  }
  EndDialog(IDOK);
}

LRESULT CComOptionsDlg::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Leaving the port field: a known port typed in another case takes its listed form.
  if (msg == WM_COMMAND && LOWORD(wParam) == kPort && (HIWORD(wParam) == CBN_KILLFOCUS || HIWORD(wParam) == EN_KILLFOCUS)) {
    // The ':' is added before comparing, so a typed "com5" matches the listed "COM5:".
    const std::wstring typed = PortNameOfText(GetDlgItemText(kPort));
    for (const std::wstring& name : m_ports)
      if (SameNoCase(name, typed)) SetDlgItemText(kPort, name);
  }
  return CVtxDialog::WindowProc(msg, wParam, lParam);
}

/*
 * Edits the alias of one traffic id, either a given one or one whose code is typed in. Opening the
 * dialog copies the four texts out of the alias database; OnOK compares them with the stored
 * alias, saves it as the user's own if needed and passes it on to the traffic targets. The
 * database may still be loading: m_loaded tracks this, WindowProc disables OK after layout and
 * OnIdleTick enables it again. The Add button takes the same path as OK.
 */
#include "settings/buddies/BuddyDlg.h"

#include <vector>

#include "app/ui/layout/DialogLayout.h"
#include "core/locale/Localization.h"
#include "flight/traffic/RadarAlias.h"
#include "flight/traffic/RadarAliasItem.h"
#include "flight/traffic/RadarContainer.h"
#include "flight/traffic/RpIds.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/dialog/data_exchange.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/dialog/message_box.h"
#include "app/ui/shell/UiMessages.h"
#include "platform/ui/message/messages.h"
#include "platform/ui/window/styles.h"

using namespace plat;

namespace {

constexpr int kCode = 1298;
constexpr int kAdd = 1083;
constexpr int kPortrait = 288;
constexpr int kLandscape = 10075;
constexpr int kTall = 11075;

// Ties an edit control to its label and to its text in the alias. The position in kFields is also
// the index into the dialog's m_texts, so both need the same order and four entries.
struct Field {
  int id;
  const wchar_t* label;
  CRadarAliasItem::Text text;
};
constexpr Field kFields[] = {{1074, L"Name", CRadarAliasItem::kName},
                             {1076, L"Glider", CRadarAliasItem::kType},
                             {1077, L"Registration", CRadarAliasItem::kReg},
                             {1078, L"Competition Id", CRadarAliasItem::kCompId}};

// Lays the rows out downwards with y as the running position. The code row is at 2 and the four
// fields at 16 to 58, the Add button at 72, OK and Cancel at 88, which makes the dialog 104 high.
// With cx 150 an edit box is 150 - 58 - 2 = 90 wide.
DialogTemplate BuddyTemplate(int id, int cx) {
  constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;
  constexpr DWORD kTab = kShown | WS_TABSTOP;
  constexpr int kPitch = 14;
  const int labelWidth = 58;
  std::vector<DialogItemTemplate> items;
  int y = 2;
  auto row = [&](int field, const wchar_t* label) {
    items.push_back({-1, L"STATIC", label, 2, y + 2, labelWidth - 2, 9, kShown | SS_LEFT, 0});
    items.push_back({field, L"EDIT", L"", labelWidth, y, cx - labelWidth - 2, 12, kTab | WS_BORDER | ES_AUTOHSCROLL, 0});
    y += kPitch;
  };
  row(kCode, L"Code");
  for (const Field& f : kFields) row(f.id, f.label);
  items.push_back({kAdd, L"BUTTON", L"Add to buddy list", 2, y, cx - 4, 13, kTab | BS_PUSHBUTTON, 0});
  y += kPitch + 2;
  items.push_back({IDOK, L"BUTTON", L"OK", 2, y, 50, 14, kTab | BS_DEFPUSHBUTTON, 0});
  items.push_back({IDCANCEL, L"BUTTON", L"Cancel", 56, y, 50, 14, kTab | BS_PUSHBUTTON, 0});
  return FontDialogTemplate(id, WS_POPUP | WS_CAPTION, L"Buddy", cx, y + 16, std::move(items));
}

bool SameText(const std::wstring& a, const std::wstring& b) { return rp::CompareNoCase(a, b) == 0; }

}  // namespace

void RegisterBuddyTemplates() {
  RegisterDialogTemplate(BuddyTemplate(kPortrait, 150));
  RegisterDialogTemplate(BuddyTemplate(kTall, 150));
  RegisterDialogTemplate(BuddyTemplate(kLandscape, 200));
}

BEGIN_MESSAGE_MAP(CBuddyDlg, CVtxDialog)
  ON_BN_CLICKED(kAdd, OnAddToBuddies)
END_MESSAGE_MAP()

CBuddyDlg::CBuddyDlg(CWnd* parent, const std::wstring& idText, wchar_t idType, bool showAddButton)
    : CVtxDialog(kPortrait, parent, L"rpedit"), m_idText(idText), m_idType(idType), m_showAdd(showAddButton) {
  SetTemplate(kPortrait, kLandscape, kTall);
}

void CBuddyDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, kCode, m_code);
  for (size_t i = 0; i < std::size(kFields); ++i) DDX_Text(dx, kFields[i].id, m_texts[i]);
}

bool CBuddyDlg::OnInitDialogBody() {
  if (m_nIDTemplate == kTall) StretchAcross(m_hWnd);
  CVtxDialog::OnInitDialogBody();
  CRadarAlias& aliases = GetRadarAlias();
  m_loaded = aliases.IsLoaded();
  if (!m_idText.empty()) {
    if (CWnd* code = GetDlgItem(kCode)) code->SendMessage(EM_SETREADONLY, 1, 0);
    m_code = m_idText;
    const rp::SIdText id = rp::SplitIdText(m_idText, m_idType);
    // The alias found is locked for sharing and holds a reference. The texts are copied first,
    // then both are given back; a missed Unlock or Release would keep the item held.
    if (CRadarAliasItem* alias = aliases.Find(id.id, id.letter)) {
      for (size_t i = 0; i < std::size(kFields); ++i) m_texts[i] = alias->texts[kFields[i].text];
      alias->Unlock(ITF_LOCK_SHARED);
      alias->Release();
    }
  }
  if (CWnd* add = GetDlgItem(kAdd)) add->ShowWindow(m_showAdd ? SW_SHOW : SW_HIDE);
  UpdateData(false);
  return true;
}

// Once laid out: the aliases still load on their own thread, so nothing can
// be stored yet, and the pilot is told why (a pop-up: no soft key to disable).
LRESULT CBuddyDlg::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CVtxDialog::WindowProc(msg, wParam, lParam);
  if (msg != WM_MV_RELAYOUT || m_loaded) return result;
  // Asked again because loading may have finished since the dialog opened; then OK stays enabled
  // and no message appears.
  m_loaded = GetRadarAlias().IsLoaded();
  if (m_loaded) return result;
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(false);
  AfxMessageBox(TranslatedText(45916, L"Still loading radar aliases. Changes are disabled!"), MB_ICONINFORMATION);
  return result;
}

void CBuddyDlg::OnIdleTick(UINT_PTR timerId) {
  CVtxDialog::OnIdleTick(timerId);
  // Acts once: when m_loaded is set, later ticks stop here.
  if (m_loaded || !GetRadarAlias().IsLoaded()) return;
  m_loaded = true;
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(true);
}

// Posted rather than called, so the click handler returns before OnOK can close the dialog.
void CBuddyDlg::OnAddToBuddies() { PostMessage(WM_COMMAND, IDOK, 0); }

void CBuddyDlg::OnOK() {
  CRadarAlias& aliases = GetRadarAlias();
  // Needed although the OK button is disabled while loading, because the Add button posts IDOK
  // regardless. The dialog then closes with nothing stored.
  if (!m_loaded || !aliases.IsLoaded()) {
    EndDialog(IDOK);
    return;
  }
  UpdateData(true);
  std::wstring code = m_code;
  while (!code.empty() && code.back() == L' ') code.pop_back();
  while (!code.empty() && code.front() == L' ') code.erase(0, 1);
  if (code.empty()) {
    AfxMessageBox(TranslatedText(46176, L"Buddy code empty. Press 'Cancel' to close."), MB_ICONERROR);
    return;
  }
  CRadarAliasItem alias;
  // A typed code gets type 'G'; an existing id keeps the type it was opened with.
  alias.SetIdText(code, m_idText.empty() ? L'G' : m_idType);
  bool changed = false;
  if (CRadarAliasItem* found = aliases.Find(alias.id, alias.idType)) {
    // Starting from the stored alias keeps whatever the four fields don't cover, and gives the
    // loop below something to compare with.
    alias.CopyFrom(*found);
    found->Unlock(ITF_LOCK_SHARED);
    found->Release();
  }
  for (size_t i = 0; i < std::size(kFields); ++i) {
    std::wstring& field = alias.texts[kFields[i].text];
    if (SameText(field, m_texts[i])) continue;
    field = m_texts[i];
    changed = true;
  }
  // An alias from another source is stored even if no text changed, which makes it the user's own
  // and so a row in the buddy list. One that is already the user's ('U') is written only after a
  // change.
  if (alias.source != L'U' || changed) {
    aliases.SetUserAlias(alias);
    CRadarContainer& traffic = GetRadarContainer();
    traffic.ApplyAliasToTargets(alias);
    traffic.RefreshBuddyFlags(true);
  }
  EndDialog(IDOK);
}

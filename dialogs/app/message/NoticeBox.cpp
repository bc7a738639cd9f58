/*
 * Shows a modal notice with a tick box and remembers the tick in the settings. ShowOneTimeNotice
 * looks the notice up by its bit, stops early if the bit is already set, and otherwise fills an
 * SNoticeBox for ShowNoticeBox. That picks the registered template for the screen and runs it with
 * NoticeProc, which reads its texts from the struct and writes the tick back into it.
 * RegisterNoticeTemplates must have run before, or no template is found and the result is -1.
 */
#include "dialogs/app/message/NoticeBox.h"

#include <cwchar>

#include "app/ui/shell/ShellUtils.h"
#include "config/settings/Settings.h"
#include "core/locale/Localization.h"
#include "core/screen/ScreenMetrics.h"
#include "dialogs/app/about/ProductName.h"
#include "dialogs/app/common/DialogTemplates.h"
#include "platform/ui/dialog/dialog_box.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/window.h"

using namespace plat;

namespace {

constexpr int kPortrait = 223;
constexpr int kLandscape = 10055;
constexpr int kTall = 11055;

struct SOneTime {
  int32_t bit;
  int32_t textId;
  const wchar_t* text;
};
// Each bit is a separate power of two, since the bits are combined in one dsaFlags value.
constexpr SOneTime kOneTime[] = {
    {1, 45317, L"You are sending %s to the background. To close it, choose Menu/Exit."},
    {2, 45347, L"Task finish altitude is set to zero!"},
    {4, 45720, L"Your device is low on memory. %s will run with smaller map cache."},
};

// No title-bar OK here: the box shows its own OK under the text.
DialogTemplate NoticeTemplate(int id, const wchar_t* caption, int width) {
  dlgt::Items items = {
      dlgt::Label(kNoticeTextId, 4, 4, width - 8, 40, L""),
      dlgt::CheckBox(kNoticeDoNotShowId, 4, 48, width - 8, 12, L"Do not show this again"),
      dlgt::Button(IDOK, (width - 40) / 2, 64, 40, 14, L"OK", true),
      dlgt::Button(IDYES, 4, 64, 10, 14, L"Yes"),
      dlgt::Button(IDNO, width - 14, 64, 10, 14, L"No"),
  };
  return dlgt::Dialog(id, caption, width, 82, std::move(items));
}

// Replaces the first "%s" by hand instead of using a format call, so other percent signs in a
// translated text do no harm. A text without "%s" comes back unchanged.
std::wstring WithProductName(const std::wstring& format) {
  const size_t at = format.find(L"%s");
  if (at == std::wstring::npos) return format;
  return format.substr(0, at) + GetProductName() + format.substr(at + 2);
}

intptr_t NoticeProc(HWND box, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_INITDIALOG) {
    // The pointer to the caller's struct is kept with the window, because WM_COMMAND does not
    // bring it again. The struct must live until the box closes, which the modal call ensures.
    SetWindowLong(box, GWL_USERDATA, lParam);
    const auto* notice = reinterpret_cast<const SNoticeBox*>(lParam);
    SetWindowText(box, WithProductName(GetWindowText(box)));
    SetWindowText(GetDlgItem(box, kNoticeTextId), WithProductName(TranslatedText(notice->textId, notice->text.c_str())));
    SetWindowText(GetDlgItem(box, kNoticeDoNotShowId), TranslatedText(0, L"Do not show this again"));
    ShowWindow(GetDlgItem(box, IDYES), SW_HIDE);
    ShowWindow(GetDlgItem(box, IDNO), SW_HIDE);
    if (HWND parent = GetParent(box)) CenterWindow(box, parent, false);
    return 1;
  }
  if (msg != WM_COMMAND) return 0;
  const int id = LOWORD(wParam);
  if (id == IDOK || id == IDYES || id == IDNO) {
    auto* notice = reinterpret_cast<SNoticeBox*>(GetWindowLong(box, GWL_USERDATA));
    // The tick is read before EndDialog, while the control still exists. IDCANCEL takes the other
    // branch and leaves doNotShowAgain as the caller set it.
    notice->doNotShowAgain = IsDlgButtonChecked(box, kNoticeDoNotShowId) == BST_CHECKED;
    EndDialog(box, id);
  } else if (id == IDCANCEL) {
    EndDialog(box, id);
  }
  return 1;
}

}  // namespace

void RegisterNoticeTemplates() {
  RegisterDialogTemplate(NoticeTemplate(kPortrait, L"Ventora Voviva", 150));
  RegisterDialogTemplate(NoticeTemplate(kLandscape, L"%s", 200));
  RegisterDialogTemplate(NoticeTemplate(kTall, L"%s", 150));
}

intptr_t ShowNoticeBox(SNoticeBox& notice) {
  const auto tmpl = FindDialogTemplate(SelectDialogTemplate(kPortrait, kLandscape, kTall));
  if (!tmpl) return -1;
  const intptr_t result = DialogBoxIndirectParam(*tmpl, notice.owner, &NoticeProc, reinterpret_cast<LPARAM>(&notice));
  // The notice about the background leaves the owner where it goes.
  if (notice.owner && notice.bit != 1) SetForegroundWindow(notice.owner);
  return result;
}

intptr_t ShowOneTimeNotice(int32_t bit) {
  const SOneTime* which = nullptr;
  for (const SOneTime& n : kOneTime)
    if (n.bit == bit) which = &n;
  // An unknown bit, settings that are not there yet and a notice already ticked away all give
  // IDYES without a box.
  if (!which || !g_settings || (g_settings->Read(&CSettings::system).dsaFlags & bit) != 0) return IDYES;
  SNoticeBox notice;
  notice.owner = GetMainWindow();
  notice.textId = which->textId;
  notice.text = which->text;
  notice.bit = bit;
  const intptr_t result = ShowNoticeBox(notice);
  if (notice.doNotShowAgain) {
    // The lock is taken after the box has closed, so the settings are not held while the pilot
    // reads. The bit is added to the others: flags 1 with notice 4 become 5.
    auto lock = g_settings->WriteLock();
    g_settings->system.dsaFlags |= bit;
  }
  return result;
}

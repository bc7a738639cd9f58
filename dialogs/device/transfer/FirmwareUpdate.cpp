/*
 * Collects what a driver library's firmware update needs: an existing file, the pilot's consent,
 * the port with its speed, and the two packed into one request text. The functions share no state,
 * so the caller carries the file from AskFirmwareUpdate and the port from FirmwarePort into
 * FirmwareRequest.
 */
#include "dialogs/device/transfer/FirmwareUpdate.h"

#include <cwctype>

#include "core/lists/KeyValueList.h"
#include "core/locale/Localization.h"
#include "config/shared/ChoiceTexts.h"
#include "dialogs/app/files/FileOpenDlg.h"
#include "dialogs/device/transfer/TransferText.h"
#include "platform/os/fs/fs.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/ui/window/cwnd.h"

namespace {

std::wstring Trimmed(const std::wstring& text) {
  const size_t first = text.find_first_not_of(L" \t");
  if (first == std::wstring::npos) return {};
  return text.substr(first, text.find_last_not_of(L" \t") - first + 1);
}

}  // namespace

bool AskFirmwareUpdate(CWnd* parent, const std::wstring& port, std::wstring& file) {
  // The parameter first carries the start folder and then the choice, so it has changed even when
  // false is returned. Use it only after true.
  file = std::wstring(plat::kStorageCardFolder) + L"\\";
  CFileOpenDlg open(parent, file, FormatFileFilter(0, L"All Files", false, L"%s|*.*||"), L"", false, false);
  if (open.DoModal() != plat::IDOK) return false;
  file = Trimmed(open.GetPathName());
  if (file.empty()) return false;
  const plat::HWND owner = parent ? parent->GetSafeHwnd() : nullptr;
  const uint32_t attributes = plat::GetFileAttributes(file);
  // A folder has valid attributes too, so it is refused separately from a path that does not
  // exist.
  if (attributes == plat::INVALID_FILE_ATTRIBUTES || (attributes & plat::FILE_ATTRIBUTE_DIRECTORY)) {
    plat::MessageBox(owner, WithValue(TranslatedText(45311, L"Cannot open file \"%s\""), file), plat::GetApplicationTitle(),
                     plat::MB_OK | plat::MB_ICONERROR);
    return false;
  }
  // Each WithValue fills the first "%s" left: the inner call places the port, the outer one the
  // file. A translation must keep that order.
  const std::wstring question = WithValue(
      WithValue(TranslatedText(0, L"Update the firmware of the devices on %s with %s? Do not switch them off until "
                                  L"the update has ended."),
                port),
      file);
  // "No" is the default button, so a stray Enter does not start the update.
  return plat::MessageBox(owner, question, plat::GetApplicationTitle(),
                          plat::MB_YESNO | plat::MB_ICONEXCLAMATION | plat::MB_DEFBUTTON2) == plat::IDYES;
}

namespace {
// Stops at the first non-digit and skips no leading blank, so " 9600" gives an empty text.
std::wstring LeadingDigits(const std::wstring& text) {
  std::wstring digits;
  for (wchar_t c : text) {
    if (!std::iswdigit(static_cast<wint_t>(c))) break;
    digits += c;
  }
  return digits;
}
}  // namespace

std::wstring FirmwarePort(const std::wstring& intf, const std::wstring& param, const std::wstring& fallback) {
  std::wstring speed = LeadingDigits(param);
  if (speed.empty()) speed = LeadingDigits(fallback);
  if (speed.empty()) return intf;
  std::wstring port = intf;
  // The colon is added only where it is missing: "COM5" and "COM5:" with 9600 both give
  // "COM5:9600".
  if (port.empty() || port.back() != L':') port += L':';
  return port + speed;
}

std::wstring FirmwareRequest(const std::wstring& file, const std::wstring& port) {
  CKeyValueList pairs;
  pairs.Set(L"file", file);
  pairs.Set(L"port", port);
  return pairs.Format(true);
}

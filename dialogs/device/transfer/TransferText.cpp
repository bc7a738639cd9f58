/*
 * Pure text helpers that turn a combo entry, names or a translated format into the text to show or
 * pass on.
 */
#include "dialogs/device/transfer/TransferText.h"

#include <cwctype>

#include "drivers/host/ConnectText.h"

namespace {

std::wstring TransferTextTrimmed(const std::wstring& text) {
  const size_t first = text.find_first_not_of(L" \t");
  if (first == std::wstring::npos) return {};
  return text.substr(first, text.find_last_not_of(L" \t") - first + 1);
}

}  // namespace

std::wstring InterfaceOfComboText(const std::wstring& text) {
  std::wstring intf = text.substr(0, text.find(L" ("));
  // Names beginning with GPD in either case get their colon here, before the general normalising:
  // "gpd1 (GPS)" is cut to "gpd1" and becomes "gpd1:".
  if (intf.size() >= 3 && std::towupper(intf[0]) == L'G' && std::towupper(intf[1]) == L'P' &&
      std::towupper(intf[2]) == L'D' && intf.back() != L':')
    intf += L':';
  return NormaliseInterface(intf);
}

std::wstring CrewText(const std::wstring& pilot, const std::wstring& copilot) {
  // A name of blanks counts as missing, but the names used are joined untrimmed.
  const bool first = !TransferTextTrimmed(pilot).empty(), second = !TransferTextTrimmed(copilot).empty();
  if (first && second) return pilot + L", " + copilot;
  return second ? copilot : pilot;
}

std::wstring GliderText(const std::wstring& type, const std::wstring& cid) {
  return cid.empty() ? type : type + L" (" + cid + L")";
}

std::wstring WithValue(std::wstring format, const std::wstring& value) {
  // Only the first "%s" is filled; a text without one comes back unchanged.
  if (const size_t at = format.find(L"%s"); at != std::wstring::npos) format.replace(at, 2, value);
  return format;
}

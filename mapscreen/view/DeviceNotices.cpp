/*
 * Turns a device event and the traffic state into the wording and urgency of one notice, which the
 * caller has to post. The device name opens the text on its own line, and the connection details
 * are added only for an arrival, as a departure returns early.
 */
#include "mapscreen/view/DeviceNotices.h"

#include <cwchar>

#include "core/locale/Localization.h"
#include "core/text/DayNumber.h"

namespace {
constexpr double kDeviceNoticesUnset = -16384.0;
constexpr double kExpiryWarningDays = 30;
constexpr uint32_t kExpiryMs = 20000;
constexpr int kExpiryPriority = 100;

std::wstring Fill(std::wstring format, const std::wstring& value) {
  const size_t at = format.find(L"%s");
  // A translation without the placeholder is returned unchanged, so the value is simply left out.
  return at == std::wstring::npos ? format : format.replace(at, 2, value);
}

std::wstring DateText(double days) {
  int year = 0, month = 0, day = 0;
  SplitDate(days, year, month, day);
  wchar_t text[24];
  std::swprintf(text, 24, L"%d.%d.%d", day, month, year);
  return text;
}
}  // namespace

SDeviceNotice MakeDeviceNotice(bool connected, const std::wstring& description, const STrafficPresence& traffic) {
  SDeviceNotice notice;
  const std::wstring device = (description.empty() ? TranslatedText(45289, L"Device") : description) + L"\r\n";
  if (!connected) {
    notice.text = device + L" " + TranslatedText(45218, L"disconnected") + L"!";
    return notice;
  }
  std::wstring extra;
  // Both unset checks are needed: an unset now lies below every real date and would pass as
  // expiring. With expiry 45000 the date is named while now is below 45030.
  const bool expiring = traffic.expiry != kDeviceNoticesUnset && traffic.now != kDeviceNoticesUnset &&
                        traffic.expiry + kExpiryWarningDays > traffic.now;
  if (expiring) {
    extra = Fill(TranslatedText(46142, L"(Kestra exp. %s)"), DateText(traffic.expiry));
    notice.priority = kExpiryPriority;
    notice.displayMs = kExpiryMs;
    notice.sound = true;
  } else if (traffic.kestra) {
    extra = traffic.trx ? TranslatedText(45722, L"(with Kestra & TRX)") : TranslatedText(45655, L"(with Kestra)");
  }
  notice.text = device + extra + L" " + TranslatedText(45219, L"connected") + L"!";
  return notice;
}

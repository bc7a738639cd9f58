// The user texts of a NOTAM item, built on request from its fields.
#include <cwctype>

#include "airspace/item/AirspaceItem.h"
#include "airspace/text/NotamCodes.h"
#include "core/text/DateText.h"

using namespace airspace;

namespace {

// Stops at n letters or at the terminating zero, so a code shorter than n is not read past its
// end. Going through unsigned char keeps a byte above 127 from turning into a negative, huge wide
// character.
std::wstring Letters(const char* code, int n) {
  std::wstring out;
  for (int i = 0; i < n && code[i]; ++i) out += static_cast<wchar_t>(static_cast<unsigned char>(code[i]));
  return out;
}

// Only the first two letters decide, so a whole code can be passed: "WBLW" finds the row "WB".
// Null means no row matched.
const wchar_t* Lookup(const CNotamCodeRow* rows, int count, const char* code) {
  for (int i = 0; i < count; ++i) {
    if (rows[i].code[0] == code[0] && rows[i].code[1] == code[1]) return rows[i].text;
  }
  return nullptr;
}

}  // namespace

std::wstring GetNotamSubjectText(const char* code) {
  int count;
  const CNotamCodeRow* rows = NotamSubjectRows(count);
  if (const wchar_t* text = Lookup(rows, count, code)) return text;
  return Letters(code, 4) + L" - unknown";
}

std::wstring GetNotamConditionText(const char* code) {
  int count;
  const CNotamCodeRow* rows = NotamConditionRows(count);
  if (const wchar_t* text = Lookup(rows, count, code)) return text;
  return Letters(code, 2) + L" - unknown";
}

std::wstring FormatNotamTime(double time) {
  if (time == airspace::kNoValue) return L"...";
  std::wstring date, clock;
  FormatDate(date, time);
  FormatTime(clock, time, true);
  return date + L" " + clock;
}

std::wstring CAirspaceItem::GetNotamDescription() const {
  const std::wstring subject = GetNotamSubjectText(Notam().code);
  std::wstring condition = GetNotamConditionText(Notam().code + 2);
  for (wchar_t& c : condition) c = static_cast<wchar_t>(std::towlower(c));
  // With condition LW these subjects read as "<subject> activity" and WP as the bare subject; the
  // condition text is dropped.
  if ((HasNotamSubject("WB") || HasNotamSubject("WU") || HasNotamSubject("WZ")) && HasNotamCondition("LW"))
    return subject + L" activity";
  if (HasNotamSubject("WP") && HasNotamCondition("LW")) return subject;
  if (Notam().code[0] == 'S') return GetNotamLocation() + L" " + subject + L" " + condition;
  return subject + L" " + condition;
}

std::wstring CAirspaceItem::GetNotamLocation() const {
  std::wstring out;
  // Ends at the first zero byte or at the end of the field, so a completely filled one needs no
  // terminator.
  for (char c : Notam().location) {
    if (!c) break;
    out += static_cast<wchar_t>(static_cast<unsigned char>(c));
  }
  return out;
}

std::wstring CAirspaceItem::GetNotamFir() const { return Notam().id.substr(0, 4); }

std::wstring CAirspaceItem::GetNotamNumber() const {
  // substr(4) throws on an id shorter than four characters, so such an id gives an empty number.
  if (Notam().id.size() < 4) return {};
  const std::wstring rest = Notam().id.substr(4);
  if (rest.size() < 6) return rest;
  // After the four FIR letters, the rest "A123424" becomes "A1234/24"; with five characters or
  // fewer there is nothing to put behind a slash.
  return rest.substr(0, 5) + L"/" + rest.substr(5);
}

std::wstring CAirspaceItem::GetNotamHeader() const {
  return GetNotamLocation() + L"  " + GetNotamFir() + L" " + GetNotamNumber();
}

std::wstring CAirspaceItem::GetNotamValidity() const {
  const bool noStart = Notam().start == airspace::kNoValue;
  const bool noEnd = Notam().end == airspace::kNoValue;
  // With one end missing the text still appears, with "..." in its place; only when both are
  // missing is it empty.
  if (noStart && noEnd) return {};
  return FormatNotamTime(Notam().start) + L" - " + FormatNotamTime(Notam().end);
}

std::wstring CAirspaceItem::GetNotamEndText() const {
  if (Notam().end == airspace::kNoValue) return {};
  return FormatNotamTime(Notam().end);
}

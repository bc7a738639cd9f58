/*
 * Fills the combo boxes for direction, angle and minutes and turns typed angles and distances into
 * numbers. Angles are radians inside and degrees on the screen, with FormatDegrees and
 * ParseDegrees converting each way. A field of dashes means no value and reads as -16384 for
 * angles and distances alike. The two Read functions return false for text they cannot use and
 * move the focus to that field.
 */
#include "dialogs/app/task/OzControls.h"

#include <cmath>
#include <cwchar>
#include <numbers>

#include "core/geo/UnitConverter.h"
#include "core/locale/Localization.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/message/messages.h"
#include "platform/ui/window/window.h"

using namespace plat;

namespace {

struct DirectionRow {
  int32_t textId;
  const wchar_t* text;
};
// The order is part of the data: a row's index is stored with its combo entry and comes back from
// GetOzDirection.
constexpr DirectionRow kDirections[] = {
    {45119, L"Fixed"}, {45120, L"Symmetric"}, {45121, L"Next"}, {45122, L"Previous"}, {45123, L"Start"}};

constexpr double kOzControlsRadToDeg = 57.29577951308232;
constexpr double kOzControlsNoValue = -16384.0;

void AddString(HWND list, const std::wstring& text) {
  SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// Empty text does not count as dashes; the readers take it as 0, not as no value.
bool OnlyDashes(std::wstring_view text) {
  return !text.empty() && text.find_first_not_of(L'-') == std::wstring_view::npos;
}

std::wstring_view Trim(std::wstring_view text) {
  while (!text.empty() && (text.front() == L' ' || text.front() == L'\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == L' ' || text.back() == L'\t')) text.remove_suffix(1);
  return text;
}

void OzControlsFocusOn(HWND dialog, HWND control) {
  // The 1 tells the dialog that wParam is a window handle. Unlike a bare focus change, this
  // message also keeps the default button's state right.
  SendMessage(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), 1);
}

}  // namespace

void FillOzDirectionCombo(HWND list) {
  SendMessage(list, CB_RESETCONTENT, 0, 0);
  for (int32_t i = 0; i < 5; ++i) {
    const LRESULT at = SendMessage(list, CB_ADDSTRING, 0,
                                   reinterpret_cast<LPARAM>(TranslatedText(kDirections[i].textId, kDirections[i].text).c_str()));
    // The value travels as item data, so it holds even if the list places the entry elsewhere than
    // at i.
    if (at >= 0) SendMessage(list, CB_SETITEMDATA, static_cast<WPARAM>(at), i);
  }
}

std::wstring GetComboTextByData(HWND list, int32_t value, int& index) {
  // Stays -1, with empty text returned, when no entry carries the value.
  index = -1;
  const int count = static_cast<int>(SendMessage(list, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    if (static_cast<int32_t>(SendMessage(list, CB_GETITEMDATA, static_cast<WPARAM>(i), 0)) != value) continue;
    index = i;
    const int length = static_cast<int>(SendMessage(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0));
    // One character more than the length leaves room for the terminator that CB_GETLBTEXT writes;
    // the resize below drops it. A failed length query counts as 0.
    std::wstring text(static_cast<size_t>(length > 0 ? length : 0) + 1, L'\0');
    SendMessage(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
    text.resize(std::wcslen(text.c_str()));
    return text;
  }
  return {};
}

int32_t GetOzDirection(HWND list) {
  const LRESULT at = SendMessage(list, CB_GETCURSEL, 0, 0);
  // One past the last direction, 0 to 4, stands for nothing selected.
  if (at < 0) return 5;
  return static_cast<int32_t>(SendMessage(list, CB_GETITEMDATA, static_cast<WPARAM>(at), 0));
}

void FillOzAngleCombo(HWND list) {
  SendMessage(list, CB_RESETCONTENT, 0, 0);
  const double pi = std::numbers::pi;
  AddString(list, FormatDegrees(pi, 0));
  AddString(list, FormatDegrees(pi / 2, 0));
  AddString(list, FormatDegrees(pi / 4, 0));
  // 22.5 degrees needs the one decimal; the entries above are 180, 90 and 45.
  AddString(list, FormatDegrees(pi / 8, 1));
}

std::wstring FormatDegrees(double radians, int decimals) {
  wchar_t text[64];
  std::swprintf(text, 64, L"%.*f\u00b0", decimals, radians * kOzControlsRadToDeg);
  return text;
}

// Sets error but does not clear it, so the caller starts with false. "45°" gives about 0.785, and
// "45x" gives 0 with the error set.
double ParseDegrees(std::wstring_view text, bool& error) {
  text = Trim(text);
  if (text.empty()) return 0;
  if (OnlyDashes(text)) return kOzControlsNoValue;
  if (text.back() == L'\u00b0') text.remove_suffix(1);
  const std::wstring number(Trim(text));
  wchar_t* end = nullptr;
  const double degrees = std::wcstod(number.c_str(), &end);
  // The whole text must be used up by the number. A lone degree sign leaves nothing to read, and
  // words such as "inf" fail the finite test.
  if (number.empty() || end != number.c_str() + number.size() || !std::isfinite(degrees)) {
    error = true;
    return 0;
  }
  return degrees * std::numbers::pi / 180.0;
}

bool ReadAngleEdit(HWND dialog, HWND control, double& radians) {
  bool error = false;
  // The result is overwritten with 0 even when the text is refused, so it counts only on a true
  // return.
  radians = ParseDegrees(GetWindowText(control), error);
  if (error) OzControlsFocusOn(dialog, control);
  return !error;
}

bool ReadDistanceEdit(HWND dialog, HWND control, int32_t& metres, CUnitConverter& units) {
  const std::wstring text = GetWindowText(control);
  if (OnlyDashes(Trim(text))) {
    metres = -16384;
    return true;
  }
  bool error = false;
  const double value = Trim(text).empty() ? 0.0 : units.ParseDistance(text, units.Quantity(EQuantity::Distance).factor, &error);
  // The limit lies below the largest int32_t, 2147483647, so the rounded value fits the cast. On
  // refusal metres keeps its former value.
  if (error || !std::isfinite(value) || std::fabs(value) > 2e9) {
    OzControlsFocusOn(dialog, control);
    return false;
  }
  metres = static_cast<int32_t>(std::round(value));
  return true;
}

void FillMinutesCombo(HWND list, int32_t minutes) {
  // The text is set apart from the entries, so a value beyond the offered 1 to 20, such as 45, can
  // be shown too; 0 or less shows dashes.
  SetWindowText(list, minutes > 0 ? std::to_wstring(minutes) : std::wstring(L"---"));
  AddString(list, L"---");
  for (int i = 1; i <= 20; ++i) AddString(list, std::to_wstring(i));
}

/*
 * Shows a number of days as text in the mode's form and parses the window's text on request,
 * without changing the stored value.
 */
#include "app/ui/controls/DateTimeEdit.h"

#include <cmath>
#include <string>

#include "core/text/DateText.h"
#include "core/text/DayNumber.h"

CDateTimeEdit::CDateTimeEdit() : m_value(NowLocal()) {}

void CDateTimeEdit::SetValue(double days) {
  m_value = days;
  UpdateText();
}

void CDateTimeEdit::SetMode(int32_t mode) {
  m_mode = mode;
  UpdateText();
}

void CDateTimeEdit::UpdateText() {
  // Value and mode are kept even while there is no window to show them.
  if (m_hWnd == nullptr) return;
  std::wstring text;
  switch (m_mode) {
    case kDateOnly: FormatDate(text, m_value); break;
    case kTimeOnly: FormatTime(text, m_value, true); break;
    default: FormatDateTime(text, m_value); break;
  }
  SetWindowText(text);
}

bool CDateTimeEdit::GetValue(double& days) const {
  double parsed = 0;
  if (!ParseUserDateTime(GetWindowText(), m_mode, parsed)) return false;
  // A time alone lacks a day, so the stored value's is used: 45000.75 and a parsed 0.25 give
  // 45000.25.
  days = m_mode == kTimeOnly ? std::floor(m_value) + parsed : parsed;
  return true;
}

#pragma once
// Q-code tables of NOTAMs and the texts built from them.
#include <string>

struct CNotamCodeRow {
  const char* code;
  const wchar_t* text;
};

const CNotamCodeRow* NotamSubjectRows(int& count);
const CNotamCodeRow* NotamConditionRows(int& count);

// code: the subject letters (then the condition letters, shown for an unknown
// subject) or the two condition letters; "<letters> - unknown" when not in the table.
std::wstring GetNotamSubjectText(const char* code);
std::wstring GetNotamConditionText(const char* code);
// "..." for -16384, else the user's date and time with seconds.
std::wstring FormatNotamTime(double time);

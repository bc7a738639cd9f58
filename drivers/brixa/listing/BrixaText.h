#pragma once
// The pieces of the barograph's printed texts: fields split at spaces, its
// dd-mm-yy dates and hh:mm:ss times.
#include <string>
#include <vector>

std::wstring EwTrim(const std::wstring& text);
// Empty pieces dropped.
std::vector<std::wstring> EwFields(const std::wstring& text);
// Day number of dd-mm-yy; false when a part is empty (a part that is no
// number reads as 0, which gives day 0).
bool EwParseDate(const std::wstring& text, double& days);
// Fraction of a day of hh:mm:ss; a time with an empty part is the time of
// day now.
double EwParseTime(const std::wstring& text);
// A whole text as a number; false when it is not one.
bool EwParseNumber(const std::wstring& text, double& value);
bool EwParseInt(const std::wstring& text, int& value);

#pragma once
// Day numbers: every date and time of the system as one double counting days
// since 1899-12-30 00:00 (day 0), the time of day as its fraction. Proleptic
// Gregorian calendar, years 1 to 9999. No time zone: a value is UTC or local
// time as its producer says. Weekdays: 0 Sunday ... 6 Saturday.

inline constexpr int kDayNumberOffset = 693594;  // days from 0001-01-01 (day 1) to 1899-12-30

bool IsLeapYear(int year);
// False unless 1 <= year <= 9999 and month and day exist.
bool DateFromYmd(int year, int month, int day, double& days);
// DateFromYmd's day number, 0 for an invalid date.
double MakeDate(int year, int month, int day);
// Day numbers before 0001-01-01 give all fields 0.
void SplitDate(double days, int& year, int& month, int& day);
void SplitDate(double days, int& year, int& month, int& day, int& weekday);

// Each field is taken as an unsigned 16-bit number.
double MakeTime(int hours, int minutes, int seconds, int milliseconds);
// Rounded to the millisecond; less than half a millisecond before midnight
// gives 24:00:00.000.
void SplitTime(double days, int& hours, int& minutes, int& seconds, int& milliseconds);
// Rounded to whole seconds first.
void SplitTimeRounded(double days, int& hours, int& minutes, int& seconds);
double RoundToMinute(double days);
int DayOfYear(double days);  // 1 for January 1
// The time of day in [0, 1).
double DayFraction(double days);

double NowLocal();
double NowUtc();

// (a - b) in milliseconds, saturated at the ends of the 32-bit range.
int MillisecondsBetween(double a, double b);

// Two-digit years: below 72 in this century, from 72 in the last one.
int ExpandTwoDigitYear(int year);

#pragma once
// The texts of the file lists' rows: a file's size in K or M with the
// locale's decimal separator, a path cut in its middle to fit a width, a
// file time as a local day number, and a flight's duration in hours and
// minutes.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/os/fs/file.h"

// "%dM", "%1.1fM", "%2.2fM", "%dK", "%1.1fK" or "%2.2fK" by size; the first
// '.' replaced by the separator.
std::wstring FileSizeText(uint64_t bytes, wchar_t decimalSeparator);
// The date, ", " and the size.
std::wstring FileDateSizeText(double localDays, uint64_t bytes, wchar_t decimalSeparator);
// The locale's decimal separator, '.' when it gives none.
wchar_t LocaleDecimalSeparator();
// Characters taken out symmetrically around the middle and replaced by "..."
// until fits says yes (the last form tried when none does).
std::wstring ShortenMiddle(const std::wstring& text, const std::function<bool(const std::wstring&)>& fits);
// A file time (100 ns since 1601, UTC) as a local day number (offset: local minus UTC, days).
double FileTimeToLocalDays(plat::FileTime time, double offset);
double FileTimeToLocalDays(plat::FileTime time);
// Landing minus take-off, each rounded to the minute: "%2d:%02d", or
// "-%d:%02d" when negative; whole days add 24 hours.
std::wstring FlightDurationText(double takeoff, double landing);
// The crew line of a logbook row: pilot, glider type and glider id joined by
// ", ", then the competition id in brackets; what a flight file leaves empty
// is left out with its separator.
std::wstring FlightCrewText(const std::wstring& pilot, const std::wstring& gliderType, const std::wstring& gliderId,
                            const std::wstring& competitionId);

/*
 * Writes a time given in days onto a navbox's value line and second line. Both formatters ask
 * IsUnitInline whether the whole time belongs on the value line, and both overwrite the two
 * strings passed in.
 */
#include "mapscreen/navbox/NavBoxLines.h"

#include <cmath>

#include "core/text/DateText.h"
#include "core/text/DayNumber.h"
#include "core/text/FormatText.h"

namespace {
constexpr double kNavBoxLinesUnset = -16384.0;

// Hours, minutes and seconds of a non-negative duration; whole days add to the hours.
void SplitDuration(double days, int& hours, int& minutes, int& seconds) {
  SplitTimeRounded(days, hours, minutes, seconds);
  if (days > 1.0) hours += 24 * static_cast<int>(std::floor(days));
}
}  // namespace

void FormatClockLines(std::wstring& line1, std::wstring& line2, int32_t numLines, int32_t width, double time) {
  line2.clear();
  line1.clear();
  if (time < 0) return;
  if (IsUnitInline(numLines, width)) {
    FormatTime(line1, time, true);
  } else {
    FormatTimeParts(time, line1, line2);
  }
}

void FormatDurationLines(std::wstring& line1, std::wstring& line2, int32_t numLines, int32_t width, double value,
                         double reference) {
  // The sign is kept apart because hours of 0 could not carry it: minus five minutes has to read
  // -0:05.
  const bool negative = value < 0;
  value = std::fabs(value);
  int hours = 0, minutes = 0, seconds = 0;
  SplitDuration(value, hours, minutes, seconds);
  int refHours = hours;
  // A value of 50 minutes with a reference of 70 has refHours 1 and reads 0:50 with 00 below;
  // without the reference it reads 50'00".
  if (reference != kNavBoxLinesUnset && std::fabs(reference) != value) {
    int m = 0, s = 0;
    SplitDuration(std::fabs(reference), refHours, m, s);
  }
  const bool inline_ = IsUnitInline(numLines, width);
  if (inline_ || refHours != 0) {
    line1 = FormattedText(negative ? L"-%d:%02d" : L"%2d:%02d", hours, minutes);
    line2 = FormattedText(L"%02d", seconds);
    if (inline_) {
      line1 += L":" + line2;
      line2.clear();
    }
  } else {
    line1 = FormattedText(negative ? L"-%d'%02d\"" : L"%2d'%02d\"", hours * 60 + minutes, seconds);
    line2.clear();
  }
}

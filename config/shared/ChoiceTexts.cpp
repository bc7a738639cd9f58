/*
 * Converts between stored values and the texts of choice lists, for transparency and UTC offsets,
 * and also builds file filter texts and limits how often an update runs. The tables are walked
 * until a row with a negative id, so each one needs such an end row. Each pair of converters has
 * to agree on its special texts and values, since what one writes the other must read back.
 */
#include "config/shared/ChoiceTexts.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/locale/Localization.h"
#include "core/style/ComboTableRow.h"
#include "core/text/DayNumber.h"
#include "core/thread/TickCount.h"
#include "core/text/FormatText.h"
#include "platform/os/thread/sync.h"

// The text gives the opacity, the value the transparency from 255 down to 0: 10% opaque is 255 *
// 0.9 = 229.5, rounded to 230.
const ComboTableRow g_transparencyTable[] = {
    {0, 45065, L"Transparent", 255}, {1, 0, L"10%", 230}, {2, 0, L"20%", 204}, {3, 0, L"30%", 179},
    {4, 0, L"40%", 153},             {5, 0, L"50%", 128}, {6, 0, L"60%", 102}, {7, 0, L"70%", 77},
    {8, 0, L"80%", 51},              {9, 0, L"90%", 26},  {10, 45066, L"Solid", 0}, {-1, 0, nullptr, 0},
};

std::wstring TransparencyToText(int32_t transparency, const ComboTableRow* table) {
  if (!table) table = g_transparencyTable;
  if (table[0].id < 0) return L"0%";
  int32_t best = -1;
  double bestGap = 1000;
  for (int32_t i = 0; table[i].id >= 0; ++i) {
    const double gap = std::floor(std::fabs(table[i].value - transparency));
    // The nearest row wins, and the earlier one on a tie: 200 is 4 away from 204 and 21 from 179,
    // which gives "20%".
    if (gap < bestGap) {
      bestGap = gap;
      best = i;
    }
  }
  if (table[best].textId != 0) return best == 0 ? L"0%" : L"100%";
  return table[best].text;
}

int32_t TextToTransparency(const std::wstring& text, const ComboTableRow* table) {
  // These two texts are not in the default table, whose end rows carry names; TransparencyToText
  // writes them for those rows, so they are read back here.
  if (text == L"0%") return 255;
  if (text == L"100%") return 0;
  if (!table) table = g_transparencyTable;
  for (int32_t i = 0; table[i].id >= 0; ++i) {
    if (table[i].text && text == table[i].text) return static_cast<int32_t>(table[i].value);
  }
  return 255;
}

std::wstring FindUtcOffsetChoice(const ComboTableRow* table, double offsetDays) {
  if (!table || table[0].id < 0) return std::wstring();
  if (offsetDays > -1 && offsetDays < 1) {
    double ms = std::round(offsetDays * 86400000.0);
    // Moves the value 10 ms away from zero before the cast cuts off the fraction: 7199995 ms would
    // otherwise give 1 hour and not 2. Real fractions are still dropped, so 5.5 hours look for
    // "5".
    ms += ms < 0 ? -10 : 10;
    const int hours = static_cast<int>(ms / 3600000.0);
    const std::wstring text = FormattedText(L"%d", hours);
    for (int32_t i = 0; table[i].id >= 0; ++i) {
      if (table[i].text && std::wstring(table[i].text) == text) return table[i].text;
    }
  }
  return table[0].text ? table[0].text : L"";
}

double ParseUtcOffsetChoice(const ComboTableRow* specialRow, const std::wstring& text) {
  // -100 lies outside the one-day range that FindUtcOffsetChoice accepts, so it leads back to the
  // table's first row.
  if (!specialRow || (specialRow->text && text == specialRow->text)) return -100.0;
  return static_cast<double>(std::wcstol(text.c_str(), nullptr, 10)) / 24.0;
}

std::wstring FormatFileFilter(int32_t textId, const std::wstring& typeName, bool allFiles, const wchar_t* format) {
  std::wstring type, all;
  Translate(type, textId, typeName);
  if (allFiles) Translate(all, 46099, L"All Files");
  // The formats are written with the handheld's "%s" for wide texts.
  std::wstring wide = format ? format : L"";
  // Searching resumes behind the inserted letter: "%s|%s" becomes "%ls|%ls".
  for (size_t at = wide.find(L"%s"); at != std::wstring::npos; at = wide.find(L"%s", at + 3)) wide.insert(at + 1, L"l");
  return FormattedText(wide.c_str(), type.c_str(), allFiles ? all.c_str() : L"");
}

bool CheckUpdateDue(UpdateStamp& stamp) { return CheckUpdateDueAt(stamp, NowLocal(), plat::GetTickCount()); }

bool CheckUpdateDueAt(UpdateStamp& stamp, double now, uint32_t tick) {
  // Zero in either field means no update so far, so one is due at once. Otherwise both clocks must
  // show at least 500 ms. A refusal leaves the stamp alone, so frequent calls do not push the next
  // update back.
  if (stamp.when != 0 && stamp.tick != 0 &&
      (MillisecondsBetween(now, stamp.when) < 500 || TickDiff(stamp.tick, tick) < 500)) {
    return false;
  }
  stamp.when = now;
  stamp.tick = tick;
  return true;
}

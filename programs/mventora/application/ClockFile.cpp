/*
 * Measures how far the time on a file's first line leads now: 100.25 against 100.0 gives 0.25
 * days, an earlier time 0.
 */
#include "programs/mventora/application/ClockFile.h"

#include "core/lists/StrList.h"
#include "core/text/DateText.h"

double ClockFileOffset(const std::wstring& path, double now) {
  CStrList lines;
  if (!lines.LoadFromFile(path, 4096) || lines.GetSize() == 0 || lines.GetAt(0).empty()) return 0.0;
  const double time = ParseIsoDateTime(lines.GetAt(0));
  return time > now ? time - now : 0.0;
}

/*
 * Holds the table of regional date and time forms and picks the row in force. The setters store an
 * LCID and move a generation counter on; GetDateFormatRow resolves the LCIDs to a row and
 * remembers it together with the generation it was found under. A remembered row counts only while
 * its generation is still the current one, so readers need no lock and rarely search the table.
 */
#include "core/text/DateFormatRow.h"

#include <atomic>
#include <iterator>

#include "platform/os/text/locale_info.h"

namespace {

using enum DateForm;
using enum TimeForm;

// A row with a 12-hour form must have both am and pm, and a 24-hour row neither: the formatting
// code prints a marker whenever the text is not null. Separators are strings, not single
// characters, as the Hungarian ". " shows. The cache keeps the row index plus 1 in 8 bits, so the
// table may hold at most 255 rows.
constexpr DateFormatRow kRows[] = {
    {0x0403, L"Catalan", 45753, DD_MM_Y, L"/", HH24, L":", nullptr, nullptr},
    {0x041A, L"Croatian", 45754, D_M_Y, L".", H24, L":", nullptr, nullptr},
    {0x0405, L"Czech", 45755, D_M_Y, L".", H24, L":", nullptr, nullptr},
    {0x0406, L"Danish", 45756, DD_MM_Y, L"-", HH24, L":", nullptr, nullptr},
    {0x0813, L"Dutch (Belgium)", 45757, D_MM_Y, L"/", H24, L":", nullptr, nullptr},
    {0x0413, L"Dutch (Netherlands)", 45758, D_M_Y, L"-", H24, L":", nullptr, nullptr},
    {0x0C09, L"English (Australia)", 45759, D_MM_Y, L"/", H12, L":", L"AM", L"PM"},
    {0x1009, L"English (Canada)", 45760, DD_MM_Y, L"/", H12, L":", L"AM", L"PM"},
    {0x1809, L"English (Ireland)", 45761, DD_MM_Y, L"/", HH24, L":", nullptr, nullptr},
    {0x1409, L"English (New Zealand)", 45762, D_MM_Y, L"/", H12, L":", L"a.m.", L"p.m."},
    {0x1C09, L"English (South Africa)", 45763, Y_MM_DD, L"/", HH12, L":", L"AM", L"PM"},
    {0x0809, L"English (UK)", 45764, DD_MM_Y, L"/", HH24, L":", nullptr, nullptr},
    {0x0409, L"English (US)", 45765, M_D_Y, L"/", H12, L":", L"AM", L"PM"},
    {0x040B, L"Finnish", 45766, D_M_Y, L".", H24, L":", nullptr, nullptr},
    {0x080C, L"French (Belgium)", 45767, D_MM_Y, L"/", H24, L":", nullptr, nullptr},
    {0x0C0C, L"French (Canada)", 45768, Y_MM_DD, L"-", HH24, L":", nullptr, nullptr},
    {0x040C, L"French (France)", 45769, DD_MM_Y, L"/", HH24, L":", nullptr, nullptr},
    {0x100C, L"French (Switzerland)", 45770, DD_MM_Y, L".", HH24, L":", nullptr, nullptr},
    {0x0407, L"German (Germany)", 45771, DD_MM_Y, L".", HH24, L":", nullptr, nullptr},
    {0x0807, L"German (Switzerland)", 45772, DD_MM_Y, L".", HH24, L":", nullptr, nullptr},
    {0x040E, L"Hungarian", 45773, Y_MM_DD, L". ", H24, L":", nullptr, nullptr},
    {0x0410, L"Italian (Italy)", 45774, DD_MM_Y, L"/", H24, L".", nullptr, nullptr},
    {0x0810, L"Italian (Switzerland)", 45775, DD_MM_Y, L".", HH24, L":", nullptr, nullptr},
    {0x0427, L"Lithuanian", 45776, Y_MM_DD, L".", HH24, L":", nullptr, nullptr},
    {0x0414, L"Norwegian", 45777, DD_MM_Y, L".", HH24, L":", nullptr, nullptr},
    {0x0415, L"Polish", 45778, Y_MM_DD, L"-", HH24, L":", nullptr, nullptr},
    {0x0416, L"Portuguese (Brazil)", 45779, D_M_Y, L"/", HH24, L":", nullptr, nullptr},
    {0x0816, L"Portuguese (Portugal)", 45780, DD_MM_Y, L"-", H24, L":", nullptr, nullptr},
    {0x0418, L"Romanian", 45781, DD_MM_Y, L".", HH24, L":", nullptr, nullptr},
    {0x0419, L"Russian", 45782, DD_MM_Y, L".", H24, L":", nullptr, nullptr},
    {0x0424, L"Slovenian", 45783, D_M_Y, L".", H24, L":", nullptr, nullptr},
    {0x2C0A, L"Spanish (Argentina)", 45784, DD_MM_Y, L"/", HH12, L":", L"a.m.", L"p.m."},
    {0x340A, L"Spanish (Chile)", 45785, DD_MM_Y, L"-", H24, L":", nullptr, nullptr},
    {0x080A, L"Spanish (Mexico)", 45786, DD_MM_Y, L"/", HH12, L":", L"a.m.", L"p.m."},
    {0x040A, L"Spanish (Spain)", 45787, DD_MM_Y, L"/", H24, L":", nullptr, nullptr},
    {0x041D, L"Swedish", 45788, Y_MM_DD, L"-", HH24, L":", nullptr, nullptr},
};

std::atomic<uint32_t> g_overrideLcid{0};
std::atomic<uint32_t> g_languageLcid{plat::LOCALE_USER_DEFAULT};
// The cached row as generation << 8 | (row index + 1). A setter moves the
// generation on, so a row found with the old LCIDs is never taken from the cache.
std::atomic<uint32_t> g_generation{0};
std::atomic<uint64_t> g_cachedRow{0};

size_t FindRow(uint32_t lcid) {
  for (size_t i = 0; i < std::size(kRows); ++i)
    if (kRows[i].lcid == lcid) return i;
  // The search starts again for US English, which ends because the table has that row; taking
  // 0x0409 out would make this recursion endless.
  return FindRow(0x0409);
}

}  // namespace

std::span<const DateFormatRow> DateFormatRows() { return kRows; }

void SetDateFormatLcid(uint32_t lcid) {
  // The LCID is stored before the generation moves. The other way round, a reader could find the
  // old LCID under the new generation and cache a stale row that nothing would drop until the next
  // setter call.
  g_overrideLcid = lcid;
  ++g_generation;
}

uint32_t GetDateFormatLcid() { return g_overrideLcid; }

void SetLanguageLcid(uint32_t lcid) {
  g_languageLcid = lcid;
  ++g_generation;
}

uint32_t GetLanguageLcid() { return g_languageLcid; }

const DateFormatRow& GetDateFormatRow() {
  // Read before the LCIDs for the same reason: if a setter runs in between, the row is filed under
  // the old generation and the next call searches again.
  const uint64_t generation = g_generation;
  const uint64_t cached = g_cachedRow;
  // A low byte of 0 means that nothing is cached yet, which is why the index is stored plus 1. US
  // English has index 12, so under generation 2 the cached value is 2 * 256 + 13 = 525.
  if ((cached & 0xFF) != 0 && cached >> 8 == generation) return kRows[(cached & 0xFF) - 1];
  uint32_t lcid = g_overrideLcid;
  if (lcid == 0) lcid = g_languageLcid;
  // The low ten bits of an LCID are its primary language. They are 0 in 0x400, so the user's real
  // locale has to be asked for before the table is searched.
  if ((lcid & 0x3FF) == 0) lcid = plat::GetUserDefaultLCID();
  const size_t index = FindRow(lcid);
  g_cachedRow = generation << 8 | (index + 1);
  return kRows[index];
}

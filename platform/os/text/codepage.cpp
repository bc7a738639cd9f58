/*
 * Converts text between wide characters and 8-bit code pages. The code page is resolved first,
 * since CP_ACP depends on the user's locale; pages with a table are converted by it, and the
 * others go through an iconv descriptor cached per thread and the shared Convert loop.
 */
#include "platform/os/text/codepage.h"

#include <errno.h>
#include <iconv.h>

#include <vector>

#include "platform/os/text/locale_info.h"
#include "platform/os/text/table_code_page.h"

namespace plat {
namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

uint32_t Resolved(uint32_t codePage) {
  return codePage == CP_ACP ? GetLocaleAnsiCodePage(GetUserDefaultLCID()) : codePage;
}

std::string CharsetName(uint32_t codePage) {
  codePage = Resolved(codePage);
  if (codePage == CP_UTF8) return "UTF-8";
  // 28591 gives "ISO-8859-1" and 28592 "ISO-8859-2"; numbers not handled here become names such as
  // "CP1250".
  if (codePage >= 28591 && codePage <= 28599) return "ISO-8859-" + std::to_string(codePage - 28590);
  if (codePage == 20127) return "ASCII";
  return "CP" + std::to_string(codePage);
}

// iconv descriptors are costly to open and not shareable between threads, so
// each thread keeps the ones it used.
class ConverterCache {
 public:
  ~ConverterCache() {
    for (auto& e : m_entries)
      if (e.cd != kNoConverter) iconv_close(e.cd);
  }

  iconv_t Get(uint32_t codePage, bool toWide) {
    for (auto& e : m_entries)
      if (e.codePage == codePage && e.toWide == toWide) return Reset(e.cd);
    const std::string charset = CharsetName(codePage);
    iconv_t cd = toWide ? iconv_open("WCHAR_T", charset.c_str()) : iconv_open(charset.c_str(), "WCHAR_T");
    // A failed open is stored too, so the thread does not try it again.
    m_entries.push_back({codePage, toWide, cd});
    return Reset(cd);
  }

 private:
  struct Entry {
    uint32_t codePage;
    bool toWide;
    iconv_t cd;
  };
  static iconv_t Reset(iconv_t cd) {
    // Returns the descriptor to its initial shift state, so nothing left from an earlier text
    // affects the next one.
    if (cd != kNoConverter) iconv(cd, nullptr, nullptr, nullptr, nullptr);
    return cd;
  }
  std::vector<Entry> m_entries;
};

thread_local ConverterCache t_cache;

// Runs iconv over the whole input into out (of unit Out). A unit that cannot be
// converted is replaced by `replacement` and skipped (inUnit bytes).
template <typename Out>
void Convert(iconv_t cd, const char* in, size_t inBytes, size_t inUnit, Out replacement,
             std::basic_string<Out>& out) {
  // A first guess of two output units per input unit, plus 8 so that doubling works even for empty
  // input: 3 characters give 14.
  out.resize(inBytes / inUnit * 2 + 8);
  size_t used = 0;
  auto* src = const_cast<char*>(in);
  size_t srcLeft = inBytes;
  for (;;) {
    // Worked out anew each round, because a resize may have moved the buffer.
    char* dst = reinterpret_cast<char*>(out.data() + used);
    size_t dstLeft = (out.size() - used) * sizeof(Out);
    const size_t before = dstLeft;
    // Once the input is used up, one more call without input lets a stateful encoding write its
    // closing shift sequence.
    const bool flushing = srcLeft == 0;
    const size_t r = flushing ? iconv(cd, nullptr, nullptr, &dst, &dstLeft)
                              : iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    const int err = errno;
    // Counted before the error check, since iconv may have written output before it stopped.
    used += (before - dstLeft) / sizeof(Out);
    if (r != static_cast<size_t>(-1)) {
      if (flushing) break;
      continue;
    }
    if (err == E2BIG) {
      // iconv has already moved src past what it converted, so the next round resumes there.
      out.resize(out.size() * 2);
      continue;
    }
    if (flushing) break;
    // EILSEQ, or EINVAL for a sequence cut by the end: replace one unit and go on.
    if (used == out.size()) out.resize(out.size() * 2);
    // In UTF-8, the bytes 61 FF 62 become "a", U+FFFD, "b".
    out[used++] = replacement;
    // The cut-off tail may be shorter than a unit; skipping more would wrap srcLeft.
    const size_t skip = srcLeft < inUnit ? srcLeft : inUnit;
    src += skip;
    srcLeft -= skip;
  }
  out.resize(used);
}

}  // namespace

bool WideToMultiByte(uint32_t codePage, std::wstring_view text, std::string& out) {
  out.clear();
  if (const uint32_t page = Resolved(codePage); IsTableCodePage(page)) {
    WideToTable(page, text, out);
    return true;
  }
  iconv_t cd = t_cache.Get(codePage, false);
  if (cd == kNoConverter) return false;
  // Sizes are in bytes, and a skipped unit is one wchar_t, so each unconvertible character yields
  // one '?'.
  Convert<char>(cd, reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t),
                sizeof(wchar_t), '?', out);
  return true;
}

bool MultiByteToWide(uint32_t codePage, std::string_view bytes, std::wstring& out) {
  out.clear();
  if (const uint32_t page = Resolved(codePage); IsTableCodePage(page)) {
    TableToWide(page, bytes, out);
    return true;
  }
  iconv_t cd = t_cache.Get(codePage, true);
  if (cd == kNoConverter) return false;
  // Skipping a single byte lets decoding pick up again at the next valid one.
  Convert<wchar_t>(cd, bytes.data(), bytes.size(), 1, wchar_t(0xFFFD), out);
  return true;
}

}  // namespace plat

/*
 * Loads a whole text stream into memory, hands it out line by line, and carries each new point
 * into the container or drops it. Open has to succeed before NextLine is used, while a reader with
 * its own source of points, such as ReadGpx, needs only NewPoint and Finish. The free functions
 * cut lines into fields and turn these into numbers, radians and names, reporting bad text through
 * an error flag that the caller passes on to Finish as its verdict.
 */
#include "waypoints/formats/TextWpReader.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <new>

#include "core/geo/Geodesy.h"
#include "core/io/Strm.h"
#include "core/thread/LogFile.h"
#include "waypoints/container/WpContainer.h"
#include "waypoints/point/WpItem.h"

CTextWpReader::CTextWpReader(CWpContainerBase& container, int32_t fileIndex)
    : m_container(container), m_fileIndex(fileIndex) {
  m_converter.SetUserLocale();
}

bool CTextWpReader::Open(CStrm* stream) {
  uint32_t left = 0;
  // Seeking to the end yields the size in left; the second seek goes back so that reading starts
  // at the first byte.
  if (!stream || stream->Seek(0, STRM_END_POS, &left) != STRM_OK || stream->Seek(0, STRM_BEGIN, nullptr) != STRM_OK)
    return false;
  if (left > CStrList::kMaxTextFile) {
    LogWrite(L"Waypoints: a file larger than " + std::to_wstring(CStrList::kMaxTextFile >> 20) + L" MB is not read");
    return false;
  }
  // Grown as the bytes come, so a stream that claims more than it has costs
  // no more memory than what it gave.
  constexpr uint32_t kBlock = 16 * 1024;
  char block[kBlock];
  try {
    while (left > 0) {
      const uint32_t want = std::min(left, kBlock);
      uint32_t got = 0;
      // A short read fails the whole file, before any point has been made from it.
      if (stream->Read(block, want, &got) != STRM_OK || got != want) return false;
      m_bytes.append(block, got);
      left -= got;
    }
  } catch (const std::bad_alloc&) {
    return false;  // a file too large for the memory left is not read
  }
  // No waypoint line is much shorter than this.
  constexpr size_t kShortLine = 32;
  // The estimate is one point per 32 bytes: a file of 64000 bytes gives 2000.
  m_presize.emplace(m_container, int64_t(m_bytes.size() / kShortLine));
  Rewind();
  return true;
}

bool CTextWpReader::NextLine(std::wstring& line) { return m_lines.ReadLine(m_converter, line); }

// Starts again at the first line from the bytes in memory, without touching the stream.
void CTextWpReader::Rewind() { m_lines.OpenBuffer(m_bytes.data(), m_bytes.size()); }

// Each point made here must end in Append or Discard, directly or through Finish, since these give
// up its exclusive lock and the reader's reference.
CWpItem* CTextWpReader::NewPoint() {
  auto* wp = new CWpItem();
  wp->style = kStyleWaypoint;
  return wp;
}

// The fields are completed before the lock is given up and the container gets the point. A caller
// that still needs the point afterwards must take its own reference first, as ReadRoute does.
void CTextWpReader::Append(CWpItem* wp) {
  wp->UnsetLengthsOutOfRange();
  wp->fileIndex = m_fileIndex;
  wp->Unlock(ITF_LOCK_EXCLUSIVE);
  m_container.Add(wp);
  wp->Release();
}

void CTextWpReader::Discard(CWpItem* wp) {
  wp->Unlock(ITF_LOCK_EXCLUSIVE);
  wp->Release();
}

bool CTextWpReader::IsPlaced(const CWpItem& wp) {
  // The limits are in radians and inclusive: 91 degrees of latitude is about 1.588, above pi/2 at
  // about 1.571, and is refused.
  return wp.HasPosition() && std::isfinite(wp.latitude) && std::isfinite(wp.longitude) &&
         std::fabs(wp.latitude) <= geo::kPi / 2 && std::fabs(wp.longitude) <= geo::kPi;
}

bool CTextWpReader::Finish(CWpItem* wp, bool readWell) {
  if (!readWell || !IsPlaced(*wp)) {
    Discard(wp);
    return false;
  }
  Append(wp);
  return true;
}

int SplitCommaFields(CStrList& fields, const std::wstring& line) { return fields.SetDelimitedText(line, true); }

void SplitWords(std::wstring_view line, size_t words, std::vector<std::wstring_view>& parts) {
  parts.clear();
  size_t i = 0;
  const size_t n = line.size();
  while (true) {
    while (i < n && line[i] == L' ') ++i;
    if (i >= n) break;
    // Once the asked number of words is found, the rest stays whole, inner blanks included: "A B C
    // D" with words = 2 gives "A", "B" and "C D". The parts are views, so the line must outlive
    // them.
    if (parts.size() == words) {
      parts.push_back(line.substr(i));
      break;
    }
    const size_t start = i;
    while (i < n && line[i] != L' ') ++i;
    parts.push_back(line.substr(start, i - start));
  }
}

std::wstring_view Mid(std::wstring_view line, size_t p, size_t n) {
  // substr throws when the start lies beyond the end, so short lines get an empty field instead.
  if (p >= line.size()) return std::wstring_view();
  return line.substr(p, n);
}

std::wstring_view TrimBlanks(std::wstring_view text) {
  while (!text.empty() && std::iswspace(static_cast<wint_t>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::iswspace(static_cast<wint_t>(text.back()))) text.remove_suffix(1);
  return text;
}

wchar_t UpperAt(std::wstring_view text, size_t p) {
  // An empty text may be asked for size() - 1, which wraps to a huge index and still gives the
  // null character; DegreesWord depends on this.
  return p < text.size() ? static_cast<wchar_t>(std::towupper(static_cast<wint_t>(text[p]))) : L'\0';
}

int32_t TextInt(CUnitConverter& units, std::wstring_view text, bool* error) {
  const int32_t value = units.ParseInt(TrimBlanks(text), 0, error);
  // The unset marker must not pass for a real number; a caller that gives no error pointer gets it
  // back unflagged.
  if (value == int32_t(CWpBase::kUnset) && error) *error = true;
  return value;
}

double TextDouble(CUnitConverter& units, std::wstring_view text, bool* error) {
  const double value = units.ParseDouble(TrimBlanks(text), 0.0, error);
  // A field of only '-' is "no value", never a number of degrees or metres.
  if (value == CWpBase::kUnset && error) *error = true;
  return value;
}

double DmsToRadians(double degrees, double minutes, double seconds) {
  // The parts are added with one sign, so callers negate the whole result for south and west. 32,
  // 39, 0 gives 32.65 degrees, about 0.5699 radians.
  return (degrees + minutes / 60.0 + seconds / 3600.0) * geo::kDegToRad;
}

double SpacedDmsColumns(CUnitConverter& units, std::wstring_view line, size_t at, size_t degreeDigits,
                        size_t secondsWidth, size_t letterAt, wchar_t negative, bool* error) {
  // One separator column follows the degrees and another the two minute digits. With at = 18 and
  // two degree digits, degrees are at 18, minutes at 21 and seconds at 24.
  const double degrees = TextInt(units, Mid(line, at, degreeDigits), error);
  const double minutes = TextInt(units, Mid(line, at + degreeDigits + 1, 2), error);
  const double seconds = TextDouble(units, Mid(line, at + degreeDigits + 4, secondsWidth), error);
  const double value = DmsToRadians(degrees, minutes, seconds);
  // Anything but the negative letter, even a blank, leaves the value positive.
  return UpperAt(line, letterAt) == negative ? -value : value;
}

bool SetNameAndCode(CWpItem& wp, std::wstring_view name, std::wstring_view code) {
  name = TrimBlanks(name);
  code = TrimBlanks(code);
  // With an empty name and the code "K1", name, description and code all become "K1"; when both
  // are empty the point is left untouched.
  if (name.empty()) name = code;
  if (name.empty()) return false;
  wp.SetName(name);
  wp.SetDescription(name);
  wp.SetCode(code);
  return true;
}

#pragma once
// What the waypoint text readers share: the file's bytes are had whole before
// anything is added (a file that cannot be read changes nothing), its lines
// come decoded as UTF-8 when valid, else in the user's code page; numbers are
// parsed the files' way ('.' decimals, whatever the locale); a new point is
// appended with the file's index.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/geo/UnitConverter.h"
#include "core/lists/StrList.h"
#include "core/objects/ItfPresize.h"

class CStrm;
class CWpContainerBase;
class CWpItem;

class CTextWpReader {
 public:
  CTextWpReader(CWpContainerBase& container, int32_t fileIndex);
  CTextWpReader(const CTextWpReader&) = delete;
  CTextWpReader& operator=(const CTextWpReader&) = delete;

  // False when the stream's bytes cannot be had (nothing else is done then).
  bool Open(CStrm* stream);
  // The next line, false at the end.
  bool NextLine(std::wstring& line);
  // Back to the first line.
  void Rewind();

  // A units object in its default state: '.' decimals, metres.
  CUnitConverter& Units() { return m_units; }
  CWpContainerBase& Container() { return m_container; }
  int32_t FileIndex() const { return m_fileIndex; }

  // A new point of style 1 (exclusively locked, in no container yet).
  static CWpItem* NewPoint();
  // Appends the point with the file index and drops the caller's hold of it;
  // an elevation or runway size out of range is refused (unknown).
  void Append(CWpItem* wp);
  // Drops a point that is not wanted.
  static void Discard(CWpItem* wp);
  // True when the point has a position on the globe.
  static bool IsPlaced(const CWpItem& wp);
  // Appends the point when it was read well and has a position, else drops
  // it; true when appended.
  bool Finish(CWpItem* wp, bool readWell);

 private:
  CWpContainerBase& m_container;
  int32_t m_fileIndex;
  std::string m_bytes;
  CStrList m_lines;
  CConverterBase m_converter;
  CUnitConverter m_units;
  std::optional<CItfPresize> m_presize;  // from the file's size; trimmed when the reader ends
};

// Comma fields of a line (quote '"', unquoted fields trimmed, blanks inside
// kept): the number of fields.
int SplitCommaFields(CStrList& fields, const std::wstring& line);
// Words of a line split at runs of blanks: the first `words` words, then the
// rest of the line (leading blanks dropped) as one more part when there is any.
void SplitWords(std::wstring_view line, size_t words, std::vector<std::wstring_view>& parts);
// n characters from position p (fewer at the end, none past it); n = npos: the rest.
std::wstring_view Mid(std::wstring_view line, size_t p, size_t n = std::wstring_view::npos);
std::wstring_view TrimBlanks(std::wstring_view text);
// Case-insensitive ASCII letter at the position, 0 outside the text.
wchar_t UpperAt(std::wstring_view text, size_t p);
// Integer/decimal of a text, trimmed; empty gives 0; a bad one sets *error.
int32_t TextInt(CUnitConverter& units, std::wstring_view text, bool* error);
double TextDouble(CUnitConverter& units, std::wstring_view text, bool* error);
// Degrees, minutes and seconds to radians.
double DmsToRadians(double degrees, double minutes, double seconds);
// "DD MM SS.ss" in fixed columns from `at` (one blank between the parts),
// negative when the letter column holds the negative hemisphere's letter.
double SpacedDmsColumns(CUnitConverter& units, std::wstring_view line, size_t at, size_t degreeDigits,
                        size_t secondsWidth, size_t letterAt, wchar_t negative, bool* error);
// Name (the code when it is empty) as name and description, and the code;
// false when both are empty.
bool SetNameAndCode(CWpItem& wp, std::wstring_view name, std::wstring_view code);

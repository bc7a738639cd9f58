#pragma once
// The text and number converter of the system: wide user texts to and from the
// 8-bit texts of files, devices, driver libraries and catalogues (in the
// locale's ANSI code page or in UTF-8), and numbers parsed and formatted for a
// locale. Locale 1033 parses with the plain parsers of the program's files.
//
// Conversion results belong to the converter and stay valid until its next
// conversion; a caller that keeps one copies it. One thread at a time.
#include <cstdint>
#include <string>
#include <string_view>

class CConverterBase {
 public:
  static constexpr uint32_t kDefaultLcid = 1033;

  CConverterBase();
  virtual ~CConverterBase();

  // The locale of numbers; the code page becomes the locale's ANSI code page
  // (0, the user's, when the locale is unknown).
  void SetLocale(uint32_t lcid);
  void SetUserLocale();
  uint32_t GetLocale() const { return m_lcid; }
  uint32_t GetCodePage() const { return m_codePage; }

  // length counts input units; -1 for a zero-terminated text. A null text is
  // empty. Results are zero-terminated. A character that the code page lacks
  // becomes '?', a malformed sequence U+FFFD; when the code page itself is not
  // available, the low byte of each character (or each byte widened) is taken.
  const char* ToMultiByte(const wchar_t* text, int length = -1);
  const wchar_t* ToWide(const char* text, int length = -1);
  const wchar_t* CopyWide(const wchar_t* text, int n);
  const char* WideToUtf8(const wchar_t* text, int length = -1);
  const wchar_t* Utf8ToWide(const char* text, int length = -1);
  const char* MultiByteToUtf8(const char* text, int length = -1);
  const char* Utf8ToMultiByte(const char* text, int length = -1);

  const char* ToMultiByte(std::wstring_view text) { return ToMultiByte(text.data(), Length(text)); }
  const wchar_t* ToWide(std::string_view text) { return ToWide(text.data(), Length(text)); }
  const char* WideToUtf8(std::wstring_view text) { return WideToUtf8(text.data(), Length(text)); }
  const wchar_t* Utf8ToWide(std::string_view text) { return Utf8ToWide(text.data(), Length(text)); }

  // UTF-8 codec: false when the bytes are not valid UTF-8 (the text then holds
  // them decoded with U+FFFD for what is malformed). count receives the units.
  bool DecodeUtf8(const char* bytes, int length, const wchar_t** text, int* count);
  bool EncodeUtf8(const wchar_t* text, int length, const char** bytes, int* count);

  // "$" (when addDollar) + body + "*" + two hex digits of the XOR of the
  // body's bytes in the code page (a body that brings its own "$" leaves its
  // first character out) + CR LF.
  const char* BuildNmeaSentence(bool addDollar, const wchar_t* body, int* length);

  // Numbers. An empty text gives def without an error, a text of only '-'
  // gives kNoValue. A text that does not parse sets *error (when given; never
  // cleared) and gives def.
  int32_t ParseInt(std::wstring_view text, int32_t def, bool* error = nullptr);
  double ParseDouble(std::wstring_view text, double def, bool* error = nullptr);
  bool ParseBool(std::wstring_view text, bool def, bool* error = nullptr);  // no dash rule
  int32_t ParseIntField(std::wstring_view text, int start, int length, bool* error, int32_t def);
  double ParseDoubleField(std::wstring_view text, int start, int length, bool* error, double def);

  // A date and time of the user or of a file, day first ("12.05.2010 13:45:00",
  // "12.5.10 8:05", "13:45"), as a day number. A date with an empty field is
  // today, a time without hours or minutes the current time of day; a text
  // without "." has no date, one without ":" no time.
  double ParseDateTime(std::wstring_view text);

  // Empty when the locale cannot format.
  void FormatInt(std::wstring& out, int32_t value);
  void FormatDouble(std::wstring& out, double value);
  void FormatBool(std::wstring& out, bool value);

 private:
  template <typename View>
  static int Length(View text) {
    return static_cast<int>(text.size());
  }

  uint32_t m_lcid = kDefaultLcid;
  uint32_t m_defaultLcid = kDefaultLcid;
  uint32_t m_codePage = 0;
  // Scratch buffers of the results: the first takes every result, the second
  // the intermediate steps and the NMEA sentence.
  std::string m_first;
  std::wstring m_firstWide;
  std::string m_second;
  std::wstring m_secondWide;
};

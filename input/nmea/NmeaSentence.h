#pragma once
// One NMEA line, split into fields, its type looked up and its checksum
// verifiable. Each source owns one and reuses it for every line, so parsing
// allocates nothing. Field 0 is the name with its head character ("$GPRMC");
// fields are cut at ',' and at the one '*', after which comes the checksum
// field. Typed getters fail on an empty field.
#include <cstdint>
#include <string>
#include <string_view>

class CNmeaSentence {
 public:
  static constexpr int kMaxLength = 255;  // characters, CR LF included
  static constexpr int kMaxFields = 39;   // the checksum field included
  // The longest text a sentence hands out to be kept (logs, records).
  static constexpr size_t kMaxCopiedText = 80;

  // length -1: up to the first zero byte. False for no text, 256 characters or
  // more, or a line that does not split.
  bool Set(const char* bytes, int length = -1, bool fromSecondPort = false);
  // True when the name is in the sentence table.
  bool Split();
  bool CheckChecksum() const;

  int32_t GetType() const { return m_type; }
  int GetLength() const { return m_length; }
  bool IsFromSecondPort() const { return m_fromSecondPort; }
  int GetFieldCount() const { return m_fieldCount; }
  int GetChecksumField() const { return m_checksumField; }
  std::string_view GetSentenceText() const { return {m_text, static_cast<size_t>(m_length)}; }

  // False for an index out of range (the checksum field included); true with
  // the field's place when the field is not empty.
  bool GetField(int index, int& start, int& length) const;
  std::string_view GetFieldText(int index) const;
  // The field without control characters, at most maxLength characters
  // (bytes above 127 taken as Latin-1).
  bool GetString(int index, std::wstring& text, size_t maxLength = kMaxCopiedText) const;
  // Exactly one character, upper-cased; 0 on failure.
  bool GetChar(int index, wchar_t& value) const;
  // Optional sign, digits with at most one point, trailing blanks. On failure
  // value stays as it was.
  bool GetDouble(int index, double& value) const;
  // GetDouble rounded, halves away from zero.
  bool GetInt(int index, int32_t& value) const;
  // Hex digits up to the first other character, into 16 bits; value stays on
  // failure (GetHexOrZero sets it to 0 first).
  bool GetHex(int index, uint16_t& value) const;
  bool GetHexOrZero(int index, uint16_t& value) const;
  // Time "hhmmss[.fff]" with the date "ddmmyy" of dateIndex, or with the date
  // of days when dateIndex is below 0. On failure days stays as it was.
  bool GetDateTime(int dateIndex, int timeIndex, double& days) const;

 private:
  std::string_view RawField(int index) const;

  char m_text[kMaxLength + 1] = {};
  int32_t m_type = 0;
  int32_t m_length = 0;
  bool m_fromSecondPort = false;
  int32_t m_fieldStart[kMaxFields + 2] = {};
  int32_t m_fieldCount = 0;
  int32_t m_checksumField = -1;
};

#pragma once
// One pass over the profile, loading or saving: each call names a key and
// the field it belongs to, so a section is written once for both ways. On
// load a missing key leaves the field as it is.
#include <cstdint>
#include <string>
#include <vector>

class CProfileArchive;
class CFontDesc;
class CPenBrush;

class CProfileIo {
 public:
  CProfileIo(CProfileArchive& archive, bool saving) : m_archive(archive), m_saving(saving) {}

  bool Saving() const { return m_saving; }
  CProfileArchive& Archive() { return m_archive; }

  void Int(const std::wstring& section, const wchar_t* key, int32_t& value);
  void Bool(const std::wstring& section, const wchar_t* key, bool& value);
  // An int kept in one byte.
  void Byte(const std::wstring& section, const wchar_t* key, uint8_t& value);
  void Double(const std::wstring& section, const wchar_t* key, double& value);
  // Radians, stored in degrees.
  void Angle(const std::wstring& section, const wchar_t* key, double& value);
  void Text(const std::wstring& section, const wchar_t* key, std::wstring& value);
  void Font(const std::wstring& section, const wchar_t* key, CFontDesc& font);
  // Loading changes only the attributes present.
  void Pen(const std::wstring& section, const wchar_t* key, CPenBrush& pen);
  // A byte array as one binary value; loaded only when present (true then).
  bool Bytes(const std::wstring& section, const wchar_t* key, std::vector<uint8_t>& bytes);
  // 16-bit words, 2 bytes each little-endian; an odd last byte is dropped.
  bool Words(const std::wstring& section, const wchar_t* key, std::vector<uint16_t>& words);
  // Texts stored as key + "Cnt" and key + "0", key + "1" ...; saving removes a
  // text under the key itself. Loading takes that text first when it is not
  // empty, then at most kTextListLimit numbered ones; a list stored under
  // neither form is left as it is (true when one was read).
  static constexpr int32_t kTextListLimit = 10;
  bool TextList(const std::wstring& section, const wchar_t* key, std::vector<std::wstring>& texts);

 private:
  CProfileArchive& m_archive;
  bool m_saving;
};

// The base name followed by the page's suffix ("Map" + "1").
inline std::wstring PageSection(const wchar_t* base, const std::wstring& suffix) { return base + suffix; }

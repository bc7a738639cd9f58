/*
 * Moves single values between the caller's fields and the profile archive, in the direction
 * m_saving fixed at construction. When numbers and texts are loaded, the field's current value
 * goes along as the archive's default and the answer is stored back into the field. Bytes, Words
 * and TextList instead read into a local first and replace the caller's list once something was
 * found. They also report success, which the simple value methods do not.
 */
#include "config/profile/ProfileIo.h"

#include <algorithm>

#include "core/settings/ProfileArchive.h"

void CProfileIo::Int(const std::wstring& s, const wchar_t* k, int32_t& v) {
  if (m_saving) {
    m_archive.SetInt(s.c_str(), k, v);
  } else {
    v = m_archive.GetInt(s.c_str(), k, v);
  }
}

void CProfileIo::Bool(const std::wstring& s, const wchar_t* k, bool& v) {
  if (m_saving) {
    m_archive.SetBool(s.c_str(), k, v);
  } else {
    v = m_archive.GetBool(s.c_str(), k, v);
  }
}

void CProfileIo::Byte(const std::wstring& s, const wchar_t* k, uint8_t& v) {
  // The archive call works on a wider copy, and the cast keeps the low eight bits: a stored 300
  // loads as 44.
  int32_t value = v;
  Int(s, k, value);
  // Saving only reads the settings: other threads copy them meanwhile.
  if (!m_saving) v = static_cast<uint8_t>(value);
}

void CProfileIo::Double(const std::wstring& s, const wchar_t* k, double& v) {
  if (m_saving) {
    m_archive.SetDouble(s.c_str(), k, v);
  } else {
    v = m_archive.GetDouble(s.c_str(), k, v);
  }
}

void CProfileIo::Angle(const std::wstring& s, const wchar_t* k, double& v) {
  if (m_saving) {
    m_archive.SetAngle(s.c_str(), k, v);
  } else {
    v = m_archive.GetAngle(s.c_str(), k, v);
  }
}

void CProfileIo::Text(const std::wstring& s, const wchar_t* k, std::wstring& v) {
  if (m_saving) {
    m_archive.SetString(s.c_str(), k, v.c_str());
  } else {
    // The default points into v, so the archive gets a separate string to fill and v changes only
    // after the call.
    std::wstring read;
    v = m_archive.GetString(read, s.c_str(), k, v.c_str());
  }
}

void CProfileIo::Font(const std::wstring& s, const wchar_t* k, CFontDesc& font) {
  if (m_saving) {
    m_archive.SetFont(s.c_str(), k, font);
  } else {
    m_archive.GetFont(s.c_str(), k, font);
  }
}

void CProfileIo::Pen(const std::wstring& s, const wchar_t* k, CPenBrush& pen) {
  if (m_saving) {
    m_archive.SetPenBrush(s.c_str(), k, pen);
  } else {
    // The archive call demands both flags; nothing here uses them.
    bool penUntouched = true, fillUntouched = true;
    m_archive.GetPenBrush(s.c_str(), k, pen, penUntouched, fillUntouched);
  }
}

bool CProfileIo::Bytes(const std::wstring& s, const wchar_t* k, std::vector<uint8_t>& bytes) {
  if (m_saving) return m_archive.SetBinary(s.c_str(), k, bytes.data(), bytes.size());
  std::vector<uint8_t> read;
  if (!m_archive.GetBinary(s.c_str(), k, read)) return false;
  bytes = std::move(read);
  return true;
}

bool CProfileIo::Words(const std::wstring& s, const wchar_t* k, std::vector<uint16_t>& words) {
  std::vector<uint8_t> bytes;
  if (m_saving) {
    // 0x1234 becomes the bytes 34, 12.
    for (uint16_t w : words) {
      bytes.push_back(static_cast<uint8_t>(w & 0xFF));
      bytes.push_back(static_cast<uint8_t>(w >> 8));
    }
    return m_archive.SetBinary(s.c_str(), k, bytes.data(), bytes.size());
  }
  if (!m_archive.GetBinary(s.c_str(), k, bytes)) return false;
  words.assign(bytes.size() / 2, 0);
  for (size_t i = 0; i < words.size(); ++i) {
    words[i] = static_cast<uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  }
  return true;
}

bool CProfileIo::TextList(const std::wstring& s, const wchar_t* k, std::vector<std::wstring>& texts) {
  const std::wstring countKey = std::wstring(k) + L"Cnt";
  if (m_saving) {
    m_archive.DeleteEntry(s.c_str(), k);
    bool ok = m_archive.SetInt(s.c_str(), countKey.c_str(), static_cast<int32_t>(texts.size()));
    // The write stands before "&& ok", so one failed text does not stop the later ones from being
    // written.
    for (size_t i = 0; i < texts.size(); ++i)
      ok = m_archive.SetString(s.c_str(), (k + std::to_wstring(i)).c_str(), texts[i].c_str()) && ok;
    return ok;
  }
  std::vector<std::wstring> read;
  std::wstring text;
  if (!m_archive.GetString(text, s.c_str(), k, L"").empty()) read.push_back(text);
  // The default -1 tells a missing count from a stored 0: without a text under the key itself, a 0
  // empties the list and returns true.
  const int32_t count = m_archive.GetInt(s.c_str(), countKey.c_str(), -1);
  if (read.empty() && count < 0) return false;
  for (int32_t i = 0; i < std::min(count, kTextListLimit); ++i)
    read.push_back(m_archive.GetString(text, s.c_str(), (k + std::to_wstring(i)).c_str(), L""));
  texts = std::move(read);
  return true;
}

/*
 * Turns texts from one encoding into another and keeps the results in the object's own buffers,
 * whose memory the returned pointers refer to. Conversions between the code page and UTF-8 go
 * through wide text. SetLocale picks the code page that the multi-byte methods use; when the
 * platform refuses a conversion, they fall back to a plain copy, one byte for one character.
 */
#include "core/text/ConverterBase.h"

#include <cstring>
#include <cwchar>

#include "core/text/Utf8.h"
#include "platform/os/text/codepage.h"
#include "platform/os/text/locale_info.h"
#include "platform/os/text/text.h"

namespace {

std::string_view View(const char* text, int length) {
  // A null pointer gives an empty view whatever the length; a length of 0 or more is taken as it
  // is, so zeros inside the text stay in.
  if (!text) return {};
  return {text, length < 0 ? std::strlen(text) : static_cast<size_t>(length)};
}

std::wstring_view View(const wchar_t* text, int length) {
  if (!text) return {};
  return {text, length < 0 ? std::wcslen(text) : static_cast<size_t>(length)};
}

// The handheld's fall-backs when a code page cannot be used.
void LowBytes(std::wstring_view text, std::string& out) {
  out.clear();
  // The upper bits are dropped: U+0141 becomes 0x41, the letter A.
  for (wchar_t c : text) out += static_cast<char>(c & 0xFF);
}

void ZeroExtended(std::string_view bytes, std::wstring& out) {
  out.clear();
  // The step through unsigned char keeps bytes from 0x80 up positive; where char is signed, 0xE9
  // would otherwise widen to a negative value.
  for (char c : bytes) out += static_cast<wchar_t>(static_cast<unsigned char>(c));
}

}  // namespace

CConverterBase::CConverterBase() { SetLocale(kDefaultLcid); }

CConverterBase::~CConverterBase() = default;

void CConverterBase::SetLocale(uint32_t lcid) {
  m_lcid = lcid;
  m_codePage = plat::GetLocaleAnsiCodePage(lcid);
}

void CConverterBase::SetUserLocale() { SetLocale(plat::GetUserDefaultLCID()); }

const char* CConverterBase::ToMultiByte(const wchar_t* text, int length) {
  const std::wstring_view in = View(text, length);
  if (!plat::WideToMultiByte(m_codePage, in, m_first)) LowBytes(in, m_first);
  return m_first.c_str();
}

const wchar_t* CConverterBase::ToWide(const char* text, int length) {
  const std::string_view in = View(text, length);
  if (!plat::MultiByteToWide(m_codePage, in, m_firstWide)) ZeroExtended(in, m_firstWide);
  return m_firstWide.c_str();
}

const wchar_t* CConverterBase::CopyWide(const wchar_t* text, int n) {
  m_firstWide.assign(View(text, n));
  return m_firstWide.c_str();
}

const char* CConverterBase::WideToUtf8(const wchar_t* text, int length) {
  m_first = plat::WideToUtf8(View(text, length));
  return m_first.c_str();
}

const wchar_t* CConverterBase::Utf8ToWide(const char* text, int length) {
  DecodeUtf8Text(View(text, length), m_firstWide);
  return m_firstWide.c_str();
}

const char* CConverterBase::MultiByteToUtf8(const char* text, int length) {
  const std::string_view in = View(text, length);
  // The wide step goes to the second buffer, so a wide result still held in the first is not
  // overwritten.
  if (!plat::MultiByteToWide(m_codePage, in, m_secondWide)) ZeroExtended(in, m_secondWide);
  m_first = plat::WideToUtf8(m_secondWide);
  return m_first.c_str();
}

const char* CConverterBase::Utf8ToMultiByte(const char* text, int length) {
  DecodeUtf8Text(View(text, length), m_firstWide);
  // The text has been decoded in full before m_second is written, so it may itself point into
  // m_second.
  if (!plat::WideToMultiByte(m_codePage, m_firstWide, m_second)) LowBytes(m_firstWide, m_second);
  return m_second.c_str();
}

bool CConverterBase::DecodeUtf8(const char* bytes, int length, const wchar_t** text, int* count) {
  const bool valid = DecodeUtf8Text(View(bytes, length), m_firstWide);
  if (text) *text = m_firstWide.c_str();
  // The count leaves out the terminating zero.
  if (count) *count = static_cast<int>(m_firstWide.size());
  return valid;
}

bool CConverterBase::EncodeUtf8(const wchar_t* text, int length, const char** bytes, int* count) {
  m_first = plat::WideToUtf8(View(text, length));
  if (bytes) *bytes = m_first.c_str();
  if (count) *count = static_cast<int>(m_first.size());
  return true;
}

/*
 * Parses and formats numbers for the converter's locale. The int and double parsers settle empty
 * and dash texts first, then take the plain parser when the locale is the default one, else the
 * platform's locale-aware one. The field versions cut a piece out of a longer text and pass it on,
 * so the same rules hold for them.
 */
#include "core/text/ConverterBase.h"
#include "core/text/NumberText.h"
#include "platform/os/text/variant_number.h"

namespace {

std::wstring_view ConverterNumbersField(std::wstring_view text, int start, int length) {
  // The start is checked first because substr throws when it lies past the end; a length that runs
  // over is merely cut. With "ABC" and start 3 the field is empty, so the parsers give def and set
  // no error.
  if (start < 0 || static_cast<size_t>(start) >= text.size()) return {};
  return text.substr(start, length < 0 ? std::wstring_view::npos : static_cast<size_t>(length));
}

template <typename T>
T Failed(bool* error, T def) {
  if (error) *error = true;
  return def;
}

}  // namespace

int32_t CConverterBase::ParseInt(std::wstring_view text, int32_t def, bool* error) {
  if (text.empty()) return def;
  if (IsUndefinedText(text)) return kNoValue;
  if (m_lcid == m_defaultLcid) return ParseIntPlain(text, def, error);
  // Has no initial value, so it may be read only after the parse has succeeded.
  int32_t value;
  return plat::VarI4FromStr(text, m_lcid, value) ? value : Failed(error, def);
}

double CConverterBase::ParseDouble(std::wstring_view text, double def, bool* error) {
  if (text.empty()) return def;
  if (IsUndefinedText(text)) return kNoValue;
  if (m_lcid == m_defaultLcid) return ParseDoublePlain(text, def, error);
  double value;
  return plat::VarR8FromStr(text, m_lcid, value) ? value : Failed(error, def);
}

bool CConverterBase::ParseBool(std::wstring_view text, bool def, bool* error) {
  if (text.empty()) return def;
  bool value;
  return plat::VarBoolFromStr(text, m_lcid, value) ? value : Failed(error, def);
}

int32_t CConverterBase::ParseIntField(std::wstring_view text, int start, int length, bool* error, int32_t def) {
  return ParseInt(ConverterNumbersField(text, start, length), def, error);
}

double CConverterBase::ParseDoubleField(std::wstring_view text, int start, int length, bool* error, double def) {
  return ParseDouble(ConverterNumbersField(text, start, length), def, error);
}

void CConverterBase::FormatInt(std::wstring& out, int32_t value) { plat::VarBstrFromI4(value, m_lcid, out); }

void CConverterBase::FormatDouble(std::wstring& out, double value) { plat::VarBstrFromR8(value, m_lcid, out); }

void CConverterBase::FormatBool(std::wstring& out, bool value) { plat::VarBstrFromBool(value, m_lcid, out); }

/*
 * Supplies the product's fixed name and version and fills them into a translatable caption.
 */
#include "dialogs/app/about/ProductName.h"

#include "core/locale/Localization.h"

std::wstring GetProductName() { return L"Ventora Voviva"; }
std::wstring GetVersionPrefix() { return L"PDA "; }
std::wstring GetVersionNumber() { return L"9.45.001"; }

std::wstring GetProductVersionLine() { return GetProductVersionLine(GetProductName()); }

std::wstring GetProductVersionLine(const std::wstring& name) {
  std::wstring line = TranslatedText(45201, L"%s (Ver %s)");
  const std::wstring values[] = {name, GetVersionPrefix() + GetVersionNumber()};
  size_t at = 0;
  for (const std::wstring& value : values) {
    at = line.find(L"%s", at);
    // A translation with fewer placeholders drops the remaining values.
    if (at == std::wstring::npos) break;
    line.replace(at, 2, value);
    // Goes on behind the inserted text, so a name that itself contains %s is not filled again.
    at += value.size();
  }
  return line;
}

// The font families a program may choose from: those fontconfig lists, or the
// four built-in DejaVu families when it lists none.
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

#include "platform/ui/gfx/font_catalog.h"
#include "platform/ui/gfx/gdi.h"

namespace plat {
namespace {

struct FontEnumStyle {
  const wchar_t* name;
  LONG weight;
  BYTE italic;
};
constexpr FontEnumStyle kFontEnumStyles[] = {
    {L"Book", FW_NORMAL, 0}, {L"Bold", FW_BOLD, 0}, {L"Oblique", FW_NORMAL, 1}, {L"Bold Oblique", FW_BOLD, 1}};
constexpr LONG kFontEnumHeight = 12;

bool SameFaceName(const wchar_t* a, const std::wstring& b) {
  size_t i = 0;
  for (; a[i] && i < b.size(); ++i)
    if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i]))) return false;
  return a[i] == 0 && i == b.size();
}

BYTE PitchAndFamily(const std::wstring& name) {
  std::wstring folded = name;
  for (wchar_t& c : folded) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  if (folded.find(L"mono") != std::wstring::npos) return FF_MODERN;
  if (folded.find(L"serif") != std::wstring::npos && folded.find(L"sans") == std::wstring::npos) return FF_ROMAN;
  return FF_SWISS;
}

ENUMLOGFONTW Entry(const std::wstring& family, LONG height, LONG weight, BYTE italic, const wchar_t* style) {
  ENUMLOGFONTW font{};
  font.elfLogFont.lfHeight = -height;
  font.elfLogFont.lfWeight = weight;
  font.elfLogFont.lfItalic = italic;
  font.elfLogFont.lfCharSet = DEFAULT_CHARSET;
  font.elfLogFont.lfPitchAndFamily = PitchAndFamily(family);
  std::wcsncpy(font.elfLogFont.lfFaceName, family.c_str(), LF_FACESIZE - 1);
  if (std::swprintf(font.elfFullName, 64, L"%ls %ls", family.c_str(), style) < 0)
    std::wcsncpy(font.elfFullName, family.c_str(), 63);
  std::wcsncpy(font.elfStyle, style, 31);
  return font;
}

// The entry's metrics as its font draws them.
TEXTMETRICW Measured(HDC dc, const ENUMLOGFONTW& entry) {
  TEXTMETRICW metrics{};
  HFONT font = CreateFontIndirectW(&entry.elfLogFont);
  HDC probe = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(probe, font);
  GetTextMetricsW(probe, &metrics);
  SelectObject(probe, old);
  DeleteDC(probe);
  DeleteObject(font);
  return metrics;
}

// A size of a face made in fixed sizes: its em is the cell, no leading.
TEXTMETRICW FixedSize(LONG pixels) {
  TEXTMETRICW metrics{};
  metrics.tmHeight = pixels;
  metrics.tmAscent = pixels;
  metrics.tmWeight = FW_NORMAL;
  return metrics;
}

std::vector<FontFamilyEntry> BuiltInFamilies() {
  std::vector<FontFamilyEntry> families;
  for (const wchar_t* name : {L"DejaVu Sans", L"DejaVu Sans Condensed", L"DejaVu Sans Mono", L"DejaVu Serif"})
    families.push_back(FontFamilyEntry{name, true, {}});
  return families;
}

// Without a face one entry a family (its metrics from the listed height, no
// file opened); with a face its styles, or its sizes when made in fixed sizes.
int EnumFamily(HDC dc, const FontFamilyEntry& family, bool all, FONTENUMPROCW proc, LPARAM param) {
  if (!family.scalable) {
    int result = 1;
    for (int pixels : family.pixelSizes) {
      const ENUMLOGFONTW entry = Entry(family.name, pixels, FW_NORMAL, 0, L"Regular");
      const TEXTMETRICW metrics = FixedSize(pixels);
      result = proc(&entry, &metrics, RASTER_FONTTYPE, param);
      if (result == 0 || all) break;
    }
    return result;
  }
  int result = 1;
  for (const FontEnumStyle& style : kFontEnumStyles) {
    const ENUMLOGFONTW entry = Entry(family.name, kFontEnumHeight, style.weight, style.italic, style.name);
    const TEXTMETRICW metrics = all ? FixedSize(kFontEnumHeight) : Measured(dc, entry);
    result = proc(&entry, &metrics, TRUETYPE_FONTTYPE, param);
    if (result == 0 || all) break;
  }
  return result;
}

}  // namespace

int EnumFontFamiliesW(HDC dc, const wchar_t* face, FONTENUMPROCW proc, LPARAM param) {
  if (!proc) return 0;
  const std::vector<FontFamilyEntry>& installed = InstalledFontFamilies();
  static const std::vector<FontFamilyEntry> builtIn = BuiltInFamilies();
  int result = 0;
  for (const FontFamilyEntry& family : installed.empty() ? builtIn : installed) {
    if (face && !SameFaceName(face, family.name)) continue;
    result = EnumFamily(dc, family, face == nullptr, proc, param);
    if (result == 0) return 0;
  }
  return result;
}

}  // namespace plat

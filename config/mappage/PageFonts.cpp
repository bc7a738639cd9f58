// Page fonts derived from the settings' default font.
#include <cmath>

#include "config/mappage/MapPage.h"
#include "platform/os/system_font.h"

namespace {

// The index is the role's first slot. For the navbox roles, CompleteNavBoxFonts fills the two
// slots after it.
struct FontRole {
  int32_t index;
  double factor;
  bool bold;
};
constexpr FontRole kRoles[] = {
    {kFontMap, 0.75, false},         {kFontAirspace, 0.75, false},    {kFontWaypoints, 0.75, false},
    {kFontRadar, 0.75, false},       {kFontTask, 0.75, false},        {kFontNavBoxTitle, 0.8, true},
    {kFontNavBoxLine1, 1.25, true},  {kFontNavBoxLine2, 0.75, false}, {kFontSymbols, 1.0, true},
    {kFontWarnLine1, 1.4, true},     {kFontWarnLine2, 1.0, false},
};
constexpr int32_t kNavBoxRoles[] = {kFontNavBoxTitle, kFontNavBoxLine1, kFontNavBoxLine2};

void DisplayFont(plat::LOGFONTW& out) { out = plat::SystemFontDescription(); }

}  // namespace

void DeriveFont(CFontDesc& target, const CFontDesc* source, double factor, bool bold) {
  plat::LOGFONTW font;
  if (source) {
    source->GetLogFont(&font);
  } else {
    DisplayFont(font);
  }
  // Scaling keeps the sign, which in a LOGFONT tells character height (negative) from cell height.
  // A height of -18 at 0.75 gives -13.5, stored as -14.
  font.lfHeight = static_cast<int32_t>(std::round(font.lfHeight * factor));
  font.lfWidth = 0;
  font.lfWeight = bold ? 700 : 400;
  target.SetLogFont(&font);
  target.SetColor(source ? source->GetColor() : 0);
}

void CMapPage::SetDefaultFonts(const CFontDesc& defaultFont) {
  for (const FontRole& role : kRoles) DeriveFont(fonts[role.index], &defaultFont, role.factor, role.bold);
  CompleteNavBoxFonts();
}

void CMapPage::CompleteNavBoxFonts() {
  for (int32_t role : kNavBoxRoles) {
    plat::LOGFONTW base;
    fonts[role].GetLogFont(&base);
    // Read back from the base font, so the larger sizes follow a base that was changed; a weight
    // above 400 becomes 700 in them.
    const bool bold = base.lfWeight > 400;
    DeriveFont(fonts[role + 1], &fonts[role], 1.25, bold);
    // Scaled from the base, not from the second size: a base height of -16 gives -20 and then -24.
    DeriveFont(fonts[role + 2], &fonts[role], 1.5, bold);
  }
}

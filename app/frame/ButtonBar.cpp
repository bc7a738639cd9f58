/*
 * Works out what each tool button shows and paints the buttons side by side into one bitmap.
 * DescribeToolButton goes from a key to its assigned command and collects label, text and checked
 * state, partly from the map page in the settings. DrawButtonStrip then draws each description in
 * its cell: the command's picture when the button has no text of its own, otherwise the text
 * shrunk to the cell. Descriptions are snapshots, so they have to be made again when the page or
 * the assignment changes.
 */
#include "app/frame/ButtonBar.h"

#include <algorithm>
#include <cstdio>

#include "app/ui/commands/CommandTable.h"
#include "app/ui/commands/KeyTable.h"
#include "app/ui/shell/UiHost.h"
#include "config/items/MapSym.h"
#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "core/geo/UnitConverter.h"
#include "core/locale/Localization.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/menu/resources.h"

using namespace plat;

namespace {

constexpr int32_t kZoomCommand = 30300;
constexpr int32_t kDisplayOptionsCommand = 30323;

struct FixedText {
  int32_t command;
  const wchar_t* text;
};

// Shown as they stand, without translation, and searched before the command's own name.
constexpr FixedText kFixedTexts[] = {
    {30312, L"M"},      {30313, L"A"},      {30314, L"W"},      {30324, L"T"},       {30331, L"TER"},
    {30319, L"Mc +"},   {30320, L"Mc -"},   {30321, L"Vol +"},  {30322, L"Vol -"},   {30356, L"Mc"},
    {30357, L"Stf"},    {30358, L"Debug1"}, {30359, L"Debug2"},
};

bool InRange(int32_t id, int32_t first, int32_t last) { return id >= first && id <= last; }

std::wstring CommandName(int32_t command) {
  const CommandRow* row = FindCommand(command);
  std::wstring name;
  if (row) Translate(name, command, row->name);
  return name;
}

std::wstring ZoomText() {
  CMapPage* page = nullptr;
  if (!g_settings || !g_settings->GetCurrentPage(page)) return L"Back";
  if (page->screenDist > 0 && g_activeUnits) {
    const double shown = page->screenDist * g_activeUnits->Quantity(EQuantity::Distance).factor;
    wchar_t text[32];
    // Below 1000 one decimal is shown, from there none: 2.5 gives "2.5" and 1250.4 gives "1250".
    std::swprintf(text, 32, shown < 1000 ? L"%1.1f" : L"%1.0f", shown);
    return text;
  }
  // Reached when the page has no positive distance or no units are set.
  const std::wstring name = CommandName(kZoomCommand);
  return name.empty() ? L"Zoom" : name;
}

// "MAWT" with a '-' for each layer switched off.
std::wstring LayerText() {
  CMapPage* page = nullptr;
  if (!g_settings || !g_settings->GetCurrentPage(page)) return L"----";
  std::wstring text = L"MAWT";
  // The order must match the letters of the text, as both are walked with one index. With just the
  // airspaces off the result is "M-WT".
  const bool on[] = {page->showMap, page->showAirspace, page->showWp, page->showTask};
  for (size_t i = 0; i < text.size(); ++i) {
    if (!on[i]) text[i] = L'-';
  }
  return text;
}

constexpr int kSideViewId = 5;
EngineSwitchSource g_engineSwitch = nullptr;

bool IsChecked(int32_t command) {
  // Answered before the page lookup because this state does not depend on the settings; without a
  // source the switch counts as off.
  if (command == 30345) return g_engineSwitch && g_engineSwitch();
  CMapPage* page = nullptr;
  if (!g_settings || !g_settings->GetCurrentOrFirstPage(page)) return false;
  switch (command) {
    case 30312: return page->showMap;
    // A negative resolution stands for terrain switched off.
    case 30331: return page->terrainResolution >= 0;
    case 30313: return page->showAirspace;
    case 30314: return page->showWp;
    case 30324: return page->showTask;
    case 30335: return page->showFai;
    case 30347: {
      const CMapSym* side = page->FindSym(kSideViewId);
      return side && side->IsVisible(page);
    }
    default: return false;
  }
}

// The configured tool font with its height replaced. The caller must delete the result. A negative
// height makes GDI match the character height, not the cell height.
HFONT ToolFont(int height) {
  LOGFONTW font{};
  if (g_settings) g_settings->fonts[kFontToolZoom].GetLogFont(&font);
  else font.lfHeight = -12;
  font.lfHeight = -height;
  return CreateFontIndirect(&font);
}

int ToolFontHeight() {
  LOGFONTW font{};
  if (!g_settings) return 12;
  g_settings->fonts[kFontToolZoom].GetLogFont(&font);
  // The stored height may be negative, so its size is taken, and at least 1.
  return std::max(1, std::abs(static_cast<int>(font.lfHeight)));
}

// The text centred in the cell, in the tool font or, when it is too wide, a
// smaller one: a button never shows a text cut off.
void DrawCellText(HDC dc, const std::wstring& text, const RECT& cell, COLORREF colour) {
  if (text.empty()) return;
  constexpr int kSmallest = 6;
  // Starts at the configured height or the cell height, whichever is smaller, and goes down one
  // unit at a time. In a cell lower than 6 the loop does not run and nothing is drawn.
  for (int height = std::min(ToolFontHeight(), static_cast<int>(cell.Height())); height >= kSmallest; --height) {
    HFONT font = ToolFont(height);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
    const bool fits = size.cx <= cell.Width() && size.cy <= cell.Height();
    // At the smallest size the text is drawn whether it fits or not.
    if (fits || height == kSmallest) {
      SetTextColor(dc, colour);
      SetBkMode(dc, TRANSPARENT);
      RECT r = cell;
      DrawText(dc, text.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    // The font must be out of the device context before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(font);
    if (fits) return;
  }
}

// The command's picture enlarged by the whole factor the cell allows, centred.
bool DrawCellPicture(HDC dc, int32_t command, const RECT& cell) {
  HBITMAP picture = LoadBitmap(ProgramResources(), command);
  // A false result makes DrawButtonStrip fall back to text.
  if (!picture) return false;
  BITMAP info{};
  GetObject(picture, sizeof(info), &info);
  // Whole factors keep the pixels even. A 16 by 16 picture in a cell of 50 by 40 allows 3 across
  // and 2 down, so it is doubled to 32 by 32 and placed 9 from the left and 4 from the top. The
  // inner limits prevent a division by zero, the outer one a factor of 0 when the picture is
  // larger than the cell.
  const int factor = std::max(1, std::min(cell.Width() / std::max(1, static_cast<int>(info.bmWidth)),
                                          cell.Height() / std::max(1, static_cast<int>(info.bmHeight))));
  const int w = info.bmWidth * factor;
  const int h = info.bmHeight * factor;
  HDC src = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(src, picture);
  StretchBlt(dc, cell.left + (cell.Width() - w) / 2, cell.top + (cell.Height() - h) / 2, w, h, src, 0, 0,
             info.bmWidth, info.bmHeight, SRCCOPY);
  SelectObject(src, old);
  DeleteDC(src);
  DeleteObject(picture);
  return true;
}

}  // namespace

void SetEngineSwitchSource(EngineSwitchSource source) { g_engineSwitch = source; }

// Commands shown as text instead of a picture. One without a fixed text, such as 30315, gets its
// translated name from ToolButtonText.
bool IsTextCommand(int32_t command) {
  return command == kZoomCommand || InRange(command, 30312, 30315) || InRange(command, 30319, 30324) ||
         command == 30331 || InRange(command, 30356, 30359) || InRange(command, 31000, 31003);
}

std::wstring ToolButtonText(int32_t command) {
  if (command == kZoomCommand) return ZoomText();
  if (command == kDisplayOptionsCommand) return LayerText();
  for (const FixedText& fixed : kFixedTexts) {
    if (fixed.command == command) return fixed.text;
  }
  // An empty result tells DrawButtonStrip to look for a picture.
  return IsTextCommand(command) ? CommandName(command) : std::wstring();
}

ToolButton DescribeToolButton(int32_t key) {
  ToolButton button;
  const KeyRow* row = FindButtonAssignment(key);
  const CommandRow* command = row ? FindCommand(row->action) : nullptr;
  // A key without an assignment, or with an unknown command, gives a default button.
  if (!command) return button;
  button.command = command->id;
  button.toggle = (command->flags & kToggleCommand) != 0;
  button.checked = button.toggle && IsChecked(command->id);
  button.label = CommandName(command->id);
  button.text = ToolButtonText(command->id);
  // These two texts are derived from the page's scale and layers, so the button carries the bits
  // of the changes that concern them.
  if (command->id == kZoomCommand) button.staleBits = kScaleChangeBits;
  if (command->id == kDisplayOptionsCommand) button.staleBits = kDisplayChangeBits;
  return button;
}

HBITMAP CreateButtonStrip(int cellWidth, int cellHeight) {
  // The screen's context gives the bitmap the display's colour format; a new memory context would
  // give a monochrome one. The caller owns the bitmap.
  HDC screen = GetDC(nullptr);
  HBITMAP strip = CreateCompatibleBitmap(screen, std::max(1, kToolButtonCount * cellWidth), std::max(1, cellHeight));
  ReleaseDC(nullptr, screen);
  return strip;
}

// The strip must not be selected into another device context during the call, as GDI allows a
// bitmap in one at a time.
void DrawButtonStrip(HBITMAP strip, const std::vector<ToolButton>& buttons, int cellWidth, int cellHeight,
                     const std::vector<bool>& stale) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, strip);
  const RECT all{0, 0, kToolButtonCount * cellWidth, cellHeight};
  HBRUSH grey = CreateSolidBrush(kButtonBackground);
  FillRect(dc, &all, grey);
  DeleteObject(grey);
  const COLORREF textColour = g_settings ? g_settings->fonts[kFontToolZoom].GetColor() : RGB(0, 0, 0);
  const COLORREF staleColour = g_settings ? g_settings->styles[kStylePending].GetBrushColor() : RGB(128, 128, 128);
  for (size_t i = 0; i < buttons.size() && i < static_cast<size_t>(kToolButtonCount); ++i) {
    const int x = static_cast<int>(i) * cellWidth;
    const RECT cell{x, 0, x + cellWidth, cellHeight};
    const ToolButton& button = buttons[i];
    // When no picture can be loaded the cell goes on to the text below, which is then the label.
    if (button.command != 0 && button.text.empty() && DrawCellPicture(dc, button.command, cell)) continue;
    const std::wstring text = button.text.empty() ? button.label : button.text;
    // A stale list shorter than the buttons is allowed; the buttons beyond its end take the normal
    // colour.
    DrawCellText(dc, text, cell, i < stale.size() && stale[i] ? staleColour : textColour);
  }
  // Frees the strip from the context so that its owner can draw from it or delete it.
  SelectObject(dc, old);
  DeleteDC(dc);
}

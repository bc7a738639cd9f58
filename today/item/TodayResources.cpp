/*
 * Makes the library's resources in code instead of reading them from a binary: the icon is
 * computed pixel by pixel, the caption comes from the variant and the dialog template is built
 * once. Each lookup takes an identifier and gives an empty result for one it does not know.
 */
#include "today/item/TodayResources.h"

#include "platform/ui/controls/control_messages.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/gfx/icon.h"
#include "platform/ui/window/styles.h"
#include "today/item/TodayMessages.h"
#include "today/item/TodayVariant.h"

namespace {

// The 16 colours of the icons' palette.
constexpr plat::COLORREF kPalette[16] = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
    0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
// Positions in kPalette. A COLORREF keeps blue in its high byte, so 0x800000 is navy and 0xFFFF00
// is aqua.
enum : int { kBlack = 0, kNavy = 4, kGreen = 2, kWhite = 15, kAqua = 14 };

// A glider over a green ridge in the sky, framed by a one-pixel navy line, drawn
// for each image of the group at its own size.
int IconColourIndex(int x, int y, int size) {
  // The first test that fits wins, so the frame covers everything else. At size 16 the wing is row
  // 6 from x = 2 to 13, and the fuselage is row 7 at x = 7 and 8. The ridge begins at row 12
  // beside the frame and at row 11 in the middle.
  const int last = size - 1;
  if (x == 0 || y == 0 || x == last || y == last) return kNavy;
  const int wingRow = size * 3 / 8;
  if (y == wingRow && x >= size / 8 && x < size * 7 / 8) return kWhite;
  if (y == wingRow + 1 && x >= size * 7 / 16 && x < size * 9 / 16) return kBlack;  // fuselage
  if (y > size * 11 / 16 - (x < size / 2 ? x : last - x) / 4) return kGreen;
  return kAqua;
}

plat::MaskedImage IconImage(int size) {
  plat::MaskedImage image;
  image.width = image.height = size;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      image.colors.push_back(kPalette[IconColourIndex(x, y, size)]);
      // Every pixel is opaque, so the icon covers its whole square.
      image.opaque.push_back(1);
    }
  return image;
}

}  // namespace

plat::HICON LoadTodayIcon(int id, int size) {
  if (id != kTodayIconId || size <= 0) return nullptr;
  if (size == 16 || size == 32) return plat::CreateIconFromImage(IconImage(size));
  // Sizes under 16 shrink the 16-pixel image; all others start from the 32-pixel one, so 24 is
  // reduced and 48 enlarged.
  return plat::CreateIconFromImage(plat::ScaleMaskedImage(IconImage(size < 16 ? 16 : 32), size, size));
}

std::wstring LoadTodayString(const STodayVariant& variant, int id) {
  return id == kTodayCaptionId ? variant.caption : std::wstring();
}

const plat::DialogTemplate* TodayDialogTemplate(int id) {
  // Built at the first call and kept, so the returned pointer stays valid between calls.
  static const plat::DialogTemplate options = [] {
    plat::DialogTemplate t = plat::FontDialogTemplate(
        kTodayOptionsDialogId, plat::WS_POPUP | plat::WS_VISIBLE, L"Dialog", 186, 90,
        {{1, L"BUTTON", L"OK", 129, 7, 50, 14, plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_TABSTOP | plat::BS_DEFPUSHBUTTON},
         {2, L"BUTTON", L"Cancel", 129, 24, 50, 14, plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_TABSTOP | plat::BS_PUSHBUTTON}});
    return t;
  }();
  return id == kTodayOptionsDialogId ? &options : nullptr;
}

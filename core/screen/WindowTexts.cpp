/*
 * Reads each text back from its window and uses it as the translation key, for the window itself
 * and then its direct children.
 */
#include "core/screen/WindowTexts.h"

#include <string>

#include "core/locale/Localization.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/window.h"

namespace {

constexpr int kMaxTextLength = 1000;

void TranslateOne(plat::HWND window) {
  if (plat::GetWindowTextLength(window) > kMaxTextLength) return;
  std::wstring text = plat::GetWindowText(window);
  std::wstring translated;
  // An unchanged text is not set again, which spares needless updates.
  if (Translate(translated, 0, text) && translated != text) plat::SetWindowText(window, translated);
}

}  // namespace

void TranslateWindowTexts(plat::HWND window, const std::function<bool(int)>& filter) {
  if (!window) return;
  TranslateOne(window);
  for (plat::HWND child = plat::GetWindow(window, plat::GW_CHILD); child;
       child = plat::GetWindow(child, plat::GW_HWNDNEXT)) {
    // The filter is asked about children only; the window's own text is handled regardless.
    if (!filter || filter(plat::GetDlgCtrlID(child))) TranslateOne(child);
  }
}

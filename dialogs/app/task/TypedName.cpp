/*
 * Splits a row's name into typed text and remainder, and draws the two parts side by side.
 */
#include "dialogs/app/task/TypedName.h"

#include "platform/ui/gfx/gdi.h"

using namespace plat;

STypedName SplitTypedName(const std::wstring& name, const std::wstring& typed, bool focused) {
  if (!focused || typed.empty()) return {name, L""};
  // The cut goes by length alone, without comparing: name "Aspen" with typed "as" gives "as" and
  // "pen".
  return {typed, name.size() > typed.size() ? name.substr(typed.size()) : std::wstring()};
}

namespace {
int DrawAt(HDC dc, int x, int top, const std::wstring& text) {
  RECT line{x, top, x + 10000, top + 1000};
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &line, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
  SIZE size{};
  GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
  // The measured width makes this the x at which the next text continues.
  return x + size.cx;
}
}  // namespace

void DrawTypedName(HDC dc, int x, int top, const std::wstring& prefix, const STypedName& name) {
  const int after = DrawAt(dc, x, top, prefix + name.typed);
  if (name.rest.empty()) return;
  const COLORREF previous = SetTextColor(dc, RGB(255, 255, 0));
  DrawAt(dc, after, top, name.rest);
  // The dc is the caller's, so its text colour is put back.
  SetTextColor(dc, previous);
}

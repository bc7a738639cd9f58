/*
 * Measures text in a device context and shortens what is too wide. SetWindowTextFitted measures in
 * the window's own font and passes through FitTextToWidth to FitTextMeasured, which does the
 * shortening with whatever measure it is given.
 */
#include "core/screen/TextFit.h"

#include "platform/ui/gfx/gdi.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/message/messages.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/window.h"

plat::SIZE GetTextSizeDC(plat::HDC dc, const std::wstring& text) {
  const std::wstring measured = text.empty() ? L"H" : text;
  plat::SIZE size{0, 0};
  int fit = 0;
  plat::GetTextExtentExPointW(dc, measured.c_str(), static_cast<int>(measured.size()), 0, &fit, nullptr, &size);
  return size;
}

void FitTextMeasured(std::wstring& text, const plat::RECT& rect, int measuredWidth, int margin,
                     const std::function<int(const std::wstring&)>& width) {
  const int available = rect.right - rect.left - margin;
  if (measuredWidth <= available || text.empty()) return;
  std::wstring candidate;
  // With 94 pixels available and 10 per character, a text of 10 characters measures 100; 6
  // characters and the dots take 90 and are kept. When nothing fits, the loop ends with one
  // character and the dots.
  for (size_t keep = text.size(); keep >= 1; --keep) {
    candidate = text.substr(0, keep) + L"...";
    if (width(candidate) < available) break;
  }
  text = candidate;
}

void FitTextToWidth(std::wstring& text, plat::HDC dc, const plat::RECT& rect, int measuredWidth, int margin) {
  FitTextMeasured(text, rect, measuredWidth, margin, [dc](const std::wstring& t) { return GetTextSizeDC(dc, t).cx; });
}

void SetWindowTextFitted(plat::HWND window, const std::wstring& text) {
  if (!plat::IsWindow(window)) return;
  plat::RECT client{};
  plat::GetClientRect(window, &client);
  plat::HDC dc = plat::GetDC(window);
  std::wstring fitted = text;
  if (dc) {
    const auto font = reinterpret_cast<plat::HGDIOBJ>(plat::SendMessage(window, plat::WM_GETFONT, 0, 0));
    // A new context does not carry the window's font, and measuring without it would give the
    // wrong width.
    plat::HGDIOBJ old = font ? plat::SelectObject(dc, font) : nullptr;
    FitTextToWidth(fitted, dc, client, GetTextSizeDC(dc, fitted).cx, 6);
    if (old) plat::SelectObject(dc, old);
    plat::ReleaseDC(window, dc);
  }
  plat::SetWindowText(window, fitted);
}

std::wstring UnescapeAmpersands(const std::wstring& text) {
  std::wstring out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] < 32) continue;
    out += text[i];
    // The second of a pair is skipped, so "&&&" gives "&&" and a single "&" stays.
    if (text[i] == L'&' && i + 1 < text.size() && text[i + 1] == L'&') ++i;
  }
  return out;
}

#include <cwctype>

#include "app/ui/dialogs/MeasuredFonts.h"
#include "app/ui/dialogs/VtxDialog.h"
#include "core/screen/ScreenMetrics.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/text_measure.h"

using namespace plat;

namespace {

constexpr int32_t kLargestPoints = 72;

bool SameFace(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i]))) return false;
  }
  return true;
}

// Average letter width and line height of a face at a size; the system's units when it cannot be made.
SIZE CharacterSize(const std::wstring& face, int32_t pointSize) {
  const int height = -static_cast<int>(pointSize * GetScreenConfig().dpi / 72.0 + 0.5);
  HFONT font = CreateLayoutFont(face, height, 400);
  const long units = GetDialogBaseUnits();
  if (font == nullptr) return SIZE{LOWORD(static_cast<uintptr_t>(units)), HIWORD(static_cast<uintptr_t>(units))};
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(font));
  static constexpr wchar_t kLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  SIZE extent{0, 0};
  GetTextExtentPoint32(dc, kLetters, 52, &extent);
  TEXTMETRICW tm{};
  GetTextMetrics(dc, &tm);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(reinterpret_cast<HGDIOBJ>(font));
  return SIZE{(extent.cx + 26) / 52, tm.tmHeight + tm.tmExternalLeading};
}

void SetFont(DialogTemplate& tmpl, const std::wstring& face, int32_t size) {
  tmpl.style |= DS_SETFONT;
  tmpl.fontFace = face;
  tmpl.pointSize = size;
}

// The area a fitted font was fitted to; none for a font given as it is.
struct SFitArea {
  bool set = false;
  RECT area{};
};

SFitArea* FitAreaOf(const MeasuredFont& font) {
  static SFitArea dialog, page;
  return &font == &DialogFont() ? &dialog : &font == &PageFont() ? &page : nullptr;
}

bool Fits(const DialogTemplate& tmpl, const RECT& area) {
  int w = 0;
  int h = 0;
  MeasureDialogTemplate(tmpl, w, h);
  return w <= area.Width() && h <= area.Height() + ScaleY(3);
}

}  // namespace

void SetMeasuredFontArea(const MeasuredFont& font, const RECT* area) {
  if (SFitArea* fit = FitAreaOf(font)) *fit = area ? SFitArea{true, *area} : SFitArea{};
}

MeasuredFont& DialogFont() {
  static MeasuredFont font;
  return font;
}

MeasuredFont& PageFont() {
  static MeasuredFont font;
  return font;
}

void ApplyMeasuredFont(const MeasuredFont& font, DialogTemplate& tmpl) {
  if (font.pointSize <= 0 || !(tmpl.style & DS_SETFONT) || !SameFace(tmpl.fontFace, font.face)) return;
  const int32_t own = tmpl.pointSize;
  SetFont(tmpl, font.face, font.pointSize);
  // A fitted size grows a template larger than most no further than the area
  // it was fitted to, and never makes it smaller than its own.
  const SFitArea* fit = FitAreaOf(font);
  if (!fit || !fit->set) return;
  while (tmpl.pointSize > own && !Fits(tmpl, fit->area)) SetFont(tmpl, font.face, tmpl.pointSize - 1);
}

void DialogUnitsToPixels(const std::wstring& face, int32_t pointSize, int cx, int cy, int& width, int& height) {
  const SIZE c = CharacterSize(face, pointSize);
  width = static_cast<int>(static_cast<int64_t>(cx) * c.cx / 4);
  height = static_cast<int>(static_cast<int64_t>(cy) * c.cy / 8);
}

void MeasureDialogTemplate(const DialogTemplate& tmpl, int& width, int& height) {
  if (!(tmpl.style & DS_SETFONT)) {
    const long units = GetDialogBaseUnits();
    width = tmpl.cx * LOWORD(static_cast<uintptr_t>(units)) / 4;
    height = tmpl.cy * HIWORD(static_cast<uintptr_t>(units)) / 8;
    return;
  }
  DialogUnitsToPixels(tmpl.fontFace, tmpl.pointSize, tmpl.cx, tmpl.cy, width, height);
}

void FitDialogFont(const RECT& available, int32_t templateId, std::wstring& face, int32_t& pointSize) {
  face.clear();
  pointSize = -1;
  auto found = FindDialogTemplate(templateId);
  if (!found) return;
  DialogTemplate tmpl = *found;
  int w = 0;
  int h = 0;
  MeasureDialogTemplate(tmpl, w, h);
  const int W = available.Width();
  const int H = available.Height() + ScaleY(3);
  auto measureAt = [&](int32_t size) {
    SetFont(tmpl, tmpl.fontFace, size);
    MeasureDialogTemplate(tmpl, w, h);
  };
  if (h > H || h < H * 8 / 10) {
    int32_t s = h > 0 ? tmpl.pointSize * H / h : tmpl.pointSize;
    measureAt(s);
    while (h > H && s > 1) measureAt(--s);
    if (h < H * 8 / 10) {
      // A face that does not grow (no such font) stops at the largest size.
      do {
        measureAt(++s);
      } while (h < H * 8 / 10 && s < kLargestPoints);
      --s;  // the template keeps the font of the last measurement, one point larger
    }
    face = tmpl.fontFace;
    pointSize = s;
  }
  if (w > W) {
    int32_t s = tmpl.pointSize;
    while (w > W && s > 1) measureAt(--s);
    face = tmpl.fontFace;
    pointSize = s;
  }
}

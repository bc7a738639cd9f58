/*
 * Holds each picture as a DIB section whose handle, description and pixel pointer are set and
 * cleared together. Create builds a header with a grey palette or colour masks and passes it to
 * CreateFromInfo, where the bitmap is made. The free functions compare a picture with the probed
 * screen format and, where it differs, blit it into a new one.
 */
#include "render/picture/DibImage.h"

#include <algorithm>
#include <cstring>

#include "platform/ui/gfx/gdi.h"
#include "render/picture/ScreenFormat.h"

CDibImage::CDibImage() { GetScreenFormatRecord(); }

CDibImage::~CDibImage() { Free(); }

// Deleting the bitmap also releases its pixels, so m_bits and the sizes must go with it; on an
// empty picture this has no effect.
void CDibImage::Free() {
  if (m_bitmap) plat::DeleteObject(m_bitmap);
  m_bitmap = nullptr;
  m_bm = plat::BITMAP{};
  m_info.reset();
  m_bits = nullptr;
}

uint32_t CDibImage::GetMask(int i) const {
  if (!m_info || i < 0 || i > 2) return 0;
  uint32_t mask;
  std::memcpy(&mask, &m_info->bmiColors[i], sizeof mask);
  return mask;
}

// info must not come from this picture's own GetInfo(): Free releases that description before the
// copy is taken.
uint8_t* CDibImage::CreateFromInfo(const plat::BITMAPINFO& info) {
  Free();
  m_info = std::make_unique<plat::BITMAPINFO>(info);
  void* bits = nullptr;
  m_bitmap = plat::CreateDIBSection(nullptr, m_info.get(), plat::DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!m_bitmap || !bits) {
    Free();
    return nullptr;
  }
  plat::GetObject(m_bitmap, sizeof m_bm, &m_bm);
  m_bits = static_cast<uint8_t*>(bits);
  return m_bits;
}

uint8_t* CDibImage::Create(int width, int height, int bpp, const plat::DIBSECTION* masks, bool grey) {
  Free();
  if (width <= 0 || height <= 0) return nullptr;
  plat::BITMAPINFO info{};
  if (bpp >= 1 && bpp <= 14) {
    // No system palette here: palette pictures get the grey ramp.
    const int n = bpp > 8 ? 256 : 1 << bpp;
    // Spreads the levels from black to white: 4 bits give n = 16 and step 17, so 0, 17 up to 255;
    // 8 bits give step 1, the index itself.
    const int step = 255 / (n - 1);
    for (int i = 0; i < n; ++i) {
      const uint8_t level = static_cast<uint8_t>((i * step) % 256);
      info.bmiColors[i] = plat::RGBQUAD{level, level, level, 0};
    }
    bpp = std::min(bpp, 8);
  }
  (void)grey;
  info.bmiHeader.biSize = 40;
  info.bmiHeader.biWidth = width;
  // Positive means bottom-up rows, the order Line() counts on.
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = static_cast<plat::WORD>(bpp);
  info.bmiHeader.biCompression = plat::BI_RGB;
  if (masks && (bpp == 16 || bpp == 32)) {
    const uint32_t defaults16[3] = {0xF800, 0x07E0, 0x001F}, defaults32[3] = {0xFF0000, 0xFF00, 0xFF};
    info.bmiHeader.biCompression = plat::BI_BITFIELDS;
    for (int i = 0; i < 3; ++i) {
      uint32_t m = masks->dsBitfields[i];
      if (!m) m = bpp == 16 ? defaults16[i] : defaults32[i];
      std::memcpy(&info.bmiColors[i], &m, sizeof m);
    }
  }
  return CreateFromInfo(info);
}

// On a palette screen the masks are zero and the depth is below 16, so Create ignores them and
// makes the grey ramp.
std::unique_ptr<CDibImage> CreateScreenImage(int width, int height) {
  const ScreenFormat& f = GetScreenFormatRecord();
  plat::DIBSECTION masks{};
  masks.dsBitfields[0] = f.red;
  masks.dsBitfields[1] = f.green;
  masks.dsBitfields[2] = f.blue;
  auto image = std::make_unique<CDibImage>();
  if (!image->Create(width, height, f.bitsPerPixel, &masks, false)) return nullptr;
  return image;
}

bool IsScreenFormatImage(const CDibImage* image) {
  if (!image || !image->GetHandle()) return false;
  const ScreenFormat& f = GetScreenFormatRecord();
  if (image->GetBitsPerPixel() != f.bitsPerPixel) return false;
  return image->GetCompression() != plat::BI_BITFIELDS ||
         (image->GetMask(0) == f.red && image->GetMask(1) == f.green && image->GetMask(2) == f.blue);
}

// Without BI_BITFIELDS the colour entries hold no masks, so the compression must match too; a
// plain BI_RGB 32-bit picture therefore fails IsXrgb8888Image.
static bool HasMasks(const CDibImage* image, int bpp, uint32_t r, uint32_t g, uint32_t b) {
  return image && image->GetBitsPerPixel() == bpp && image->GetCompression() == plat::BI_BITFIELDS &&
         image->GetMask(0) == r && image->GetMask(1) == g && image->GetMask(2) == b;
}

bool IsRgb565Image(const CDibImage* image) { return HasMasks(image, 16, 0xF800, 0x07E0, 0x001F); }
bool IsXrgb8888Image(const CDibImage* image) { return HasMasks(image, 32, 0xFF0000, 0xFF00, 0xFF); }
bool Is24BitImage(const CDibImage* image) { return image && image->GetBitsPerPixel() == 24; }
int GetBytesPerPixel(const CDibImage* image) { return image ? image->GetBitsPerPixel() / 8 : 0; }

// Takes the picture over: after a conversion, or a failure to make the copy, the original is gone
// and only the result may be used.
std::unique_ptr<CDibImage> ConvertToScreenFormat(std::unique_ptr<CDibImage> image) {
  if (!image || IsScreenFormatImage(image.get())) return image;
  auto copy = CreateScreenImage(image->GetWidth(), image->GetHeight());
  if (!copy) return nullptr;
  plat::HDC from = plat::CreateCompatibleDC(nullptr), to = plat::CreateCompatibleDC(nullptr);
  plat::HGDIOBJ oldFrom = plat::SelectObject(from, image->GetHandle());
  plat::HGDIOBJ oldTo = plat::SelectObject(to, copy->GetHandle());
  plat::BitBlt(to, 0, 0, image->GetWidth(), image->GetHeight(), from, 0, 0, plat::SRCCOPY);
  // Both bitmaps leave their contexts before these are deleted and before the original is
  // destroyed, as GDI cannot delete a bitmap that is still selected.
  plat::SelectObject(from, oldFrom);
  plat::SelectObject(to, oldTo);
  plat::DeleteDC(from);
  plat::DeleteDC(to);
  return copy;
}

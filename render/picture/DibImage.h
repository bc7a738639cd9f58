#pragma once
// The program's in-memory picture: a device-independent bitmap section whose
// rows are stored bottom-up (the first row in memory is the bottom line), each
// padded to a multiple of 4 bytes.
#include <cstdint>
#include <memory>

#include "platform/ui/gfx/gdi_types.h"

class CDibImage {
 public:
  CDibImage();
  ~CDibImage();
  CDibImage(const CDibImage&) = delete;
  CDibImage& operator=(const CDibImage&) = delete;

  void Free();
  // masks: a DIBSECTION whose bit fields give the masks of 16- and 32-bit
  // pictures (zeros replaced by 565, respectively 888), or null. Returns the
  // pixels, null on failure.
  uint8_t* Create(int width, int height, int bitsPerPixel, const plat::DIBSECTION* masks, bool grey);
  // A picture over a complete bitmap description (header and palette or masks).
  uint8_t* CreateFromInfo(const plat::BITMAPINFO& info);

  plat::HBITMAP GetHandle() const { return m_bitmap; }
  const plat::BITMAP& GetBitmap() const { return m_bm; }
  const plat::BITMAPINFO* GetInfo() const { return m_info.get(); }
  uint8_t* GetBits() const { return m_bits; }
  int GetWidth() const { return m_bm.bmWidth; }
  int GetHeight() const { return m_bm.bmHeight; }
  int GetStride() const { return m_bm.bmWidthBytes; }
  int GetBitsPerPixel() const { return m_bm.bmBitsPixel; }
  // Pointer to picture line y (0 = top line).
  uint8_t* Line(int y) const { return m_bits + static_cast<size_t>(GetHeight() - 1 - y) * GetStride(); }
  uint32_t GetCompression() const { return m_info ? m_info->bmiHeader.biCompression : 0; }
  uint32_t GetMask(int i) const;

 private:
  plat::HBITMAP m_bitmap = nullptr;
  plat::BITMAP m_bm{};
  std::unique_ptr<plat::BITMAPINFO> m_info;
  uint8_t* m_bits = nullptr;
};

// A new picture in the screen format, or null.
std::unique_ptr<CDibImage> CreateScreenImage(int width, int height);
// The picture itself when already in the screen format, else a converted copy.
std::unique_ptr<CDibImage> ConvertToScreenFormat(std::unique_ptr<CDibImage> image);
bool IsScreenFormatImage(const CDibImage* image);
bool IsRgb565Image(const CDibImage* image);
bool IsXrgb8888Image(const CDibImage* image);
bool Is24BitImage(const CDibImage* image);
int GetBytesPerPixel(const CDibImage* image);

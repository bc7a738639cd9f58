// BMP pictures. Every header field is checked against the file before use and
// every copy is bounded by both the file and the bitmap made for it.
#include <algorithm>
#include <cstring>

#include "core/io/StrmPtr.h"
#include "render/picture/DecodeImage.h"
#include "render/picture/StreamBytes.h"
#include "terrain/TerrainFormat.h"

namespace {

constexpr uint32_t kFileHeader = 14;
constexpr uint32_t kInfoHeader = 40;

// The bitmap description of the file, or false when it does not hold together.
bool ReadInfo(const uint8_t* p, uint32_t size, uint32_t dataOffset, plat::BITMAPINFO* info) {
  const uint32_t headerSize = vtm::Get<uint32_t>(p, kFileHeader);
  if (headerSize < kInfoHeader || kFileHeader + headerSize > dataOffset) return false;
  std::memcpy(&info->bmiHeader, p + kFileHeader, kInfoHeader);
  plat::BITMAPINFOHEADER& h = info->bmiHeader;
  h.biSize = kInfoHeader;
  const int bpp = h.biBitCount;
  if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN || h.biPlanes != 1) return false;
  if (int64_t(h.biWidth) * std::abs(h.biHeight) > kMaxPicturePixels) return false;
  if (bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  if (h.biCompression == plat::BI_BITFIELDS) {
    if ((bpp != 16 && bpp != 32) || kFileHeader + kInfoHeader + 12 > dataOffset) return false;
    std::memcpy(info->bmiColors, p + kFileHeader + kInfoHeader, 12);
  } else if (h.biCompression != plat::BI_RGB) {
    return false;
  }
  if (bpp == 8) {
    const uint32_t paletteStart = kFileHeader + headerSize;
    const uint32_t room = (dataOffset - paletteStart) / 4;
    const uint32_t colours = std::min<uint32_t>({h.biClrUsed ? h.biClrUsed : 256u, 256u, room});
    std::memcpy(info->bmiColors, p + paletteStart, colours * 4);
  }
  (void)size;
  return true;
}

}  // namespace

std::unique_ptr<CDibImage> DecodeBmp(CStrm* stream, uint32_t offset) {
  StreamBytes bytes;
  if (!ViewStream(L"BmpFromStream", stream, offset, &bytes)) return nullptr;
  const uint8_t* p = bytes.data;
  if (bytes.size < kFileHeader + kInfoHeader || p[0] != 'B' || p[1] != 'M') return nullptr;
  const uint32_t fileSize = vtm::Get<uint32_t>(p, 2);
  const uint32_t dataOffset = vtm::Get<uint32_t>(p, 10);
  if (dataOffset < kFileHeader + kInfoHeader || dataOffset > bytes.size) return nullptr;
  plat::BITMAPINFO info{};
  if (!ReadInfo(p, bytes.size, dataOffset, &info)) return nullptr;
  const bool topDown = info.bmiHeader.biHeight < 0;
  info.bmiHeader.biHeight = std::abs(info.bmiHeader.biHeight);
  auto image = std::make_unique<CDibImage>();
  if (!image->CreateFromInfo(info)) return nullptr;
  // The declared pixel data, as far as the file holds them and the bitmap takes them.
  const uint64_t stride = image->GetStride(), height = image->GetHeight();
  const uint64_t declared = fileSize > dataOffset ? fileSize - dataOffset : 0;
  const uint64_t length = std::min<uint64_t>({declared, bytes.size - dataOffset, stride * height});
  const uint8_t* pixels = p + dataOffset;
  if (!topDown) {
    std::memcpy(image->GetBits(), pixels, length);
  } else {
    for (uint64_t row = 0; row * stride < length; ++row)
      std::memcpy(image->Line(static_cast<int>(row)), pixels + row * stride, std::min(stride, length - row * stride));
  }
  return image;
}

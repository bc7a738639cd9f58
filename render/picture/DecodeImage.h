#pragma once
// Pictures from streams: BMP, JPEG and PNG, chosen by the file extension. The
// result keeps the decoder's format (a BMP its own; JPEG and PNG 24-bit colour
// or 8-bit grey); a damaged or unsupported picture gives null.
#include <cstdint>
#include <memory>

#include "render/picture/DibImage.h"

class CStrm;

std::unique_ptr<CDibImage> DecodeImageByExtension(const wchar_t* extension, CStrm* stream, uint32_t offset);
std::unique_ptr<CDibImage> DecodeBmp(CStrm* stream, uint32_t offset);
std::unique_ptr<CDibImage> DecodeJpeg(CStrm* stream, uint32_t offset);
std::unique_ptr<CDibImage> DecodePng(CStrm* stream, uint32_t offset);

// Pictures larger than this are refused rather than allocated.
inline constexpr int64_t kMaxPicturePixels = 64LL * 1024 * 1024;

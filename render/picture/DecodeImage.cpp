/*
 * Upper-cases the extension, dot included, and passes the stream and offset to the matching
 * decoder; a null argument or an unknown extension gives null.
 */
#include "render/picture/DecodeImage.h"

#include <cwctype>
#include <string>

std::unique_ptr<CDibImage> DecodeImageByExtension(const wchar_t* extension, CStrm* stream, uint32_t offset) {
  if (!extension || !stream) return nullptr;
  std::wstring ext(extension);
  for (wchar_t& c : ext) c = static_cast<wchar_t>(std::towupper(c));
  if (ext == L".JPG" || ext == L".JPEG") return DecodeJpeg(stream, offset);
  if (ext == L".PNG") return DecodePng(stream, offset);
  if (ext == L".BMP") return DecodeBmp(stream, offset);
  return nullptr;
}

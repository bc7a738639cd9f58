// Picture decoders on arbitrary bytes: the first byte picks BMP, JPEG or PNG.
#include <cstddef>
#include <cstdint>

#include "core/io/StrmMem.h"
#include "render/picture/DecodeImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > (1u << 20)) return 0;
  static const wchar_t* kExtensions[3] = {L".bmp", L".jpg", L".png"};
  CStrmMem stream(data + 1, static_cast<uint32_t>(size - 1));
  DecodeImageByExtension(kExtensions[data[0] % 3], &stream, 0);
  return 0;
}

// JPEG pictures through libjpeg. The library's own error manager would end the
// process on a damaged picture; ours unwinds to the loader, which returns null.
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "core/io/StrmPtr.h"
#include "render/picture/DecodeImage.h"
#include "render/picture/StreamBytes.h"

// After the project's headers: the library defines TRUE and FALSE as macros.
#include <jpeglib.h>

namespace {

struct ErrorManager {
  jpeg_error_mgr base;
  jmp_buf unwind;
};

[[noreturn]] void OnError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->unwind, 1);
}

void OnMessage(j_common_ptr) {}  // warnings stay quiet

// Everything the unwinding jump may skip lives outside the function that sets it.
struct Decoder {
  jpeg_decompress_struct info{};
  ErrorManager errors{};
  std::unique_ptr<CDibImage> image;
  std::unique_ptr<uint8_t[]> line;
};

bool Run(Decoder& d, const uint8_t* data, uint32_t size) {
  if (setjmp(d.errors.unwind)) return false;
  jpeg_mem_src(&d.info, data, size);
  if (jpeg_read_header(&d.info, TRUE) != JPEG_HEADER_OK) return false;
  const bool grey = d.info.jpeg_color_space == JCS_GRAYSCALE;
  d.info.out_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGR;  // the byte order of DIB pixels
  if (!jpeg_start_decompress(&d.info)) return false;
  const int components = d.info.output_components;
  const int width = static_cast<int>(d.info.output_width), height = static_cast<int>(d.info.output_height);
  if (height <= 0 || int64_t(width) * height > kMaxPicturePixels || components != (grey ? 1 : 3)) return false;
  d.image = std::make_unique<CDibImage>();
  if (!d.image->Create(width, height, grey ? 8 : 24, nullptr, grey)) return false;
  const size_t rowBytes = static_cast<size_t>(width) * components;
  d.line = std::make_unique<uint8_t[]>(rowBytes);
  while (d.info.output_scanline < d.info.output_height) {
    const int y = static_cast<int>(d.info.output_scanline);
    JSAMPROW row = d.line.get();
    if (jpeg_read_scanlines(&d.info, &row, 1) != 1) return false;
    std::memcpy(d.image->Line(y), d.line.get(), rowBytes);
  }
  jpeg_finish_decompress(&d.info);
  return true;
}

}  // namespace

std::unique_ptr<CDibImage> DecodeJpeg(CStrm* stream, uint32_t offset) {
  StreamBytes bytes;
  if (!ViewStream(L"JpgFromStream", stream, offset, &bytes)) return nullptr;
  auto d = std::make_unique<Decoder>();
  d->info.err = jpeg_std_error(&d->errors.base);
  d->errors.base.error_exit = OnError;
  d->errors.base.output_message = OnMessage;
  jpeg_create_decompress(&d->info);
  const bool ok = Run(*d, bytes.data, bytes.size);
  jpeg_destroy_decompress(&d->info);
  return ok ? std::move(d->image) : nullptr;
}

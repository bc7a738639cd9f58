// PNG pictures through libpng, created for the library's own version (an old
// fixed version string is refused by current libpng). Errors unwind to the
// loader, which returns null.
#include <png.h>

#include <cstring>

#include "core/io/Strm.h"
#include "core/io/StrmUtil.h"
#include "render/picture/DecodeImage.h"

namespace {

// Must fill the whole length or not return: a failed read and a short one both go to png_error,
// which jumps back to the setjmp in Run, so a truncated file ends as a null picture.
void ReadFromStream(png_structp png, png_bytep data, png_size_t length) {
  auto* stream = static_cast<CStrm*>(png_get_io_ptr(png));
  uint32_t got = 0;
  if (stream->Read(data, static_cast<uint32_t>(length), &got) != STRM_OK) png_error(png, "PNG Read Error 1");
  if (got != length) png_error(png, "PNG Read Error 2");
}

void OnWarning(png_structp, png_const_charp) {}

[[noreturn]] void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Lives in DecodePng rather than in Run, so the handles and a half-filled image survive the jump
// and are still released there.
struct Reader {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::unique_ptr<CDibImage> image;
};

bool Run(Reader& r, CStrm* stream) {
  if (setjmp(png_jmpbuf(r.png))) return false;
  png_set_read_fn(r.png, stream, ReadFromStream);
  // A side above 16384 fails while the header is read; 16384 x 16384 would still exceed
  // kMaxPicturePixels, hence the second check below.
  png_set_user_limits(r.png, 16384, 16384);
  // Leaves 8-bit samples without alpha, palettes expanded to colour, in BGR order: one channel
  // gives depth 8, three give 24.
  png_read_png(r.png, r.info,
               PNG_TRANSFORM_STRIP_16 | PNG_TRANSFORM_STRIP_ALPHA | PNG_TRANSFORM_EXPAND | PNG_TRANSFORM_BGR,
               nullptr);
  const int width = static_cast<int>(png_get_image_width(r.png, r.info));
  const int height = static_cast<int>(png_get_image_height(r.png, r.info));
  const int depth = png_get_bit_depth(r.png, r.info) * png_get_channels(r.png, r.info);
  if ((depth != 8 && depth != 24) || int64_t(width) * height > kMaxPicturePixels) return false;
  const bool grey = (png_get_color_type(r.png, r.info) & PNG_COLOR_MASK_COLOR) == 0;
  r.image = std::make_unique<CDibImage>();
  if (!r.image->Create(width, height, depth, nullptr, grey)) return false;
  png_bytepp rows = png_get_rows(r.png, r.info);
  const size_t rowBytes = static_cast<size_t>(width) * depth / 8;
  // Line(y) turns libpng's top-down rows into the bottom-up bitmap.
  for (int y = 0; y < height; ++y) std::memcpy(r.image->Line(y), rows[y], rowBytes);
  return true;
}

}  // namespace

std::unique_ptr<CDibImage> DecodePng(CStrm* stream, uint32_t offset) {
  if (!stream || offset >= GetStreamSize(stream)) return nullptr;
  if (stream->Seek(static_cast<int32_t>(offset), STRM_BEGIN, nullptr) != STRM_OK) return nullptr;
  Reader r;
  r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (!r.png) return nullptr;
  r.info = png_create_info_struct(r.png);
  const bool ok = r.info && Run(r, stream);
  // Also frees the decoded rows, which belong to info; on success Run has already copied them.
  png_destroy_read_struct(&r.png, r.info ? &r.info : nullptr, nullptr);
  return ok ? std::move(r.image) : nullptr;
}

/*
 * Joins the recorder link to the converter: the image is read whole into memory, so the table of
 * record lengths at its end is at hand from the first record, and a converter made for this call
 * writes the IGC text.
 */
#include "core/io/Strm.h"
#include "drivers/norvik/convert/NvkConverter.h"
#include "drivers/norvik/link/CommLink.h"

namespace {

bool ReadWholeStream(CStrm& in, std::vector<uint8_t>& image) {
  uint32_t size = 0, position = 0, got = 0;
  if (in.Seek(0, STRM_END_POS, &size) != STRM_OK || in.Seek(0, STRM_BEGIN, &position) != STRM_OK) return false;
  image.resize(size);
  return size == 0 || (in.Read(image.data(), size, &got) == STRM_OK && got == size);
}

}  // namespace

int CCommLink::ConvertFlightToIgc(CStrm& out, CStrm& in, std::string* damage) {
  std::vector<uint8_t> image;
  if (!ReadWholeStream(in, image)) {
    if (damage) *damage = "the image cannot be read";
    return kNvkShortImage;
  }
  Progress(0, kProgressDecode);
  CNvkConverter converter;
  const int rc = converter.Convert(image.data(), image.size(), out,
                                  [this](int64_t done, int64_t total) { ProgressPercent(done, total); });
  // Copied after success too, which leaves the caller's text empty.
  if (damage) *damage = converter.Damage();
  return rc;
}

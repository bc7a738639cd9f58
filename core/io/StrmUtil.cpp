/*
 * Small stream helpers built on Seek, CopyTo and Write, which turn short transfers into failures.
 */
#include "core/io/StrmUtil.h"

#include <cstring>

#include "core/text/ConverterBase.h"

std::unique_ptr<CStrmFile> OpenFileStream(const std::wstring& path) {
  auto stream = std::make_unique<CStrmFile>(path, plat::OPEN_EXISTING, plat::GENERIC_READ, plat::FILE_SHARE_READ, 0);
  if (!stream->IsOpen()) return nullptr;
  return stream;
}

uint32_t GetStreamSize(CStrm* stream) {
  if (!stream) return 0;
  uint32_t current = 0, end = 0;
  if (stream->Seek(0, STRM_CURRENT, &current) != STRM_OK) return 0;
  if (stream->Seek(0, STRM_END_POS, &end) != STRM_OK) return 0;
  // Puts the stream back where the caller had it, so that measuring does not disturb a read in
  // progress.
  stream->Seek(static_cast<int32_t>(current), STRM_BEGIN, nullptr);
  return end;
}

uint32_t CopyStreamAll(CStrm* source, CStrm* dest) {
  if (!source || !dest) return STRM_IO_ERROR;
  if (source->Seek(0, STRM_BEGIN, nullptr) != STRM_OK) return STRM_IO_ERROR;
  // Measuring comes after the rewind and returns to position 0, so the copy starts at the first
  // byte.
  uint32_t size = GetStreamSize(source);
  uint32_t read = 0, written = 0;
  uint32_t status = source->CopyTo(dest, size, &read, &written);
  if (status != STRM_OK) return status;
  // A copy can report success and still have written fewer bytes than measured; that counts as an
  // error.
  return written < size ? STRM_IO_ERROR : STRM_OK;
}

bool WriteStreamText(CStrm* stream, CConverterBase& converter, const std::wstring& text) {
  if (!stream) return false;
  const char* bytes = converter.ToMultiByte(text);
  const uint32_t length = static_cast<uint32_t>(strlen(bytes));
  uint32_t written = 0;
  return stream->Write(bytes, length, &written) == STRM_OK && written == length;
}

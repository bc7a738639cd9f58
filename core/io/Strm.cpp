/*
 * Provides the default copy between two streams, using only their Read and Write through a heap
 * buffer.
 */
#include "core/io/Strm.h"

#include <memory>
#include <new>

uint32_t CStrm::CopyTo(CStrm* dest, uint32_t length, uint32_t* totalRead, uint32_t* totalWritten) {
  if (totalRead) *totalRead = 0;
  if (totalWritten) *totalWritten = 0;
  if (!dest) return STRM_INVALID;
  std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[kStrmCopyChunk]);
  if (!buffer) return STRM_NO_MEMORY;
  uint32_t read = 0, written = 0, remaining = length;
  while (remaining > 0) {
    uint32_t want = remaining < kStrmCopyChunk ? remaining : kStrmCopyChunk;
    uint32_t got = 0, put = 0;
    Read(buffer.get(), want, &got);
    // A source that ends early is no error; the totals tell how much was copied. A length of 40000
    // goes as 16384, 16384 and 7232 bytes.
    if (got == 0) break;
    dest->Write(buffer.get(), got, &put);
    if (put != got) return STRM_IO_ERROR;
    read += got;
    written += put;
    if (got == remaining) break;
    remaining -= got;
  }
  if (totalRead) *totalRead = read;
  if (totalWritten) *totalWritten = written;
  return STRM_OK;
}

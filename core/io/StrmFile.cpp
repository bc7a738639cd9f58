/*
 * Puts a platform file behind the stream interface, turning its results into stream statuses and
 * its 64-bit positions into 32-bit ones. The constructor opens the file, so callers check IsOpen
 * or GetOpenResult before using the stream.
 */
#include "core/io/StrmFile.h"

// The initializer uses m_file, which must therefore stay declared before m_openResult.
CStrmFile::CStrmFile(const std::wstring& path, uint32_t disposition, uint32_t access, uint32_t share,
                     uint32_t flags)
    : m_openResult(m_file.Open(path, access, share, disposition, flags)) {}

uint32_t CStrmFile::Read(void* buffer, uint32_t length, uint32_t* count) {
  return m_file.Read(buffer, length, count) == 0 ? STRM_OK : STRM_IO_ERROR;
}

uint32_t CStrmFile::Write(const void* buffer, uint32_t length, uint32_t* count) {
  return m_file.Write(buffer, length, count) == 0 ? STRM_OK : STRM_IO_ERROR;
}

uint32_t CStrmFile::Seek(int32_t offset, int origin, uint32_t* newPosition) {
  int64_t pos = m_file.Seek(offset, origin);
  if (pos < 0 || pos > UINT32_MAX) return STRM_IO_ERROR;
  if (newPosition) *newPosition = static_cast<uint32_t>(pos);
  return STRM_OK;
}

uint32_t CStrmFile::SetSize(uint32_t size) {
  // The file ends where its position stands, so the position is moved to size first. From 30 with
  // size 50 it returns to 30; from 100 it stays at 50.
  int64_t remembered = m_file.Seek(0, plat::FILE_CURRENT);
  if (remembered < 0 || m_file.Seek(size, plat::FILE_BEGIN) < 0 || m_file.SetEndOfFile() != 0) return STRM_IO_ERROR;
  if (remembered < size) m_file.Seek(remembered, plat::FILE_BEGIN);
  return STRM_OK;
}

uint32_t CStrmFile::GetBuffer(uint8_t** data, uint32_t* size) {
  if (data) *data = nullptr;
  if (size) *size = 0;
  return STRM_INVALID;
}

bool CStrmFile::Flush() { return m_file.IsOpen() && m_file.Flush() == 0; }

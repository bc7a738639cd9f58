#pragma once
// The stream interface that many of the system's files are read and written
// through. Positions and offsets are 32-bit; every operation returns a status.
#include <cstdint>

#include "core/objects/SyncObj.h"

enum StrmStatus : uint32_t {
  STRM_OK = 0,
  STRM_END = 1,         // nothing left to read
  STRM_NO_MEMORY = 2,
  STRM_INVALID = 3,     // invalid argument or operation not supported
  STRM_IO_ERROR = 4,    // input/output failure, short transfer or no buffer
};

enum StrmOrigin : int { STRM_BEGIN = 0, STRM_CURRENT = 1, STRM_END_POS = 2 };

class CStrm {
 public:
  CStrm() = default;
  virtual ~CStrm() = default;
  CStrm(const CStrm&) = delete;
  CStrm& operator=(const CStrm&) = delete;

  virtual uint32_t Read(void* buffer, uint32_t length, uint32_t* count) = 0;
  virtual uint32_t Write(const void* buffer, uint32_t length, uint32_t* count) = 0;
  virtual uint32_t Seek(int32_t offset, int origin, uint32_t* newPosition) = 0;
  virtual uint32_t SetSize(uint32_t size) = 0;
  // Copies length bytes from the current position to dest, 16 KB at a time.
  virtual uint32_t CopyTo(CStrm* dest, uint32_t length, uint32_t* totalRead, uint32_t* totalWritten);
  virtual uint32_t GetBuffer(uint8_t** data, uint32_t* size) = 0;
  // The underlying object: a memory stream's data, a file stream's file.
  virtual void* GetHandle() = 0;
  virtual bool IsOpen() { return true; }
  // The stream's own operations take no lock; users sharing a stream bracket
  // their seek-and-read sequences with these.
  virtual void Lock() { m_lock.Enter(); }
  virtual void Unlock() { m_lock.Leave(); }

 private:
  CCritSec m_lock;
};

inline constexpr uint32_t kStrmCopyChunk = 16384;

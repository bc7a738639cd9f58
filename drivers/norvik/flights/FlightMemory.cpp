// The flight directory and the download of one flight's memory: the selected
// ranges of the memory ring, block by block, then the record-length trailer.
#include <algorithm>

#include "drivers/framework/log/DrvLog.h"
#include "drivers/norvik/flights/FlightSpan.h"
#include "drivers/norvik/link/BlockCrc.h"
#include "drivers/norvik/link/CommLink.h"
#include "drivers/norvik/link/NorvikProtocol.h"

using namespace nvk;

namespace {

constexpr int kFlightMemoryTries = 3;
// Bytes 2 and 5 bound the ring: pages 6 to 15 here, 8 to 15 in the configuration below.
constexpr uint8_t kDefaultConfig[6] = {0, 0, 6, 0, 128, 15};
constexpr uint8_t kSilentConfig[6] = {0, 0, 8, 0, 128, 15};

}  // namespace

// The list counts as valid only once its end record has arrived. After an error the records read
// so far stay in m_flights, but the cleared flag makes ReadFlightMemory fetch the list again.
int CCommLink::ReadFlightList() {
  Lock lock(m_lock);
  if (!IsConnected()) return kErrNotConnected;
  DrvLog("Reading flight list");
  m_flightListValid = false;
  m_flights.clear();
  KeepAwakeOff();
  int rc = SendCommand(kCmdFlightList);
  while (rc == 0) {
    // The 60 seconds apply to the first byte; once data flows, ReadBlock allows a fifth of that
    // between arrivals.
    int n = ReadBlock(kDirectoryRecordSize, 0, 0, true, 60000);
    if (n < 0) {
      // Errors leave the loop by break, not return, so that KeepAwakeOn and the resets below still
      // run.
      rc = n;
      break;
    }
    CNvkDirectoryRecord record;
    std::copy_n(m_block.begin(), kDirectoryRecordSize, record.bytes);
    if (record.IsEnd()) break;
    m_flights.push_back(record);
  }
  KeepAwakeOn();
  m_flightListValid = rc == 0;
  DrvLog("Flight list read, result = %d", rc);
  // A cancel noted during this transfer must not carry over into the next.
  m_cancel = false;
  return rc;
}

// A repeated request for the cached flight is answered from m_download without touching the port.
// Otherwise the buffer and the cached index are cleared before anything can fail, so an early
// return never leaves an old image posing as the new one.
int CCommLink::ReadFlightMemory(int index) {
  Lock lock(m_lock);
  if (index == m_cachedFlight && index >= 0) return 0;
  m_download.clear();
  m_cachedFlight = -1;
  m_downloadTotal = m_downloadPosition = 0;
  if (!IsConnected()) return kErrNotConnected;
  DrvLog("Reading flight %d", index);
  if (!m_flightListValid) {
    // This takes m_lock a second time on the same thread, which works because the mutex is
    // recursive.
    if (int rc = ReadFlightList(); rc != 0) {
      DrvLog("Error reading flight list...");
      return rc;
    }
  }
  if (index < 0 || index >= static_cast<int>(m_flights.size())) {
    DrvLog("  ERR: wrong id!");
    return kErrWrongId;
  }
  int rc = ReadFlightRecord(m_flights[static_cast<size_t>(index)]);
  KeepAwakeOn();
  // Only a complete image is cached; a partial one is dropped.
  if (rc == 0)
    m_cachedFlight = index;
  else
    m_download.clear();
  DrvLog("Flight read, result = %d", rc);
  m_cancel = false;
  return rc;
}

// Total silence is a valid answer here: the recorder is then taken to have the kSilentConfig ring.
// A partial or damaged answer stays an error, since wrong page bounds would misplace the whole
// download.
int CCommLink::ReadMemoryConfig() {
  KeepAwakeOff();
  std::copy_n(kDefaultConfig, 6, m_memoryConfig);
  int rc = SendCommand(kCmdMemoryConfig);
  if (rc == 0) {
    rc = ReadBlock(kMemoryConfigSize, 0, 0, false, 2000);
    if (rc == kErrNoAnswer) {
      std::copy_n(kSilentConfig, 6, m_memoryConfig);
      rc = 0;
    } else if (rc > 0) {
      std::copy_n(m_block.begin(), 6, m_memoryConfig);
      rc = 0;
    }
  }
  KeepAwakeOn();
  return rc;
}

int CCommLink::ReadFlightRecord(const CNvkDirectoryRecord& record) {
  if (int rc = ReadMemoryConfig(); rc != 0) return rc;
  uint32_t start = record.StartAddress();
  uint32_t length = 0;
  if (!NvkFlightLength(m_memoryConfig, start, record.EndAddress(), length)) {
    DrvLog("  ERR: memory ring pages %u to %u, flight from %u to %u", unsigned(m_memoryConfig[2]),
           unsigned(m_memoryConfig[5]), unsigned(start), unsigned(record.EndAddress()));
    return kErrCrc;
  }
  // The end is kept unwrapped and may lie past the last page; ReadMemoryRange folds it back.
  const uint32_t end = start + length;
  m_downloadPosition = 0;
  m_downloadTotal = int64_t(end - start) + kTrailerSize;
  try {
    // Reserving first makes a lack of memory show before the long transfer starts.
    m_download.reserve(static_cast<size_t>(m_downloadTotal));
  } catch (const std::exception&) {
    return kDrvDataTooSmall;
  }
  int rc = 0;
  while (start < end && rc == 0) {
    // The last chunk is cut at the end; when start equals end, only the trailer is read.
    const uint32_t chunkEnd = std::min(end, start + kRangeChunk);
    rc = ReadMemoryRange(start, chunkEnd);
    start = chunkEnd;
  }
  return rc == 0 ? ReadTrailer() : rc;
}

// Takes the first n bytes of the block buffer, leaving out the CRC behind them. Callers append
// only after a verified read, so a retry cannot duplicate data, and the new position is the
// progress base of the next block.
int CCommLink::AppendBlock(int n) {
  m_download.insert(m_download.end(), m_block.begin(), m_block.begin() + n);
  m_downloadPosition += n;
  return 0;
}

int CCommLink::ReadTrailer() {
  int rc = 0;
  for (int attempt = 0; attempt < kFlightMemoryTries; ++attempt) {
    rc = SendCommand(kCmdFlightTrailer);
    if (rc == 0) {
      int n = ReadBlock(kTrailerSize, m_downloadPosition, m_downloadTotal, true, 2000);
      rc = n == kTrailerSize ? 0 : (n < 0 ? n : kErrCrc);
    }
    // A cancel ends the attempts at once; other errors are retried.
    if (rc == 0 || rc == kDrvCancelled) break;
  }
  return rc == 0 ? AppendBlock(kTrailerSize) : rc;
}

// Command, selection block and acknowledgement go strictly in turn; the first failure skips the
// rest.
int CCommLink::SelectMemory(const uint8_t selection[6]) {
  int rc = SendCommand(kCmdSelectMemory);
  if (rc == 0) rc = WriteBlock(selection, kSelectionSize, false);
  if (rc == 0) rc = WaitAck(2000);
  return rc;
}

int CCommLink::ReadBlockSizes(uint16_t sizes[16]) {
  int rc = 0;
  for (int tries = kFlightMemoryTries; tries > 0; --tries) {
    rc = SendCommand(kCmdBlockSizes);
    if (rc == 0) {
      int n = ReadBlock(kBlockSizesSize, 0, 0, false, 2000);
      rc = n == kBlockSizesSize ? 0 : (n < 0 ? n : kErrCrc);
    }
    DrvLog("  ReadBlock(BSIZES) %d %d", rc, tries);
    // The block is read without progress, so no cancel can come back and success is the only
    // reason to stop early.
    if (rc == 0) break;
  }
  if (rc == 0)
    for (int k = 0; k < kMemoryBlocks; ++k) sizes[k] = ReadBe16(m_block.data() + 2 * k);
  return rc;
}

int CCommLink::ReadFlightBlocks(const uint16_t sizes[16]) {
  for (int k = 0; k < kMemoryBlocks; ++k) {
    // Block 0 is requested even when its size is 0, in which case ReadBlock waits for the CRC byte
    // alone. The first later size of 0 ends the list.
    if (k > 0 && sizes[k] == 0) break;
    int rc = 0;
    for (int tries = kFlightMemoryTries; tries > 0; --tries) {
      rc = SendCommand(static_cast<uint8_t>(kCmdMemoryBlock0 + k));
      if (rc == 0) {
        int n = ReadBlock(sizes[k], m_downloadPosition, m_downloadTotal, true, 5000);
        rc = n == sizes[k] ? 0 : (n < 0 ? n : kErrCrc);
      }
      DrvLog("  ReadBlock(FLB) %d %d", rc, tries);
      if (rc == 0 || rc == kDrvCancelled) break;
    }
    if (rc != 0) return rc;
    AppendBlock(sizes[k]);
  }
  return 0;
}

// Selects one address range, asks how it is split into blocks, then appends those blocks to the
// download in order.
int CCommLink::ReadMemoryRange(uint32_t from, uint32_t to) {
  const uint32_t firstPage = m_memoryConfig[2], lastPage = m_memoryConfig[5];
  auto page = [&](uint32_t address) {
    uint32_t p = address / kPageSize;
    // With a ring of pages 8 to 15, address 524388 lies on page 16, which folds to 16 - 15 - 1 + 8
    // = 8.
    return static_cast<uint8_t>(p > lastPage ? p - lastPage - 1 + firstPage : p);
  };
  // Offsets go out low byte first, unlike the big-endian directory record: 524388 has offset 100
  // and is sent as 100, 0, 8.
  const uint8_t selection[6] = {static_cast<uint8_t>(from % kPageSize), static_cast<uint8_t>((from % kPageSize) >> 8),
                                page(from),
                                static_cast<uint8_t>(to % kPageSize), static_cast<uint8_t>((to % kPageSize) >> 8),
                                page(to)};
  KeepAwakeOff();
  int rc = 0;
  for (int tries = kFlightMemoryTries; tries > 0; --tries) {
    rc = SelectMemory(selection);
    DrvLog("  SelectFlightBlock %d %d", rc, tries);
    if (rc == 0) break;
  }
  KeepAwakeOn();
  if (rc != 0) return rc;
  KeepAwakeOff();
  uint16_t sizes[16] = {};
  rc = ReadBlockSizes(sizes);
  if (rc == 0) rc = ReadFlightBlocks(sizes);
  KeepAwakeOn();
  return rc;
}

// The recorder's flights in binary mode: the list by record information, and
// a flight's IGC text in blocks, repeated in passes that fill failed blocks.
#include "core/io/Strm.h"
#include "drivers/framework/log/DrvLog.h"
#include "drivers/framework/text/TextFields.h"
#include "drivers/framework/text/TextPortIo.h"
#include "drivers/kestra/link/KestraBinaryLink.h"
#include "drivers/kestra/link/KestraLink.h"
#include "platform/os/thread/sync.h"

using namespace kestra;

namespace {

constexpr int kRecordLimit = 256;  // the index is one byte
constexpr uint32_t kBlockMs = 10000;
// The first run and two retries.
constexpr int kMaxPasses = 3;
// Failed blocks in a row after which a pass gives the device up.
constexpr int kMaxFailedInRow = 2;
constexpr uint8_t kEndOfFile = 0x1A;

bool WriteAll(CStrm& out, const std::vector<uint8_t>& bytes) {
  // A block that held nothing but the end mark is empty by now and needs no write.
  if (bytes.empty()) return true;
  uint32_t count = 0;
  const auto size = static_cast<uint32_t>(bytes.size());
  return out.Write(bytes.data(), size, &count) == STRM_OK && count == size;
}

}  // namespace

int CKestraLink::ReadFlightList() {
  int rc = 0;
  if (!IsConnected()) rc = kErrNotConnected;
  else if (m_folderMode) rc = kErrFolderMode;
  else {
    Flush();
    if (!EnsureBinary()) rc = kErrNotConnected;
  }
  if (rc != 0) return rc;
  // Only now is the old list dropped; the failures above leave it as it was.
  DeleteAllRecords(m_flights);
  for (int index = 0; index < kRecordLimit; ++index) {
    if (!m_binary->SelectRecord(static_cast<uint8_t>(index))) {
      // A refusal ends the list; no answer at all is a failure.
      rc = m_binary->LastAnswered() ? 0 : kErrDevice;
      break;
    }
    auto record = std::make_unique<CKestraFlightRec>();
    // GetRecordInfo returns an empty text on failure, which lacks the required fields and so ends
    // the list here as an error. Flights read before stay listed.
    if (record->Parse(index, m_binary->GetRecordInfo()) != 0) {
      DrvLog("Error parsing Flight Info");
      rc = kErrDevice;
      break;
    }
    m_flights.push_back(std::move(record));
    if (Cancelled()) {
      rc = kErrCancelled;
      break;
    }
    // The number of records is not known beforehand, so the bar only shows activity, switching
    // between 50 and 0 percent.
    ProgressPercent(static_cast<int64_t>(m_flights.size() % 2), 2);
  }
  ClearCancel();
  return rc;
}

int CKestraLink::ReadFlight(int index, CStrm& out) {
  int rc = 0;
  if (!IsConnected()) rc = kErrNotConnected;
  else if (m_folderMode) rc = kErrFolderMode;
  else {
    Flush();
    if (!EnsureBinary()) rc = kErrNotConnected;
  }
  std::vector<std::vector<uint8_t>> blocks;
  std::vector<bool> filled;
  if (rc == 0) rc = DownloadBlocks(index, blocks, filled);
  // A failed download writes nothing to out, as rc already stops the loop.
  for (size_t n = 0; rc == 0 && n < blocks.size(); ++n) {
    if (!filled[n]) rc = kErrBlockMissing;
    else if (!WriteAll(out, blocks[n])) rc = kErrStream;
  }
  ClearCancel();
  return rc;
}

// Fetches the blocks in passes. Each pass selects the record again and counts blocks from 0;
// blocks already filled are kept and only gaps are replaced.
int CKestraLink::DownloadBlocks(int index, std::vector<std::vector<uint8_t>>& blocks, std::vector<bool>& filled) {
  if (index < 0 || index >= kRecordLimit || !m_binary->SelectRecord(static_cast<uint8_t>(index))) {
    DrvLog("Failed to select requested flight record: %d", index);
    return kErrDevice;
  }
  size_t total = 0;
  // Highest block number that failed in the pass before.
  int previousFailed = -1;
  for (int pass = 0;; ++pass) {
    Flush();
    DrvLog("Flight record %d successfully selected, timeout = %u", index, kBlockMs);
    int failed = -1;
    int inRow = 0;
    // The request carries no block number, so n is known only by counting, and a failed request
    // uses up its place too.
    for (size_t n = 0;; ++n) {
      std::vector<uint8_t> block;
      int progress = 0;
      const bool good = m_binary->GetIgcData(kBlockMs, block, progress);
      ProgressPercent(progress, 100);
      bool last = false;
      if (!good) {
        DrvLog("Block %d transfer error", static_cast<int>(n));
        // A failure matters only while the block is still missing; one filled by an earlier pass
        // may fail now without causing a retry.
        if (n >= filled.size() || !filled[n]) failed = static_cast<int>(n);
        ++inRow;
        plat::Sleep(1000);
        // Drops bytes that arrived late, so they are not taken for the answer to the next request.
        Flush();
      } else {
        inRow = 0;
        // The end mark closes the transfer and is not part of the flight's text.
        if (block.back() == kEndOfFile) {
          DrvLog("EOF found, done");
          block.pop_back();
          last = true;
        } else if (pass > 0 && failed < 0 && static_cast<int>(n) >= previousFailed) {
          DrvLog("last error cleared, done");
          last = true;
        }
      }
      // A block seen for the first time is stored even when it failed, empty and marked unfilled,
      // so that later blocks keep their index.
      if (n >= blocks.size()) {
        total += block.size();
        blocks.push_back(std::move(block));
        filled.push_back(good);
      } else if (good && !filled[n]) {
        total += block.size();
        blocks[n] = std::move(block);
        // A repeat must have the size it had before; otherwise the passes do not deliver the same
        // data and their blocks cannot be joined.
        filled[n] = true;
      } else if (good && blocks[n].size() != block.size()) {
        DrvLog("Block %d retry different size (%d, %d)", static_cast<int>(n), static_cast<int>(blocks[n].size()),
               static_cast<int>(block.size()));
        return kErrDevice;
      }
      if (Cancelled()) return kErrCancelled;
      // total counts stored blocks only, so repeats do not add to it.
      if (total > kMaxFlightBytes) {
        DrvLog("Flight larger than %u bytes, giving up", static_cast<unsigned>(kMaxFlightBytes));
        return kErrDevice;
      }
      if (last) break;
      // Without this a silent device would keep the first pass running until cancelled, as no end
      // mark would come.
      if (inRow >= kMaxFailedInRow) {
        DrvLog("No answer for %d blocks, pass ended", inRow);
        break;
      }
    }
    // No request of this pass left a gap behind.
    if (failed < 0) return 0;
    DrvLog("Retry %d", pass);
    previousFailed = failed;
    if (pass + 1 >= kMaxPasses) return kErrDevice;
    plat::Sleep(1000);
    Flush();
    // Selecting again is what lets the next pass count from block 0.
    if (!m_binary->SelectRecord(static_cast<uint8_t>(index))) {
      DrvLog("Failed to select requested flight record: %d", index);
      return kErrDevice;
    }
  }
}

// The flight directory and the download of one flight into the image.
#include "drivers/framework/command/CmdExchange.h"
#include "drivers/framework/log/DrvLog.h"
#include "drivers/jov/link/JovLink.h"

namespace jov {

namespace {
constexpr int kDirectoryBlock = 129, kWaypointBlock = 130;
constexpr size_t kBlock128Kept = 34;
}  // namespace

int CJovLink::ReadFlightList() {
  if (!IsOpen()) return kErrNotOpen;
  DrvLog("Reading flight list");
  m_phase = kProgressFlight;
  int rc = ReadConfig();
  if (rc == 0) rc = ReadDirectory();
  DrvLog("Flight list read, result = %d", rc);
  m_cancel = false;
  return rc;
}

// "b 129" tells the directory's length and XOR, "b" sends it. A directory
// that does not arrive whole is an error, not an empty recorder.
int CJovLink::ReadDirectory() {
  m_directory.clear();
  // Set again after a whole read, even of an empty directory, so that ReadFlight does not repeat
  // it.
  m_directoryRead = false;
  int rc = Wake(5);
  if (rc == 0) rc = Wake(1);
  if (rc == 0) rc = UploadMode();
  if (rc != 0) return rc;
  std::vector<uint8_t> data;
  for (int round = 0; round < 3; ++round) {
    if (round > 0) {
      // The results are not looked at: if the recorder still does not answer, the transfer below
      // fails and the round counts as lost.
      Wake(1);
      UploadMode();
    }
    uint8_t head[13];
    rc = Transfer("b 129\r", head, sizeof head, 1000, 1);
    if (rc == 0 && !cmdx::ShortHeadOk(head, sizeof head, cmdx::CommandXor("b 129"))) rc = Mismatch();
    if (rc != 0) continue;
    // High byte first: 1 and 44 mean 300 bytes; head[5] is the XOR those bytes must give.
    const uint32_t length = uint32_t(head[3]) << 8 | head[4];  // 16 bits: a bound of its own
    data.assign(length, 0);
    if (length > 0) rc = Transfer("b\r", data.data(), length, 1000, 1);
    if (rc == 0 && cmdx::Xor(data.data(), data.size()) != head[5]) rc = Mismatch();
    if (rc == 0) break;
  }
  if (rc != 0) return rc;
  for (size_t at = 0; at < data.size();) {
    const size_t n = PackedRecordLength(data.data() + at, data.size() - at);
    SJovDirectoryEntry entry;
    if (DecodeDirectoryEntry(SPacked{data.data() + at, n}, entry)) m_directory.push_back(entry);
    at += n;
  }
  if (m_directory.empty()) DrvLog("Flight list: GetFileInfo failed or no flights on device");
  m_directoryRead = true;
  return 0;
}

int CJovLink::ReadFlight(int flid) {
  // The number goes to SelectBlock as it is, which also takes 130 for the waypoint block; the
  // range keeps it to flights.
  if (flid < 1 || flid > 16) return kErrFlight;
  if (!IsOpen()) return kErrNotOpen;
  DrvLog("Reading flight %d", flid);
  int rc = m_directoryRead ? 0 : ReadDirectory();
  m_phase = kProgressFlight;
  // Keeps the first error and tells whether there is none yet. The argument is evaluated before
  // the call, so it is the && and the if (step(rc)) around it that hold back further commands
  // after an error.
  const auto step = [&](int r) {
    if (rc == 0) rc = r;
    return rc == 0;
  };
  std::vector<uint8_t> describe, config, declaration, block128(43), version;
  SJovLayout layout;
  uint32_t size = 0;
  if (step(rc) && step(Wake(1)) && step(Wake(5)) && step(ReadConfig()) && step(UploadMode()) &&
      step(Query('c', describe))) {
    // Asked for before the flight block, because the layout needs these lengths as well as the
    // block's size before a byte can be placed.
    layout.count = uint32_t(describe[0]) << 8 | describe[1];
    layout.record = describe[2];
    layout.head = describe[3];
    step(Wake(1)) && step(SelectBlock(flid, size));
    if (rc == 0 && size == 0) rc = kErrFlight;
    layout.size = size;
    if (rc == 0 && !m_image.Lay(layout)) {
      DrvLog("Flight block of %u bytes with %u waypoints does not fit the image", size, layout.count);
      rc = kErrFlight;
    }
    if (step(rc)) step(ReadChunks(m_image.At(SJovLayout::kFlight), size, 30, kProgressFlight));
    ExitBinary();
  }
  if (step(rc) && step(UploadMode()) && step(Query('x', config)) && step(Query('d', declaration))) {
    // The limits are the section lengths: a longer reply cannot run into the section behind it,
    // and a shorter one leaves Lay's zeros.
    std::copy_n(config.begin(), std::min<size_t>(config.size(), 100), m_image.At(layout.Config()));
    std::copy_n(declaration.begin(), std::min<size_t>(declaration.size(), 69), m_image.At(layout.Declaration()));
    if (step(Transfer("b 128\r", block128.data(), 43, 1000, 3)) &&
        step(cmdx::ShortHeadOk(block128.data(), 43, cmdx::CommandXor("b 128")) ? 0 : Mismatch())) {
      // Kept are the 34 bytes after the first 3; the section has 64, so its last 30 stay zero.
      std::copy_n(block128.begin() + 3, kBlock128Kept, m_image.At(SJovLayout::kBlock128));
    }
  }
  if (step(rc) && step(Query('w', version))) {
    std::copy_n(version.begin(), std::min<size_t>(version.size(), 32), m_image.At(layout.Version()));
    uint32_t blockSize = 0;
    // The image has room for the described bytes alone, and a larger block would run past its
    // laid-out end. A smaller one is accepted.
    if (step(SelectBlock(kWaypointBlock, blockSize)) && blockSize > layout.WaypointBytes()) {
      DrvLog("Waypoint block of %u bytes beyond the %u described", blockSize, unsigned(layout.WaypointBytes()));
      rc = kErrTable;
    }
    if (step(rc)) step(ReadChunks(m_image.At(layout.Waypoints()), blockSize, 70, kProgressFlight));
    ExitBinary();
    step(Wake(1));
  }
  ExitBinary();
  if (rc == 0) m_image.WriteSummary(m_serial, m_competitionId, m_pilot);
  DrvLog("Flight read, result = %d", rc);
  // Cleared at the end so that a cancel during this flight does not carry over to the next
  // command.
  m_cancel = false;
  return rc;
}

}  // namespace jov

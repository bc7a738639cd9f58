// Programming the bus devices from a firmware file with the loader's frames.
// The file is checked whole (header, CRC, device type, size) and deciphered
// before a byte goes to the line.
#include <algorithm>
#include <cstring>

#include "core/text/Checksum.h"
#include "drivers/framework/log/DrvLog.h"
#include "drivers/framework/port/DrvPort.h"
#include "drivers/qel/firmware/QelFirmwareFile.h"
#include "drivers/qel/firmware/QelFrame.h"
#include "drivers/qel/link/QelLink.h"
#include "platform/os/fs/fs.h"
#include "platform/os/thread/sync.h"

namespace qel {

namespace {

// An IGC-independent loader search answer carries 44 payload bytes, the other loader answers carry
// 4; ReceiveFrame hands these lengths to the decoder as the payload size to expect.
constexpr size_t kRecordSize = 44, kAnswerSize = 4;
constexpr int kMostDevices = 4, kSearchRounds = 10, kReadyPolls = 99, kBlockTries = 5;
constexpr int kProgressRead = 5000, kProgressSearch = 5001, kProgressSelect = 5002, kProgressBlocks = 5003;
constexpr int kFlashReceiveBuffer = 10240;

// Low byte first: 0x12345678 is appended as 78 56 34 12.
void Put32(std::vector<uint8_t>& v, uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i)));
}
void Put16(std::vector<uint8_t>& v, uint32_t x) {
  v.push_back(uint8_t(x));
  v.push_back(uint8_t(x >> 8));
}

// Context handed through ReadFirmware to the progress callback; last is the tick of the latest
// report and spaces the reports out.
struct SReadProgress {
  CCommLink* link;
  uint32_t last;
};

}  // namespace

// Gives 0 only when the port took the whole frame. The loader steps ignore this result: a frame
// that did not go out shows up as a missing answer in the ReceiveFrame that follows.
int CCommLink::SendFrame(uint8_t command, uint8_t type, const uint8_t* payload, size_t length) {
  if (!m_port || !m_port->IsOpen()) return kErrFrameFlood;
  const std::vector<uint8_t> frame = BuildFrame(command, type, payload, length);
  uint32_t written = 0;
  return m_port->Write(frame.data(), uint32_t(frame.size()), &written) == 0 && written == frame.size() ? 0 : kErrWrite;
}

// Feeds the decoder byte by byte: a positive code asks for more, 0 means the payload is complete,
// a negative code is handed to the caller. timeoutMs limits silence, not the whole call, because
// the clock restarts whenever bytes arrive.
int CCommLink::ReceiveFrame(uint8_t command, uint8_t type, std::vector<uint8_t>& payload, size_t length,
                            uint32_t timeoutMs) {
  if (!m_port || !m_port->IsOpen()) return kErrFrameFlood;
  CQelFrameDecoder decoder(command, type, length);
  uint32_t last = plat::GetTickCount();
  for (;;) {
    size_t used = 0;
    int rc = 1;
    while (used < m_pending.size() && rc > 0) rc = decoder.Take(uint8_t(m_pending[used++]));
    // Only the bytes the decoder took are removed. What follows a finished frame stays in
    // m_pending for the next call.
    m_pending.erase(0, used);
    if (rc == 0) payload = decoder.Payload();
    if (rc <= 0) return rc;
    // Unsigned subtraction gives the right span even when the tick counter wraps between the two
    // readings.
    const uint32_t spent = plat::GetTickCount() - last;
    if (spent >= timeoutMs) return kErrFrameTimeout;
    uint8_t chunk[4096];
    uint32_t got = 0;
    if (m_port->Read(chunk, sizeof chunk, &got, std::min<uint32_t>(timeoutMs - spent, 5)) != 0) return kErrFrameFlood;
    if (got > 0) last = plat::GetTickCount();
    m_pending.append(reinterpret_cast<const char*>(chunk), got);
  }
}

int CCommLink::UpdateFirmware(const std::wstring& file, const std::wstring& portText) {
  DrvLog("UpdateFirmware, file=[%s], param=[%s]", DrvLogNarrow(file).c_str(), DrvLogNarrow(portText).c_str());
  ClearCancel();
  Progress(0, kProgressRead);
  std::string bytes;
  if (plat::ReadFileContent(file, bytes, kFirmwareHeaderSize + kFirmwareMaxImage) != plat::kFsOk) {
    DrvLog("UpdateFirmware, file not readable");
    return kErrFirmwareHeader;
  }
  SQelFirmware firmware;
  SReadProgress progress{this, plat::GetTickCount()};
  // The callback returns false to stop the reading. Within 100 ms of the last report it only looks
  // at the cancel flag, so a cancel is noticed without flooding the host with progress.
  int rc = ReadFirmware(
      bytes, firmware,
      [](void* context, size_t done, size_t total) {
        auto* p = static_cast<SReadProgress*>(context);
        if (plat::GetTickCount() - p->last < 100) return !p->link->Cancelled();
        p->last = plat::GetTickCount();
        return p->link->ProgressPercent(int64_t(done), int64_t(total)) != kDrvCancelled;
      },
      &progress);
  if (rc != 0) {
    DrvLog("UpdateFirmware, file refused: %d", rc);
    ClearCancel();
    return rc;
  }
  Progress(100, kProgressStep);
  DrvLog("UpdateFirmware, file read: %s, %u bytes", FirmwareDeviceName(firmware.type).c_str(),
         unsigned(firmware.image.size()));
  // Close comes first because it ends a running recorder session, including the pass-through
  // sentence, while the old port still exists. It also drops pending bytes that would otherwise
  // reach the frame decoder.
  Close();
  // The update reads the line itself, through a receive buffer of its own size.
  m_port = std::make_unique<CDrvPort>(kFlashReceiveBuffer);
  rc = m_port->Open(portText);
  if (rc != 0) {
    DrvLog("UpdateFirmware, error opening port");
    m_port.reset();
    return rc;
  }
  Progress(0, kProgressSearch);
  std::vector<std::vector<uint8_t>> devices;
  const uint8_t type = uint8_t(firmware.type);
  rc = SearchDevices(type, devices);
  if (rc == 0 && devices.empty()) {
    DrvLog("UpdateFirmware, device not found");
    rc = kErrNoDevice;
  }
  // The first failure ends the loop, so devices later in the list are not touched in this run.
  for (size_t i = 0; rc == 0 && i < devices.size(); ++i) {
    DrvLog("UpdateFirmware, device %d", int(i));
    rc = ProgramDevice(type, devices[i].data(), firmware.image, firmware.crc);
    if (rc != 0 && rc != kErrCancelled)
      DrvLog("UpdateFirmware, device %d not programmed (%d): it waits in its loader; run the update again", int(i),
             rc);
  }
  // Pending bytes go together with the port, so that leftovers of loader frames are not read as
  // sentence text after the next open.
  m_port.reset();
  m_pending.clear();
  ClearCancel();
  return rc;
}

// Asks with an all-zero id until a first device answers, then sends back the first four bytes of
// each record, its id, and listens for the next one until an answer fails to come. Finding nothing
// still returns 0; UpdateFirmware turns the empty list into kErrNoDevice.
int CCommLink::SearchDevices(uint8_t type, std::vector<std::vector<uint8_t>>& found) {
  const uint8_t zero[4] = {};
  ProgressPercent(1, 20);
  for (int round = 0; found.empty() && round < kSearchRounds && !Cancelled(); ++round) {
    std::vector<uint8_t> record;
    SendFrame(kLoaderSearch, type, zero, 4);
    const int rc = ReceiveFrame(kLoaderSearch, type, record, kRecordSize, 1000);
    // ReceiveFrame gives this code when the port is closed or a read fails, so further rounds
    // would be pointless. Other errors, such as silence, just use up one of the ten rounds.
    if (rc == kErrFrameFlood) break;
    if (rc != 0) continue;
    int waited = 0;
    Wait(1000, waited);
    for (;;) {
      SendFrame(kLoaderSearch, type, record.data(), 4);
      // A fifth or later record is still echoed but not kept.
      if (found.size() < size_t(kMostDevices)) found.push_back(record);
      ProgressPercent(int64_t(found.size()) + 2, 20);
      if (ReceiveFrame(kLoaderSearch, type, record, kRecordSize, 1000) != 0) break;
    }
  }
  // Sent on every way out of the search, cancelled or empty-handed too.
  SendFrame(kLoaderSearchEnd, type, zero, 4);
  return Cancelled() ? kErrCancelled : 0;
}

// Runs one device through a fixed order: select, poll until ready, announce the image, send the
// blocks, select again. Each frame's payload begins with the four id bytes, which tell devices on
// the shared line apart.
int CCommLink::ProgramDevice(uint8_t type, const uint8_t id[4], const std::vector<uint8_t>& image, uint32_t crc) {
  std::vector<uint8_t> answer;
  SendFrame(kLoaderSelect, type, id, 4);
  Progress(0, kProgressSelect);
  bool ready = false;
  // The poll number doubles as the percentage shown, hence 99 polls. With 100 ms of silence
  // allowed for each, a mute device is given up after roughly ten seconds.
  for (int poll = 1; poll <= kReadyPolls && !ready; ++poll) {
    if (Progress(poll, kProgressStep) == kDrvCancelled) return kErrCancelled;
    SendFrame(kLoaderReady, type, id, 4);
    ready = ReceiveFrame(kLoaderReady, type, answer, kAnswerSize, 100) == 0;
  }
  if (!ready) return kErrNotReady;
  int rc = 0;
  Wait(2000, rc);
  if (rc != 0) return rc;
  // The announcement is 16 bytes: id, a zero word, the CRC and the image size, four bytes each.
  std::vector<uint8_t> header(id, id + 4);
  Put32(header, 0);
  Put32(header, crc);
  Put32(header, uint32_t(image.size()));
  SendFrame(kLoaderImage, type, header.data(), header.size());
  if (ReceiveFrame(kLoaderImage, type, answer, kAnswerSize, 180000) != 0) return kErrNotAccepted;
  Progress(0, kProgressBlocks);
  // Rounds up, so an image one byte longer than a block makes two blocks.
  const uint32_t blocks = uint32_t((image.size() + kFirmwareBlockSize - 1) / kFirmwareBlockSize);
  // Set one second back so that the first block reports at once instead of after 200 ms.
  uint32_t lastProgress = plat::GetTickCount() - 1000;
  for (uint32_t block = 0; block < blocks && !Cancelled(); ++block) {
    if (plat::GetTickCount() - lastProgress >= 200) {
      lastProgress = plat::GetTickCount();
      ProgressPercent(block, blocks);
    }
    std::vector<uint8_t> frame(id, id + 4);
    // Block numbers start at 0. Both fields keep only 16 bits, so the block count must stay below
    // 65536.
    Put16(frame, block);
    Put16(frame, blocks);
    const size_t at = size_t(block) * kFirmwareBlockSize;
    const size_t n = std::min<size_t>(kFirmwareBlockSize, image.size() - at);
    frame.insert(frame.end(), image.begin() + long(at), image.begin() + long(at + n));
    // The last block is filled up with 0xFF, which keeps every block frame at 8 bytes of head plus
    // a full block.
    frame.resize(4 + 4 + kFirmwareBlockSize, 0xFF);
    bool acknowledged = false;
    // The same frame is repeated up to five times, with a 300 ms pause after each miss. A block
    // must be acknowledged before the next one goes out, so blocks arrive in order.
    for (int attempt = 0; attempt < kBlockTries && !acknowledged && !Cancelled(); ++attempt) {
      SendFrame(kLoaderBlock, type, frame.data(), frame.size());
      acknowledged = ReceiveFrame(kLoaderBlock, type, answer, kAnswerSize, 500) == 0;
      int ignored = 0;
      if (!acknowledged) Wait(300, ignored);
    }
    // A cancel also leaves the block unacknowledged; it falls through here so that the closing
    // select is still sent and kErrCancelled is returned.
    if (!acknowledged && !Cancelled()) return kErrBlock;
  }
  Progress(100, kProgressStep);
  SendFrame(kLoaderSelect, type, id, 4);
  return Cancelled() ? kErrCancelled : 0;
}

}  // namespace qel

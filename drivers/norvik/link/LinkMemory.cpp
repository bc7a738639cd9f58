// The waypoint memory and the declaration: read and written as blocks. A
// write that the recorder acknowledged is done, whatever the pilot asked for
// meanwhile; a cancel stops only what has not been sent.
#include <algorithm>

#include "drivers/framework/log/DrvLog.h"
#include "drivers/norvik/link/CommLink.h"
#include "drivers/norvik/link/NorvikProtocol.h"
#include "drivers/norvik/memory/NvkDeclarationImage.h"
#include "drivers/norvik/memory/NvkWaypointImage.h"

using namespace nvk;

namespace {

constexpr int kLinkMemoryTries = 3;
constexpr uint32_t kAnswerMs = 2000;
constexpr uint32_t kSettleMs = 1000;

}  // namespace

// The block went out whole (WriteBlock never stops in the middle): the
// recorder's acknowledgement decides, a cancel during the sending does not.
int CCommLink::SendAcknowledged(uint8_t command, const uint8_t* bytes, int n) {
  int rc = SendCommand(command);
  if (rc != 0) return rc;
  const int sent = WriteBlock(bytes, n, true);
  const int ack = WaitAck(kAnswerMs);
  return ack == 0 ? 0 : sent != 0 ? sent : ack;
}

int CCommLink::ReadWaypointMemory(std::vector<uint8_t>& image) {
  Lock lock(m_lock);
  if (!IsConnected()) return kErrNotConnected;
  DrvLog("Reading waypoints");
  KeepAwakeOff();
  int rc = kErrNoAnswer;
  for (int t = 0; t < kLinkMemoryTries && rc != 0 && rc != kDrvCancelled; ++t) {
    rc = SendCommand(kCmdReadWaypoints);
    if (rc == 0) rc = std::min(0, ReadBlock(kWaypointImageSize, 0, 0, true, kAnswerMs));
  }
  if (rc == 0) image.assign(m_block.begin(), m_block.begin() + kWaypointImageSize);
  KeepAwakeOn();
  DrvLog("Waypoints read, result = %d", rc);
  m_cancel = false;
  return rc;
}

int CCommLink::WriteWaypointMemory(const std::vector<uint8_t>& image) {
  Lock lock(m_lock);
  if (!IsConnected()) return kErrNotConnected;
  if (image.size() != size_t(kWaypointImageSize)) return kErrNoBuffer;
  DrvLog("Writing waypoints");
  KeepAwakeOff();
  int rc = kErrNoAnswer;
  for (int t = 0; t < kLinkMemoryTries && rc != 0 && rc != kDrvCancelled; ++t)
    rc = SendAcknowledged(kCmdWriteWaypoints, image.data(), kWaypointImageSize);
  KeepAwakeOn();
  DrvLog("Waypoints written, result = %d", rc);
  m_cancel = false;
  return rc;
}

int CCommLink::ReadDeclaration(CNvkDeclarationImage& image) {
  Lock lock(m_lock);
  if (!IsConnected()) return kErrNotConnected;
  DrvLog("Reading declaration");
  image = CNvkDeclarationImage();
  KeepAwakeOff();
  int rc = SendCommand(kCmdReadDeclaration);
  if (rc == 0) rc = std::min(0, ReadBlock(kDeclarationSize, 0, 0, true, kAnswerMs));
  if (rc == 0) {
    std::copy_n(m_block.begin(), kFlightInfoSize, image.info);
    std::copy_n(m_block.begin() + kFlightInfoSize, kTaskBlockSize, image.task);
    // A class text that does not come leaves the class empty, not the read failed.
    if (image.info[46] == kOwnClassIndex && SendCommand(kCmdReadClass) == 0 &&
        ReadBlock(kClassTextSize, 0, 0, false, kAnswerMs) == kClassTextSize) {
      std::copy_n(m_block.begin(), kClassTextSize, image.classText);
      image.classText[kClassTextSize - 1] = 0;
    }
  }
  KeepAwakeOn();
  DrvLog("Declaration read, result = %d", rc);
  m_cancel = false;
  return rc;
}

int CCommLink::WriteDeclaration(const CNvkDeclarationImage& image) {
  Lock lock(m_lock);
  if (!IsConnected()) return kErrNotConnected;
  DrvLog("Writing declaration");
  uint8_t block[kDeclarationSize];
  std::copy_n(image.info, kFlightInfoSize, block);
  std::copy_n(image.task, kTaskBlockSize, block + kFlightInfoSize);
  KeepAwakeOff();
  int rc = SendAcknowledged(kCmdWriteDeclaration, block, kDeclarationSize);
  // The recorder stores the declaration meanwhile; a cancel only shortens the pause.
  int settle = 0;
  Wait(kSettleMs, settle);
  if (rc == 0) {
    rc = SendCommand(kCmdWriteClass);
    if (rc == 0) WriteBlock(image.classText, kClassTextSize, false);
  }
  KeepAwakeOn();
  DrvLog("Declaration written, result = %d", rc);
  m_cancel = false;
  return rc;
}

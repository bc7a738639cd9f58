/*
 * Queues the two command groups on the device manager, each led by an ETX byte; the log group is
 * skipped until its last queuing is over 5 s old.
 */
#include "input/device/cambridge/CambridgeCommands.h"

#include "input/device/DeviceManager.h"
#include "input/device/Presence.h"

namespace {
constexpr uint32_t kLogGroupMs = 5000;
constexpr char kEtx[] = "\x03";
}  // namespace

void CCambridgeCommands::QueueLogGroup() {
  if (!TickOlderThan(m_logGroupTick, kLogGroupMs)) return;
  m_logGroupTick = NowTick();
  for (const char* text : {kEtx, "PNP\r\n", "LOG 0\r\n"}) m_manager.QueueInstrumentCommand(text);
}

void CCambridgeCommands::QueueNmeaGroup() {
  for (const char* text : {kEtx, "NME\r\n"}) m_manager.QueueInstrumentCommand(text);
}

/*
 * Recognises the recorder from its sentences and queues commands that keep them coming.
 * ParseSentence marks the presence flags and requests the cycle end; Step lapses them after 90 s,
 * then queues the NMEA group or the log group depending on recognition.
 */
#include "input/device/cambridge/CambridgeGpsNav.h"

#include "input/device/cambridge/CambridgeCommands.h"
#include "input/nmea/NmeaSentence.h"
#include "input/nmea/NmeaSentenceTable.h"
#include "input/source/CycleEndRequest.h"

namespace {
constexpr uint32_t kCambridgeGpsNavPresenceMs = 90000;
constexpr uint32_t kCambridgeGpsNavCommandMs = 5000;

// The first arrival of a sentence makes it the cycle end.
void MarkFirstAsCycleEnd(SPresence& presence, int32_t type) {
  if (!presence.on) RequestCycleEnd(type);
  presence.Mark();
}
}  // namespace

CCambridgeGpsNav::CCambridgeGpsNav(std::shared_ptr<CCambridgeCommands> commands)
    : CGpsDevice(L"Cambridge GPS-NAV", L"CEJOV.DLL", L"Cambridge GPS-NAV"), m_commands(std::move(commands)) {}

bool CCambridgeGpsNav::IsRecognised() const {
  return (m_pcaib.on && m_pcaic.on) || (m_ggaAccepted.on && m_pcaibFamily);
}

bool CCambridgeGpsNav::ParseSentence(const CNmeaSentence& s, bool accept, bool& changed) {
  changed = false;
  switch (s.GetType()) {
    case nmea::kGga:
      // Many receivers send GGA, so it counts only once $PCAIB has shown that this recorder is
      // connected.
      if (m_pcaibFamily || m_ggaAccepted.on) MarkFirstAsCycleEnd(m_ggaAccepted, nmea::kGga);
      break;
    case nmea::kPcaib:
      m_pcaib.Mark();
      m_pcaibFamily = true;
      break;
    case nmea::kPcaic:
      MarkFirstAsCycleEnd(m_pcaic, nmea::kPcaic);
      break;
    case nmea::kPcaid:
      MarkFirstAsCycleEnd(m_pcaid, nmea::kPcaid);
      break;
    default:
      break;
  }
  return IsRecognised();
}

bool CCambridgeGpsNav::Step(int timerId, bool accept) {
  for (SPresence* p : {&m_pcaib, &m_pcaic, &m_pcaid, &m_ggaAccepted}) p->Lapse(kCambridgeGpsNavPresenceMs);
  if (IsRecognised()) {
    // Recognised, but neither $PCAID nor GGA is current: ask for NMEA output, with more than 5 s
    // between requests.
    if (!m_pcaid.on && !m_ggaAccepted.on && TickOlderThan(m_commandTick, kCambridgeGpsNavCommandMs)) {
      m_commands->QueueNmeaGroup();
      m_commandTick = NowTick();
    }
    return true;
  }
  // While recognised, the family flag outlives $PCAIB, so GGA alone can keep the recorder
  // recognised. Once recognition is lost, the flag follows $PCAIB again.
  m_pcaibFamily = m_pcaib.on;
  m_commands->QueueLogGroup();
  if (TickOlderThan(m_commandTick, kCambridgeGpsNavCommandMs)) m_commandTick = NowTick();
  return false;
}

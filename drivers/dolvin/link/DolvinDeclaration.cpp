// The declaration slots (GTP, CTP, STP), the pilot data (GPI, SPI) and the
// recorder's clock (SRC).
#include <string>

#include "core/text/DayNumber.h"
#include "drivers/dolvin/link/DolvinLink.h"
#include "drivers/framework/exports/Cp1252.h"
#include "drivers/framework/log/DrvLog.h"
#include "platform/os/thread/sync.h"

namespace {

// Byte widths of the six pilot fields. They add up to 58, the length ReadDeclaration uses, so both
// have to change together.
constexpr size_t kPilotWidths[6] = {12, 8, 8, 12, 12, 6};

// Two hexadecimal digits, so slot 5 is "05".
std::string Slot(int j) {
  char text[4];
  snprintf(text, sizeof text, "%02X", j);
  return text;
}

std::wstring Trim(const std::wstring& text) {
  const size_t first = text.find_first_not_of(L' ');
  if (first == std::wstring::npos) return {};
  return text.substr(first, text.find_last_not_of(L' ') - first + 1);
}

}  // namespace

// The read flag is cleared first and set only after all six slots and the pilot data have arrived,
// so a failed or cancelled read is not taken as complete.
int CDolvinLink::ReadDeclaration() {
  if (!IsOpen()) return kDrvNotConnected;
  DrvLog("Reading declaration");
  for (auto& text : m_pilotTexts) text.clear();
  m_savedGpsType.clear();
  m_savedGpsSerial.clear();
  for (auto& point : m_points) point = CEwPoint();
  m_declarationRead = false;
  int result = 0;
  for (int j = 0; j < 6 && result == 0; ++j) {
    if (Cancelled()) result = kDrvCancelled;
    else result = SendCommand("GTP", Slot(j), true);
    if (result != 0) break;
    // A point is 26 hexadecimal digits for 13 bytes. A shorter answer leaves the slot empty.
    if (m_line.size() >= 26) m_points[j] = CDolvinBytes::FromHex(m_line.substr(0, 26)).Point(0);
    // Divided by 7 for six slots plus the pilot data: 14 after the first slot, 85 after the sixth,
    // then 100.
    Progress((j + 1) * 100 / 7, kProgressStep);
  }
  if (result == 0) result = SendCommand("GPI", "", true);
  if (result == 0) {
    std::string pilot = m_line.substr(0, 58);
    // Padding a short answer keeps each substr start below inside the text; past the end it would
    // throw.
    pilot.resize(58, ' ');
    size_t p = 0;
    for (int i = 0; i < 6; ++i) {
      m_pilotTexts[i] = Trim(Cp1252ToWide(pilot.substr(p, kPilotWidths[i])));
      p += kPilotWidths[i];
    }
    Progress(100, kProgressStep);
    m_declarationRead = true;
    m_savedGpsType = m_pilotTexts[3];
    m_savedGpsSerial = m_pilotTexts[4];
  }
  DrvLog("Declaration read, result = %d", result);
  ClearCancel();
  return result;
}

int CDolvinLink::WriteDeclaration() {
  if (!IsOpen()) return kDrvNotConnected;
  // Texts 3 and 4 left empty by the caller are filled with the values last read, so the write does
  // not blank them.
  if (m_declarationRead) {
    if (m_pilotTexts[3].empty()) m_pilotTexts[3] = m_savedGpsType;
    if (m_pilotTexts[4].empty()) m_pilotTexts[4] = m_savedGpsSerial;
  }
  // Cleared before anything is sent, because even a write that stops halfway may have changed the
  // recorder.
  m_declarationRead = false;
  DrvLog("Writing declaration");
  // A clock of 0 means it is not set: mode 1 takes local time, mode 2 UTC, any other value
  // neither.
  double clock = 0;
  if (m_clockMode == 1) clock = NowLocal();
  else if (m_clockMode == 2) clock = NowUtc();
  if (clock > 0) {
    uint8_t bytes[6];
    DolvinPutDateTime(bytes, clock);
    DrvLog(m_clockMode == 1 ? "Set datetime to local time: %s" : "Set datetime to UTC time: %s",
           DolvinHex(bytes, 6).c_str());
    // The command is sent from the log call's arguments, so this line cannot be dropped as mere
    // logging. Its result does not stop the declaration.
    DrvLog("SRC result: %d", SendCommand("SRC", DolvinHex(bytes, 6), true));
  } else {
    DrvLog("Datetime not set");
  }
  int result = 0;
  // All slots are cleared first because the loop below skips points without a position, whose old
  // contents would otherwise remain.
  for (int i = 0; i < 6 && result == 0; ++i)
    result = Cancelled() ? kDrvCancelled : SendCommand("CTP", Slot(i), true);
  for (int j = 0; j < 6 && result == 0; ++j) {
    if (Cancelled()) {
      result = kDrvCancelled;
      break;
    }
    if (m_points[j].latitude != kEwNone && m_points[j].longitude != kEwNone) {
      uint8_t point[13];
      DolvinPutPoint(point, m_points[j]);
      result = SendCommand("STP", Slot(j) + DolvinHex(point, 13), true);
    }
    Progress((j + 1) * 100 / 7, kProgressStep);
  }
  // The pilot data follows SPI as 58 plain bytes, and the answer is read after them; no line then
  // gives -8.
  if (result == 0) result = SendCommand("SPI", "", false);
  if (result == 0) {
    plat::Sleep(100);
    std::string pilot;
    for (int i = 0; i < 6; ++i) {
      // Cut and padded after the conversion, so widths count bytes: "LS8" in a field of 8 gets
      // five spaces.
      std::string text = WideToCp1252(EwSanitise(m_pilotTexts[i])).substr(0, kPilotWidths[i]);
      text.resize(kPilotWidths[i], ' ');
      pilot += text;
    }
    result = Write(pilot.data(), static_cast<uint32_t>(pilot.size()));
    if (result == 0 && !ReadLine(200)) result = -8;
    Progress(100, kProgressStep);
  }
  DrvLog("Declaration written, result = %d", result);
  ClearCancel();
  return result;
}

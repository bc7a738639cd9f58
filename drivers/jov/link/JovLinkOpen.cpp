// Opening and closing the link, and the recorder's configuration record.
#include "drivers/framework/log/DrvLog.h"
#include "drivers/framework/port/DrvPort.h"
#include "drivers/jov/link/JovLink.h"

namespace jov {

CJovLink::CJovLink() = default;
CJovLink::~CJovLink() { Close(); }

// Writes the number in base 36 from the right over the zeros: 1000 is 27 * 36 + 28, which gives
// "C0RS". Zero stays "C000".
std::string SerialText(unsigned serial) {
  std::string text = "C000";
  for (size_t i = 4; i-- > 0 && serial;) {
    const unsigned d = serial % 36;
    text[i] = static_cast<char>(d < 10 ? '0' + d : 'A' + d - 10);
    serial /= 36;
  }
  return text;
}

bool CJovLink::IsOpen() const { return m_port && m_port->IsOpen(); }

// Opening the port that is already open does nothing and keeps the data read so far. In every
// other case the old link is closed first, and a failure at any step closes the new one, so a port
// object never outlives a failed Open.
int CJovLink::Open(const std::wstring& portText) {
  if (IsOpen() && portText == m_portText) return 0;
  Close();
  m_port = std::make_unique<CDrvPort>();
  DrvLog("Port open [%s]", DrvLogNarrow(portText).c_str());
  int rc = m_port->Open(portText);
  if (rc != 0) {
    Close();
    return rc;
  }
  m_portText = portText;
  // The recorder may still be in binary mode from an interrupted block read, where it would not
  // understand text commands.
  rc = ExitBinary();
  DrvLog("HBExit: %d", rc);
  if (rc == 0) {
    rc = Wake(1);
    DrvLog("Connect: %d", rc);
  }
  if (rc == 0) {
    rc = ReadConfig();
    DrvLog("GetConf: %d", rc);
  }
  if (rc != 0) {
    Close();
    return rc;
  }
  // ReadConfig has made sure of at least kConfigSize bytes, so both serial bytes exist.
  m_serial = jov::SerialText(static_cast<unsigned>(m_config[2] << 8 | m_config[3]));
  return 0;
}

// Drops the tables too, so waypoints prepared in Tables() must be filled in after Open.
int CJovLink::Close() {
  m_portText.clear();
  m_serial.clear();
  m_pilot.clear();
  m_glider.clear();
  m_competitionId.clear();
  m_directory.clear();
  m_directoryRead = false;
  m_tables.Clear();
  if (!m_port) return 0;
  m_port->Close();
  m_port.reset();
  return 0;
}

// Wake(4), upload mode and "x": the pilot's texts of the recorder.
int CJovLink::ReadConfig() {
  // Read into a local first: a failed read leaves m_config and the three texts as they were.
  std::vector<uint8_t> config;
  int rc = ReadConfigChecked(config);
  if (rc != 0) return rc;
  m_config = config;
  m_pilot = PilotText(std::string(reinterpret_cast<const char*>(&config[4]), 24));
  m_glider = Trimmed(std::string(reinterpret_cast<const char*>(&config[28]), 9).c_str());
  m_competitionId = Trimmed(std::string(reinterpret_cast<const char*>(&config[37]), 3).c_str());
  return 0;
}

// Success guarantees at least kConfigSize bytes, on which the fixed offsets in ReadConfig rely.
int CJovLink::ReadConfigChecked(std::vector<uint8_t>& config) {
  int rc = Wake(4);
  if (rc == 0) rc = UploadMode();
  if (rc == 0) rc = Query('x', config);
  if (rc == 0 && config.size() < kConfigSize) rc = kErrShort;
  return rc;
}

}  // namespace jov

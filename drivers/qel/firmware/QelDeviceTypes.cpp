// The device types of the bus devices that take a Qel firmware file.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "drivers/qel/firmware/QelFirmwareFile.h"

namespace qel {

namespace {

// One row ties a type number and its display name to one or two file codes. An empty second code
// means there is none. Rows with both codes empty cannot be found from a file, because
// FirmwareDeviceType refuses a leading zero byte; they serve the name lookup only.
struct SDeviceType {
  int type;
  const char* name;
  const char* first;
  const char* second;
};

// The type is a stored number and not the row's position: rows are out of order (57 follows 12)
// and numbers are missing (13, 21). Type 10 has two rows so that both "FCUA" and "RESA" lead to
// it; rows sharing a type should keep the same name, as the name lookup stops at the first.
const SDeviceType kTypes[] = {
    {1, "V5/V9 Indicator", "VIND", "VIBL"},
    {2, "V5 Sensor Box", "SBOX", "SBBL"},
    {3, "MOP", "MOPB", ""},
    {4, "Compass", "MAGC", "MAGB"},
    {5, "S7/V7", "VSEV", ""},
    {6, "Flaps", "FLPS", ""},
    {7, "S7 Indicator", "VINB", ""},
    {8, "UIBOX", "LXUI", ""},
    {9, "JDU", "JDUA", ""},
    {10, "FES", "FCUA", ""},
    {10, "FES", "RESA", ""},
    {11, "S3/V3", "VTRI", ""},
    {12, "Vxxx Sensor Box", "NINE", ""},
    {57, "Universal PMU", "UPMU", ""},
    {58, "Universal PMU (CAN)", "UPMC", ""},
    {14, "ADSB", "ADSB", ""},
    {15, "Engine Box", "EBOX", "EBBL"},
    {16, "Trovan dongle", "PTVD", ""},
    {17, "Trovan 3", "PTV3", ""},
    {18, "PDA CAN", "PCAN", ""},
    {19, "485CAN_Remote", "", ""},
    {20, "485<->232 Bridge", "4232", ""},
    {22, "V80 Indicator", "V80", ""},
    {23, "S80/S100 Indicator (CAN)", "V80C", ""},
    {24, "Vxxx/Sxxx Sensor Box (CAN)", "NINB", ""},
    {25, "Vxxx/Sxxx Sensor Box (CAN)", "NINC", ""},
    {26, "CAN<->CAN Aerospace", "ACCA", "ACCB"},
    {27, "CAN<->485 Bridge", "RBRG", ""},
    {29, "485CAN_JDU", "", ""},
    {30, "485CAN_FES", "", ""},
    {31, "Flaps Collector", "4CAF", "4CBL"},
    {32, "Flaps (CAN)", "FLPC", "FCBL"},
    {33, "MOTOR H BRIDGE", "MOTH", ""},
    {34, "V8 Indicator", "V8", ""},
    {35, "S8/S10 Indicator (CAN)", "V8C", ""},
    {36, "MOP-Electro", "MOP2", ""},
    {37, "Remote Stick", "REMO", ""},
    {38, "S3 UPS", "SUPS", ""},
    {39, "Flaps Indicator", "FIND", "FIBL"},
    {40, "Flaps Indicator (CAN)", "FINC", "FIBC"},
    {41, "RPM, Flap Regulator (CAN)", "RPRR", "RPRB"},
    {42, "RPM, Flap Indicator (CAN)", "RPMI", "RPMB"},
    {44, "TSIP to CAN converter", "TSIP", ""},
    {45, "Bluetooth Hub", "BTHB", ""},
    {47, "Jonkers Engine Control Unit (CAN)", "JECU", "JECB"},
    {46, "Engine Display Unit (CAN)", "EDU", ""},
    {48, "Compass (CAN)", "MGCC", "MGCB"},
    {49, "CAN2Joystick", "CJOY", "CJBL"},
    {50, "MOP2-Electro (CAN)", "MP2C", "MP2B"},
    {51, "JS Sailplane Central Computer (CAN)", "SCC", "SCCB"},
    {52, "MGM Display Unit (CAN)", "MGMD", "MGMB"},
    {53, "TrafficView", "TV", "TVB"},
    {54, "TrafficView 57", "TV57", "T57B"},
    {55, "Data aquisition", "DAQ1", ""},
    {56, "Siemens CAN<->CAN", "C2CS", "C2SB"},
    {59, "PowerMouse ADS-B", "FADS", "FADB"},
    {60, "MGMCAN <-> CAN", "M2CA", "M2CB"},
    {61, "PF ADS-B Module", "FA9S", "FA9B"},
    {62, "KestraBat ADS-B", "FABA", "FABB"},
    {63, "EmsisoCAN <-> FCU", "E2CA", ""},
    {64, "Kestra LED+", "FLPA", "FLPB"},
    {65, "Fes battery monitor", "FBAT", ""},
    {66, "Fes isometer", "FISO", ""},
    {67, "125kBitCAN <-> FCU", "C2CB", ""},
    {68, "Fuel Balance Indicator", "FBI", ""},
    {69, "Remote Stick 2 (RS485)", "RSA4", "RSB4"},
    {70, "Remote Stick 2 (CAN)", "RSAC", "RSBC"},
    {71, "G-Meter 57", "GM57", "G57B"},
    {72, "G-Meter", "GM80", "G80B"},
    {73, "Pylon Drive", "PDRV", "PDRB"},
};

// Four bytes, zero-filled; an entry without a code matches only four zero bytes.
bool SameCode(const uint8_t code[4], const char* text) {
  // The zero padding makes short codes exact: "V8" becomes 'V', '8', 0, 0 and so matches neither
  // "V80" nor "V8C".
  uint8_t padded[4] = {};
  // The length limit keeps a longer text from running past the four bytes; no terminator is
  // needed, as memcmp compares a fixed length.
  std::memcpy(padded, text, std::min<size_t>(std::strlen(text), 4));
  return std::memcmp(code, padded, 4) == 0;
}

}  // namespace

// Zero can mean "unknown" because no row has type 0.
int FirmwareDeviceType(const uint8_t code[4]) {
  // A file with no code at all is no firmware of any device.
  if (code[0] == 0) return 0;
  // The index is tested before it is lowered, so the unsigned counter visits the last row down to
  // row 0 and then stops. Searching from the end means that if two rows held the same code, the
  // later one would win.
  for (size_t i = std::size(kTypes); i-- > 0;)
    if (SameCode(code, kTypes[i].first) || (kTypes[i].second[0] && SameCode(code, kTypes[i].second)))
      return kTypes[i].type;
  return 0;
}

// Searches from the front, unlike the code lookup. Type 10 gives "FES" from its first row; a
// number without a row, such as 13, gives an empty string.
std::string FirmwareDeviceName(int type) {
  for (const SDeviceType& t : kTypes)
    if (t.type == type) return t.name;
  return {};
}

}  // namespace qel

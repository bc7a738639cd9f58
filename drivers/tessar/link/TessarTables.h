#pragma once
// The logical packet and command indexes of the link and the numbers they
// have on the wire for each link and command protocol; the protocol numbers
// a receiver speaks and the built-in table for receivers that send none.
#include <cstdint>
#include <string>

namespace tessar {

enum PacketIndex {
  kPktAck = 0, kPktNak = 1, kPktProtocolArray = 4, kPktProductRequest = 5, kPktProductData = 6,
  kPktExtProductData = 7, kPktCommand = 8, kPktXferComplete = 9, kPktDateTime = 10, kPktPosition = 11,
  kPktProximity = 12, kPktRecords = 13, kPktRouteHeader = 14, kPktRouteWaypoint = 15, kPktAlmanac = 16,
  kPktTrackPoint = 17, kPktWaypoint = 18, kPktPvt = 19, kPktRouteLink = 20, kPktTrackHeader = 21,
  kPktFlightBook = 22, kPktLap = 23, kPktWaypointCategory = 24, kPkt28 = 25, kPktUnitId = 26,
  kPktBaudRequest = 27, kPktBaudAnswer = 28, kPacketCount = 29
};

enum CommandIndex {
  kCmdAbort = 0, kCmdAlmanac = 1, kCmdPosition = 2, kCmdProximity = 3, kCmdRoutes = 4, kCmdTime = 5,
  kCmdTracks = 6, kCmdWaypoints = 7, kCmdPowerOff = 8, kCmdStartPvt = 9, kCmdStopPvt = 10, kCmdFlightBook = 11,
  kCmdLaps = 12, kCmdCategories = 13, kCmdUnitId = 14, kCmdPing = 15, kCommandCount = 16
};

// Wire ids of packets 0 to 7, known before any protocol is.
inline constexpr int32_t kBasicPacketIds[8] = {6, 21, 2, 5, 253, 254, 255, 248};

// Fills ids 8 to 28 for link protocol 1 or 2; false for another.
bool SetLinkPacketIds(int linkProtocol, int32_t (&ids)[kPacketCount]);
// Fills the command ids for command protocol 10 or 11; false for another.
bool SetCommandIds(int commandProtocol, int32_t (&ids)[kCommandCount]);

// The protocol numbers of a receiver; -1 not supported.
struct Protocols {
  int link = -1, command = -1;
  int waypoint = -1, wpType = -1, wpCategory = -1, wpCatType = -1;
  int route = -1, rtHdrType = -1, rtType = -1, rtLinkType = -1;
  int track = -1, trHdrType = -1, trType = -1;
  int proximity = -1, prType = -1, almanac = -1, alType = -1;
  int dateTime = -1, dtType = -1, flightBook = -1, fbType = -1;
  int positionInit = -1, piType = -1, pvt = -1, pvtType = -1, lap = -1, lapType = -1;
};

// Entries of 3 bytes: tag ('L', 'A', 'D') and a 16-bit number.
Protocols ParseProtocolArray(const uint8_t* data, size_t length);
// The built-in protocols of a product; false for one not in the table.
bool DefaultProtocols(int productId, int softwareVersion, Protocols& out);
// "\r\n  ProductID: %d" ... one line per protocol number, for the log.
std::string DumpProtocols(int productId, int softwareVersion, const Protocols& p);

}  // namespace tessar

/*
 * Holds the tables that turn a device's protocol numbers into packet ids, command ids and record
 * types. When a link is opened, the types come from the protocol array the device sends, or from
 * the product table if it sends none. The link and command protocols found that way then select
 * the id tables. In the id tables and the product rows, -1 stands for something the device does
 * not have.
 */
#include "drivers/tessar/link/TessarTables.h"

#include <algorithm>
#include <initializer_list>

#include "core/text/FormatText.h"

namespace tessar {

// Copies 17 ids into the slots from kPktCommand on, so the order of each table must match the
// order of the packet indexes. The slots before it keep the basic ids. For a link protocol other
// than 1 or 2 it returns false and changes nothing.
bool SetLinkPacketIds(int linkProtocol, int32_t (&ids)[kPacketCount]) {
  static constexpr int32_t kL001[17] = {10, 12, 14, 17, 19, 27, 29, 30, 31, 34, 35, 51, 98, 99, 134, 149, 152};
  static constexpr int32_t kL002[17] = {11, 12, 20, 24, 27, 35, 37, 39, 4, -1, 43, -1, -1, -1, -1, -1, -1};
  if (linkProtocol != 1 && linkProtocol != 2) return false;
  const int32_t* table = linkProtocol == 1 ? kL001 : kL002;
  std::copy(table, table + 17, ids + kPktCommand);
  // These four are the same under both link protocols.
  ids[kPkt28] = 28, ids[kPktUnitId] = 38, ids[kPktBaudRequest] = 48, ids[kPktBaudAnswer] = 49;
  return true;
}

// Works like SetLinkPacketIds: the position in the table is the command index, and BuildCommand
// refuses a command whose id is -1. Only protocols 10 and 11 are known; for others the ids stay as
// they were.
bool SetCommandIds(int commandProtocol, int32_t (&ids)[kCommandCount]) {
  static constexpr int32_t kA010[14] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 49, 50, 92, 117, 121};
  static constexpr int32_t kA011[14] = {0, 4, -1, 17, 8, 20, -1, 21, 26, -1, -1, -1, -1, -1};
  if (commandProtocol != 10 && commandProtocol != 11) return false;
  const int32_t* table = commandProtocol == 10 ? kA010 : kA011;
  std::copy(table, table + 14, ids);
  // Set last and for both protocols, after the table has been copied.
  ids[kCmdUnitId] = 14, ids[kCmdPing] = 58;
  return true;
}

namespace {

// Ties one 'A' protocol, or a run of them, to the field that keeps its number and to the fields
// its 'D' types go into. Member pointers let ParseProtocolArray handle all groups with the same
// code.
struct Group {
  int head;  // the 'A' number, or a range
  int headLast;
  int Protocols::*field;
  // The 'D' numbers each type field takes (inclusive ranges).
  struct Type {
    int Protocols::*field;
    std::initializer_list<std::pair<int, int>> ranges;
  };
  std::initializer_list<Type> types;
  int Protocols::*deciding;  // still -1 after the group: the protocol is not supported
};

// The waypoint formats, shared by the waypoint, route and proximity groups.
const std::pair<int, int> kWpTypes1{100, 110}, kWpTypes2{150, 155};

// Within a group the ranges of the type fields must not overlap, since the number alone decides
// where a 'D' entry goes.
const Group kGroups[] = {
    {100, 100, &Protocols::waypoint, {{&Protocols::wpType, {kWpTypes1, kWpTypes2}}}, &Protocols::wpType},
    {101, 101, &Protocols::wpCategory, {{&Protocols::wpCatType, {{120, 120}}}}, &Protocols::wpCatType},
    {200, 201, &Protocols::route,
     {{&Protocols::rtHdrType, {{200, 202}}}, {&Protocols::rtType, {kWpTypes1, kWpTypes2}},
      {&Protocols::rtLinkType, {{210, 210}}}},
     &Protocols::rtType},
    {300, 302, &Protocols::track, {{&Protocols::trHdrType, {{310, 312}}}, {&Protocols::trType, {{300, 302}}}},
     &Protocols::trType},
    {400, 400, &Protocols::proximity, {{&Protocols::prType, {{400, 400}, {403, 403}, {450, 450}, kWpTypes1, kWpTypes2}}},
     &Protocols::prType},
    {500, 500, &Protocols::almanac, {{&Protocols::alType, {{500, 501}, {550, 551}}}}, &Protocols::alType},
    {600, 600, &Protocols::dateTime, {{&Protocols::dtType, {{600, 600}}}}, &Protocols::dtType},
    {650, 650, &Protocols::flightBook, {{&Protocols::fbType, {{650, 650}}}}, &Protocols::fbType},
    {700, 700, &Protocols::positionInit, {{&Protocols::piType, {{700, 700}}}}, &Protocols::piType},
    {800, 800, &Protocols::pvt, {{&Protocols::pvtType, {{800, 800}}}}, &Protocols::pvtType},
    {906, 906, &Protocols::lap, {{&Protocols::lapType, {{906, 906}}}}, &Protocols::lapType},
};

// Null for an 'A' number that no group covers; the parser then ignores it.
const Group* GroupOf(int number) {
  for (const Group& g : kGroups)
    if (number >= g.head && number <= g.headLast) return &g;
  return nullptr;
}

}  // namespace

// Each entry has three bytes, a tag and a number with its low byte first. A 100 followed by D 108
// arrives as 'A' 64 00 'D' 6C 00 and sets waypoint to 100 and wpType to 108. The order matters:
// 'D' entries belong to the 'A' entry just before them, and those without a known one are skipped.
Protocols ParseProtocolArray(const uint8_t* data, size_t length) {
  Protocols p;
  size_t at = 0;
  const auto number = [&](size_t i) { return data[i + 1] | (data[i + 2] << 8); };
  // One or two bytes left over at the end are ignored, so nothing is read past length.
  while (at + 3 <= length) {
    const uint8_t tag = data[at];
    const int n = number(at);
    at += 3;
    if (tag == 'L') {
      p.link = n;
    } else if (tag == 'A' && (n == 10 || n == 11)) {
      p.command = n;
    } else if (const Group* g = tag == 'A' ? GroupOf(n) : nullptr) {
      p.*(g->field) = n;
      // Takes all 'D' entries that follow directly. After A 201, the entries D 202, D 108 and D
      // 210 go to rtHdrType, rtType and rtLinkType by their ranges; a number outside them all is
      // passed over, and a second match replaces the first.
      while (at + 3 <= length && data[at] == 'D') {
        const int d = number(at);
        at += 3;
        for (const Group::Type& t : g->types)
          for (const auto& r : t.ranges)
            if (d >= r.first && d <= r.second) p.*(t.field) = d;
      }
      // Without a usable record type the protocol is withdrawn: A 300 with only D 310 has a header
      // type but no trType, so track goes back to -1.
      if (p.*(g->deciding) == -1) p.*(g->field) = -1;
    }
  }
  return p;
}

namespace {

// What a product speaks when it sends no protocol array, for a range of software versions.
struct ProductRow {
  std::initializer_list<int> products;
  int minVersion, maxVersion;  // inclusive
  int link, command, wpType, rtHdrType, rtType, track, trType, proximity, prType, alType;
};

// Far outside the 16-bit versions a device can report, so a range from -kAny to kAny takes them
// all.
constexpr int kAny = 1 << 30;

// Products 29, 36 and 77 have several rows split by version. Their ranges do not overlap, so the
// order of the rows does not matter, and a new row must keep it that way. Product 77 with version
// 349 gets the row from 301 to 349, with 350 the last one.
const ProductRow kProducts[] = {
    {{7}, -kAny, kAny, 1, 10, 100, 200, 100, -1, -1, -1, -1, 500},
    {{13, 18, 23, 24, 25, 35, 42}, -kAny, kAny, 1, 10, 100, 200, 100, 300, 300, 400, 400, 500},
    {{14}, -kAny, kAny, 1, 10, 100, 200, 100, -1, -1, 400, 400, 500},
    {{15}, -kAny, kAny, 1, 10, 151, 200, 151, -1, -1, 400, 151, 500},
    {{20, 33, 34, 52}, -kAny, kAny, 2, 11, 150, 201, 150, -1, -1, 400, 450, 550},
    {{64, 98}, -kAny, kAny, 2, 11, 150, 201, 150, -1, -1, 400, 450, 551},
    {{22}, -kAny, kAny, 1, 10, 152, 200, 152, 300, 300, 400, 152, 500},
    {{36}, -kAny, 299, 1, 10, 152, 200, 152, 300, 300, 400, 152, 500},
    {{36}, 300, kAny, 1, 10, 152, 200, 152, 300, 300, -1, -1, 500},
    {{29}, -kAny, 399, 1, 10, 101, 201, 101, 300, 300, 400, 101, 500},
    {{44}, -kAny, kAny, 1, 10, 101, 201, 101, 300, 300, 400, 101, 500},
    {{29}, 400, kAny, 1, 10, 102, 201, 102, 300, 300, 400, 102, 500},
    {{31, 41, 47, 55, 56, 59, 61, 62, 74}, -kAny, kAny, 1, 10, 100, 201, 100, 300, 300, -1, -1, 500},
    {{39}, -kAny, kAny, 1, 10, 151, 201, 151, 300, 300, -1, -1, 500},
    {{45}, -kAny, kAny, 1, 10, 152, 201, 152, 300, 300, -1, -1, 500},
    {{48}, -kAny, kAny, 1, 10, 154, 201, 154, 300, 300, -1, -1, 501},
    {{49, 76, 88}, -kAny, kAny, 1, 10, 102, 201, 102, 300, 300, 400, 102, 501},
    {{50, 53, 112}, -kAny, kAny, 1, 10, 152, 201, 152, 300, 300, -1, -1, 501},
    {{71}, -kAny, kAny, 1, 10, 155, 201, 155, 300, 300, -1, -1, 501},
    {{72}, -kAny, kAny, 1, 10, 104, 201, 104, 300, 300, -1, -1, 501},
    {{73, 97}, -kAny, kAny, 1, 10, 103, 201, 103, 300, 300, -1, -1, 501},
    {{77}, 301, 349, 1, 10, 103, 201, 103, 300, 300, -1, -1, 501},
    {{77}, -kAny, 300, 1, 10, 100, 201, 100, 300, 300, 400, 400, 501},
    {{87, 95, 96, 100, 105, 106}, -kAny, kAny, 1, 10, 103, 201, 103, 300, 300, 400, 403, 501},
    {{77}, 350, kAny, 1, 10, 103, 201, 103, 300, 300, 400, 403, 501},
};

}  // namespace

// Takes the row that fits both product and version. Without one it returns false and leaves out
// unchanged, and ContactAt gives up the contact at that rate.
bool DefaultProtocols(int productId, int softwareVersion, Protocols& out) {
  for (const ProductRow& row : kProducts) {
    if (std::find(row.products.begin(), row.products.end(), productId) == row.products.end()) continue;
    if (softwareVersion < row.minVersion || softwareVersion > row.maxVersion) continue;
    // Starts from fresh defaults, so fields the table does not cover, such as rtLinkType, keep
    // nothing from an earlier device.
    out = Protocols();
    out.link = row.link, out.command = row.command;
    // The waypoint, route and almanac protocols are fixed for every row, while track and proximity
    // come from the row, where they may be -1.
    out.waypoint = 100, out.wpType = row.wpType;
    out.route = 200, out.rtHdrType = row.rtHdrType, out.rtType = row.rtType;
    out.track = row.track, out.trType = row.trType;
    out.proximity = row.proximity, out.prType = row.prType;
    out.almanac = 500, out.alType = row.alType;
    return true;
  }
  return false;
}

// Builds the text for the log line written on contact. Each field starts on a new line of its own,
// so the result can be put straight behind the product description, and unsupported ones show as
// -1.
std::string DumpProtocols(int productId, int softwareVersion, const Protocols& p) {
  const std::pair<const char*, int> rows[] = {
      {"ProductID", productId}, {"SW Version", softwareVersion}, {"Link protocol", p.link},
      {"Command", p.command}, {"Waypoint", p.waypoint}, {"WpType", p.wpType}, {"WpCategory", p.wpCategory},
      {"WpCatType", p.wpCatType}, {"Route", p.route}, {"RtHdrType", p.rtHdrType}, {"RtType", p.rtType},
      {"RtLinkType", p.rtLinkType}, {"Track", p.track}, {"TrHdrType", p.trHdrType}, {"TrType", p.trType},
      {"Proximity", p.proximity}, {"PrType", p.prType}, {"Almanac", p.almanac}, {"AlType", p.alType},
      {"DateTime", p.dateTime}, {"DtType", p.dtType}, {"FlightBook", p.flightBook}, {"FbType", p.fbType},
      {"PositionInit", p.positionInit}, {"PiType", p.piType}, {"PVT", p.pvt}, {"PvtType", p.pvtType},
      {"Lap", p.lap}, {"LapType", p.lapType}};
  std::string text;
  for (const auto& row : rows) text += FormattedText("\r\n  %s: %d", row.first, row.second);
  return text;
}

}  // namespace tessar

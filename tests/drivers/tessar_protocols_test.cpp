// What a receiver speaks: its protocol array, or the built-in table by
// product and software version, and the wire ids that follow from them.
#include <gtest/gtest.h>

#include "drivers/tessar/link/TessarTables.h"

namespace {

using namespace tessar;

// Checks how a receiver's abilities are worked out, either from the protocol array it sends or
// from a table keyed by product and software version, and how link and command protocol numbers
// then select the wire ids. Array packs its entries into the three-byte form that
// ParseProtocolArray reads, a tag and a 16-bit number. The tests call the table functions
// directly, with no simulator or line, and -1 marks what a receiver does not have.
std::vector<uint8_t> Array(std::initializer_list<std::pair<char, int>> entries) {
  std::vector<uint8_t> out;
  for (const auto& e : entries) {
    out.push_back(static_cast<uint8_t>(e.first));
    out.push_back(static_cast<uint8_t>(e.second));
    // The low byte goes first: 310 (0x136) is stored as 0x36, 0x01.
    out.push_back(static_cast<uint8_t>(e.second >> 8));
  }
  return out;
}

TEST(TessarProtocols, ArrayGroupsTakeTheirLastTypeAndLoseTheirHeadWithoutOne) {
  // Order carries the meaning: each D belongs to the A before it. After A 100 come 109 and 108,
  // and the later one wins; after A 201 the three types fill header, point and link in turn; after
  // A 301 the third type, 999, changes neither field.
  const std::vector<uint8_t> a = Array({{'L', 1}, {'A', 10}, {'A', 100}, {'D', 109}, {'D', 108}, {'A', 200},
                                        {'A', 201}, {'D', 201}, {'D', 108}, {'D', 210}, {'A', 301}, {'D', 310},
                                        {'D', 301}, {'D', 999}, {'X', 5}});
  const Protocols p = ParseProtocolArray(a.data(), a.size() - 1);  // a cut entry is not read
  EXPECT_EQ(p.link, 1);
  EXPECT_EQ(p.command, 10);
  EXPECT_EQ(p.waypoint, 100);
  EXPECT_EQ(p.wpType, 108);
  EXPECT_EQ(p.route, 201);  // "A 200" without types was dropped, "A 201" kept
  EXPECT_EQ(p.rtHdrType, 201);
  EXPECT_EQ(p.rtType, 108);
  EXPECT_EQ(p.rtLinkType, 210);
  EXPECT_EQ(p.track, 301);
  EXPECT_EQ(p.trHdrType, 310);
  EXPECT_EQ(p.trType, 301);
  const std::vector<uint8_t> bare = Array({{'A', 100}, {'A', 200}});
  const Protocols q = ParseProtocolArray(bare.data(), bare.size());
  EXPECT_EQ(q.waypoint, -1);
  EXPECT_EQ(q.wpType, -1);
  EXPECT_EQ(q.route, -1);
}

TEST(TessarProtocols, BuiltInTableByProductAndVersion) {
  // The versions sit on both sides of a change: product 29 has waypoint type 101 at 399 and 102
  // from 400, and product 77 loses proximity at 301 but has it at 350.
  const struct {
    int product, version;
    bool known;
    int link, wpType, rtHdrType, proximity, prType, track;
  } cases[] = {
      {77, 300, true, 1, 100, 201, 400, 400, 300},
      {77, 301, true, 1, 103, 201, -1, -1, 300},
      {77, 350, true, 1, 103, 201, 400, 403, 300},
      {36, 299, true, 1, 152, 200, 400, 152, 300},
      {36, 300, true, 1, 152, 200, -1, -1, 300},
      {29, 399, true, 1, 101, 201, 400, 101, 300},
      {29, 400, true, 1, 102, 201, 400, 102, 300},
      {64, 0, true, 2, 150, 201, 400, 450, -1},
      {7, 0, true, 1, 100, 200, -1, -1, -1},
      {8, 0, false, 0, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    Protocols p;
    ASSERT_EQ(DefaultProtocols(c.product, c.version, p), c.known) << c.product << "/" << c.version;
    // The zeros in an unknown product's row are only filler and are not compared.
    if (!c.known) continue;
    EXPECT_EQ(p.link, c.link) << c.product;
    EXPECT_EQ(p.wpType, c.wpType) << c.product << "/" << c.version;
    // Route points are expected to use the waypoint record type, so the row has no column for
    // them.
    EXPECT_EQ(p.rtType, c.wpType) << c.product;
    EXPECT_EQ(p.route, 200) << "every row";
    EXPECT_EQ(p.rtHdrType, c.rtHdrType) << c.product;
    EXPECT_EQ(p.proximity, c.proximity) << c.product << "/" << c.version;
    EXPECT_EQ(p.prType, c.prType) << c.product << "/" << c.version;
    EXPECT_EQ(p.track, c.track) << c.product;
    EXPECT_EQ(p.rtLinkType, -1) << "no links from the table";
    EXPECT_EQ(p.trHdrType, -1);
  }
}

TEST(TessarProtocols, WireIdsOfBothLinkAndCommandProtocols) {
  int32_t packets[kPacketCount];
  int32_t commands[kCommandCount];
  // Preset to -1, so the track point check below holds whether link 2 writes that slot or leaves
  // it alone. The commands array has no preset: its -1 for tracks must come from SetCommandIds.
  std::fill(std::begin(packets), std::end(packets), -1);
  ASSERT_TRUE(SetLinkPacketIds(2, packets));
  EXPECT_EQ(packets[kPktCommand], 11);
  EXPECT_EQ(packets[kPktWaypoint], 43);
  EXPECT_EQ(packets[kPktTrackPoint], -1);
  EXPECT_EQ(packets[kPktBaudAnswer], 49);
  ASSERT_TRUE(SetLinkPacketIds(1, packets));
  EXPECT_EQ(packets[kPktTrackHeader], 99);
  EXPECT_EQ(packets[kPktRouteLink], 98);
  EXPECT_FALSE(SetLinkPacketIds(3, packets));
  ASSERT_TRUE(SetCommandIds(11, commands));
  EXPECT_EQ(commands[kCmdWaypoints], 21);
  EXPECT_EQ(commands[kCmdTracks], -1);
  EXPECT_EQ(commands[kCmdPing], 58);
  ASSERT_TRUE(SetCommandIds(10, commands));
  EXPECT_EQ(commands[kCmdPowerOff], 8);
  EXPECT_EQ(commands[kCmdStopPvt], 50);
  EXPECT_FALSE(SetCommandIds(12, commands));
}

}  // namespace

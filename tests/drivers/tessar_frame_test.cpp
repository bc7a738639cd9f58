// The receivers' frame: stuffing, checksum, finding frames in what the line
// delivers, and frames that lie about their size or never end.
#include <gtest/gtest.h>

#include "drivers/tessar/link/TessarFrame.h"

namespace {

using namespace tessar;
using Bytes = std::vector<uint8_t>;

Bytes Frame(uint8_t id, const Bytes& data) {
  Bytes out;
  EXPECT_TRUE(BuildFrame(id, data.data(), data.size(), out));
  return out;
}

TEST(TessarFrame, StuffsEveryDleAmongSizeDataAndChecksum) {
  const struct {
    uint8_t id;
    Bytes data, frame;
  } cases[] = {
      // No data: checksum (256 - id) modulo 256.
      {254, {}, {0x10, 0xFE, 0x00, 0x02, 0x10, 0x03}},
      // A data byte 0x10 goes twice; checksum -(10+2+0x10+1) = 0xE3.
      {10, {0x10, 0x01}, {0x10, 0x0A, 0x02, 0x10, 0x10, 0x01, 0xE3, 0x10, 0x03}},
      // A checksum of 0x10: -(6 + 2 + 0xE8 + 0) = 0x10.
      {6, {0xE8, 0x00}, {0x10, 0x06, 0x02, 0xE8, 0x00, 0x10, 0x10, 0x10, 0x03}},
  };
  for (const auto& c : cases) EXPECT_EQ(Frame(c.id, c.data), c.frame) << int(c.id);
  // A size byte of 16 goes twice as well.
  const Bytes sixteen = Frame(35, Bytes(16, 0x41));
  EXPECT_EQ(sixteen[2], 0x10);
  EXPECT_EQ(sixteen[3], 0x10);
  Bytes tooLong;
  EXPECT_FALSE(BuildFrame(35, Bytes(256).data(), 256, tooLong));
  EXPECT_TRUE(tooLong.empty());
}

TEST(TessarFrame, ParsesWhatItBuiltAndTellsABadChecksum) {
  for (const Bytes& data : {Bytes{}, Bytes{0x10, 0x10, 0x03}, Bytes(255, 0x10), Bytes{1, 2, 3}}) {
    const Bytes f = Frame(35, data);
    const FrameSpan span = FindFrame(f.data(), f.size());
    ASSERT_TRUE(span.complete);
    EXPECT_EQ(span.end, f.size() - 1);
    const Packet p = ParseFrame(f.data(), f.size());
    EXPECT_TRUE(p.checksumOk);
    EXPECT_EQ(p.id, 35);
    EXPECT_EQ(p.data, data);
  }
  Bytes bad = Frame(35, {1, 2, 3});
  bad[bad.size() - 3] ^= 0x01;
  EXPECT_FALSE(ParseFrame(bad.data(), bad.size()).checksumOk);
}

TEST(TessarFrame, FindsTheFrameBehindGarbageAndTheEtxAfterAnOddRun) {
  Bytes line = {0x55, 0x03, 0x41};
  const Bytes f = Frame(35, {0x10, 0x10});  // data ends in DLE pairs
  line.insert(line.end(), f.begin(), f.end());
  const FrameSpan span = FindFrame(line.data(), line.size());
  EXPECT_EQ(span.drop, 3u);
  ASSERT_TRUE(span.complete);
  EXPECT_EQ(span.end, line.size() - 1);
  // Half a frame is no frame yet, and nothing of it is dropped.
  const FrameSpan half = FindFrame(f.data(), f.size() / 2);
  EXPECT_FALSE(half.complete);
  EXPECT_EQ(half.drop, 0u);
}

// A size byte beyond the frame once copied that many bytes from past its end.
TEST(TessarFrame, ASizeByteBeyondTheDataIsACorruptFrame) {
  const Bytes f = {0x10, 35, 200, 0x41, 0x42, 0x00, 0x10, 0x03};
  const Packet p = ParseFrame(f.data(), f.size());
  EXPECT_FALSE(p.checksumOk);
  EXPECT_LE(p.data.size(), 2u);
  const Bytes stub = {0x10, 35, 0x10, 0x03};
  EXPECT_FALSE(ParseFrame(stub.data(), stub.size()).checksumOk);
}

// A device that starts a frame and never ends it once kept the receive
// buffer growing with everything it sent.
TEST(TessarFrame, AFrameThatNeverEndsIsDroppedAfterTheLongestFrame) {
  Bytes line = {0x10, 35};
  line.resize(5000, 0x41);
  const FrameSpan span = FindFrame(line.data(), line.size());
  EXPECT_FALSE(span.complete);
  EXPECT_GE(line.size() - span.drop, 1u);
  EXPECT_LE(line.size() - span.drop, kMaxFrameBytes);
  // Within the longest frame the start is kept.
  line.resize(kMaxFrameBytes);
  EXPECT_EQ(FindFrame(line.data(), line.size()).drop, 0u);
}

}  // namespace

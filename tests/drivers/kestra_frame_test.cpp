// The traffic device's binary frames: the CRC against its published check
// value, frames built by hand byte by byte and what the receive makes of
// them, and the requests' answers on a pseudo-terminal.
#include <gtest/gtest.h>
#include <unistd.h>

#include "drivers/framework/port/DrvPort.h"
#include "drivers/kestra/frame/KestraFrame.h"
#include "drivers/kestra/frame/KestraFrameReader.h"
#include "drivers/kestra/link/KestraBinaryLink.h"
#include "tests/drivers/support/pty_pair.h"
#include "tests/support/temp_device_root.h"

namespace mvtest {
namespace {

using Bytes = std::vector<uint8_t>;

// Feeds the frame reader from a byte list, so that decoding can be tested without a port or any
// waiting.
class CMemorySource : public IKestraByteSource {
 public:
  explicit CMemorySource(Bytes bytes) : m_bytes(std::move(bytes)) {}
  int ReadRaw(uint8_t& byte, uint32_t) override {
    // 0 means that no byte came, so a frame cut short looks to the reader like a line gone quiet.
    // The timeout is ignored.
    if (m_at >= m_bytes.size()) return 0;
    byte = m_bytes[m_at++];
    return 1;
  }

 private:
  Bytes m_bytes;
  size_t m_at = 0;
};

// A frame as it goes on the line, put together here byte by byte: the start
// byte, then header and payload with 0x73 and 0x78 escaped.
Bytes HandFrame(uint8_t type, uint16_t sequence, const Bytes& payload, int lengthField = -1, int crcXor = 0) {
  // The length counts the eight header bytes (length, the byte 1, sequence, type and CRC) and the
  // payload, before escaping and without the start byte. A lengthField of 0 or more replaces it,
  // so that a test can send a false length under a CRC that matches it.
  const uint16_t length = lengthField >= 0 ? uint16_t(lengthField) : uint16_t(8 + payload.size());
  Bytes plain = {uint8_t(length & 0xFF), uint8_t(length >> 8), 1, uint8_t(sequence & 0xFF), uint8_t(sequence >> 8),
                 type};
  Bytes covered = plain;
  covered.insert(covered.end(), payload.begin(), payload.end());
  // The CRC covers the six header bytes before it and the payload, all unescaped. A crcXor other
  // than 0 spoils it while the rest of the frame stays right.
  const uint16_t crc = kestra::Crc16(covered.data(), covered.size()) ^ uint16_t(crcXor);
  plain.push_back(uint8_t(crc & 0xFF));
  plain.push_back(uint8_t(crc >> 8));
  plain.insert(plain.end(), payload.begin(), payload.end());
  // The start byte goes in before the loop, as it is the one 0x73 that must stay unescaped. Inside
  // the frame 0x73 becomes 78 31 and 0x78 becomes 78 55.
  Bytes line = {0x73};
  for (uint8_t b : plain) {
    if (b == 0x73) line.insert(line.end(), {0x78, 0x31});
    else if (b == 0x78) line.insert(line.end(), {0x78, 0x55});
    else line.push_back(b);
  }
  return line;
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(KestraFrame, TheCrcIsXmodemAndAPingIsNineBytes) {
  const char check[] = "123456789";
  EXPECT_EQ(kestra::Crc16(reinterpret_cast<const uint8_t*>(check), 9), 0x31C3);
  const CKestraFrame ping = MakeKestraFrame(kestra::kPing, 0, {});
  EXPECT_EQ(ping.crc, 0x6BD7);
  // Numbers go low byte first: length 8 as 08 00 and the CRC 0x6BD7 as D7 6B.
  EXPECT_EQ(ping.Stuffed(), (Bytes{0x73, 0x08, 0x00, 0x01, 0x00, 0x00, 0x01, 0xD7, 0x6B}));
  // Stuffed bytes in the header and the payload; the CRC covers them unstuffed.
  const CKestraFrame select = MakeKestraFrame(kestra::kSelectRecord, 0x7873, {0x73, 0x41, 0x78});
  EXPECT_EQ(select.Stuffed(), HandFrame(kestra::kSelectRecord, 0x7873, {0x73, 0x41, 0x78}));
  const Bytes line = select.Stuffed();
  // The sequence follows the start byte, two length bytes and the byte 1, so it begins at index 4.
  // Its low byte 0x73 and high byte 0x78 each take two bytes on the line.
  EXPECT_EQ(Bytes(line.begin() + 4, line.begin() + 8), (Bytes{0x78, 0x31, 0x78, 0x55}));
  EXPECT_EQ(Bytes(line.end() - 5, line.end()), (Bytes{0x78, 0x31, 0x41, 0x78, 0x55}));
}

TEST(KestraFrame, HandBuiltFramesDecodeAsTheyShould) {
  const Bytes ack = HandFrame(kestra::kAck, 5, {0x05, 0x00, 'O', 'K'});
  Bytes escapes;
  // The payload cycles through 0x73, 0x78 and a plain byte, so escapes stand next to each other
  // and next to ordinary bytes.
  for (int i = 0; i < 12; ++i) escapes.push_back(i % 3 == 0 ? 0x73 : i % 3 == 1 ? 0x78 : uint8_t(i));
  Bytes unknownEscape = HandFrame(kestra::kAck, 1, {0, 0, 0x42});
  // The 0x78 is put on the finished line just before its last byte, 0x42. The CRC was reckoned
  // without it, so the frame is good if the reader drops the 0x78 and keeps the 0x42.
  unknownEscape.insert(unknownEscape.end() - 1, 0x78);
  struct Case {
    const char* name;
    Bytes line;
    bool ok;
    Bytes payload;
    uint16_t sequence;
  } cases[] = {
      {"plain", ack, true, {0x05, 0x00, 'O', 'K'}, 5},
      {"escapes at every position", HandFrame(kestra::kAck, 0x7378, escapes), true, escapes, 0x7378},
      {"escaped first and last byte", HandFrame(kestra::kAck, 1, {0x78, 0x73}), true, {0x78, 0x73}, 1},
      {"CRC error", HandFrame(kestra::kAck, 5, {1, 2, 3}, -1, 0x0100), false, {}, 0},
      {"truncated", Bytes(ack.begin(), ack.end() - 2), false, {}, 0},
      {"length 7", HandFrame(kestra::kAck, 5, {}, 7), false, {}, 0},
      {"length 600", HandFrame(kestra::kAck, 5, {1, 2}, 600), false, {}, 0},
      {"negative length", HandFrame(kestra::kAck, 5, {1, 2}, 0xFFFF), false, {}, 0},
      {"no payload", HandFrame(kestra::kAck, 5, {}), false, {}, 0},
      {"a start byte in the payload begins anew",
       Join({Bytes(ack.begin(), ack.end() - 2), HandFrame(kestra::kAck, 9, {0, 0, 'X'})}), true, {0, 0, 'X'}, 9},
      {"an escaped start byte begins anew", Join({{0x73, 0x06, 0x00, 0x78, 0x73}, Bytes(ack.begin() + 1, ack.end())}),
       true, {0x05, 0x00, 'O', 'K'}, 5},
      {"noise before the start byte", Join({{0x11, 0x22, 0x33}, ack}), true, {0x05, 0x00, 'O', 'K'}, 5},
      {"an unknown escape stands for itself", unknownEscape, true, {0, 0, 0x42}, 1},
  };
  // Each line gets a fresh source and reader, so nothing carries over between cases. A length of
  // 8, with no payload, is refused even though its CRC is right.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMemorySource source(c.line);
    CKestraFrameReader reader(source);
    CKestraFrame frame;
    ASSERT_EQ(reader.Receive(frame, 0), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(frame.payload, c.payload);
    EXPECT_EQ(frame.sequence, c.sequence);
    EXPECT_EQ(frame.type, kestra::kAck);
    // The received length is the unescaped one, so escapes on the line do not add to it.
    EXPECT_EQ(frame.length, 8 + c.payload.size());
  }
}

// The reader hands over both frames with sequence 3. It does not compare numbers between calls.
TEST(KestraFrame, ARepeatedSequenceNumberIsNotRefused) {
  const Bytes twice = Join({HandFrame(kestra::kAck, 3, {0, 0, 'A'}), HandFrame(kestra::kAck, 3, {0, 0, 'B'})});
  CMemorySource source(twice);
  CKestraFrameReader reader(source);
  CKestraFrame first, second;
  ASSERT_TRUE(reader.Receive(first, 0));
  ASSERT_TRUE(reader.Receive(second, 0));
  EXPECT_EQ(first.sequence, second.sequence);
  EXPECT_EQ(second.payload.back(), 'B');
}

TEST(KestraFrame, EndlessFrameStartsAreGivenUp) {
  // Every 0x73 begins a frame anew, so no header is ever completed, and Receive has to come back
  // with false.
  CMemorySource source(Bytes(100000, 0x73));
  CKestraFrameReader reader(source);
  CKestraFrame frame;
  EXPECT_FALSE(reader.Receive(frame, 0));
}

// Joins a real port object to a pseudo-terminal: the link under test talks through COM5 while the
// test plays the device at the master end.
class KestraBinaryLinkTest : public TempDeviceRoot {
 protected:
  void SetUp() override {
    TempDeviceRoot::SetUp();
    // The name has to be mapped to the pseudo-terminal before the port can be opened by it.
    ASSERT_TRUE(m_pty.MapAs(L"COM5"));
    ASSERT_EQ(m_port.Open(L"COM5:38400"), 0);
  }
  // Puts an answer on the line before the request is made. The link then finds it waiting, and no
  // second thread is needed.
  void Queue(const Bytes& bytes) {
    ASSERT_EQ(write(m_pty.Master(), bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }
  // Declared before the port, so it is destroyed after it and the port closes while the terminal
  // still exists.
  PtyPair m_pty;
  CDrvPort m_port;
};

TEST_F(KestraBinaryLinkTest, RequestsCountTheirSequenceAndReadTheirAnswers) {
  CKestraBinaryLink link(m_port);
  Queue(HandFrame(kestra::kAck, 0, {0, 0}));
  EXPECT_TRUE(link.Ping());
  // The frame holds zero bytes, so the string is built with its length of 9 instead of ending at
  // the first zero.
  EXPECT_EQ(m_pty.ReadMaster(2000), std::string("\x73\x08\x00\x01\x00\x00\x01\xD7\x6B", 9));
  // The record information loses its last two characters and ends at its zero byte.
  Queue(HandFrame(kestra::kAck, 1, {1, 0, 'a', '|', 'b', '\r', '\n', 0, 'z'}));
  // The first two payload bytes are not part of the text. What follows is cut at the zero, and
  // then the CR and LF are taken off, which leaves a|b. The z behind the zero does not appear.
  EXPECT_EQ(link.GetRecordInfo(), "a|b");
  const std::string sent = m_pty.ReadMaster(2000);
  ASSERT_GE(sent.size(), 5u);
  EXPECT_EQ(uint8_t(sent[4]), 1) << "the second frame has sequence 1";
  // An IGC block: the progress byte, then the text.
  Bytes block;
  int progress = -1;
  Queue(HandFrame(kestra::kAck, 2, {2, 0, 42, 'B', '1'}));
  ASSERT_TRUE(link.GetIgcData(2000, block, progress));
  EXPECT_EQ(progress, 42);
  EXPECT_EQ(block, (Bytes{'B', '1'}));
  // An ACK of length 11 carries no text; another type fails even with a right CRC.
  Queue(HandFrame(kestra::kAck, 3, {3, 0, 50}));
  // 11 is the 8 header bytes, two leading payload bytes and the progress byte, so nothing is left
  // for the block.
  EXPECT_FALSE(link.GetIgcData(2000, block, progress));
  Queue(HandFrame(0xB7, 4, {4, 0, 50, 'X'}));
  EXPECT_FALSE(link.GetIgcData(2000, block, progress));
  Queue(HandFrame(0xB7, 5, {5, 0}));
  EXPECT_FALSE(link.SelectRecord(1));
  // The request failed, yet a frame did arrive. LastAnswered tells a refusal like this from the
  // silence after Exit.
  EXPECT_TRUE(link.LastAnswered());
  EXPECT_FALSE(link.Exit());  // nothing comes
  EXPECT_FALSE(link.LastAnswered());
  // Seven requests went out, numbered 0 to 6: the ping, the record information, three IGC blocks,
  // the selection and the exit. Failed ones use up a number too.
  EXPECT_EQ(link.NextSequence(), 7);
}

}  // namespace
}  // namespace mvtest

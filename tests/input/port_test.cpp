/*
 * Checks the serial port layer from its text form to the open line. A port text is split into
 * name, line settings and flags, the name is mapped to a host device, and CSerialPort opens that
 * device, here mostly the far end of a pseudo-terminal. Failures are told by return codes, with
 * counts and error texts beside them. The device map and the write time limit are process-wide, so
 * the tests that change them set them back.
 */
#include <gtest/gtest.h>

#include <string>

#include "input/InputSettings.h"
#include "input/port/CreatePort.h"
#include "input/port/PortDevice.h"
#include "input/port/PortText.h"
#include "input/port/SerialPort.h"
#include "tests/input/support/pty_pair.h"

using mvtest::PtyPair;
using mvtest::WaitFor;

TEST(PortText, ParsesWithDefaultsAndFlagsByPosition) {
  // Fields left out or empty take the defaults 4800,N,8,1 with DTR and RTS on. Each flag has its
  // own place and either case will do: "-R-" gives RTS alone, "d" gives DTR alone, "---" gives 0.
  const struct {
    const wchar_t* text;
    const wchar_t *port, *baud, *parity, *data, *stop;
    int32_t flags;
  } cases[] = {
      {L"COM3:", L"COM3:", L"4800", L"N", L"8", L"1", port::kDtr | port::kRts},
      {L"COM3:9600,E,7,2,-R-", L"COM3:", L"9600", L"E", L"7", L"2", port::kRts},
      {L"COM3:9600,N,8,1,DRX", L"COM3:", L"9600", L"N", L"8", L"1", 7},
      {L"COM3:9600,N,8,1,d", L"COM3:", L"9600", L"N", L"8", L"1", port::kDtr},
      {L"com2:19200,,,,drx", L"com2:", L"19200", L"N", L"8", L"1", 7},
      {L"", L"COM1:", L"4800", L"N", L"8", L"1", 3},
      {L"/dev/ttyACM0:115200,N,8,1,---", L"/dev/ttyACM0:", L"115200", L"N", L"8", L"1", 0},
  };
  for (const auto& c : cases) {
    SPortText desc;
    EXPECT_EQ(ParsePortText(c.text, desc), 0);
    EXPECT_EQ(desc.port, c.port) << c.text;
    EXPECT_EQ(desc.baud, c.baud) << c.text;
    EXPECT_EQ(desc.parity, c.parity) << c.text;
    EXPECT_EQ(desc.dataBits, c.data) << c.text;
    EXPECT_EQ(desc.stopBits, c.stop) << c.text;
    EXPECT_EQ(desc.flags, c.flags) << c.text;
    // Formatting and parsing again gives the same values.
    SPortText again;
    ParsePortText(FormatPortText(desc), again);
    EXPECT_EQ(again.port, desc.port);
    EXPECT_EQ(again.flags, desc.flags);
    EXPECT_EQ(again.baud, desc.baud);
  }
  // The doubled colon is written once. Flags 5 are 4 + 1, the outer two places, so the middle one
  // becomes '-'.
  SPortText desc{L"COM3::", L"9600", L"N", L"8", L"1", 5};
  EXPECT_EQ(FormatPortText(desc), L"COM3:9600,N,8,1,D-X");
}

TEST(PortDevice, NamesMapToHostDevices) {
  SInputSettings settings;
  settings.portDevices = {{L"COM2:", L"/dev/rfcomm0"}};
  SetInputSettings(settings);
  // COM numbers start at 1 and ttyUSB numbers at 0, so COM4 becomes ttyUSB3. A configured entry
  // wins over this rule, whatever the case of its name.
  EXPECT_EQ(ResolvePortDevice(L"COM1:"), "/dev/ttyUSB0");
  EXPECT_EQ(ResolvePortDevice(L"com4:"), "/dev/ttyUSB3");
  EXPECT_EQ(ResolvePortDevice(L"com2:"), "/dev/rfcomm0");
  // A path is used as it stands, without its closing colon. Names that map to nothing, COM0 among
  // them, give an empty string.
  EXPECT_EQ(ResolvePortDevice(L"/tmp/gps:"), "/tmp/gps");
  EXPECT_EQ(ResolvePortDevice(L"COM0:"), "");
  EXPECT_EQ(ResolvePortDevice(L"KBT1:"), "");
  SetInputSettings(SInputSettings{});
}

TEST(CSerialPort, AMissingDeviceFailsWithAClearError) {
  CSerialPort port(0);
  EXPECT_EQ(port.Open(L"/dev/mv-no-such-gps:4800,N,8,1", 0), port::kNoDevice);
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(port.GetPortText(), L"");
  EXPECT_EQ(port.GetOpenError(), L"cannot open /dev/mv-no-such-gps: No such file or directory");
  // Starts at 5 so that the 0 checked below can only come from the failed Write.
  int written = 5;
  EXPECT_EQ(port.Write(reinterpret_cast<const uint8_t*>("x"), 1, written), port::kWriteFailed);
  EXPECT_EQ(written, 0);
  EXPECT_EQ(port.Close(), port::kNotOpen);
  uint8_t buffer[8];
  int count = 0;
  EXPECT_EQ(port.Read(buffer, 8, count), port::kReadFailed);

  PtyPair pty;
  CSerialPort badSpeed(0);
  // The device itself opens here; it is the speed 12345 that is refused, and the port must not
  // stay half open.
  EXPECT_EQ(badSpeed.Open(pty.PortText(L"12345,N,8,1"), 0), port::kLineSettings);
  EXPECT_FALSE(badSpeed.IsOpen());
}

TEST(CSerialPort, ThreadedPortReadsWhatTheDeviceSendsAndWritesToIt) {
  PtyPair pty;
  CSerialPort port(0);
  ASSERT_EQ(port.Open(pty.PortText(), 0), 0) << std::string(port.GetOpenError().begin(), port.GetOpenError().end());
  EXPECT_TRUE(port.IsOpen());
  EXPECT_EQ(port.GetQueueCapacity(), 50000);
  EXPECT_EQ(port.GetPortText(), pty.PortText());

  const std::string sent = "$GPRMC,1*00\r\n$GPGGA,2*00\r\n";
  pty.Send(sent);
  std::string got;
  // A Read may bring nothing or only part of the text and still return 0, so the pieces are
  // gathered until all has come.
  ASSERT_TRUE(WaitFor([&] { return got.size() >= sent.size(); }, [&] {
    uint8_t buffer[64];
    int count = 0;
    EXPECT_EQ(port.Read(buffer, sizeof buffer, count), 0);
    got.append(reinterpret_cast<char*>(buffer), static_cast<size_t>(count));
  }));
  EXPECT_EQ(got, sent);

  const std::string command = "$PFLAC,R,ID*\r\n";
  int written = 0;
  EXPECT_EQ(port.Write(reinterpret_cast<const uint8_t*>(command.data()), static_cast<int>(command.size()), written), 0);
  EXPECT_EQ(written, static_cast<int>(command.size()));
  EXPECT_EQ(pty.Receive([&](const std::string& r) { return r.size() >= command.size(); }), command);
  // Writing no bytes succeeds, even with a null pointer.
  EXPECT_EQ(port.Write(nullptr, 0, written), 0);
  EXPECT_EQ(written, 0);
  EXPECT_EQ(port.Close(), 0);
  EXPECT_EQ(port.Close(), port::kNotOpen);
}

TEST(CSerialPort, SamePortIsTheSameNameWhateverTheSpeed) {
  PtyPair pty;
  std::unique_ptr<CPort> port = CreatePort(nullptr, pty.PortText(), 0);
  ASSERT_EQ(port->Open(pty.PortText(L"4800,N,8,1"), 0), 0);
  CPort* first = port.get();
  std::wstring upper = pty.PortText(L"19200,N,8,1");
  EXPECT_TRUE(port->IsSamePort(upper));
  // Ownership goes into CreatePort and comes back; as the name matches, the same object returns.
  port = CreatePort(std::move(port), upper, 0);
  EXPECT_EQ(port.get(), first) << "kept: only the line settings are applied again";
  int old = 0;
  EXPECT_EQ(port->ChangeSerialSpeed(38400, old), 0);
  // The speed is still 4800: CreatePort kept the port without applying the 19200 of its text.
  EXPECT_EQ(old, 4800);
  EXPECT_NE(port->GetPortText().find(L"38400"), std::wstring::npos);
  EXPECT_FALSE(port->IsSamePort(L"COM7:4800,N,8,1"));
}

TEST(CSerialPort, AWriteToAStalledLineTimesOutInsteadOfBlockingEveryWriter) {
  PtyPair pty;  // the device never reads
  CSerialPort port(0);
  ASSERT_EQ(port.Open(pty.PortText(), 0), 0);
  CSerialPort::SetWriteTimeLimit(100, 0);
  const std::string block(4096, 'x');
  int result = 0, written = 0;
  // 200 blocks are 819200 bytes, meant to overfill a line nobody reads; the loop ends at the first
  // write that times out.
  for (int i = 0; i < 200 && result == 0; ++i)
    result = port.Write(reinterpret_cast<const uint8_t*>(block.data()), static_cast<int>(block.size()), written);
  CSerialPort::SetWriteTimeLimit(1000, 10);
  EXPECT_EQ(result, port::kWriteFailed);
  // The failed write still reports how much of its block went out.
  EXPECT_LT(written, static_cast<int>(block.size()));
}

TEST(CSerialPort, AHungUpLineIsOpenedAnew) {
  auto pty = std::make_unique<PtyPair>();
  const std::wstring desc = pty->PortText();
  CSerialPort port(0);
  ASSERT_EQ(port.Open(desc, 0), 0);
  pty.reset();  // unplugged: the device is gone
  // The port notices the hang-up by itself, before any Read is tried.
  EXPECT_TRUE(WaitFor([&] { return port.HasLineFailed(); }));
  uint8_t buffer[8];
  int count = 0;
  EXPECT_EQ(port.Read(buffer, sizeof buffer, count), port::kReadFailed);
  // The same name again: the dead handle is not kept.
  EXPECT_EQ(port.Open(desc, 0), port::kNoDevice);
}

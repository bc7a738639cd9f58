/*
 * Holds the serial conversation with the recorder. Open clears the state, opens the port and
 * identifies the recorder before the link counts as connected; Close and a failed Open clear the
 * state again. Transfer carries an exchange: it waits for a quiet line, writes the command and any
 * data, collects the answer and tries again when that is short. ReadMemory and WriteMemory split
 * or address the paged memory on top of it. Transfer needs an open port but not a connected link,
 * which is what lets Identify use it.
 */
#include "drivers/pelorin/link/PelorinLink.h"

#include <algorithm>

#include "core/text/BinaryText.h"
#include "drivers/framework/log/DrvLog.h"
#include "drivers/framework/port/DrvPort.h"
#include "platform/os/thread/sync.h"

namespace pelorin {

namespace {

constexpr uint8_t kIdentify = 0x0F, kDataBattery = 0x0D, kLinkBattery = 0x0A, kReadMemory = 0x01,
                  kWriteMemory = 0x02;
constexpr int kTries = 3;
constexpr int kIdSize = 12;
constexpr uint32_t kDrainIdleMs = 2000;
constexpr uint32_t kDrainQuietMs = 100, kDrainMostMs = 10000;
constexpr int kReadChunk = 2000;

std::string Narrow(const uint8_t* bytes, size_t n) { return std::string(reinterpret_cast<const char*>(bytes), n); }

std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

}  // namespace

CPelorinLink::CPelorinLink() = default;

CPelorinLink::~CPelorinLink() {
  SetProgress(nullptr);
  Close();
}

// Forgets what belongs to one recorder. The two "read" flags must fall with it, or the next
// recorder would be shown the header and flights of the last. The port, the show-all setting and
// the waypoint and route lists stay.
void CPelorinLink::Reset() {
  m_connected = false;
  ClearCancel();
  m_serial.clear();
  m_identification.clear();
  m_pages = 16;
  m_gp940 = false;
  m_flights.clear();
  m_directoryRead = false;
  m_header = CPelorinHeader();
  m_headerRead = false;
  m_task = CPelorinTask();
}

bool CPelorinLink::IsConnected() const { return m_connected && m_port && m_port->IsOpen(); }

// Fewer than three characters are read as decimal, three or more in base 36: "10" gives 10, but
// "010" gives 36. Characters that are no digit count as 0. Three characters reach at most 46655,
// which fits 16 bits.
uint16_t CPelorinLink::SerialValue() const {
  int value = 0;
  for (wchar_t c : m_serial) {
    const int digit = Base36Value(c);
    value = m_serial.size() < 3 ? value * 10 + (c >= L'0' && c <= L'9' ? c - L'0' : 0)
                                : value * 36 + (digit >= 0 && digit < 36 ? digit : 0);
  }
  return static_cast<uint16_t>(value);
}

int CPelorinLink::Open(const std::wstring& portText) {
  Reset();
  // A port object is used again only for the same port text; for another one it is replaced.
  if (m_port && m_port->GetPortText() != portText) m_port.reset();
  if (!m_port) m_port = std::make_unique<CDrvPort>();
  DrvLog("Port open [%s], verify=%d", DrvLogNarrow(portText).c_str(), 0);
  if (const int rc = m_port->Open(portText); rc != 0) return rc;
  const int rc = Identify();
  if (rc != 0) {
    // Also clears a cancel that ended the identification, so that it does not carry over.
    Reset();
    m_port->Close();
    return rc;
  }
  DrvLog("Device connected");
  m_connected = true;
  return 0;
}

int CPelorinLink::Identify() {
  // One byte longer than the answer, because ReadAnswer puts a zero behind what it received.
  uint8_t id[kIdSize + 1] = {};
  int rc = kErrShort;
  // Each round is a Transfer with its own three tries, so a silent recorder is asked up to nine
  // times. A cancel ends the loop at once.
  for (int i = 0; i < 3 && rc != 0 && rc != kErrCancelled; ++i)
    rc = Transfer({kIdentify}, id, kIdSize, 1000, true);
  if (rc != 0) return rc;
  const std::string c = Narrow(id, kIdSize);
  m_serial = Wide(c.substr(0, 3));
  // Positions in the 12 answer characters: 0 to 2 the serial, 5 the seal, 6 to 10 the version
  // text, 7 also the model, 11 the memory size. m_pages set here decides where the flight ring
  // wraps, so a wrong value would spoil reads and flight lengths.
  m_gp940 = c[7] == '1';
  m_pages = c[11] == '1' ? 16 : 8;
  m_identification = Wide(std::string(m_gp940 ? "GP940" : "GP941") + ", Ver:" + c.substr(6, 5) +
                          ", Ram:" + (m_pages == 16 ? "1.0 MB" : "0.5 MB") +
                          ", Seal: " + (c[5] == '1' ? "OK" : "Broken"));
  // High byte first, 0.686 mV a count: 0x17 0x70 is 6000 and gives 4.116, shown as 4.12 V.
  const auto volts = [](const uint8_t* p) { return (p[0] << 8 | p[1]) * 0.686 / 1000; };
  uint8_t battery[3] = {};
  char text[40];
  // A battery that does not answer only leaves its text out; the identification still succeeds.
  if (Transfer({kDataBattery}, battery, 2, 5000, false) == 0) {
    snprintf(text, sizeof text, ", DataBat: %1.2f V", volts(battery));
    m_identification += Wide(text);
  }
  if (!m_gp940 && Transfer({kLinkBattery}, battery, 2, 5000, false) == 0) {
    snprintf(text, sizeof text, ", LinkBat: %1.2f V", volts(battery));
    m_identification += Wide(text);
  }
  return 0;
}

int CPelorinLink::Close() {
  Reset();
  if (m_port) m_port->Close();
  m_port.reset();
  return 0;
}

// Bytes a stalled line delivers late (a Bluetooth link holds them) would be
// read as the next answer: the line must have been silent for the quiet time
// before a command goes out (bounded, for a recorder that never stops).
void CPelorinLink::DrainBefore(uint32_t length) {
  std::vector<uint8_t> buffer(std::max<uint32_t>(length, 256));
  uint32_t flushed = 0;
  const uint32_t start = plat::GetTickCount();
  uint32_t heard = start;
  // A line that is already quiet still costs the quiet time, about 100 ms for each try that
  // expects an answer.
  for (uint32_t now = start; now - heard < kDrainQuietMs && now - start < kDrainMostMs; now = plat::GetTickCount()) {
    uint32_t got = 0;
    if (m_port->Read(buffer.data(), static_cast<uint32_t>(buffer.size()), &got, 20) < 0) break;
    if (got == 0) continue;
    heard = plat::GetTickCount();
    DrvLog("DEVICE->PC (flush1): %s", DrvHexDump(buffer.data(), got).c_str());
    flushed += got;
  }
  DrvLog("    flushed chars: %d", static_cast<int>(flushed));
}

// Sends the failed command again and throws away what comes back until the line has been silent
// for two seconds. The first round that heard something is the last; without a byte it gives up
// after three. The next try in Transfer then starts on an empty line.
void CPelorinLink::DrainAfter(const std::vector<uint8_t>& command) {
  for (int round = 0; round < 3; ++round) {
    if (WriteBytes(command) != 0) return;
    bool any = false;
    uint32_t last = plat::GetTickCount();
    while (plat::GetTickCount() - last < kDrainIdleMs) {
      uint8_t buffer[256];
      uint32_t got = 0;
      if (m_port->Read(buffer, sizeof buffer, &got, 50) < 0) return;
      if (got == 0) continue;
      any = true;
      last = plat::GetTickCount();
      DrvLog("DEVICE->PC (flush2): %s", DrvHexDump(buffer, got).c_str());
    }
    if (any) return;
  }
}

int CPelorinLink::WriteBytes(const std::vector<uint8_t>& bytes) {
  if (!m_port || !m_port->IsOpen()) return kErrNoPort;
  uint32_t written = 0;
  return m_port->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written);
}

// The timeout measures silence, not the whole answer: it starts anew with each arrival, so a long
// answer may take longer than timeoutMs. The buffer needs length + 1 bytes for the closing zero.
int CPelorinLink::ReadAnswer(uint8_t* answer, uint32_t length, uint32_t timeoutMs, uint32_t& got) {
  got = 0;
  uint32_t last = plat::GetTickCount();
  while (got < length && plat::GetTickCount() - last < timeoutMs) {
    uint32_t n = 0;
    if (m_port->Read(answer + got, length - got, &n, 50) < 0) break;
    if (n > 0) last = plat::GetTickCount();
    got += n;
  }
  answer[got] = 0;
  DrvLog("DEVICE->PC: %s", DrvHexDump(answer, got).c_str());
  return got == length ? 0 : kErrShort;
}

int CPelorinLink::Transfer(const std::vector<uint8_t>& command, uint8_t* answer, uint32_t length,
                           uint32_t timeoutMs, bool cancelCheck, const std::vector<uint8_t>* data) {
  if (command.empty() || (length > 0 && !answer)) return kErrArgument;
  int rc = kErrShort;
  for (int attempt = 1; attempt <= kTries; ++attempt) {
    if (cancelCheck && Progress(0, kProgressStep) == kErrCancelled) return kErrCancelled;
    if (attempt > 1) DrvLog("  retry: %d, cs1=%d, cs2=%d", attempt, 256, 256);
    if (!m_port || !m_port->IsOpen()) return kErrNoPort;
    if (length > 0) DrainBefore(length);
    // A failed write ends the exchange at once; the tries are for short answers.
    if (const int written = WriteBytes(command); written != 0) return written;
    DrvLogBytes("PC->DEVICE", command.data(), command.size());
    if (data) {
      if (const int written = WriteBytes(*data); written != 0) return written;
    }
    // Without an expected answer, 0 means just that the bytes were written. Callers have to wait
    // or read back to learn more.
    if (length == 0) return 0;
    uint32_t got = 0;
    rc = ReadAnswer(answer, length, timeoutMs, got);
    if (rc == 0) return 0;
    if (got > 0) DrvLog("Timeout, expected %d chars, got %d", static_cast<int>(length), static_cast<int>(got));
    if (attempt == kTries) break;
    // Only a memory read is repeated for flushing, since repeating it changes nothing in the
    // recorder. Other commands wait two seconds instead.
    if (command[0] == kReadMemory) DrainAfter(command);
    else plat::Sleep(2000);
  }
  return rc;
}

// Appends to out, so several calls can build one buffer. After an error or a cancel, out keeps the
// chunks that arrived before.
int CPelorinLink::ReadMemory(int page, int address, int64_t length, std::vector<uint8_t>& out, SSteps& steps) {
  if (length < 0) return kErrLength;
  std::vector<uint8_t> chunk(kReadChunk + 1);
  while (length > 0) {
    // A chunk never crosses a page end: from address 65000 it takes 536 bytes, and the next one
    // starts at address 0 of the following page.
    const int count = static_cast<int>(std::min<int64_t>({length, kReadChunk, kPageSize - address}));
    const std::vector<uint8_t> command = {kReadMemory, static_cast<uint8_t>(page), static_cast<uint8_t>(address >> 8),
                                          static_cast<uint8_t>(address & 0xFF), 0, static_cast<uint8_t>(count >> 8),
                                          static_cast<uint8_t>(count & 0xFF)};
    if (const int rc = Transfer(command, chunk.data(), static_cast<uint32_t>(count), 5000, false); rc != 0)
      return rc;
    out.insert(out.end(), chunk.begin(), chunk.begin() + count);
    length -= count;
    address += count;
    if (address > 0xFFFF) {
      address -= kPageSize;
      // Behind the last page the flight ring goes on at kFirstFlightPage, not at page 0, which
      // holds the directory and the waypoints.
      if (++page >= m_pages) page = kFirstFlightPage;
    }
    ProgressPercent(++steps.done, steps.total);
    if (Cancelled()) return kErrCancelled;
  }
  return 0;
}

// The command names page and address but no length; the bytes follow as the second write.
int CPelorinLink::WriteMemory(int page, int address, const uint8_t* bytes, size_t count) {
  const std::vector<uint8_t> command = {kWriteMemory, static_cast<uint8_t>(page), static_cast<uint8_t>(address >> 8),
                                        static_cast<uint8_t>(address & 0xFF)};
  const std::vector<uint8_t> data(bytes, bytes + count);
  const int rc = Transfer(command, nullptr, 0, 5000, false, &data);
  // Nothing answers a write, so time is the only pacing: a block of 1000 bytes waits 1600 ms
  // before the next command may go out.
  if (rc == 0) plat::Sleep(static_cast<uint32_t>(count) + 600);
  return rc;
}

// A cancel is noticed only after the sleep, so callers split long waits into pieces of one second.
int CPelorinLink::Pause(int milliseconds, int percent) {
  plat::Sleep(static_cast<uint32_t>(milliseconds));
  Progress(percent, kProgressStep);
  return Cancelled() ? kErrCancelled : 0;
}

}  // namespace pelorin

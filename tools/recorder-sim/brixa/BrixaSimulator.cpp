/*
 * Plays a barograph's side of a menu dialogue, one received byte at a time. Serve polls the
 * descriptor and passes each byte to Handle, a state machine in which the current state decides
 * what the byte means. Number checks a typed trace number, and SendListing and SendBlock produce
 * the long answers, with the chosen faults worked in; text leaves through Send. Start runs Serve
 * on its own thread and Stop ends it through the shared m_run flag. Traces must be added before
 * serving, as their list has no lock.
 */
#include "tools/recorder-sim/brixa/BrixaSimulator.h"

#include <poll.h>
#include <unistd.h>

#include "tools/recorder-sim/line/SimWrite.h"

namespace {

const char kMainMenu[] =
    "\r\nEW Barograph - Main Menu\r\n"
    "  1 - Print a trace\r\n  2 - List traces\r\n  3 - Delete oldest trace\r\n  O - Off\r\n";
const char kTableHeader[] = "No   Date     Start    End    SI User\r\n";

}  // namespace

CBrixaSimulator::CBrixaSimulator(const Options& options) : m_options(options) {}

// A std::thread destroyed while still joinable ends the program, so the thread is joined first.
CBrixaSimulator::~CBrixaSimulator() { Stop(); }

void CBrixaSimulator::Start(int fd) {
  m_run = true;
  // The thread uses this object, which must outlive it. An earlier thread has to be stopped before
  // another Start, since assigning over a joinable std::thread ends the program.
  m_thread = std::thread([this, fd] { Serve(fd); });
}

void CBrixaSimulator::Stop() {
  // Cleared before the join, which would otherwise wait on a loop that has no reason to end.
  m_run = false;
  if (m_thread.joinable()) m_thread.join();
}

void CBrixaSimulator::Serve(int fd) {
  m_fd = fd;
  m_count = static_cast<int>(m_traces.size());
  SimMakeNonBlocking(fd);
  while (m_run && !m_hungUp) {
    struct pollfd p {fd, POLLIN, 0};
    // The 50 ms limit brings an idle loop back to check m_run, so Stop does not wait for input.
    if (poll(&p, 1, 50) <= 0) continue;
    uint8_t buffer[256];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) continue;
    for (ssize_t i = 0; i < n && !m_hungUp; ++i) Handle(buffer[i]);
  }
}

void CBrixaSimulator::Send(const std::string& text) {
  // A silent recorder still runs through its states; only the output is dropped.
  if (!m_options.silent && !m_hungUp) SimWriteAll(m_fd, text.data(), text.size(), m_run);
}

void CBrixaSimulator::Handle(uint8_t byte) {
  if (m_off) return;
  switch (m_state) {
    case kMenu:
      switch (byte) {
        case '0': Send(kMainMenu); break;
        case '2': {
          std::string table = std::string("\r\n") + kTableHeader;
          if (!m_options.tableRows.empty()) table += m_options.tableRows;
          // Rows count from 1, matching the number - 1 that turns a typed number back into an
          // index.
          for (size_t i = 0; m_options.tableRows.empty() && i < m_traces.size(); ++i)
            table += BrixaTableRow(m_traces[i], static_cast<int>(i) + 1) + "\r\n";
          Send(table);
          break;
        }
        // Both commands ask for a number first; m_command remembers which one Number has to carry
        // out.
        case '1':
        case 'x':
          m_command = static_cast<char>(byte);
          m_digits.clear();
          m_state = kNumber;
          Send("Enter number of trace\r\n");
          break;
        case '3':
          m_state = kDelete;
          Send("Delete oldest trace (Y/N)?\r\n");
          break;
        case 'O': m_off = true; break;
        default: break;
      }
      break;
    case kNumber:
      // Other bytes, a line feed among them, are ignored until the carriage return.
      if (byte >= '0' && byte <= '9') m_digits += static_cast<char>(byte);
      else if (byte == '\r') Number();
      break;
    case kAskPrint:
      m_state = byte == 'Y' ? kAskShort : kMenu;
      if (byte == 'Y') Send("Short listing (Y/N)?\r\n");
      break;
    case kAskShort:
      m_state = kMenu;
      // Only 'N' prints; any other answer returns to the menu without a word. The index is still
      // valid, as no state between Number and here changes the list.
      if (byte == 'N') SendListing(m_traces[size_t(m_trace)]);
      break;
    case kXmodem:
      // In XMODEM 0x15 is NAK, a request to send, answered with the same single block each time;
      // 0x18 is CAN, and every second one leads back to the menu.
      if (byte == 0x15) {
        SendBlock();
      } else if (byte == 0x18) {
        if (++m_cancels % 2 == 0) m_state = kMenu;
      } else {
        m_state = kMenu;  // the host gave up: back in the menu
        // The byte is handled again as a menu choice, so a '0' both leaves the transfer and shows
        // the menu. This goes one level deep, because the menu state does not call Handle.
        Handle(byte);
      }
      break;
    case kDelete:
      m_state = kMenu;
      if (byte == 'Y' && !m_traces.empty()) {
        // The remaining traces move up, so number 2 becomes number 1.
        m_traces.erase(m_traces.begin());
        m_count = static_cast<int>(m_traces.size());
      }
      break;
  }
}

void CBrixaSimulator::Number() {
  m_state = kMenu;
  // An empty entry or more than four digits becomes 0 and is refused below, which keeps std::stoi
  // from throwing. "0003" is accepted as 3.
  const int number = m_digits.empty() || m_digits.size() > 4 ? 0 : std::stoi(m_digits);
  if (number < 1 || number > static_cast<int>(m_traces.size())) {
    Send("No such trace\r\n");
    return;
  }
  m_trace = number - 1;
  if (m_command == 'x') {
    m_state = kXmodem;
    Send("XModem start\r\n");
    return;
  }
  m_state = kAskPrint;
  Send("Print trace " + m_digits + " (Y/N)?\r\n");
}

void CBrixaSimulator::SendBlock() {
  std::vector<uint8_t> block = BrixaSerialBlock(m_options.noSerialRecord ? std::string() : m_options.serial);
  if (m_options.noSerialRecord) block[3] = 7;  // the record is there, of another type
  if (m_options.badBlocks) block[131] = static_cast<uint8_t>(block[131] + 1);
  Send(std::string(block.begin(), block.end()));
}

void CBrixaSimulator::SendListing(const CBrixaSimTrace& trace) {
  ++m_listings;
  for (size_t i = 0; i < trace.listing.size() && m_run; ++i) {
    const int n = static_cast<int>(i);
    if (n == m_options.cutListingAfter) return;
    if (n == m_options.hangupAfter) {
      // Closes the caller's descriptor. The flag then keeps Send and Serve from using it again.
      close(m_fd);
      m_hungUp = true;
      return;
    }
    // BuildBrixaTrace writes 12 header lines, indexes 0 to 11, so the extra text lands just before
    // the first line after them.
    if (n == 12 && !m_options.insertLine.empty()) Send(m_options.insertLine);
    // The serial is the recorder's own, whatever the trace was made with.
    if (trace.listing[i].rfind("EW Barograph - serial number", 0) == 0)
      Send("EW Barograph - serial number " + m_options.serial + "\r\n");
    else
      Send(trace.listing[i]);
  }
}

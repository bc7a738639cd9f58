#pragma once
// A Qel recorder (Nano logger or S-series vario) on the other end of a
// pseudo-terminal: "$PLXVC" sentences with XOR checksums, answered by
// numbered lines; its flights are IGC files served line by line; it keeps
// the declaration lines the host writes. On the same line its bus devices
// answer the firmware loader's frames and take an image block by block,
// checking it against the image's CRC before they run it.
//
// Hostile behaviour for the tests: silence, wrong checksums, noise, lines
// without end, wrong line numbers, counts beyond the memory, a line pulled
// in the middle of a flight or of a firmware update.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CQelSimulator {
 public:
  struct Options {
    std::string name = "NANO3", version = "3.12", hardware = "2.1", serial = "4711";
    bool silent = false;
    bool badChecksums = false;       // every answer line
    bool noise = false;              // bytes before every '$'
    bool endlessLine = false;        // the INFO answer never ends
    int firstBlockNumber = 1;        // the number the first flight line carries
    int skipFlightLine = -1;         // this flight line (1 for the first) is numbered one too high, once
    int logbookSize = -1;            // the size the recorder reports; -1 its flights
    int hangupAfterLines = -1;       // closes the line after this many answer lines
    bool declarationCut = false;     // the last declaration line carries a number one too low
    int silentChunks = 0;            // the first flight requests past its first line go unanswered
  };
  // A bus device of the firmware loader.
  struct BusDevice {
    int type = 0;
    uint32_t id = 0;
    enum class State { kRunning, kLoader, kVerified, kFailed } state = State::kRunning;
    std::vector<uint8_t> image;  // what it runs or received
    uint32_t expectedCrc = 0, expectedLength = 0;
    std::vector<bool> blocks;    // received
  };
  struct LoaderOptions {
    int hangupAfterBlocks = -1;  // the line goes after this many image blocks
    bool refuseImage = false;    // no answer to the image header
  };

  explicit CQelSimulator(const Options& options);
  ~CQelSimulator();
  // An IGC text as a stored flight; false without date and fixes.
  bool AddFlight(const std::string& name, const std::string& igc);
  void AddBusDevice(int type, uint32_t id);
  void SetLoaderOptions(const LoaderOptions& options) { m_loader = options; }

  void Start(int fd);
  void Stop();
  void Serve(int fd);

  // What it holds; safe while it serves.
  std::vector<std::string> Declaration() const;
  std::vector<BusDevice> BusDevices() const;
  int Requests(const std::string& prefix) const;

 private:
  struct Flight {
    std::string name, date, takeoff, landing;
    std::vector<std::string> lines;
  };
  void Loop(int fd);
  void Take(const uint8_t* bytes, size_t n);
  void Sentence(const std::string& body);
  void Answer(const std::string& body);
  void Send(const std::string& bytes);
  void Frame(uint8_t command, uint8_t type, const std::vector<uint8_t>& payload);
  void Loader(uint8_t command, uint8_t type, const std::vector<uint8_t>& payload);
  void HangUp();

  Options m_options;
  LoaderOptions m_loader;
  std::vector<Flight> m_flights;
  mutable std::mutex m_lock;  // the declaration, the bus devices and the counts
  std::vector<std::string> m_declaration, m_newDeclaration;
  std::vector<BusDevice> m_bus;
  std::vector<std::string> m_requests;
  int m_fd = -1;
  std::thread m_thread;
  // Set until Stop: a Stop before the serving thread has begun still ends it.
  std::atomic<bool> m_run{true};
  std::string m_line;
  std::vector<uint8_t> m_frame;
  bool m_inFrame = false;
  int m_linesSent = 0, m_blocksTaken = 0;
  bool m_skipped = false;
  int m_silentChunks = 0;
  bool m_hungUp = false;
};

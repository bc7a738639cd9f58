#pragma once
// An instrument on the master side of a pseudo-terminal, speaking one NMEA
// dialect: it identifies itself, reports its values (MacCready, ballast,
// bugs, altitude offset) in its own sentences every pace, answers requests
// and takes the values and commands the program writes. Tests drive it; the
// tool runs it for users without the instrument.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

enum class SimDialect {
  kLx160x,
  kLx166,
  kNorvikV7,
  kLxRecorder,
  kCambridgeGpsNav,
  kCambridge302,
  kClearNav,
  kBorgelt,
  kWesterboer,
  kZanderZs1,
};

struct SSimValues {
  double mc = 1.5;          // m/s
  double ballast = 1.2;     // loading ratio (Westerboer: wing loading kg/m2, ClearNav: percent)
  double bugs = 5.0;        // percent
  double altitudeOffset = 0.0;  // m
};

class CInstrumentSimulator {
 public:
  explicit CInstrumentSimulator(SimDialect dialect);
  ~CInstrumentSimulator();
  CInstrumentSimulator(const CInstrumentSimulator&) = delete;
  CInstrumentSimulator& operator=(const CInstrumentSimulator&) = delete;

  // The dialect of a mode name ("lx160x", "norvik" ...); false for none.
  static bool DialectOfName(const std::string& name, SimDialect& dialect);
  static const char* const kModeNames;

  bool Open();
  const std::string& GetDevicePath() const { return m_slavePath; }
  void Start(uint32_t paceMs = 100);
  void Stop();

  SSimValues GetValues();
  // The pilot changes a value on the instrument itself.
  void SetValues(const SSimValues& values);
  // Lines the program sent (sentences and plain commands), oldest first.
  std::vector<std::string> TakeReceived();
  uint64_t GetBursts() const { return m_bursts.load(); }

 private:
  void Run();
  void SendBurst();
  void ReadInput();
  void HandleLine(const std::string& line);
  void HandleLx(const std::vector<std::string>& fields);
  void HandleNorvik(const std::vector<std::string>& fields);
  void HandleCambridge(const std::vector<std::string>& fields);
  void HandleWesterboer(const std::vector<std::string>& fields);
  void Send(char head, const std::string& body);
  std::vector<std::string> Bodies();

  const SimDialect m_dialect;
  int m_master = -1;
  int m_held = -1;
  std::string m_slavePath;
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
  std::atomic<uint64_t> m_bursts{0};
  uint32_t m_paceMs = 100;

  std::mutex m_lock;  // values, answers and what was received
  SSimValues m_values;
  std::vector<std::string> m_answers;
  std::vector<std::string> m_received;
  std::string m_input;
  // LX160x: the vario and audio settings it reports, as the program last sent them.
  std::string m_lxVario = "0,3.0,4.0,0,25,5.0,1.0,0,100,0.0";
  std::string m_lxAudio = "1,2,1,300,500,1000,3000,2000,2,2,10,0,0";
  int m_rateSeconds = 60;  // NORVIK: $LXWP1 interval as the program left it
  int m_rateMode = 2;
};

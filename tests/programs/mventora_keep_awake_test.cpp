// "PreventSleep": while a flight is logged the desktop is kept from blanking
// or suspending through the session's idle inhibitor (the screen saver
// interface), asked over a private session bus with a stand-in screen saver;
// with no inhibitor to ask, the program says so in its log.
#include <dbus/dbus.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "programs/mventora/application/SleepInhibitor.h"
#include "tests/programs/support/program_run.h"
#include "tests/programs/support/sample_flight.h"
#include "tests/support/test_paths.h"
#include "tests/support/text_pattern.h"

namespace {

namespace fs = std::filesystem;
using mvtest::Holds;

// No daemon listens at this path, so connecting fails. The tests give it as the system bus
// throughout, so that only the private session bus can answer.
constexpr const char* kNoBus = "unix:path=/nonexistent/mventora-test-bus";

// A private bus of its own (dbus-daemon), ended with the test.
class CPrivateBus {
 public:
  // With --fork the command returns once the daemon runs in the background, having printed the
  // address first and the pid second; the two reads rely on that order.
  CPrivateBus() {
    FILE* out = popen("dbus-daemon --session --fork --print-address=1 --print-pid=1 2>&1", "r");
    if (!out) return;
    char line[512];
    if (fgets(line, sizeof line, out)) m_address = Trim(line);
    if (fgets(line, sizeof line, out)) m_pid = std::atoi(line);
    pclose(out);
    // Error text arrives on the same pipe, so a failed start may leave a message in m_address.
    // Without a pid it is dropped, and an empty address is what SetUp takes as no bus.
    if (m_pid <= 0) m_address.clear();
  }
  ~CPrivateBus() {
    // The forked daemon outlives pclose and has to be ended by its pid. The guard matters: kill
    // with -1 would signal every process the user may signal.
    if (m_pid > 0) kill(m_pid, SIGTERM);
  }
  const std::string& Address() const { return m_address; }

 private:
  static std::string Trim(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
  }
  std::string m_address;
  int m_pid = -1;
};

// The desktop's screen saver as far as inhibiting goes: it answers Inhibit
// with a cookie and notes every call.
class CStandInScreenSaver {
 public:
  // Takes the screen saver's name before returning, so a client made afterwards finds an owner.
  // The thread starts only if all steps succeeded, which is what Serving reports.
  explicit CStandInScreenSaver(const std::string& address) {
    DBusError error;
    dbus_error_init(&error);
    m_connection = dbus_connection_open_private(address.c_str(), &error);
    if (m_connection && dbus_bus_register(m_connection, &error) &&
        dbus_bus_request_name(m_connection, "org.freedesktop.ScreenSaver", DBUS_NAME_FLAG_DO_NOT_QUEUE, &error) ==
            DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER)
      m_thread = std::thread([this] { Serve(); });
    dbus_error_free(&error);
  }
  ~CStandInScreenSaver() {
    // The thread uses the connection, so it is stopped and joined before the close; a private
    // connection must be closed before its last reference goes.
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    if (m_connection) {
      dbus_connection_close(m_connection);
      dbus_connection_unref(m_connection);
    }
  }
  bool Serving() const { return m_thread.joinable(); }
  std::vector<std::string> Calls() {
    std::lock_guard lock(m_lock);
    return m_calls;
  }

 private:
  void Serve() {
    // The 100 ms limit lets the loop notice m_stop when no message comes. One read can bring
    // several messages, so the inner loop empties the queue.
    while (!m_stop && dbus_connection_read_write(m_connection, 100))
      while (DBusMessage* message = dbus_connection_pop_message(m_connection)) {
        Answer(message);
        dbus_message_unref(message);
      }
  }
  void Answer(DBusMessage* message) {
    // The bus also sends signals, such as the one for the acquired name; they get no reply and are
    // not noted.
    if (dbus_message_get_type(message) != DBUS_MESSAGE_TYPE_METHOD_CALL) return;
    const std::string member = dbus_message_get_member(message);
    DBusMessage* reply = dbus_message_new_method_return(message);
    std::string call = member;
    if (member == "Inhibit") {
      const char *who = "", *why = "";
      dbus_message_get_args(message, nullptr, DBUS_TYPE_STRING, &who, DBUS_TYPE_STRING, &why, DBUS_TYPE_INVALID);
      // Both strings belong to the message, so they are copied here, before Serve releases it.
      call += std::string(" ") + who + ": " + why;
      dbus_uint32_t cookie = 4711;
      dbus_message_append_args(reply, DBUS_TYPE_UINT32, &cookie, DBUS_TYPE_INVALID);
    } else if (member == "UnInhibit") {
      // Stays 0 if the argument is not a uint32, which the note then shows as "UnInhibit 0"
      // instead of the 4711 handed out.
      dbus_uint32_t cookie = 0;
      dbus_message_get_args(message, nullptr, DBUS_TYPE_UINT32, &cookie, DBUS_TYPE_INVALID);
      call += " " + std::to_string(cookie);
    }
    {
      // Noted before the reply goes out, so a caller that has its answer already finds its call in
      // Calls().
      std::lock_guard lock(m_lock);
      m_calls.push_back(call);
    }
    dbus_connection_send(m_connection, reply, nullptr);
    dbus_connection_flush(m_connection);
    dbus_message_unref(reply);
  }

  DBusConnection* m_connection = nullptr;
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
  // Guards m_calls, which the serving thread fills while the test reads it.
  std::mutex m_lock;
  std::vector<std::string> m_calls;
};

class KeepAwake : public ::testing::Test {
 protected:
  void SetUp() override {
    if (m_bus.Address().empty()) GTEST_SKIP() << "dbus-daemon cannot start here";
  }
  // Made anew for each test and destroyed after the test body's locals, so the bus outlives the
  // connections to it.
  CPrivateBus m_bus;
};

TEST_F(KeepAwake, TheScreenSaverIsInhibitedOnceAndReleasedWithTheCookieItGave) {
  CStandInScreenSaver saver(m_bus.Address());
  ASSERT_TRUE(saver.Serving());
  CSleepInhibitor inhibitor(m_bus.Address(), kNoBus);
  EXPECT_EQ(inhibitor.Want(true), L"sleep prevented: the session's screen saver is inhibited");
  EXPECT_TRUE(inhibitor.IsHeld());
  // An empty text means nothing changed; the full list of calls below confirms that no second
  // Inhibit was sent.
  EXPECT_EQ(inhibitor.Want(true), L"");
  EXPECT_EQ(inhibitor.Want(false), L"sleep allowed again: the desktop's idle inhibitor released");
  EXPECT_FALSE(inhibitor.IsHeld());
  EXPECT_EQ(saver.Calls(), (std::vector<std::string>{"Inhibit mVentora: a flight is under way", "UnInhibit 4711"}));
}

TEST_F(KeepAwake, WithoutAnInhibitorToAskNothingIsHeldAndWhyIsSaid) {
  const struct {
    const char* what;
    std::string session;
  } cases[] = {{"a bus without a screen saver", m_bus.Address()}, {"no session bus", kNoBus}};
  for (const auto& c : cases) {
    CSleepInhibitor inhibitor(c.session, kNoBus);
    const std::wstring said = inhibitor.Want(true);
    // Compares the beginning only, since the reason after it depends on the case.
    EXPECT_EQ(said.rfind(L"sleep cannot be prevented: no idle inhibitor answers (screen saver: ", 0), 0u) << c.what;
    EXPECT_FALSE(inhibitor.IsHeld()) << c.what;
    EXPECT_EQ(inhibitor.Want(false), L"") << c.what;
  }
}

// Through the program: the setting on, the sample flight's take-off holds
// the inhibitor; with the setting off nothing is asked.
TEST_F(KeepAwake, TheProgramHoldsTheInhibitorInFlightOnlyWhenTheSettingIsOn) {
  CStandInScreenSaver saver(m_bus.Address());
  ASSERT_TRUE(saver.Serving());
  setenv("DBUS_SESSION_BUS_ADDRESS", m_bus.Address().c_str(), 1);
  setenv("DBUS_SYSTEM_BUS_ADDRESS", kNoBus, 1);
  const std::string folder = mvtest::MakeTempDir("keep-awake");
  // One screen saver serves both runs, so a request made with the setting off would show up in its
  // calls too.
  for (const bool on : {false, true}) {
    const std::string root = folder + (on ? "/on" : "/off");
    const fs::path data = mvtest::InstallSampleData(root);
    const std::string profile = mvtest::ReadWholeFile(data / "Default.xml");
    std::ofstream(data / "Default.xml", std::ios::binary)
        << mvtest::ReplaceAll(profile, "<SYSTEM>", std::string("<SYSTEM>\n<PREVENTSLEEP>") + (on ? "1" : "0") +
                                                       "</PREVENTSLEEP>");
    mvtest::CProgramRun run({"--root", root, "--sample",
                             mvtest::WriteSteadySamplePart(root + "/part.nmea", 0, 2 * 3600), "--speed", "300"});
    // Reaching take-off matters with the setting off as well: without it, the missing notice would
    // prove nothing.
    ASSERT_TRUE(run.WaitFor("mVentora: take-off", 120000)) << run.Output();
    if (on) ASSERT_TRUE(run.WaitFor("sleep prevented: the session's screen saver is inhibited", 10000)) << run.Output();
    run.Kill();
    EXPECT_EQ(Holds(run.Output(), "sleep prevented"), on) << run.Output();
  }
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
  const std::vector<std::string> calls = saver.Calls();
  // One call for both runs together: none with the setting off, and no UnInhibit from the run that
  // was killed while holding.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], "Inhibit mVentora: a flight is under way");
  fs::remove_all(folder);
}

}  // namespace

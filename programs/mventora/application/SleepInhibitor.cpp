/*
 * Keeps the machine awake through D-Bus while that is wanted. Want acts on changes alone and
 * returns a line to report; Hold asks the session's screen saver first and logind when that fails.
 * What is held is either a cookie with its open session connection or a file descriptor, and
 * Release gives back whichever there is. The calls block the calling thread until an answer or a
 * timeout.
 */
#include "programs/mventora/application/SleepInhibitor.h"

#include <dbus/dbus.h>
#include <unistd.h>

#include "platform/os/text/text.h"

namespace {
constexpr int kInhibitCallMs = 2000;
constexpr const char* kInhibitWho = "mVentora";
constexpr const char* kInhibitWhy = "a flight is under way";

// A private connection to the bus at that address (the default bus when
// empty), registered; null with why when there is none.
DBusConnection* ConnectBus(const std::string& address, DBusBusType type, std::string& why) {
  DBusError error;
  dbus_error_init(&error);
  DBusConnection* connection = nullptr;
  // dbus_bus_get_private registers by itself, whereas a connection opened by address needs
  // dbus_bus_register. Both are private because libdbus forbids closing a shared connection.
  if (address.empty()) {
    connection = dbus_bus_get_private(type, &error);
  } else if ((connection = dbus_connection_open_private(address.c_str(), &error)) != nullptr &&
             !dbus_bus_register(connection, &error)) {
    dbus_connection_close(connection);
    dbus_connection_unref(connection);
    connection = nullptr;
  }
  // The text is copied out before dbus_error_free releases it.
  if (!connection) why = error.message ? error.message : "no bus";
  dbus_error_free(&error);
  // By default libdbus ends the process when a connection from dbus_bus_get_private is lost; a
  // vanished bus must not end the program.
  if (connection) dbus_connection_set_exit_on_disconnect(connection, false);
  return connection;
}

void DisconnectBus(DBusConnection*& connection) {
  if (!connection) return;
  dbus_connection_close(connection);
  dbus_connection_unref(connection);
  connection = nullptr;
}

// The reply of a call, or null with why.
DBusMessage* CallBus(DBusConnection* connection, DBusMessage* call, std::string& why) {
  DBusError error;
  dbus_error_init(&error);
  // Waits up to 2000 ms, so two silent services cost Hold about four seconds. The call message is
  // used up here; the reply is the caller's to unref.
  DBusMessage* reply = dbus_connection_send_with_reply_and_block(connection, call, kInhibitCallMs, &error);
  dbus_message_unref(call);
  if (!reply) why = error.message ? error.message : "no answer";
  dbus_error_free(&error);
  return reply;
}
}  // namespace

CSleepInhibitor::CSleepInhibitor(std::string sessionBus, std::string systemBus)
    : m_sessionBus(std::move(sessionBus)), m_systemBus(std::move(systemBus)) {}

CSleepInhibitor::~CSleepInhibitor() { Release(); }

std::wstring CSleepInhibitor::Want(bool hold) {
  if (hold == m_wanted) return {};
  // Noted before the attempt, so a failed hold is not tried again until Want(false) and then
  // Want(true).
  m_wanted = hold;
  if (hold) return Hold();
  // After a failed hold there is nothing to give back and nothing to report.
  if (!IsHeld()) return {};
  Release();
  return L"sleep allowed again: the desktop's idle inhibitor released";
}

std::wstring CSleepInhibitor::Hold() {
  std::string screenSaver, logind;
  if (HoldScreenSaver(screenSaver)) return L"sleep prevented: the session's screen saver is inhibited";
  if (HoldLogind(logind)) return L"sleep prevented: logind's idle and sleep are inhibited";
  return L"sleep cannot be prevented: no idle inhibitor answers (screen saver: " + plat::Utf8ToWide(screenSaver) +
         L"; logind: " + plat::Utf8ToWide(logind) + L")";
}

bool CSleepInhibitor::HoldScreenSaver(std::string& why) {
  m_session = ConnectBus(m_sessionBus, DBUS_BUS_SESSION, why);
  if (!m_session) return false;
  DBusMessage* call = dbus_message_new_method_call("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                                                   "org.freedesktop.ScreenSaver", "Inhibit");
  const char* who = kInhibitWho;
  const char* reason = kInhibitWhy;
  dbus_message_append_args(call, DBUS_TYPE_STRING, &who, DBUS_TYPE_STRING, &reason, DBUS_TYPE_INVALID);
  DBusMessage* reply = CallBus(m_session, call, why);
  // Zero stands for no inhibition, here and in Release, so a missing or malformed reply ends in
  // the disconnect below.
  dbus_uint32_t cookie = 0;
  if (reply && !dbus_message_get_args(reply, nullptr, DBUS_TYPE_UINT32, &cookie, DBUS_TYPE_INVALID))
    why = "an answer without a cookie";
  if (reply) dbus_message_unref(reply);
  // The inhibition lasts as long as the connection that asked for it.
  if (cookie == 0) DisconnectBus(m_session);
  m_cookie = cookie;
  return cookie != 0;
}

bool CSleepInhibitor::HoldLogind(std::string& why) {
  DBusConnection* system = ConnectBus(m_systemBus, DBUS_BUS_SYSTEM, why);
  if (!system) return false;
  DBusMessage* call = dbus_message_new_method_call("org.freedesktop.login1", "/org/freedesktop/login1",
                                                   "org.freedesktop.login1.Manager", "Inhibit");
  const char* what = "idle:sleep";
  const char* who = kInhibitWho;
  const char* reason = kInhibitWhy;
  const char* mode = "block";
  dbus_message_append_args(call, DBUS_TYPE_STRING, &what, DBUS_TYPE_STRING, &who, DBUS_TYPE_STRING, &reason,
                           DBUS_TYPE_STRING, &mode, DBUS_TYPE_INVALID);
  DBusMessage* reply = CallBus(system, call, why);
  int fd = -1;
  // libdbus hands out a duplicate of the descriptor, so it outlives the message and the connection
  // and is this object's to close.
  if (reply && !dbus_message_get_args(reply, nullptr, DBUS_TYPE_UNIX_FD, &fd, DBUS_TYPE_INVALID))
    why = "an answer without a file descriptor";
  if (reply) dbus_message_unref(reply);
  // logind holds the inhibition while the descriptor is open.
  DisconnectBus(system);
  m_logindFd = fd;
  return fd >= 0;
}

void CSleepInhibitor::Release() {
  // UnInhibit goes over the connection that got the cookie, so it must come before the disconnect.
  // Its answer is not checked, as closing the connection ends the inhibition too.
  if (m_cookie != 0 && m_session) {
    DBusMessage* call = dbus_message_new_method_call("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                                                     "org.freedesktop.ScreenSaver", "UnInhibit");
    dbus_uint32_t cookie = m_cookie;
    dbus_message_append_args(call, DBUS_TYPE_UINT32, &cookie, DBUS_TYPE_INVALID);
    std::string why;
    if (DBusMessage* reply = CallBus(m_session, call, why)) dbus_message_unref(reply);
  }
  // The cleared state makes a second Release, such as the destructor's after Want(false), do
  // nothing.
  m_cookie = 0;
  DisconnectBus(m_session);
  if (m_logindFd >= 0) close(m_logindFd);
  m_logindFd = -1;
}

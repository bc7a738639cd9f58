/*
 * Drives BlueZ through blocking method calls on a private system bus connection. Start opens the
 * connection, and ReadObjects then asks BlueZ for its whole object tree, remembers the first
 * adapter's path and feeds the devices into the base class list. Power, search, pairing and
 * removal need both the connection and that path, and return false without them. When Start or
 * ReadObjects fails, the reason is kept in m_problem for the pilot.
 */
#include "input/bluetooth/BlueZDeviceManager.h"

#include <dbus/dbus.h>

#include <cstring>
#include <map>
#include <vector>

#include "input/bluetooth/RfcommPorts.h"
#include "platform/os/thread/sync.h"
#include "platform/os/text/text.h"

namespace {
// Limits one bus call, not a whole operation: an inquiry makes three calls and sleeps between the
// first two.
constexpr int kCallLimitMs = 2000;
constexpr uint32_t kInquiryMs = 8000;
const char* const kService = "org.bluez";
const char* const kAdapter = "org.bluez.Adapter1";
const char* const kDevice = "org.bluez.Device1";

// One BlueZ object with its properties sorted by interface. Strings and booleans are kept;
// ReadProperties passes over other types.
struct SObject {
  std::string path;
  std::map<std::string, std::map<std::string, std::string>> text;  // interface -> property -> string value
  std::map<std::string, std::map<std::string, bool>> flags;
};

// "AA:BB:CC:DD:EE:FF" as the two parts of the address.
bool AddressParts(const std::string& text, uint32_t& low, uint16_t& high) {
  std::string digits;
  for (char c : text)
    if (c != ':') digits += c;
  // Twelve digits are required here because ParseBtAddress turns bad text into 0 instead of
  // reporting it. "AA:BB:CC:DD:EE:FF" gives high 0xAABB and low 0xCCDDEEFF.
  if (digits.size() != 12) return false;
  ParseBtAddress(plat::Utf8ToWide(digits), low, high);
  return true;
}

// The reverse of AddressParts: FormatBtAddress gives twelve lower-case digits, which become
// upper-case pairs joined by colons. CallOnDevice builds the object path from this form, and D-Bus
// paths are case-sensitive.
std::string AddressText(uint32_t low, uint16_t high) {
  const std::string digits = plat::WideToUtf8(FormatBtAddress(low, high));
  std::string text;
  for (size_t i = 0; i < digits.size(); i += 2) {
    if (!text.empty()) text += ':';
    text += static_cast<char>(std::toupper(static_cast<unsigned char>(digits[i])));
    text += static_cast<char>(std::toupper(static_cast<unsigned char>(digits[i + 1])));
  }
  return text;
}

// One a{sv} of properties.
void ReadProperties(DBusMessageIter* dict, const std::string& interface, SObject& object) {
  // Each entry holds a name and then a variant, so the value is reached by stepping past the name
  // and recursing once more. The loop ends when the iterator no longer stands on a dictionary
  // entry, which covers an empty dictionary too.
  for (; dbus_message_iter_get_arg_type(dict) == DBUS_TYPE_DICT_ENTRY; dbus_message_iter_next(dict)) {
    DBusMessageIter entry, variant;
    dbus_message_iter_recurse(dict, &entry);
    const char* name = nullptr;
    dbus_message_iter_get_basic(&entry, &name);
    dbus_message_iter_next(&entry);
    dbus_message_iter_recurse(&entry, &variant);
    const int type = dbus_message_iter_get_arg_type(&variant);
    if (type == DBUS_TYPE_STRING) {
      const char* value = nullptr;
      dbus_message_iter_get_basic(&variant, &value);
      // The text belongs to the message, so it is copied; the objects are still in use after the
      // reply is released.
      object.text[interface][name] = value ? value : "";
    } else if (type == DBUS_TYPE_BOOLEAN) {
      dbus_bool_t value = false;
      dbus_message_iter_get_basic(&variant, &value);
      object.flags[interface][name] = value;
    }
  }
}

// The answer of GetManagedObjects: a{oa{sa{sv}}}.
std::vector<SObject> ReadManagedObjects(DBusMessage* reply) {
  std::vector<SObject> objects;
  DBusMessageIter top, objectsIter;
  // A reply without arguments, or whose first one is not an array, yields an empty list, which
  // ReadObjects then reports as no adapter.
  if (!dbus_message_iter_init(reply, &top) || dbus_message_iter_get_arg_type(&top) != DBUS_TYPE_ARRAY) return objects;
  dbus_message_iter_recurse(&top, &objectsIter);
  for (; dbus_message_iter_get_arg_type(&objectsIter) == DBUS_TYPE_DICT_ENTRY; dbus_message_iter_next(&objectsIter)) {
    DBusMessageIter entry, interfaces;
    dbus_message_iter_recurse(&objectsIter, &entry);
    const char* path = nullptr;
    dbus_message_iter_get_basic(&entry, &path);
    SObject object;
    object.path = path ? path : "";
    dbus_message_iter_next(&entry);
    dbus_message_iter_recurse(&entry, &interfaces);
    for (; dbus_message_iter_get_arg_type(&interfaces) == DBUS_TYPE_DICT_ENTRY; dbus_message_iter_next(&interfaces)) {
      DBusMessageIter interfaceEntry, properties;
      dbus_message_iter_recurse(&interfaces, &interfaceEntry);
      const char* name = nullptr;
      dbus_message_iter_get_basic(&interfaceEntry, &name);
      dbus_message_iter_next(&interfaceEntry);
      dbus_message_iter_recurse(&interfaceEntry, &properties);
      // Creates the entry even when the interface has no string property. ReadObjects recognises
      // adapters and devices by the presence of this key.
      object.text[name];
      ReadProperties(&properties, name, object);
    }
    objects.push_back(std::move(object));
  }
  return objects;
}
}  // namespace

// Owns the bus connection. A private connection has to be closed before its last reference is
// dropped, so the destructor does both in that order.
struct CBlueZDeviceManager::SBus {
  DBusConnection* connection = nullptr;
  ~SBus() {
    if (connection) {
      dbus_connection_close(connection);
      dbus_connection_unref(connection);
    }
  }
  // The reply of a method call, or null with the error's text in problem.
  DBusMessage* Call(DBusMessage* message, std::wstring& problem) {
    // Takes over the message and releases it whether or not the call succeeds; a reply that is
    // returned must be released by the caller. On success problem is left as it was.
    DBusError error;
    dbus_error_init(&error);
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(connection, message, kCallLimitMs, &error);
    dbus_message_unref(message);
    if (!reply) problem = plat::Utf8ToWide(error.message ? error.message : "no answer");
    dbus_error_free(&error);
    return reply;
  }
};

// Defined here, where SBus is complete; unique_ptr could not delete it from the header, which only
// declares it.
CBlueZDeviceManager::CBlueZDeviceManager() = default;
CBlueZDeviceManager::~CBlueZDeviceManager() = default;

bool CBlueZDeviceManager::Start() {
  DBusError error;
  dbus_error_init(&error);
  // Private, because libdbus does not allow a shared connection to be closed by one of its users,
  // and SBus closes this one.
  DBusConnection* connection = dbus_bus_get_private(DBUS_BUS_SYSTEM, &error);
  if (!connection) {
    m_problem = L"no Bluetooth adapter: the system bus cannot be reached (" +
                plat::Utf8ToWide(error.message ? error.message : "") + L")";
    dbus_error_free(&error);
    return false;
  }
  // By default libdbus ends the process when a bus connection is lost; the program must outlive a
  // restart of the bus.
  dbus_connection_set_exit_on_disconnect(connection, false);
  m_bus = std::make_unique<SBus>();
  m_bus->connection = connection;
  // The connection is kept even when no adapter is found, so a later LoadKnownDevices can look
  // again.
  return ReadObjects(true);
}

bool CBlueZDeviceManager::ReadObjects(bool pairedOnly) {
  if (!m_bus) return false;
  DBusMessage* call =
      dbus_message_new_method_call(kService, "/", "org.freedesktop.DBus.ObjectManager", "GetManagedObjects");
  std::wstring problem;
  DBusMessage* reply = m_bus->Call(call, problem);
  if (!reply) {
    m_problem = L"no Bluetooth adapter: BlueZ does not answer (" + problem + L")";
    return false;
  }
  const std::vector<SObject> objects = ReadManagedObjects(reply);
  dbus_message_unref(reply);
  // Forgotten before the search, so an adapter that has gone is not used again. With several
  // adapters the first in the reply wins.
  m_adapterPath.clear();
  for (const SObject& object : objects) {
    if (m_adapterPath.empty() && object.text.count(kAdapter)) m_adapterPath = object.path;
    const auto device = object.text.find(kDevice);
    if (device == object.text.end()) continue;
    const auto paired = object.flags.find(kDevice);
    // A missing "Paired" property counts as not paired.
    const bool isPaired = paired != object.flags.end() && paired->second.count("Paired") && paired->second.at("Paired");
    if (pairedOnly && !isPaired) continue;
    SBtDevice record;
    const auto address = device->second.find("Address");
    if (address == device->second.end() || !AddressParts(address->second, record.addressLow, record.addressHigh))
      continue;
    const auto alias = device->second.find("Alias");
    if (alias != device->second.end()) record.name = plat::Utf8ToWide(alias->second);
    // AddDevice merges by address and only adds flags, so a device listed as paired keeps its 1
    // when a later read passes 0.
    AddDevice(record, isPaired ? 1u : 0u);
  }
  m_problem = m_adapterPath.empty() ? L"no Bluetooth adapter" : L"";
  return !m_adapterPath.empty();
}

std::wstring CBlueZDeviceManager::GetAdapterProblem() const { return m_problem; }

bool CBlueZDeviceManager::LoadKnownDevices() { return ReadObjects(true); }

// Calls Set with three arguments: interface name, property name and the value wrapped in a
// variant. True means that BlueZ answered without an error.
bool CBlueZDeviceManager::SetPowered(bool on) {
  if (!m_bus || m_adapterPath.empty()) return false;
  DBusMessage* call =
      dbus_message_new_method_call(kService, m_adapterPath.c_str(), "org.freedesktop.DBus.Properties", "Set");
  const char* interface = kAdapter;
  const char* property = "Powered";
  // A D-Bus boolean is appended from a 32-bit dbus_bool_t; the address of a C++ bool would make
  // libdbus read past it.
  dbus_bool_t value = on;
  DBusMessageIter args, variant;
  dbus_message_iter_init_append(call, &args);
  dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &interface);
  dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &property);
  dbus_message_iter_open_container(&args, DBUS_TYPE_VARIANT, DBUS_TYPE_BOOLEAN_AS_STRING, &variant);
  dbus_message_iter_append_basic(&variant, DBUS_TYPE_BOOLEAN, &value);
  // The variant must be closed before the message is sent, or its arguments are incomplete.
  dbus_message_iter_close_container(&args, &variant);
  std::wstring problem;
  DBusMessage* reply = m_bus->Call(call, problem);
  if (reply) dbus_message_unref(reply);
  return reply != nullptr;
}

bool CBlueZDeviceManager::RadioOn() { return SetPowered(true); }
bool CBlueZDeviceManager::RadioOff() { return SetPowered(false); }

// StartDiscovery only begins the search, so the thread sleeps for kInquiryMs while BlueZ gathers
// devices, and the tree is read afterwards. The caller is blocked for at least those 8 seconds.
bool CBlueZDeviceManager::Inquiry() {
  if (!m_bus || m_adapterPath.empty()) return false;
  std::wstring problem;
  DBusMessage* started = m_bus->Call(
      dbus_message_new_method_call(kService, m_adapterPath.c_str(), kAdapter, "StartDiscovery"), problem);
  if (!started) return false;
  dbus_message_unref(started);
  Pause(kInquiryMs);
  // A failed stop does not spoil the result: the devices found so far are read all the same.
  if (DBusMessage* stopped = m_bus->Call(
          dbus_message_new_method_call(kService, m_adapterPath.c_str(), kAdapter, "StopDiscovery"), problem))
    dbus_message_unref(stopped);
  return ReadObjects(false);
}

// Serves two kinds of call. For the adapter interface the method runs on the adapter and gets the
// device's path as its argument; for others it runs on the device object itself. With adapter path
// "/org/bluez/hci0" the device path is "/org/bluez/hci0/dev_AA_BB_CC_DD_EE_FF".
bool CBlueZDeviceManager::CallOnDevice(uint32_t low, uint16_t high, const char* interface, const char* method) {
  if (!m_bus || m_adapterPath.empty()) return false;
  std::string address = AddressText(low, high);
  for (char& c : address)
    if (c == ':') c = '_';
  const std::string devicePath = m_adapterPath + "/dev_" + address;
  DBusMessage* call = std::strcmp(interface, kAdapter) == 0
                          ? dbus_message_new_method_call(kService, m_adapterPath.c_str(), interface, method)
                          : dbus_message_new_method_call(kService, devicePath.c_str(), interface, method);
  if (std::strcmp(interface, kAdapter) == 0) {
    const char* path = devicePath.c_str();
    dbus_message_append_args(call, DBUS_TYPE_OBJECT_PATH, &path, DBUS_TYPE_INVALID);
  }
  std::wstring problem;
  DBusMessage* reply = m_bus->Call(call, problem);
  if (reply) dbus_message_unref(reply);
  return reply != nullptr;
}

// BlueZ asks its registered agent for a PIN; without one only devices that
// need none pair.
bool CBlueZDeviceManager::Pair(uint32_t low, uint16_t high, const std::wstring&, const std::wstring&) {
  return CallOnDevice(low, high, kDevice, "Pair");
}

bool CBlueZDeviceManager::RemoveDevice(uint32_t low, uint16_t high) {
  return CallOnDevice(low, high, kAdapter, "RemoveDevice");
}

bool CBlueZDeviceManager::ConnectVirtualPort(uint32_t low, uint16_t high, const std::wstring& portName) {
  return BindRfcommPort(portName, low, high);
}

/*
 * Gives callers a handle, RegKey, on a key in a file-backed tree shared by the whole process. A
 * handle holds just a hive and a path, not a node, because a refresh or a failed save rebuilds the
 * nodes. Reads and writes therefore look the path up again through WithKey, which takes the one
 * mutex, refreshes the tree from the file, finds the key, runs the method's lambda and, after a
 * successful write, saves through Commit. Open and Create take similar steps themselves, while
 * OpenForWrite just records the path.
 */
#include "platform/os/registry/registry.h"

#include <cstdlib>
#include <functional>
#include <mutex>

#include "platform/os/fs/device_root.h"
#include "platform/os/fs/fs.h"
#include "platform/os/registry/registry_tree.h"
#include "platform/os/text/text.h"

namespace plat {
namespace {

// The tree as last read from or written to the registry file of the current
// device root. Every call re-reads the file when another writer changed it.
struct Registry {
  std::mutex mutex;
  std::string root;
  // Exact bytes the hives were last parsed from or saved as. Refresh compares the file with them
  // to notice another writer, and Commit goes back to them when a save fails.
  std::string fileBytes;
  bool loaded = false;
  reg::Node hives[2];

  // Index 0 is the local machine and 1 the current user, the order in which Parse and Serialize
  // are given the hives.
  reg::Node& Hive(RegHive hive) { return hives[hive == RegHive::CurrentUser ? 1 : 0]; }

  // Call with the mutex held. A parse replaces both hives, so node pointers obtained before this
  // call must not be used after it.
  void Refresh() {
    std::string currentRoot = GetDeviceRoot();
    std::string bytes;
    // A file that cannot be read counts as empty, which parses to two empty hives.
    if (ReadFileContent(kRegistryFile, bytes) != kFsOk) bytes.clear();
    if (loaded && currentRoot == root && bytes == fileBytes) return;
    reg::Parse(bytes, hives[0], hives[1]);
    root = currentRoot;
    fileBytes = bytes;
    loaded = true;
  }

  // Writes the changed tree; on failure the tree goes back to the file's state.
  int Commit() {
    std::string bytes = reg::Serialize(hives[0], hives[1]);
    // A change that leaves the text the same, such as setting a value to what it already holds,
    // costs no file write.
    if (bytes == fileBytes) return kRegOk;
    std::wstring file = kRegistryFile;
    CreateDirectory(file.substr(0, file.rfind(L'\\')));
    if (ReplaceFileContent(file, bytes.data(), bytes.size()) != kFsOk) {
      reg::Parse(fileBytes, hives[0], hives[1]);
      return kRegIoError;
    }
    fileBytes = bytes;
    return kRegOk;
  }
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// Gives null at the first missing name; a path without names gives the hive itself.
reg::Node* FindKey(reg::Node& hive, std::wstring_view path) {
  reg::Node* node = &hive;
  for (const std::wstring& name : reg::SplitKeyPath(path)) {
    node = node->FindSub(name);
    if (!node) return nullptr;
  }
  return node;
}

reg::Node* AddKey(reg::Node& hive, std::wstring_view path) {
  reg::Node* node = &hive;
  for (const std::wstring& name : reg::SplitKeyPath(path)) node = node->AddSub(name);
  return node;
}

// Runs fn on the key under the registry lock; writes commit the tree. A write
// with createOnWrite makes a missing key first.
int WithKey(RegHive hive, const std::wstring& path, bool open, bool write,
            const std::function<int(reg::Node&)>& fn, bool createOnWrite = false) {
  if (!open) return kRegInvalid;
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.Refresh();
  reg::Node* node = FindKey(r.Hive(hive), path);
  // The key exists only in memory at this point; the Commit after fn saves it together with its
  // first value.
  if (!node && write && createOnWrite) node = AddKey(r.Hive(hive), path);
  if (!node) return kRegNotFound;
  // fn runs with the mutex held, and std::mutex is not recursive, so fn must not call a RegKey
  // method.
  int rc = fn(*node);
  if (write && rc == kRegOk) return r.Commit();
  return rc;
}

int QueryValue(const reg::Value* value, uint32_t type) {
  if (!value) return kRegNotFound;
  return value->type == type ? kRegOk : kRegWrongType;
}

}  // namespace

int RegKey::Open(RegHive hive, std::wstring_view path) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.Refresh();
  // Closed first, so that a failed Open does not leave the handle on its earlier key.
  m_open = false;
  if (!FindKey(r.Hive(hive), path)) return kRegNotFound;
  m_hive = hive;
  m_path = std::wstring(path);
  m_open = true;
  m_createOnWrite = false;
  return kRegOk;
}

int RegKey::OpenForWrite(RegHive hive, std::wstring_view path) {
  if (reg::SplitKeyPath(path).empty()) return kRegInvalid;
  m_hive = hive;
  m_path = std::wstring(path);
  m_open = true;
  m_createOnWrite = true;
  return kRegOk;
}

int RegKey::Create(RegHive hive, std::wstring_view path, bool* created) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.Refresh();
  m_open = false;
  bool existed = FindKey(r.Hive(hive), path) != nullptr;
  if (created) *created = !existed;
  // Only a new key needs saving. If the save fails, the handle stays closed.
  if (!existed) {
    AddKey(r.Hive(hive), path);
    if (int rc = r.Commit(); rc != kRegOk) return rc;
  }
  m_hive = hive;
  m_path = std::wstring(path);
  m_open = true;
  m_createOnWrite = false;
  return kRegOk;
}

int RegKey::QueryString(std::wstring_view name, std::wstring& value, size_t maxBytes) const {
  return WithKey(m_hive, m_path, m_open, false, [&](reg::Node& node) {
    const reg::Value* v = node.FindValue(name);
    if (int rc = QueryValue(v, REG_SZ); rc != kRegOk) return rc;
    std::wstring text = Utf8ToWide(v->data);
    // Counts two bytes per character plus the terminator: "abc" needs (3 + 1) * 2 = 8, so a limit
    // of 8 passes and 7 gives kRegMoreData with value left untouched.
    if (maxBytes && (text.size() + 1) * 2 > maxBytes) return static_cast<int>(kRegMoreData);
    value = std::move(text);
    return static_cast<int>(kRegOk);
  });
}

int RegKey::QueryDword(std::wstring_view name, uint32_t& value) const {
  return WithKey(m_hive, m_path, m_open, false, [&](reg::Node& node) {
    const reg::Value* v = node.FindValue(name);
    if (int rc = QueryValue(v, REG_DWORD); rc != kRegOk) return rc;
    value = static_cast<uint32_t>(std::strtoul(v->data.c_str(), nullptr, 10));
    return static_cast<int>(kRegOk);
  });
}

int RegKey::QueryBinary(std::wstring_view name, std::string& value) const {
  return WithKey(m_hive, m_path, m_open, false, [&](reg::Node& node) {
    const reg::Value* v = node.FindValue(name);
    if (int rc = QueryValue(v, REG_BINARY); rc != kRegOk) return rc;
    value = v->data;
    return static_cast<int>(kRegOk);
  });
}

int RegKey::QueryType(std::wstring_view name, uint32_t& type) const {
  return WithKey(m_hive, m_path, m_open, false, [&](reg::Node& node) {
    const reg::Value* v = node.FindValue(name);
    if (!v) return static_cast<int>(kRegNotFound);
    type = v->type;
    return static_cast<int>(kRegOk);
  });
}

int RegKey::SetString(std::wstring_view name, std::wstring_view value) {
  return WithKey(m_hive, m_path, m_open, true, [&](reg::Node& node) {
    node.SetValue(name, reg::Value{REG_SZ, WideToUtf8(value)});
    return static_cast<int>(kRegOk);
  }, m_createOnWrite);
}

int RegKey::SetDword(std::wstring_view name, uint32_t value) {
  return WithKey(m_hive, m_path, m_open, true, [&](reg::Node& node) {
    node.SetValue(name, reg::Value{REG_DWORD, std::to_string(value)});
    return static_cast<int>(kRegOk);
  }, m_createOnWrite);
}

int RegKey::SetBinary(std::wstring_view name, const void* data, size_t size) {
  return WithKey(m_hive, m_path, m_open, true, [&](reg::Node& node) {
    const char* bytes = static_cast<const char*>(data);
    // Null data stores an empty value, whatever size says.
    node.SetValue(name, reg::Value{REG_BINARY, std::string(bytes, bytes ? size : 0)});
    return static_cast<int>(kRegOk);
  }, m_createOnWrite);
}

// m_createOnWrite is not passed on, so deleting from a key that does not exist yet gives
// kRegNotFound instead of creating it.
int RegKey::DeleteValue(std::wstring_view name) {
  return WithKey(m_hive, m_path, m_open, true,
                 [&](reg::Node& node) { return node.RemoveValue(name) ? kRegOk : kRegNotFound; });
}

int RegKey::DeleteSubKey(std::wstring_view path) {
  std::vector<std::wstring> names = reg::SplitKeyPath(path);
  if (names.empty()) return kRegInvalid;
  return WithKey(m_hive, m_path, m_open, true, [&](reg::Node& node) {
    reg::Node* parent = &node;
    // Stops at the parent of the last name: for A\B\C it steps to A, then B, and C is removed from
    // B. A missing name on the way makes parent null and ends the walk.
    for (size_t i = 0; parent && i + 1 < names.size(); ++i) parent = parent->FindSub(names[i]);
    return parent && parent->RemoveSub(names.back()) ? kRegOk : kRegNotFound;
  });
}

// The index is a position in the current list, so removing an entry moves the later ones down by
// one; a caller that deletes while counting upwards would skip entries.
int RegKey::EnumSubKey(uint32_t index, std::wstring& name) const {
  return WithKey(m_hive, m_path, m_open, false, [&](reg::Node& node) {
    if (index >= node.subkeys.size()) return static_cast<int>(kRegNotFound);
    name = node.subkeys[index]->name;
    return static_cast<int>(kRegOk);
  });
}

int RegKey::EnumValue(uint32_t index, std::wstring& name, uint32_t& type) const {
  return WithKey(m_hive, m_path, m_open, false, [&](reg::Node& node) {
    if (index >= node.values.size()) return static_cast<int>(kRegNotFound);
    name = node.values[index].first;
    type = node.values[index].second.type;
    return static_cast<int>(kRegOk);
  });
}

int RegKey::Flush() const {
  return WithKey(m_hive, m_path, m_open, false, [](reg::Node&) { return static_cast<int>(kRegOk); });
}

}  // namespace plat

#pragma once
// The registry: a persistent tree of keys with typed values under two hives,
// kept in one file under the device root. Every change is written at once,
// atomically. Key and value names are compared ignoring case.
//
// Calls return 0 on success and a negative RegResult on failure.
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

enum RegResult : int {
  kRegOk = 0,
  kRegNotFound = -1,   // no such key or value (or the key was deleted)
  kRegWrongType = -2,  // the value has another type (reads count it as absent)
  kRegMoreData = -3,   // the text does not fit the caller's byte limit
  kRegInvalid = -4,    // closed key, empty or malformed name
  kRegIoError = -5,    // the registry file could not be written
};

enum RegType : uint32_t { REG_NONE = 0, REG_SZ = 1, REG_BINARY = 3, REG_DWORD = 4 };

enum class RegHive { LocalMachine, CurrentUser };

// The registry file, by handheld path.
inline constexpr const wchar_t* kRegistryFile = L"\\Windows\\Registry.dat";

// An open key. Keys are addressed by path ("SOFTWARE\Skarvel\mVentora").
class RegKey {
 public:
  // Opens an existing key.
  int Open(RegHive hive, std::wstring_view path);
  // Opens a key, creating it and its missing parents; created tells which.
  int Create(RegHive hive, std::wstring_view path, bool* created = nullptr);
  // Opens a key for writing: a missing key (and its parents) is made by the
  // first change, in the same save as the change, so a cut between the two
  // cannot leave the key without its value. Until then it reads as absent.
  int OpenForWrite(RegHive hive, std::wstring_view path);
  void Close() { m_open = false; }
  bool IsOpen() const { return m_open; }

  // REG_SZ only. maxBytes (0: no limit) counts the text as the handheld stored
  // it: two bytes per character and the terminator.
  int QueryString(std::wstring_view name, std::wstring& value, size_t maxBytes = 0) const;
  int QueryDword(std::wstring_view name, uint32_t& value) const;
  int QueryBinary(std::wstring_view name, std::string& value) const;
  int QueryType(std::wstring_view name, uint32_t& type) const;

  int SetString(std::wstring_view name, std::wstring_view value);
  int SetDword(std::wstring_view name, uint32_t value);
  int SetBinary(std::wstring_view name, const void* data, size_t size);
  int DeleteValue(std::wstring_view name);
  // Deletes a sub-key with everything below it.
  int DeleteSubKey(std::wstring_view path);

  // Names by index in the order they were created; kRegNotFound past the end.
  int EnumSubKey(uint32_t index, std::wstring& name) const;
  int EnumValue(uint32_t index, std::wstring& name, uint32_t& type) const;
  // Changes are written as they happen; kept for callers that flush.
  int Flush() const;

 private:
  RegHive m_hive = RegHive::LocalMachine;
  std::wstring m_path;
  bool m_open = false;
  bool m_createOnWrite = false;
};

}  // namespace plat

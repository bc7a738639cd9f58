#pragma once
// The host side of a driver library for tests: installs a built library into
// the device root's program folder, loads it with the pool hand-over, binds
// its exports by name and records the progress callback.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/io/LibraryLoad.h"
#include "tests/support/temp_device_root.h"

namespace mvtest {

// Every call of the progress callback; a chosen code (and percentage) answers -11.
struct ProgressLog {
  static inline std::vector<std::pair<int, int>> calls;  // percent, code
  static inline int cancelCode = -100;
  static inline int cancelPercent = -1;  // -1: any percentage
  static void Reset() {
    calls.clear();
    cancelCode = -100;
    cancelPercent = -1;
  }
  static int Callback(int percent, int code, int) {
    calls.emplace_back(percent, code);
    return code == cancelCode && (cancelPercent < 0 || percent >= cancelPercent) ? -11 : 0;
  }
  static int Count(int code) {
    int n = 0;
    for (const auto& c : calls) n += c.second == code;
    return n;
  }
};

class LoadedDriver {
 public:
  using TextFn = int (*)(char*, int, int*);
  using WriteFn = int (*)(const char*, int);
  using IntFn = int (*)();

  explicit LoadedDriver(const std::wstring& devicePath) : m_module(LoadLibraryWithAlloc(devicePath)) {}
  ~LoadedDriver() { UnloadLibrary(m_module); }
  LoadedDriver(const LoadedDriver&) = delete;
  LoadedDriver& operator=(const LoadedDriver&) = delete;

  bool IsLoaded() const { return m_module != nullptr; }
  template <typename Fn>
  Fn Get(const char* name) const {
    return reinterpret_cast<Fn>(plat::GetProcAddress(m_module, name));
  }
  bool Has(const char* name) const { return plat::GetProcAddress(m_module, name) != nullptr; }

  // A text or data answer read with a buffer as large as the library asks.
  int Answer(const char* name, std::string& text) const {
    auto fn = Get<TextFn>(name);
    int needed = 0;
    int rc = fn(nullptr, 0, &needed);
    if (rc != 250 && rc != -6) return rc;
    std::vector<char> buf(static_cast<size_t>(needed));
    rc = fn(buf.data(), needed, &needed);
    text = buf.data();
    return rc;
  }
  int Open(const std::string& request) const {
    Get<int (*)(void*)>("SetProgress")(reinterpret_cast<void*>(&ProgressLog::Callback));
    return Get<WriteFn>("DevOpen")(request.c_str(), static_cast<int>(request.size()));
  }
  int Write(const char* name, const std::string& text) const {
    return Get<WriteFn>(name)(text.c_str(), static_cast<int>(text.size()));
  }
  // DevReadFlight with a buffer of the given size holding the request.
  int ReadFlight(const std::string& request, size_t size, std::string& answer, int& needed) const {
    std::vector<char> buf(std::max(size, request.size() + 1));
    std::copy(request.begin(), request.end(), buf.begin());
    needed = -1;
    int rc = Get<TextFn>("DevReadFlight")(buf.data(), static_cast<int>(size), &needed);
    answer.assign(buf.data(), strnlen(buf.data(), buf.size()));
    return rc;
  }

 private:
  plat::HMODULE m_module;
};

class DriverLibraryTest : public TempDeviceRoot {
 protected:
  void SetUp() override {
    TempDeviceRoot::SetUp();
    ProgressLog::Reset();
  }
  // Copies a built library into the program folder once: a loaded library's
  // file must not change under it.
  std::wstring Install(const std::string& builtPath, const std::string& name) const {
    std::filesystem::create_directories(Host("Program Files/mVentora"));
    std::filesystem::copy_file(builtPath, Host("Program Files/mVentora/" + name),
                               std::filesystem::copy_options::skip_existing);
    return L"\\Program Files\\mVentora\\" + std::wstring(name.begin(), name.end());
  }
  std::wstring InstallTestDriver(const std::string& name = "TestDrv.dll") const {
    return Install(BinaryDir() + "/tests/libs/libmv_test_driver.so", name);
  }
};

}  // namespace mvtest

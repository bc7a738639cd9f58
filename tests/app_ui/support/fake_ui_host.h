#pragma once
// A host for the user-interface bases in tests: settings in maps, notices in a list.
#include <map>
#include <string>
#include <vector>

#include "app/ui/shell/UiHost.h"

namespace mvtest {

class FakeUiHost : public CUiHost {
 public:
  FakeUiHost() { SetUiHost(this); }
  ~FakeUiHost() override { SetUiHost(nullptr); }
  int32_t GetSettingInt(const wchar_t* name, int32_t def) override {
    auto it = ints.find(name);
    return it == ints.end() ? def : it->second;
  }
  std::vector<uint16_t> GetSettingShorts(const wchar_t* name) override { return shorts[name]; }
  void SetSettingShorts(const wchar_t* name, const std::vector<uint16_t>& values) override { shorts[name] = values; }
  void QueueNotice(const UiNotice& notice) override { notices.push_back(notice); }
  bool IsCalibrationMode() override { return calibration; }
  bool IsNewerDevice() override { return newerDevice; }

  std::map<std::wstring, int32_t> ints;
  std::map<std::wstring, std::vector<uint16_t>> shorts;
  std::vector<UiNotice> notices;
  bool calibration = false;
  bool newerDevice = false;
};

}  // namespace mvtest

#pragma once
// A host for the user-interface bases in tests: notices in a list, flags to set.
#include <vector>

#include "app/ui/shell/UiHost.h"

namespace mvtest {

class FakeUiHost : public CUiHost {
 public:
  FakeUiHost() { SetUiHost(this); }
  ~FakeUiHost() override { SetUiHost(nullptr); }
  void QueueNotice(const UiNotice& notice) override { notices.push_back(notice); }
  bool IsCalibrationMode() override { return calibration; }
  bool IsNewerDevice() override { return newerDevice; }
  bool IsFlying() override { return flying; }

  std::vector<UiNotice> notices;
  bool calibration = false;
  bool newerDevice = false;
  bool flying = false;
};

}  // namespace mvtest

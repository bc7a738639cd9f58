#pragma once
// A task state file under a temporary device root, written by a test's own
// record writer and saved at once.
#include "core/io/StateArchive.h"
#include "tests/support/temp_device_root.h"

namespace wptest {

class StateFileTest : public mvtest::TempDeviceRoot {
 protected:
  static constexpr const wchar_t* kPath = L"\\mqv_task.rcv";

  void SetUp() override {
    TempDeviceRoot::SetUp();
    CStateArchive::SetIntervalSource(nullptr);
  }
  template <class Write>
  void WriteFile(Write write) {
    CStateArchive out(kPath);
    out.Open(CStateArchive::kWrite);
    write(out);
    ASSERT_EQ(out.Save(true, false), 1);
  }
};

}  // namespace wptest

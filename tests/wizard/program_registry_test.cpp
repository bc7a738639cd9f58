// Where the wizard lies, as the launcher items read it from the registry.
#include <gtest/gtest.h>

#include "platform/os/registry/registry.h"
#include "tests/support/temp_device_root.h"
#include "wizard/settings/ProgramRegistry.h"

namespace mvtest {
namespace {

class ProgramRegistry : public TempDeviceRoot {
 protected:
  std::wstring Value(const std::wstring& edition, const wchar_t* name) {
    plat::RegKey key;
    std::wstring value = L"<none>";
    if (key.Open(plat::RegHive::LocalMachine, L"SOFTWARE\\Skarvel\\" + edition) == plat::kRegOk) key.QueryString(name, value);
    return value;
  }
};

TEST(WizardEdition, TheTranslatedNameChoosesTheEdition) {
  EXPECT_EQ(WizardEdition(L"Fetchwing"), L"Fetchwing");
  EXPECT_EQ(WizardEdition(L"Der quillon-Assistent"), L"Quillon");
  EXPECT_EQ(WizardEdition(L""), L"Fetchwing");
}

TEST_F(ProgramRegistry, FolderAndFileAreWrittenAndAPathWithoutFolderLeavesNone) {
  ASSERT_TRUE(WriteProgramRegistry(L"Fetchwing", L"\\Program Files\\mVentora\\fetchwing"));
  EXPECT_EQ(Value(L"Fetchwing", L"ProgramFolder"), L"\\Program Files\\mVentora");
  EXPECT_EQ(Value(L"Fetchwing", L"ProgramFile"), L"fetchwing");
  // A later start without a module path removes what an earlier one wrote.
  ASSERT_TRUE(WriteProgramRegistry(L"Fetchwing", L""));
  EXPECT_EQ(Value(L"Fetchwing", L"ProgramFolder"), L"<none>");
  EXPECT_EQ(Value(L"Fetchwing", L"ProgramFile"), L"<none>");
}

}  // namespace
}  // namespace mvtest

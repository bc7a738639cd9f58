// The connection page's texts: the interfaces offered for a library's list,
// a typed port, the open text.
#include <gtest/gtest.h>

#include "drivers/host/ConnectText.h"

namespace {

using List = std::vector<std::wstring>;

TEST(ConnectText, TheLibrarysPlaceholdersGiveWayToThePortsAndCards) {
  const List ports = {L"COM1:", L"COM2:", L"COM3:"};
  const List cards = {L"\\SDMMC"};
  const struct {
    const wchar_t* intf;
    List want;
  } cases[] = {
      {L"AUTO,COMx", {L"AUTO", L"COM1:", L"COM2:", L"COM3:"}},
      // Every port the library names goes; the program's ports stand where the first stood.
      {L"COM7:,AUTO,GPD0:,COMx", {L"COM1:", L"COM2:", L"COM3:", L"AUTO"}},
      {L"FILEx,AUTO", {L"\\SDMMC", L"AUTO"}},
      {L"AUTO,\\sdmmc,filex,FILEx,COMx", {L"AUTO", L"\\SDMMC", L"COM1:", L"COM2:", L"COM3:"}},
      // Without the placeholder the library's own list stands.
      {L"AUTO,COM1:", {L"AUTO", L"COM1:"}},
      {L"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ExpandInterfaces(c.intf, ports, cards), c.want) << c.intf;
}

TEST(ConnectText, APortTypedWithoutItsColonGetsOne) {
  EXPECT_EQ(NormaliseInterface(L"com2"), L"com2:");
  EXPECT_EQ(NormaliseInterface(L"COM3:"), L"COM3:");
  EXPECT_EQ(NormaliseInterface(L"AUTO"), L"AUTO");
  EXPECT_EQ(NormaliseInterface(L"\\SDMMC"), L"\\SDMMC");
}

TEST(ConnectText, TheOpenTextNamesTheChoiceAndWhatAutoMayTry) {
  EXPECT_EQ(BuildOpenText(L"COM2:", L"19200bps", {L"COM1:", L"COM2:"}, {L"\\SDMMC"}, false),
            L"intf=COM2:\r\nparam=19200bps\r\nautointf=COM1:,COM2:\r\nautofileintf=\\SDMMC");
  EXPECT_EQ(BuildOpenText(L"AUTO", L"AUTO", {}, {}, true),
            L"intf=AUTO\r\nparam=AUTO\r\nautointf=\r\nautofileintf=\r\nvario=ON");
}

}  // namespace

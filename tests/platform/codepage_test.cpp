#include "platform/os/text/codepage.h"

#include <gtest/gtest.h>

#include <thread>

using namespace plat;

namespace {

TEST(CodePage, UnknownCodePageIsReported) {
  std::string bytes = "old";
  EXPECT_FALSE(WideToMultiByte(12345, L"abc", bytes));
  EXPECT_TRUE(bytes.empty());
  std::wstring wide = L"old";
  EXPECT_FALSE(MultiByteToWide(12345, "abc", wide));
  EXPECT_TRUE(wide.empty());
}

TEST(CodePage, Utf8AndLongTexts) {
  std::string bytes;
  std::wstring text(5000, L'\u20AC');  // three bytes each: the output grows past its first guess
  ASSERT_TRUE(WideToMultiByte(CP_UTF8, text, bytes));
  EXPECT_EQ(bytes.size(), 15000u);
  std::wstring back;
  ASSERT_TRUE(MultiByteToWide(CP_UTF8, bytes, back));
  EXPECT_EQ(back, text);
}

TEST(CodePage, EachThreadConvertsOnItsOwn) {
  auto work = [](uint32_t cp, const std::wstring& text, std::string* out) {
    for (int i = 0; i < 200; ++i) WideToMultiByte(cp, text, *out);
  };
  std::string a, b;
  std::thread t1(work, 1251, std::wstring(L"\u041C\u0438\u0440"), &a);
  std::thread t2(work, 1250, std::wstring(L"\u0141\u00F3d\u017A"), &b);
  t1.join();
  t2.join();
  EXPECT_EQ(a, "\xCC\xE8\xF0");
  EXPECT_EQ(b, "\xA3\xF3" "d\x9F");
}

}  // namespace

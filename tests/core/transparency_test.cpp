/*
 * Checks the conversion between a transparency of 0 to 255 and an opacity text, which run in
 * opposite directions.
 */
#include "core/style/Transparency.h"

#include <gtest/gtest.h>

#include <string>

TEST(Transparency, StepsReadAsOpacitiesBothWays) {
  struct Case {
    int32_t transparency;
    const wchar_t* text;
  };
  for (const Case c : {Case{140, L"50%"}, Case{255, L"0%"}, Case{0, L"100%"}, Case{27, L"90%"}, Case{300, L"0%"}}) {
    std::wstring text;
    TransparencyToText(text, c.transparency);
    EXPECT_EQ(text, c.text) << c.transparency;
  }
  EXPECT_EQ(TextToTransparency(L"0%"), 255);
  EXPECT_EQ(TextToTransparency(L"100%"), 0);
  // 70% of 255 is 178.5, which rounds up to 179.
  EXPECT_EQ(TextToTransparency(L"30%"), 179);
  EXPECT_EQ(TextToTransparency(L"half"), 255);
}

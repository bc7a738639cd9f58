#include "settings/common/WholeNumber.h"

#include "core/io/PathText.h"
#include "core/text/NumberText.h"

bool ParseWholeNumber(std::wstring text, int32_t low, int32_t high, int32_t& value) {
  TrimString(text);
  bool bad = false;
  value = ParseIntPlain(text, 0, &bad);
  return !bad && !text.empty() && value >= low && value <= high;
}

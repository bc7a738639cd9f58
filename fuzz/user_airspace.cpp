// ".user" files of any bytes: every record read is written and read again,
// and the second reading must give the same line (a name with blanks at its
// ends once came back trimmed and no longer matched its airspace).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "airspace/user/UserAirspaces.h"
#include "core/objects/ItfContainer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CItfContainer records;
  records.Unlock(ITF_LOCK_EXCLUSIVE);
  ReadUserAirspaces(records, reinterpret_cast<const char*>(data), size);
  std::vector<CItfBase*> all;
  records.CopyReferences(&all);
  for (CItfBase* base : all) {
    const std::wstring line = static_cast<CUserAirspaceRecord*>(base)->ToText();
    auto* again = new CUserAirspaceRecord();
    again->FromText(line);
    // NUL and line breaks are no text of a record line.
    const bool plain = line.find_first_of(std::wstring(L"\0\r\n", 3)) == std::wstring::npos;
    if (plain && again->ToText() != line) __builtin_trap();
    again->Unlock(ITF_LOCK_EXCLUSIVE);
    again->Release();
    base->Release();
  }
  return 0;
}

/*
 * Renames an unreadable settings file to the first free side name and reports the outcome.
 */
#include "core/settings/DamagedFile.h"

#include <cstdio>

#include "core/io/FileSystem.h"
#include "core/io/PathText.h"
#include "core/thread/LogFile.h"
#include "platform/os/fs/fs.h"
#include "platform/os/text/text.h"

namespace {
constexpr int kMaxKept = 9;

void Say(const std::wstring& text) {
  std::fprintf(stderr, "%s\n", plat::WideToUtf8(text).c_str());
  LogWrite(text);
}
}  // namespace

bool SetDamagedFileAside(const std::wstring& path) {
  const std::wstring what = L"the settings file " + HostPathText(path) + L" is damaged";
  // Starting with the "exists" code lets the loop run at least once.
  int rc = plat::kFsExists;
  std::wstring kept;
  // Only a taken name moves on to the next; success or another error stops. With all nine taken,
  // rc still says "exists" and the failure branch follows.
  for (int n = 1; n <= kMaxKept && rc == plat::kFsExists; ++n) {
    kept = path + L".damaged" + (n > 1 ? std::to_wstring(n) : L"");
    rc = plat::MoveFile(path, kept);
  }
  if (rc != plat::kFsOk) {
    Say(what + L" and cannot be kept aside (" + plat::Utf8ToWide(plat::FsErrorText(rc)) +
        L"); it is left as it is and the settings are not saved");
    return false;
  }
  Say(what + L": kept as " + GetFileNamePart(kept) + L"; the defaults are used");
  return true;
}

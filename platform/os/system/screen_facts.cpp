/*
 * Finds the program's export at run time through dlsym, so a library loads even where none exists.
 */
#include "platform/os/system/screen_facts.h"

#include <dlfcn.h>

namespace plat {

bool ReadProgramScreenFacts(ScreenFacts& out) {
  out = ScreenFacts{};
  auto source = reinterpret_cast<ScreenFactsExport>(dlsym(RTLD_DEFAULT, kScreenFactsExport));
  if (!source) return false;
  source(&out);
  return out.screenX > 0;
}

}  // namespace plat

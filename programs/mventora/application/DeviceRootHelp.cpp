/*
 * Builds the usage lines around the root it is handed; the search order is fixed text, not
 * evaluated here.
 */
#include "programs/mventora/application/DeviceRootHelp.h"

std::string DeviceRootHelp(const std::string& root) {
  return "files: the device root stands for the handheld's file system; here it is\n"
         "  " + root + "\n"
         "  (--root DIR, else $MVENTORA_ROOT, else $XDG_DATA_HOME/mventora/device,\n"
         "  else ~/.local/share/mventora/device).\n";
}

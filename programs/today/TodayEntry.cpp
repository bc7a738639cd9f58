// The entry of a Today item library, built once per item with its texts
// (MV_TODAY_VARIANT): load and unload, the exports by ordinal, the dialog
// templates. Everything of the window layer is the host's.
#include "platform/os/system/library.h"
#include "platform/ui/dialog/dialog_template.h"
#include "today/item/TodayLibrary.h"
#include "today/item/TodayResources.h"
#include "today/item/TodayVariant.h"

namespace {

__attribute__((constructor)) void Attach() { TodayLibraryAttach(reinterpret_cast<void*>(&Attach), MV_TODAY_VARIANT); }
__attribute__((destructor)) void Detach() { TodayLibraryDetach(); }

}  // namespace

extern "C" {

// extern: a const table would otherwise stay internal to this file.
__attribute__((visibility("default"))) extern const plat::OrdinalExport ModuleOrdinalTable[];
const plat::OrdinalExport ModuleOrdinalTable[] = {
    {kInitializeCustomItemOrdinal, reinterpret_cast<void*>(&InitializeCustomItem)},
    {kCustomItemOptionsDlgProcOrdinal, reinterpret_cast<void*>(&CustomItemOptionsDlgProc)},
    {0, nullptr}};

__attribute__((visibility("default"))) const plat::DialogTemplate* ModuleDialogTemplate(int id) {
  return TodayDialogTemplate(id);
}
}

#include "settings/common/FileDialogHooks.h"

namespace {
// Set once at start-up on the UI thread, read there only.
SPageFileDialogs g_dialogs;
}  // namespace

void SetPageFileDialogs(SPageFileDialogs dialogs) { g_dialogs = std::move(dialogs); }
const SPageFileDialogs& PageFileDialogs() { return g_dialogs; }

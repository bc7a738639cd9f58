#pragma once
// The declaration of a task to a flight recorder: the device transfer dialog,
// which comes after this layer, registered by start-up. The task editor's
// "Declare" asks it.
#include <cstdint>

#include "platform/os/types.h"

class CNamedTask;

// The dialog's end (1 OK, 2 Cancel); -1 without a registered dialog.
using TaskDeclarationHook = intptr_t (*)(plat::HWND parent, CNamedTask& task);
void SetTaskDeclarationHook(TaskDeclarationHook hook);
intptr_t DeclareTask(plat::HWND parent, CNamedTask& task);

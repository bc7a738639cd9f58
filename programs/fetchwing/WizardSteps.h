#pragma once
// Every step the wizard's script takes: what --help lists and the script accepts.
#include <span>

#include "app/ui/script/ScriptSteps.h"

std::span<const SScriptStep> WizardSteps();

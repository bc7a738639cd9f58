#pragma once
// Every step mventora's script takes: what --help lists and the script accepts.
#include <span>

#include "app/ui/script/ScriptSteps.h"

std::span<const SScriptStep> MventoraSteps();

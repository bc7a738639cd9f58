#pragma once
// A program's script steps with what they do: the one list its --help prints
// and its script checks a line's verb against, so no step works that the
// help does not name.
#include <span>
#include <string>

struct SScriptStep {
  const char* usage;  // the verb and its arguments, as --help shows them
  const char* text;   // what it does
};

// The verb of a step's usage ("tap" of "tap X Y").
std::string StepVerb(const SScriptStep& step);
bool HasStep(std::span<const SScriptStep> steps, const std::string& verb);
// The steps as --help lists them, a line (or two) each.
std::string StepsHelp(std::span<const SScriptStep> steps);

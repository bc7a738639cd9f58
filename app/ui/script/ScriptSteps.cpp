/*
 * Looks steps up by verb, the first word of their usage string, and lists them as help in two
 * columns.
 */
#include "app/ui/script/ScriptSteps.h"

std::string StepVerb(const SScriptStep& step) {
  const std::string usage = step.usage;
  return usage.substr(0, usage.find(' '));
}

bool HasStep(std::span<const SScriptStep> steps, const std::string& verb) {
  for (const SScriptStep& step : steps)
    if (StepVerb(step) == verb) return true;
  return false;
}

std::string StepsHelp(std::span<const SScriptStep> steps) {
  constexpr size_t kColumn = 25;
  std::string help;
  for (const SScriptStep& step : steps) {
    std::string line = std::string("    ") + step.usage;
    // With the indent of four, a usage of 21 characters or more fills the column, so its text
    // starts on a new line.
    line += line.size() < kColumn ? std::string(kColumn - line.size(), ' ') : "\n" + std::string(kColumn, ' ');
    help += line + step.text + "\n";
  }
  return help;
}

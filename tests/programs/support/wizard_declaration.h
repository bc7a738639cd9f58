#pragma once
// The declaration a pilot types on the wizard's pilot-data and task pages,
// sent to a recorder and read back: the waypoint file, the script steps and
// the check of what came back.
#include <string>
#include <vector>

namespace mvtest {

// Four turn points of the waypoint file the wizard loads at start.
extern const char kTypedDeclarationWaypoints[];

// After the connection: pilot data and the task ALTBURG, CHARLIE, BRAVO,
// ALPHA typed with an empty point before ALPHA, sent ("Declaration
// uploaded."), then the declaration read back ("Declaration downloaded.")
// and the wizard left.
std::vector<std::string> TypedDeclarationSteps();

// Checks the declaration text the wizard kept after the read-back: the
// pilot's texts and the four points, their names cut to nameLength
// characters, positions within the tolerance in minutes.
void ExpectTypedDeclaration(const std::string& text, size_t nameLength, double minutes, bool withClass = true);

}  // namespace mvtest

#pragma once
// A profile's hardware keys as the pilot assigns them on the "Commands"
// settings page: the built-in keys keep their defaults but for those given.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace mvtest {

// The "COMMAND" section holding the assignments: key code, then its command.
std::string KeyAssignmentsSection(const std::vector<std::pair<int32_t, int32_t>>& keyCommands);
// The profile text with the section put before its end.
std::string WithKeyAssignments(std::string profile, const std::vector<std::pair<int32_t, int32_t>>& keyCommands);
// The device root's profile holds nothing but the assignments (the rest the defaults).
void WriteKeysOnlyProfile(const std::string& root, const std::vector<std::pair<int32_t, int32_t>>& keyCommands);
// The sample's data and profile, with the assignments.
void InstallSampleDataWithKeys(const std::string& root, const std::vector<std::pair<int32_t, int32_t>>& keyCommands);

}  // namespace mvtest

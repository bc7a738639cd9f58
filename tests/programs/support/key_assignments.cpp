/*
 * Builds the profile section that assigns commands to hardware keys and puts it into a device
 * root's profile. The section is a full table of 16-bit words, one per built-in row, so the other
 * functions only place its text: in a bare new profile, or in the sample's after that has been
 * installed.
 */
#include "tests/programs/support/key_assignments.h"

#include <filesystem>
#include <fstream>

#include "app/ui/commands/KeyTable.h"
#include "platform/os/text/text.h"
#include "core/xml/XmlBinaryText.h"
#include "tests/programs/support/program_run.h"
#include "tests/programs/support/sample_flight.h"

namespace mvtest {

std::string KeyAssignmentsSection(const std::vector<std::pair<int32_t, int32_t>>& keyCommands) {
  // The words the profile keeps: each built-in row's command, in the table's order.
  std::vector<uint8_t> bytes;
  for (const KeyRow& row : MapKeyTable()) {
    int32_t action = row.action;
    // A later pair for the same key wins, and a key without a row in the table is dropped.
    for (const auto& [key, command] : keyCommands)
      if (row.keyCode == key) action = command;
    const auto word = static_cast<uint16_t>(static_cast<int16_t>(action));
    // Low byte first: command 300 (0x012C) is stored as 2C 01, and -1 as FF FF.
    bytes.push_back(static_cast<uint8_t>(word & 0xFF));
    bytes.push_back(static_cast<uint8_t>(word >> 8));
  }
  return "<COMMAND><ASSIGNMENTS>" + plat::WideToUtf8(XmlBinaryToText(bytes.data(), bytes.size())) +
         "</ASSIGNMENTS></COMMAND>";
}

std::string WithKeyAssignments(std::string profile, const std::vector<std::pair<int32_t, int32_t>>& keyCommands) {
  const size_t end = profile.rfind("</CONFIG>");
  // A text without the closing tag comes back unchanged.
  if (end != std::string::npos) profile.insert(end, KeyAssignmentsSection(keyCommands));
  return profile;
}

void WriteKeysOnlyProfile(const std::string& root, const std::vector<std::pair<int32_t, int32_t>>& keyCommands) {
  const std::filesystem::path folder = std::filesystem::path(root) / "My Documents" / "mVentora";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "Default.xml") << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n<CONFIG>"
                                           "<VERSION><VERSION>9.45.001</VERSION></VERSION>"
                                        << KeyAssignmentsSection(keyCommands) << "</CONFIG>\n";
}

void InstallSampleDataWithKeys(const std::string& root, const std::vector<std::pair<int32_t, int32_t>>& keyCommands) {
  const std::string profile = InstallSampleData(root) + "/Default.xml";
  // Read in full before the next line opens the same file for writing, which empties it.
  const std::string text = ReadWholeFile(profile);
  std::ofstream(profile) << WithKeyAssignments(text, keyCommands);
}

}  // namespace mvtest

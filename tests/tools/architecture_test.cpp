// ARCHITECTURE.md is the map of the source: a folder added without its paragraph
// leaves the next developer without one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_paths.h"

namespace fs = std::filesystem;

namespace {

// Every folder at the top of the project, and every folder below it that is a
// library or program of its own (has a CMakeLists.txt); tests/ has one
// paragraph for its suites.
std::vector<std::string> FoldersToDescribe(const fs::path& source) {
  std::vector<std::string> folders;
  for (const fs::directory_entry& top : fs::directory_iterator(source)) {
    const std::string name = top.path().filename().string();
    if (!top.is_directory() || name == ".git" || name.rfind("build", 0) == 0) continue;
    folders.push_back(name);
    if (name == "tests") continue;
    for (auto it = fs::recursive_directory_iterator(top.path()); it != fs::recursive_directory_iterator(); ++it)
      if (it->is_directory() && fs::exists(it->path() / "CMakeLists.txt"))
        folders.push_back(fs::relative(it->path(), source).generic_string());
  }
  return folders;
}

TEST(Architecture, NamesEveryFolder) {
  const fs::path source = fs::weakly_canonical(fs::path(mvtest::ProgramDataDir()) / "..");
  std::ifstream file(source / "ARCHITECTURE.md");
  ASSERT_TRUE(file) << (source / "ARCHITECTURE.md");
  std::stringstream text;
  text << file.rdbuf();
  const std::vector<std::string> folders = FoldersToDescribe(source);
  ASSERT_GT(folders.size(), 20u) << "the project's folders were not found under " << source;
  for (const std::string& folder : folders)
    EXPECT_NE(text.str().find("`" + folder + "/`"), std::string::npos) << "ARCHITECTURE.md has no `" << folder << "/`";
}

}  // namespace

// The XML files the program reads and writes (the profile, the settings
// stores) are held in nodes taken from the program's memory pool.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/programs/support/program_run.h"
#include "tests/support/test_paths.h"
#include "tests/support/text_pattern.h"

namespace {

namespace fs = std::filesystem;

struct SXmlTaken {
  long fromPool = -1;
  long fromHeap = -1;
};

// Each "print pool" of the run, in order.
std::vector<SXmlTaken> XmlTaken(const std::string& output) {
  std::vector<SXmlTaken> taken;
  for (const mvtest::Groups& g : mvtest::FindAll(output, R"(\n  xml library: (\d+) blocks from the pool, (\d+) from the heap)"))
    taken.push_back({std::stol(g[1]), std::stol(g[2])});
  return taken;
}

class MventoraMemoryPool : public ::testing::Test {
 protected:
  void SetUp() override { m_root = mvtest::MakeTempDir("mventora-memory-pool"); }
  void TearDown() override { fs::remove_all(m_root); }
  std::string m_root;
};

// The elements of an XML text (each opening tag).
long ElementCount(const std::string& xml) {
  long count = 0;
  for (size_t at = xml.find('<'); at != std::string::npos; at = xml.find('<', at + 1))
    count += at + 1 < xml.size() && std::isalpha(static_cast<unsigned char>(xml[at + 1]));
  return count;
}

// A second start reads the profile the first one saved: each of its elements
// is a node from the pool (with its text and attributes), none from the heap.
TEST_F(MventoraMemoryPool, TheProfileReadAtStartIsHeldInPoolBlocks) {
  const std::string script = m_root + "/script.txt";
  std::ofstream(script) << "print pool\n" << mvtest::kSaveAndExit;
  mvtest::CProgramRun first({"--root", m_root, "--headless", "--script", script});
  ASSERT_EQ(first.Finish(), 0) << first.Output();
  const long profileElements =
      ElementCount(mvtest::ReadWholeFile(m_root + "/My Documents/mVentora/Default.xml"));
  ASSERT_GT(profileElements, 100);
  mvtest::CProgramRun second({"--root", m_root, "--headless", "--script", script});
  ASSERT_EQ(second.Finish(), 0) << second.Output();
  ASSERT_FALSE(mvtest::Holds(second.Output(), "script:")) << second.Output();

  const std::vector<SXmlTaken> before = XmlTaken(first.Output()), after = XmlTaken(second.Output());
  ASSERT_EQ(before.size(), 1u) << first.Output();
  ASSERT_EQ(after.size(), 1u) << second.Output();
  EXPECT_GE(after[0].fromPool - before[0].fromPool, profileElements) << second.Output();
  EXPECT_EQ(after[0].fromHeap, 0) << second.Output();
  EXPECT_TRUE(mvtest::Holds(second.Output(), "\n  pool 64: ")) << second.Output();
}

}  // namespace

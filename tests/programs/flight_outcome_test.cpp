// A flight that comes cut off or damaged from the recorder, as the pilot
// meets it in both programs: the wizard's download and mventora's "Download
// last flight", through the Norvik library and the recorder simulator. One
// box says what and where; a cut flight is kept with its mark (and copied to
// the card), a damaged one is not kept; the next flight is fetched all the
// same, and the end status names both.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "drivers/norvik/convert/NvkConverter.h"
#include "tests/programs/support/menu_steps.h"
#include "tests/programs/support/program_run.h"
#include "tests/programs/support/wizard_run.h"
#include "tests/support/test_paths.h"

namespace mvtest {
namespace {

namespace fs = std::filesystem;

constexpr size_t kTrailer = 256;

std::string FlightOutcomeTestFixture(const std::string& name) {
  std::ifstream in(FixturesDir() + "/norvik/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

size_t FlightOutcomeTestCount(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The byte at which the image's n-th fix record (0-based) starts.
size_t FixRecordAt(const std::vector<uint8_t>& image, int n) {
  const uint8_t* trailer = image.data() + image.size() - kTrailer;
  int bCount = 0, kCount = 0;
  for (size_t at = 0; at < image.size() - kTrailer;) {
    const uint8_t tag = image[at];
    if (tag == 0) {
      ++at;
      continue;
    }
    if (tag == kNvkTagFixValid && n-- == 0) return at;
    if (tag == kNvkTagBDefinition) bCount = NvkExtensionCount(image.data() + at + 1);
    if (tag == kNvkTagKDefinition) kCount = NvkExtensionCount(image.data() + at + 1);
    at += 1 + NvkBodyLength(tag, bCount, kCount, trailer);
  }
  return 0;
}

struct SOutcome {
  const char* what;
  std::function<void(std::vector<uint8_t>&)> change;
  std::string box;   // the one box, as the script reads it
  std::string note;  // what the end status adds
  bool kept;         // the cut or damaged flight's file is there
};

std::vector<SOutcome> Outcomes() {
  const size_t damaged = FixRecordAt(BuildSampleFlight(SecondSampleFlight()), 300);
  return {
      {"power lost in flight: no end record",
       [](std::vector<uint8_t>& image) {
         // The end record is the last one before the trailer.
         image.erase(image.end() - kTrailer - 10, image.end() - kTrailer);
       },
       "The flight 3B5L1012.IGC is cut off: the memory has no end-of-flight record. What came was saved, marked as "
       "cut off.",
       "Cut off: 3B5L1012.IGC.", true},
      {"an altitude no aircraft reaches in the 301st fix",
       [](std::vector<uint8_t>& image) {
         const size_t at = FixRecordAt(image, 300);
         image[at + 7] = 0x80;
         image[at + 8] = 0x00;
       },
       "The flight 3B5L1012.IGC is damaged in the recorder's memory: an altitude no aircraft reaches (record 0xBF at "
       "byte " + std::to_string(damaged) + "). It was not saved.",
       "Not saved: 3B5L1012.IGC.", false},
  };
}

class FlightOutcome : public WizardRun {
 protected:
  void ExpectFiles(const SOutcome& c, const std::string& folder) {
    EXPECT_EQ(ReadHostFile(folder + "/3B5L1011.IGC"), FlightOutcomeTestFixture("3B5L1011.IGC")) << "the next flight, " << folder;
    const std::string cut = ReadHostFile(folder + "/3B5L1012.IGC");
    if (!c.kept) {
      EXPECT_FALSE(fs::exists(Host(folder + "/3B5L1012.IGC"))) << folder;
      EXPECT_FALSE(fs::exists(Host(folder + "/3B5L1012.NVK"))) << folder;
      return;
    }
    const std::string mark = kNvkCutOffRecord + std::string("\r\n");
    ASSERT_GE(cut.size(), mark.size()) << folder;
    EXPECT_EQ(cut.substr(cut.size() - mark.size()), mark) << folder;
  }
  void ExpectOneBox(const SOutcome& c, const std::string& output, const std::string& title) {
    EXPECT_EQ(FlightOutcomeTestCount(output, "message: "), 1u) << output;
    EXPECT_TRUE(Holds(output, "message: " + c.box + "\n")) << output;
    EXPECT_TRUE(Holds(output, "box title: " + title + "\n")) << output;
    EXPECT_FALSE(Holds(output, "External code")) << output;
  }
};

TEST_F(FlightOutcome, TheWizardKeepsACutFlightAndRefusesADamagedOneInOneBox) {
  for (const SOutcome& c : Outcomes()) {
    SCOPED_TRACE(c.what);
    StartSimulator({}, c.change);
    ASSERT_EQ(Run({"interface COM5:", "wait-next", "actions 1", "tap-key next", "wait-page Downloadflight", "wait-next",
                   "folder \\My Documents\\Flights", "select all", "tap-key next", "answer yes", "box-title", "answer ok",
                   "wait-status Flights downloaded.", "print", "tap-key exit"}),
              0)
        << m_output;
    ExpectOneBox(c, m_output.substr(m_output.find("message: Folder does not exist.") + 1), "Fetchwing");
    EXPECT_TRUE(Holds(m_output, "Flights downloaded. " + c.note + "\n")) << m_output;
    ExpectFiles(c, "My Documents/Flights");
    ExpectFiles(c, "SDMMC/Flights");
    m_sim.reset();
    fs::remove_all(Host("My Documents/Flights"));
    fs::remove_all(Host("SDMMC/Flights"));
  }
}

TEST_F(FlightOutcome, MventoraKeepsACutFlightAndRefusesADamagedOneInOneBox) {
  for (const SOutcome& c : Outcomes()) {
    SCOPED_TRACE(c.what);
    StartSimulator({}, c.change);
    const std::string path = Host("script.txt");
    std::ofstream(path) << OpenDownloadSteps() << "set 1003 COM5:\n"
                           "box-title\nanswer ok\nwait-text downloaded.\nprint\nsoftkey 1\n"
                        << kSaveAndExit;
    CProgramRun run({"--root", m_root, "--headless", "--simulator", "--script", path});
    ASSERT_EQ(run.Finish(), 0) << run.Output();
    const std::string output = run.Output();
    ExpectOneBox(c, output, "Ventora Voviva");
    EXPECT_TRUE(Holds(output, "2023 downloaded. " + c.note + "\n")) << output;
    ExpectFiles(c, "SDMMC/Flights");
    m_sim.reset();
    fs::remove_all(Host("SDMMC/Flights"));
  }
}

}  // namespace
}  // namespace mvtest

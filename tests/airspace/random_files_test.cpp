/*
 * Feeds random text and damaged binary files to the loader to show that it survives them. Whether
 * a load succeeds does not matter: the result is ignored, and whatever items came out are locked,
 * asked for a distance and released again.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "airspace/binary/BinaryAirspaceWriter.h"
#include "tests/airspace/support/airspace_fixture.h"

namespace {

class RandomAirspaceFiles : public mvtest::AirspaceRoot {
 protected:
  // Loads the bytes and asks every item loaded where a point lies.
  void LoadAndAsk(const std::string& bytes, bool binary) {
    const std::wstring path = Write(binary ? "input.qvb" : "input.txt", bytes);
    // A fresh container per input keeps items of earlier rounds from piling up.
    auto* other = new CAirspaceContainer();
    int error;
    other->LoadFile(path, error, true, true, true);
    for (int i = 0; i < other->GetCount(); ++i) {
      auto* item = static_cast<CAirspaceItem*>(other->GetAt(i, ITF_LOCK_SHARED, 0));
      ASSERT_NE(item, nullptr);
      double distance;
      CGeoPoint nearest{};
      item->GetHorizontalRelation(0.1, 0.8, 0.001, 0.001, distance, nearest);
      ReleaseLockedItem(item, ITF_LOCK_SHARED);
    }
    other->Release();
  }
};

TEST_F(RandomAirspaceFiles, GarbageAndDamagedFilesLoadWithoutHarm) {
  // The fixed seed repeats the same 300 rounds on each run, so a failure can be reproduced.
  std::mt19937 random(1234);
  const std::string alphabet = "ACDNLHVXYBPGFSTW=-+,:*. 0123456789\n\r\xC3\xA4";
  // A real binary file to damage.
  auto* item = new CAirspaceItem();
  const CGeoPoint ring[] = {{0.1, 0.8}, {0.1002, 0.8}, {0.1002, 0.8002}};
  item->SetPoints(ring, 3);
  item->name = L"Sample";
  ASSERT_EQ(WriteBinaryAirspaceFile(L"\\sample.qvb", &item, 1, {}), 0);
  item->Release();
  const std::string sample = ReadHostFile("sample.qvb");
  for (int round = 0; round < 300; ++round) {
    std::string text;
    const int length = static_cast<int>(random() % 400);
    for (int i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
    // The leading class line opens an airspace, so the random records after it have something to
    // act on.
    LoadAndAsk("AC D\n" + text, false);
    std::string damaged = sample;
    for (int flips = 0; flips < 4; ++flips) damaged[random() % damaged.size()] = static_cast<char>(random());
    LoadAndAsk(damaged, true);
  }
}

}  // namespace

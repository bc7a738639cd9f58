#include "core/objects/ItfPresize.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/objects/ItfContainer.h"
#include "support/itf_items.h"

namespace {

void AddItems(CItfContainer& container, int count) {
  for (int i = 0; i < count; ++i) {
    CTestItem* item = CTestItem::Make(i);
    container.Add(item);
    item->Release();
  }
}

// What a reader's estimate leaves behind once it is done: no spare room, and the
// ordinary step for whoever adds next, whether the estimate was too high, too
// low, nothing or absurd.
TEST(ItfPresize, AfterTheReadTheSpareRoomIsGoneAndTheOrdinaryStepApplies) {
  const struct {
    int already;
    int64_t expected;
    int added;
  } cases[] = {{0, 1000, 10}, {5, 10, 300}, {0, 0, 7}, {3, -4, 2}, {0, int64_t(1) << 40, 3}};
  for (const auto& c : cases) {
    auto* container = new CItfContainer();
    container->Unlock(ITF_LOCK_EXCLUSIVE);
    AddItems(*container, c.already);
    {
      const CItfPresize presize(*container, c.expected);
      AddItems(*container, c.added);
    }
    const int count = c.already + c.added;
    EXPECT_EQ(container->GetCount(), count) << c.expected;
    EXPECT_EQ(container->GetCapacity(), count) << c.expected;
    AddItems(*container, 1);
    EXPECT_EQ(container->GetCapacity(), count + std::clamp(count / 8, 4, 1024)) << c.expected;
    container->Release();
  }
  EXPECT_EQ(CTestItem::s_alive, 0);
}

}  // namespace

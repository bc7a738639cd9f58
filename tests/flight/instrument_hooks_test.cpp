// What the instruments learn from the flight computer.
#include "flight/computer/InstrumentHooks.h"

#include <gtest/gtest.h>

#include "config/settings/Settings.h"
#include "flight/stats/FltStat.h"

TEST(FlightInstrumentHooks, StartTimeOnlyOnceTheFlightHasStarted) {
  CreateGlobalSettings();
  // The statistics object is global, so the test clears it before and after itself.
  GetFltStat().Clear();
  CFlightInstrumentHooks hooks;
  // A marker value: a query that returns false must leave it as it is.
  double days = 1;
  EXPECT_FALSE(hooks.GetFlightStartTime(days));
  EXPECT_EQ(days, 1);
  GetFltStat().SetStartTime(45000.5);
  EXPECT_TRUE(hooks.GetFlightStartTime(days));
  EXPECT_EQ(days, 45000.5);
  GetFltStat().Clear();
  DeleteGlobalSettings();
}

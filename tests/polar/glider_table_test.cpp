// The built-in glider table: the fixed rows as published, every fitted row
// against its three published points, and the generator's refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "polar/GliderClasses.h"
#include "polar/GliderPolar.h"
#include "polar/GliderTable.h"
#include "tests/support/test_paths.h"
#include "tools/glidertable/GliderRows.h"

namespace {

// Cuts each UTF-16 unit to one char, which is exact for ASCII names only. The name has to end in a
// zero, as the loop has no other limit.
std::string Name(const GliderRecord& r) {
  std::string out;
  for (const char16_t* p = r.name; *p; ++p) out += static_cast<char>(*p);
  return out;
}

// The pointer leads into GliderTable itself, so a caller can subtract the table's start to get the
// row index. It is null when no row has the name.
const GliderRecord* Find(const std::string& name) {
  for (size_t i = 0; i < GliderTableCount; ++i)
    if (Name(GliderTable[i]) == name) return &GliderTable[i];
  return nullptr;
}

std::vector<SGliderSource> Published() {
  std::ifstream in(mvtest::ProgramDataDir() + "/gliders.csv");
  std::vector<SGliderSource> rows;
  std::string error;
  // ASSERT_TRUE can't be used in a function that returns a value, so a failed read is only
  // recorded here and the caller's check of the row count stops the test.
  EXPECT_TRUE(ReadGliderCsv(in, rows, error)) << error;
  return rows;
}

TEST(GliderTable, TheFixedRowsStandAsPublishedFirstAndLast) {
  struct Row {
    const char* name;
    int32_t gliderClass;
    double a, b, c, area, load, ref, max, empty;
  };
  // Exact comparison suits these rows because their values are given, not fitted. That goes for
  // the wing loading too: for the 206 Hornet 333 / 9.8 is 33.98, but the row says 34.
  const Row rows[] = {
      {"206 Hornet", 5, 1.7, -2.44, 1.47, 9.8, 34, 333, 420, 227},
      {"ASW 28", 1, 1.53, -2.3, 1.43, 10.5, 30.95, 325, 525, 258},
      {"AMT-200", 9, 7.25, -14.24, 7.92, 18.7, 45.45, 850, 850, 625},
      {"FAI 15m", 3, 1.39, -2.26, 1.51, 9.48, 33, 313, 0, 0},
      {"Zugvogel IIIA", 5, 2.73, -3.5, 1.71, 14.48, 22.1, 320, 365, 245},
  };
  for (const Row& want : rows) {
    const GliderRecord* r = Find(want.name);
    ASSERT_NE(r, nullptr) << want.name;
    // Both arrays must list the fields in the same order, since a failure reports only the index:
    // field 3 is the wing area.
    const double got[] = {r->a, r->b, r->c, r->wingArea, r->minLoad, r->minWeight, r->maxWeight, r->empty};
    const double expected[] = {want.a, want.b, want.c, want.area, want.load, want.ref, want.max, want.empty};
    for (size_t i = 0; i < std::size(got); ++i) EXPECT_EQ(got[i], expected[i]) << want.name << " field " << i;
    EXPECT_EQ(r->gliderClass, want.gliderClass) << want.name;
  }
  EXPECT_EQ(Name(GliderTable[0]), "206 Hornet");
  EXPECT_EQ(Name(GliderTable[GliderTableCount - 1]), "Zugvogel IIIA");
}

TEST(GliderTable, EveryPublishedGliderIsARowThroughItsThreePoints) {
  const std::vector<SGliderSource> published = Published();
  ASSERT_EQ(published.size(), 211u);
  EXPECT_EQ(GliderTableCount, published.size() + 5) << "the published gliders and the five fixed rows, nothing else";
  // Starting at 0 also demands that no published glider sits in row 0, which belongs to the fixed
  // 206 Hornet. As the index must grow strictly, two published gliders can't share a row either.
  // The other fixed rows may stand anywhere between them.
  size_t previous = 0;
  for (const SGliderSource& g : published) {
    const GliderRecord* r = Find(g.name);
    ASSERT_NE(r, nullptr) << g.name;
    const size_t index = static_cast<size_t>(r - GliderTable);
    EXPECT_GT(index, previous) << g.name << ": the published order is kept";
    previous = index;
    // The published speeds are in km/h and the helper takes m/s. The fitted parabola may miss a
    // published sink by up to 0.02 m/s.
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(PolarSinkAt(r->a, r->b, r->c, g.kmh[i] / 3.6), g.sink[i], 0.02) << g.name << " at " << g.kmh[i];
    EXPECT_EQ(r->gliderClass, GliderClassCode(std::wstring(g.className.begin(), g.className.end()))) << g.name;
    EXPECT_EQ(r->minWeight, g.refMass) << g.name;
    EXPECT_EQ(r->maxWeight, g.maxMass) << g.name;
    EXPECT_EQ(r->empty, g.emptyMass) << g.name;
    EXPECT_EQ(r->wingArea, g.wingArea) << g.name;
    // The wing loading follows from the reference mass and the area, so it can be checked only
    // where an area is known.
    if (g.wingArea > 0) {
      EXPECT_NEAR(r->minLoad * r->wingArea, g.refMass, 1e-9) << g.name;
    }
  }
}

TEST(GliderTable, EveryRowIsAPlausiblePolarWithoutCrew) {
  for (size_t i = 0; i < GliderTableCount; ++i) {
    const GliderRecord& r = GliderTable[i];
    const std::string name = Name(r);
    EXPECT_FALSE(name.empty());
    EXPECT_LE(name.size(), 20u);
    // Minimum sink and best glide from the parabola itself, not the helpers.
    const double vertex = -r.b / (2 * r.a);
    // Speeds count in units of 100 km/h here. For the 206 Hornet the vertex is 2.44 / 3.4 = 0.718,
    // or about 72 km/h, and the sink there is 0.59 m/s, within the limits below.
    const double minSink = (r.a * vertex + r.b) * vertex + r.c;
    EXPECT_GE(minSink, 0.3) << name;
    EXPECT_LE(minSink, 1.5) << name;
    EXPECT_NEAR(PolarMinSink(r.a, r.b, r.c), minSink, 1e-9) << name;
    double best = 0;
    // Scans from 30 to 300 km/h in steps of 0.05 km/h. The factor 27.7778 turns units of 100 km/h
    // into m/s, so that speed over sink is a plain glide ratio.
    for (double x = 0.3; x < 3.0; x += 0.0005) best = std::max(best, x * 27.7778 / ((r.a * x + r.b) * x + r.c));
    EXPECT_GE(best, 15) << name;
    EXPECT_LE(best, 75) << name;
    EXPECT_NEAR(PolarBestGlide(r.a, r.b, r.c), best, 0.01) << name;
    EXPECT_GE(r.minLoad, 0) << name;
    EXPECT_LE(r.minLoad, 255) << name;
    EXPECT_EQ(r.pilotWeight, 0) << name;
    EXPECT_EQ(r.copilotWeight, 0) << name;
  }
}

TEST(GliderTable, APickTakesTheWholeBlockAndUnknownMassesBecomeUnset) {
  CGliderPolar polar;
  // These values are set first to show what a pick replaces: the crew becomes 0, the stall speed
  // stays. A crew of 0 is kept as 0, unlike a maximum or empty mass of 0, which becomes unset.
  polar.pilotWeight = 80;
  polar.copilotWeight = 75;
  polar.stall = 20;
  ApplyGliderRecord(*Find("FAI 15m"), polar);
  EXPECT_EQ(polar.name, L"FAI 15m");
  EXPECT_EQ(polar.gliderClass, 3);
  EXPECT_EQ(polar.minWeight, 313);
  EXPECT_EQ(polar.maxWeight, CGliderPolar::kUnset);
  EXPECT_EQ(polar.empty, CGliderPolar::kUnset);
  EXPECT_EQ(polar.pilotWeight, 0) << "the crew of the record, until the page stores its own";
  EXPECT_EQ(polar.copilotWeight, 0);
  EXPECT_EQ(polar.stall, 20) << "outside the block";
  // A second pick has to replace the unset masses left by the first.
  ApplyGliderRecord(*Find("ASW 28"), polar);
  EXPECT_EQ(polar.maxWeight, 525);
  EXPECT_EQ(polar.empty, 258);
}

// Builds a source from three pairs of speed in km/h and sink in m/s. Reference mass and area are
// fixed at values that pass, so that only the name and the points decide the outcome.
SGliderSource Source(const char* name, double v1, double w1, double v2, double w2, double v3, double w3) {
  SGliderSource g;
  g.name = name;
  g.className = "Club";
  g.refMass = 300;
  g.wingArea = 10;
  g.kmh[0] = v1, g.kmh[1] = v2, g.kmh[2] = v3;
  g.sink[0] = w1, g.sink[1] = w2, g.sink[2] = w3;
  return g;
}

TEST(GliderTableGenerator, RefusesRowsThatAreNoPlausiblePolar) {
  struct Case {
    SGliderSource source;
    const char* error;  // "" when it builds
  };
  // Each bad row breaks one rule and keeps the others, so the message shows which check refused
  // it. "Sinks a lot" is the good row with 1.3 m/s added: its minimum sink of 1.9 is over 1.5, but
  // its glide of about 15.2 still passes. "Too good" has a permitted minimum sink of 0.33 and a
  // glide of about 83, over the limit of 75.
  const Case cases[] = {
      {Source("Good", 80, 0.6, 120, 0.9, 160, 1.8), ""},
      {Source("Equal speeds", 100, 0.6, 100, 0.9, 160, 1.8), "the three speeds do not differ"},
      {Source("Sinks a lot", 80, 1.9, 120, 2.2, 160, 3.1), "minimum sink"},
      {Source("Too good", 80, 0.33, 120, 0.4, 160, 0.62), "best glide"},
      {Source("Upside down", 80, 0.6, 120, 1.4, 160, 1.5), "does not open upwards"},
      {Source("A name longer than twenty", 80, 0.6, 120, 0.9, 160, 1.8), "name of 1 to 20"},
      {Source("206 Hornet", 80, 0.6, 120, 0.9, 160, 1.8), "name twice"},
  };
  for (const Case& c : cases) {
    std::vector<SGliderRow> rows;
    std::string error;
    const bool built = BuildGliderRows({c.source}, rows, error);
    EXPECT_EQ(built, *c.error == 0) << c.source.name << ": " << error;
    // Only a fragment of the message is searched for, so the wording around it may change.
    EXPECT_NE(error.find(c.error), std::string::npos) << c.source.name << ": " << error;
    if (built) {
      // One source plus the five fixed rows, which the generator adds by itself. That is also why
      // a source named 206 Hornet is refused as a duplicate.
      EXPECT_EQ(rows.size(), 6u);
    }
  }
}

TEST(GliderTableGenerator, ReadsTheCsvAndNamesTheBadLine) {
  const std::string header = "name,class,ref,max,empty,area,v1,w1,v2,w2,v3,w3,source\n";
  const std::string good = "K 8,Club,300,0,190,14.15,70,0.8,90,1.0,130,2.0,lk8000\n";
  struct Case {
    std::string text;
    const char* error;
  };
  const Case cases[] = {
      {header + good, ""},
      {header + "\n" + good + "\r\n", ""},
      {header + good + "K 6,Club,300,0,190,14.15,70,0.8,90\n", "line 3: expected 13 columns"},
      {header + "K 6,Club,300,0,190,14.15,70,0.8,90,1.0,130,2.0x,lk8000\n", "line 2: not a number: '2.0x'"},
      {header + good + good, "line 3: name twice"},
      {"", "no header line"},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.text);
    std::vector<SGliderSource> rows;
    std::string error;
    EXPECT_EQ(ReadGliderCsv(in, rows, error), *c.error == 0) << c.text;
    // Here the whole message must match, including the line number.
    EXPECT_EQ(error, c.error);
  }
  std::istringstream in(header + good);
  std::vector<SGliderSource> rows;
  std::string error;
  ASSERT_TRUE(ReadGliderCsv(in, rows, error));
  EXPECT_EQ(rows[0].name, "K 8");
  EXPECT_EQ(rows[0].emptyMass, 190);
  // The speeds and sinks alternate in the row, so the third speed is column 11 and the second sink
  // column 10.
  EXPECT_EQ(rows[0].kmh[2], 130);
  EXPECT_EQ(rows[0].sink[1], 1.0);
}

}  // namespace

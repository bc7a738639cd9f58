/*
 * Checks the magnetic field model against tabulated values, and checks the declination derived
 * from it for dates, places and coefficient files at the edge of what is accepted. The model in
 * use is global: Reset names a coefficient file and drops the present model, and the next request
 * for the model builds a new one. A test with its own file must therefore write it first, then
 * call Reset, and only then evaluate. A file that cannot be used shows itself by the built-in
 * epoch, 2025.
 */
#include "flight/MagneticModel.h"

#include "core/geo/MagneticDeclinationSource.h"
#include "core/geo/UnitConverter.h"

#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

namespace {
// ComputeMagneticVariation takes and returns radians, while Evaluate works in degrees. Both take
// the height in kilometres.
constexpr double kDegToRad = 0.017453292519943295;

// Days since 1899-12-30, the system's day count.
double Days(int y, unsigned m, unsigned d) {
  using namespace std::chrono;
  const sys_days date{year{y} / month{m} / day{d}};
  const sys_days zero{year{1899} / December / day{30}};
  // Whole days only: 31 December 1899 gives 1. A test that wants a time of day adds the fraction.
  return double((date - zero).count());
}

// A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces earlier content, and the stream closes on return, so the text is on disk before a model
// reads it.
void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path);
  out << text;
}

// The coefficient file text with its first line replaced.
std::string WithHeader(const std::string& file, const std::string& header) {
  // The rest starts at the newline itself, so the new header needs none. The file text must
  // contain one, otherwise substr throws.
  return header + file.substr(file.find('\n'));
}

// Each test starts from the built-in coefficients and leaves them so.
class MagneticModelTest : public testing::Test {
 protected:
  void SetUp() override { Reset(""); }
  void TearDown() override { Reset(""); }
  // The file name has to be set before the model is dropped, because the next Model() call builds
  // from the name set then.
  static void Reset(const std::string& file) {
    SetMagneticCoefficientFile(file);
    DeleteMagneticModel();
  }
  static const CMagneticModel& Model() {
    const CMagneticModel* m = GetMagneticModel();
    // ASSERT cannot be used in a function that returns a value. The reference belongs to the
    // present model, so fetch it again after each Reset.
    EXPECT_NE(m, nullptr);
    return *m;
  }
};
}  // namespace

TEST_F(MagneticModelTest, BuiltInModelMatchesTheOfficialTestValues) {
  std::ifstream in(mvtest::ProgramDataDir() + "/WMM2025_TestValues.txt");
  ASSERT_TRUE(in) << "missing WMM2025_TestValues.txt";
  EXPECT_EQ(Model().Name(), "WMM-2025");
  EXPECT_EQ(Model().Epoch(), 2025.0);
  std::string line;
  int rows = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream row(line);
    double year, height, lat, lon, x, y, z, decl;
    ASSERT_TRUE(row >> year >> height >> lat >> lon >> x >> y >> z >> decl) << line;
    SCOPED_TRACE(line);
    const CMagneticField f = Model().Evaluate(lat, lon, height, year);
    EXPECT_NEAR(f.declination, decl, 0.01);
    EXPECT_NEAR(f.x, x, 0.1);
    EXPECT_NEAR(f.y, y, 0.1);
    EXPECT_NEAR(f.z, z, 0.1);
    ++rows;
  }
  // Without this count an empty or shortened table would pass with nothing compared.
  EXPECT_EQ(rows, 12);
}

TEST_F(MagneticModelTest, BuiltInCoefficientsAreThoseOfThePublishedFile) {
  CMagneticModel fromFile;
  ASSERT_EQ(fromFile.LoadFile(mvtest::ProgramDataDir() + "/WMM2025.COF"), 0);
  for (double lat : {-60.0, 0.0, 47.5}) {
    const CMagneticField a = fromFile.Evaluate(lat, 8.0, 1.0, 2026.3);
    // The same coefficients through the same arithmetic give identical doubles, so the comparison
    // is exact. The date lies past the epoch so that the yearly change of the coefficients counts
    // too.
    const CMagneticField b = Model().Evaluate(lat, 8.0, 1.0, 2026.3);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
  }
}

TEST_F(MagneticModelTest, VariationIsTheDeclinationInRadians) {
  bool current = false;
  const double v = ComputeMagneticVariation(true, 47.0 * kDegToRad, 8.0 * kDegToRad, 0.5,
                                            Days(2026, 7, 2), current);
  EXPECT_TRUE(current);
  // 2 July has 182 days of the year behind it, so both sides use 2026 + 182/365.
  const CMagneticField f = Model().Evaluate(47.0, 8.0, 0.5, MagneticDecimalYear(2026, 7, 2));
  EXPECT_DOUBLE_EQ(v, f.declination * kDegToRad);
  EXPECT_GT(v, 0.0);  // Central Europe has an easterly declination
}

TEST_F(MagneticModelTest, DatesOutsideTheModelSpanAreClampedAndFlagged) {
  struct Case {
    int y;
    unsigned m, d;
    bool fixValid;
    double evaluatedAt;  // decimal year the value must equal
    bool current;
  } cases[] = {
      {2024, 6, 1, true, 2025.0, true},  // before the epoch: 1 January of it
      {2019, 12, 31, true, 2025.0, true},
      {2025, 1, 1, true, 2025.0, true},
      {2029, 12, 31, true, 2029.0 + 364.0 / 365.0, true},
      {2030, 6, 30, true, 2029.0 + 364.0 / 365.0, true},  // still current in June
      {2030, 7, 1, true, 2029.0 + 364.0 / 365.0, false},
      {2031, 1, 1, true, 2029.0 + 364.0 / 365.0, false},
      {2035, 3, 1, false, 2029.0 + 364.0 / 365.0, true},  // no valid fix, no notice
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d);
    // Starts as the opposite of the expected flag, so a call that leaves it alone fails.
    bool current = !c.current;
    const double v = ComputeMagneticVariation(c.fixValid, 60.0 * kDegToRad, -40.0 * kDegToRad,
                                              0.0, Days(c.y, c.m, c.d) + 0.75, current);
    EXPECT_EQ(current, c.current);
    const CMagneticField f = Model().Evaluate(60.0, -40.0, 0.0, c.evaluatedAt);
    EXPECT_NEAR(v, f.declination * kDegToRad, 1e-12);
  }
}

TEST(MagneticDecimalYear, CountsElapsedDaysOverTheYearLength) {
  EXPECT_EQ(MagneticDecimalYear(2027, 1, 1), 2027.0);
  // The day itself does not count: 31 December is day 365 of 366 elapsed, so the result stays
  // below the next year.
  EXPECT_DOUBLE_EQ(MagneticDecimalYear(2024, 12, 31), 2024.0 + 365.0 / 366.0);
  EXPECT_DOUBLE_EQ(MagneticDecimalYear(2025, 12, 31), 2025.0 + 364.0 / 365.0);
  EXPECT_DOUBLE_EQ(MagneticDecimalYear(2100, 3, 1), 2100.0 + 59.0 / 365.0);  // 2100 is no leap year
  // 2000 is a leap year, being divisible by 400: 31 + 29 days lie before 1 March, one more than in
  // 2100.
  EXPECT_DOUBLE_EQ(MagneticDecimalYear(2000, 3, 1), 2000.0 + 60.0 / 366.0);
}

TEST_F(MagneticModelTest, ValueAtThePoleIsFiniteAndContinuous) {
  // The usual formula for the east component divides by the cosine of the latitude, which is 0
  // here. The second point lies about a metre away and shows the value to be met.
  const CMagneticField pole = Model().Evaluate(90.0, 30.0, 0.0, 2026.0);
  const CMagneticField near = Model().Evaluate(89.99999, 30.0, 0.0, 2026.0);
  EXPECT_TRUE(std::isfinite(pole.declination));
  EXPECT_NEAR(pole.y, near.y, 1.0);
  EXPECT_NEAR(pole.x, near.x, 1.0);
}

TEST_F(MagneticModelTest, CoefficientFileTakesPrecedenceOverTheBuiltInModel) {
  const std::string dir = mvtest::MakeTempDir("wmmcof");
  std::string text = ReadFile(mvtest::ProgramDataDir() + "/WMM2025.COF");
  // Ensures that the ten characters replaced next are the epoch field.
  ASSERT_EQ(text.compare(0, 10, "    2025.0"), 0);
  text.replace(0, 10, "    2020.0");
  WriteFile(dir + "/WMM.COF", text);

  Reset(dir + "/WMM.COF");
  EXPECT_EQ(Model().Epoch(), 2020.0);
  bool current = true;
  // Five years from 2020 end with 2024 and the flag holds through June 2025, so 1 July is the
  // first day that is no longer current.
  ComputeMagneticVariation(true, 0.5, 0.1, 0.0, Days(2025, 7, 1), current);
  EXPECT_FALSE(current);  // the file's epoch rules the validity
}

TEST_F(MagneticModelTest, BrokenOrMissingCoefficientFileFallsBackToTheBuiltInModel) {
  const std::string dir = mvtest::MakeTempDir("wmmbad");
  const std::string full = ReadFile(mvtest::ProgramDataDir() + "/WMM2025.COF");
  struct Case {
    const char* name;
    std::string text;
    double epoch;  // of the model then in use
  } cases[] = {
      {"cut off", full.substr(0, 300), 2025.0},
      {"garbage", "not a coefficient file\n", 2025.0},
      {"empty", "", 2025.0},
      // Usable lines are taken; the one beyond degree 12 is ignored.
      {"degree out of range", "2030.0 WMM-X\n 99 3 1.0 2.0 3.0 4.0\n  1  0 -1 0 0 0\n9999\n", 2030.0},
      // Epochs the year arithmetic cannot hold; the coefficients are good.
      {"epoch 2147483647", WithHeader(full, "2147483647 WMM-X"), 2025.0},
      {"epoch 20259999.0", WithHeader(full, "20259999.0 WMM-X"), 2025.0},
      {"epoch 1e300", WithHeader(full, "1e300 WMM-X"), 2025.0},
      {"epoch inf", WithHeader(full, "inf WMM-X"), 2025.0},
      {"epoch -inf", WithHeader(full, "-inf WMM-X"), 2025.0},
      {"epoch nan", WithHeader(full, "nan WMM-X"), 2025.0},
      {"epoch 1899.9", WithHeader(full, "1899.9 WMM-X"), 2025.0},
      {"epoch 2200.1", WithHeader(full, "2200.1 WMM-X"), 2025.0},
      {"epoch 1900", WithHeader(full, "1900.0 WMM-X"), 1900.0},
      {"epoch 2200", WithHeader(full, "2200.0 WMM-X"), 2200.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(dir + "/WMM.COF", c.text);
    Reset(dir + "/WMM.COF");
    // The epoch tells which model is in use: 1900 and 2200 are the outermost ones accepted, and
    // anything beyond falls back to 2025.
    EXPECT_EQ(Model().Epoch(), c.epoch);
    bool current = false;
    EXPECT_TRUE(std::isfinite(ComputeMagneticVariation(true, 0.8, 0.1, 0.0, Days(2026, 5, 1), current)));
  }
  Reset(dir + "/absent.cof");
  EXPECT_EQ(Model().Epoch(), 2025.0);
}

TEST_F(MagneticModelTest, UnitsObjectReachesTheModelThroughTheRegisteredSource) {
  SetMagneticDeclinationSource(&ComputeMagneticVariation);
  CUnitConverter units;
  bool valid = false;
  const double lat = 47.0 * kDegToRad, lon = 8.0 * kDegToRad;
  // Here the longitude comes before the latitude and the height is in metres, so 500.0 matches the
  // 0.5 km passed directly below.
  units.UpdateMagneticVariation(true, lon, lat, 500.0, Days(2026, 5, 1), valid);
  // The source is global, so it is taken out again for the tests that follow.
  SetMagneticDeclinationSource(nullptr);
  EXPECT_TRUE(valid);
  bool current = false;
  EXPECT_DOUBLE_EQ(units.GetMagneticVariation(),
                   ComputeMagneticVariation(true, lat, lon, 0.5, Days(2026, 5, 1), current));
}

// tdbgen OUT wind|bitmap [options]: writes a data-layer container.
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>

#include "tools/cli/WholeNumber.h"
#include "tools/tdbgen/ContainerWriter.h"

namespace {

const char kUsage[] =
    "usage: tdbgen OUT wind|bitmap [--version 1|2] [--bounds W,N,E,S] [--zooms LOW,HIGH]\n"
    "              [--name NAME] [--product KEY] [--wind SPEED,DIRECTION] [--colour RRGGBB]\n"
    "              [--damage meta|tiles|cut]\n"
    "  writes a data-layer container (\".tdb\" in the data folder, \".wdb\" in its\n"
    "  weather folder) whose tiles cover the bounds (degrees, 6 to 10 E, 47 to 45 N\n"
    "  unless given) at zooms LOW to HIGH (6,10): one uniform wind, or one colour\n"
    "  framed in dark grey. Version 2 (the default) stores an Adler-32 check after\n"
    "  every record. --damage spoils the meta record's check, the tiles' checks,\n"
    "  or cuts the file in half.\n";

// Reads two numbers parted by a comma, such as "5,270" into 5 and 270. Both numbers must exist and
// nothing may follow the second, so "5,", ",270" and "5,270x" are refused. On failure a, and
// perhaps b, has already been overwritten.
bool Pair(const char* text, double& a, double& b) {
  char* end = nullptr;
  a = std::strtod(text, &end);
  if (end == text || *end != ',') return false;
  const char* second = end + 1;
  b = std::strtod(second, &end);
  return end != second && *end == '\0';
}

// The fields come in the order west, north, east, south. West must be strictly below east, so
// bounds across the 180th meridian, such as 170 to -170, are refused, as are empty ones.
bool Bounds(const char* text, tdbgen::ContainerPlan& plan) {
  return std::sscanf(text, "%lf,%lf,%lf,%lf", &plan.west, &plan.north, &plan.east, &plan.south) == 4 &&
         plan.west < plan.east && plan.south < plan.north;
}

// Both zooms are read as doubles by Pair, so a fraction has to be turned away here: "6,10" passes
// and "6.5,10" does not.
bool Zooms(const char* text, tdbgen::ContainerPlan& plan) {
  double low, high;
  if (!Pair(text, low, high) || low != std::floor(low) || high != std::floor(high)) return false;
  plan.lowZoom = static_cast<int>(low);
  plan.highZoom = static_cast<int>(high);
  return plan.lowZoom >= 0 && plan.lowZoom <= plan.highZoom && plan.highZoom <= 16;
}

bool Damage(const std::string& text, tdbgen::ContainerPlan& plan) {
  using D = tdbgen::ContainerPlan::Damage;
  // An unknown word falls through to kNone, which the next line reports as failure.
  plan.damage = text == "meta" ? D::kMetaCheck : text == "tiles" ? D::kTileChecks : text == "cut" ? D::kCut : D::kNone;
  return plan.damage != D::kNone;
}

// Applies one option to the plan and returns false for an unknown name or a bad value. The comma
// expressions assign only after the check on their left has passed, then yield true.
bool Option(const std::string& name, const char* value, tdbgen::ContainerPlan& plan) {
  long number = 0;
  if (name == "--version") return ParseWholeNumber(value, 1, 2, number) && ((plan.version = int(number)), true);
  if (name == "--bounds") return Bounds(value, plan);
  if (name == "--zooms") return Zooms(value, plan);
  if (name == "--name") return *value && ((plan.name = value), true);
  if (name == "--product") return *value && ((plan.product = value), true);
  if (name == "--wind") return Pair(value, plan.speed, plan.direction) && plan.speed >= 0;
  if (name == "--colour") {
    char* end = nullptr;
    const unsigned long rgb = std::strtoul(value, &end, 16);
    if (std::strlen(value) != 6 || *end != '\0') return false;
    // Swaps the red and blue bytes, so that red ends up lowest: "FF8000" is read as 0xFF8000 and
    // stored as 0x0080FF.
    plan.colour = ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
    return true;
  }
  if (name == "--damage") return Damage(value, plan);
  return false;
}

// The result is the exit code: 2 for a bad command line, against 1 when the output cannot be
// written.
int Refuse(const std::string& what) {
  std::fprintf(stderr, "tdbgen: %s\n%s", what.c_str(), kUsage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc < 3 || argv[1][0] == '-') return Refuse("an output file and a kind are needed");
  tdbgen::ContainerPlan plan;
  plan.west = 6, plan.north = 47, plan.east = 10, plan.south = 45;
  const std::string kind = argv[2];
  if (kind != "wind" && kind != "bitmap") return Refuse("unknown kind " + kind);
  plan.kind = kind == "wind" ? tdbgen::ContainerPlan::Kind::kWind : tdbgen::ContainerPlan::Kind::kBitmap;
  // Options come as name and value pairs, hence the step of two. A repeated option overwrites the
  // earlier one.
  for (int i = 3; i < argc; i += 2) {
    if (i + 1 >= argc) return Refuse(std::string("no value for ") + argv[i]);
    if (!Option(argv[i], argv[i + 1], plan)) return Refuse(std::string("bad ") + argv[i] + " " + argv[i + 1]);
  }
  const std::vector<uint8_t> bytes = tdbgen::BuildContainer(plan);
  std::ofstream out(argv[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so the test below covers a failed open, write or flush alike.
  out.close();
  if (!out) {
    std::fprintf(stderr, "tdbgen: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}

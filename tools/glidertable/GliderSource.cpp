// The table's C++ source.
#include <cstdio>
#include <ostream>

#include "tools/glidertable/GliderRows.h"

namespace {

// Builds a u"..." literal. A quote or backslash in the text gets a backslash before it, so that it
// cannot end the literal early or start an escape; other characters pass through unchanged.
std::string Quoted(const std::string& text) {
  std::string out = "u\"";
  for (char ch : text) {
    if (ch == '"' || ch == '\\') out += '\\';
    out += ch;
  }
  return out + "\"";
}

// Enough digits to give back the same double.
std::string Exact(double value) {
  // The longest result has 24 characters, such as a negative number with a three-digit exponent,
  // so 32 bytes hold it with its terminator.
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

}  // namespace

// Class names are written as calls to the generated consteval function, so a misspelt class in the
// data fails when the table is compiled, not in this tool.
void WriteGliderTable(std::ostream& out, const std::vector<SGliderRow>& rows) {
  out << "// Made by tools/glidertable from data/gliders.csv; not to be edited.\n"
         "#include <iterator>\n#include <stdexcept>\n\n"
         "#include \"polar/GliderClasses.h\"\n"
         "#include \"polar/GliderTable.h\"\n\n"
         "namespace {\n"
         "// An unknown class stops the build.\n"
         "consteval int32_t Class(const wchar_t* text) {\n"
         "  const int32_t code = GliderClassCode(text);\n"
         "  if (code < 0) throw std::logic_error(\"no such glider class\");\n"
         "  return code;\n"
         "}\n"
         "}  // namespace\n\n"
         "constexpr GliderRecord GliderTable[] = {\n";
  for (const SGliderRow& r : rows) {
    // The values go out by position, so their order has to match the fields of GliderRecord.
    out << "    {" << Quoted(r.name) << ", Class(L\"" << r.className << "\"), " << Exact(r.a) << ", " << Exact(r.b)
        << ", " << Exact(r.c) << ", " << Exact(r.wingArea) << ", " << Exact(r.load) << ", " << Exact(r.refMass) << ", "
        << Exact(r.maxMass) << ", " << Exact(r.emptyMass) << ", 0, 0},\n";
  }
  out << "};\n\nconst size_t GliderTableCount = std::size(GliderTable);\n";
}

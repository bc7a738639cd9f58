/*
 * Constant tables that turn numbers from the flight memory into the names and column widths of the
 * IGC text. A stored number is the position in its table, so entries can be neither moved nor
 * removed.
 */
#include "drivers/norvik/convert/NvkTables.h"

namespace nvk {

namespace {

// Indexes 0 to 6. An eighth entry would take index 7, kOwnClassIndex, which ReadFlightInfo does
// not look up here.
const char* const kClasses[] = {"STANDARD", "15-METER", "OPEN", "18-METER", "WORLD", "DOUBLE", "MOTOR_GL"};

const char* const kDatums[] = {
    "ADINDAN        ", "AFGOOYE        ", "AIN EL ABD 1970", "COCOS ISLAND   ",
    "ARC 1950       ", "ARC 1960       ", "ASCENSION 1958 ", "ASTRO BEACON E ",
    "AUSTRALIAN 1966", "AUSTRALIAN 1984", "ASTRO DOS 7/14 ", "MARCUS ISLAND  ",
    "TERN ISLAND    ", "BELLEVUE (IGN) ", "BERMUDA 1957   ", "COLOMBIA       ",
    "CAMPO INCHAUSPE", "CANTON ASTRO   ", "CAPE CANAVERAL ", "CAPE (AFRICA)  ",
    "CARTHAGE       ", "CHATHAM 1971   ", "CHUA ASTRO     ", "CORREGO ALEGRE ",
    "DJAKARTA       ", "DOS 1968       ", "EASTER ISLAND  ", "EUROPEAN 1950  ",
    "EUROPEAN 1979  ", "FINLAND 1910   ", "GANDAJIKA BASE ", "NEW ZEALAND '49",
    "OSGB 1936      ", "GUAM 1963      ", "GUX 1 ASTRO    ", "HJOESEY 1955   ",
    "HONG KONG 1962 ", "INDIAN/NEPAL   ", "INDIAN/VIETNAM ", "IRELAND 1965   ",
    "DIEGO GARCIA   ", "JOHNSTON 1961  ", "KANDAWALA      ", "KERGUELEN ISL. ",
    "KERTAU 1948    ", "CAYMAN BRAC    ", "LIBERIA 1964   ", "LUZON/MINDANAO ",
    "LUZON PHILIPPI.", "MAHE 1971      ", "MARCO ASTRO    ", "MASSAWA        ",
    "MERCHICH       ", "MIDWAY ASTRO'61", "MINNA (NIGERIA)", "NAD-1927 ALASKA",
    "NAD-1927 BAHAM.", "NAD-1927 CENTR.", "NAD-1927 CANAL ", "NAD-1927 CANADA",
    "NAD-1927 CARIB.", "NAD-1927 CONUS ", "NAD-1927 CUBA  ", "NAD-1927 GREEN.",
    "NAD-1927 MEXICO", "NAD-1927 SALVA.", "NAD-1983       ", "NAPARIMA       ",
    "MASIRAH ISLAND ", "SAUDI ARABIA   ", "ARAB EMIRATES  ", "OBSERVATORIO'66",
    "OLD EGYIPTIAN  ", "OLD HAWAIIAN   ", "OMAN           ", "CANARY ISLAND  ",
    "PICAIRN 1967   ", "PUERTO RICO    ", "QATAR NATIONAL ", "QORNOQ         ",
    "REUNION        ", "ROME 1940      ", "RT-90 SWEDEN   ", "S.AMERICA  1956",
    "S.AMERICA  1956", "SOUTH ASIA     ", "CHILEAN 1963   ", "SANTO(DOS)     ",
    "SAO BRAZ       ", "SAPPER HILL    ", "SCHWARZECK     ", "SOUTHEAST BASE ",
    "FAIAL          ", "TIMBALI 1948   ", "TOKYO          ", "TRISTAN ASTRO  ",
    "RESERVED       ", "VITI LEVU 1916 ", "WAKE-ENIWETOK  ", "WGS-1972       ",
    "WGS-1984       ", "ZANDERIJ       ", "CH-1903        ",
};

const ExtensionBit kExtensions[kExtensionBits] = {
    {"FXA", 3, false}, {"VXA", 3, false}, {"RPM", 5, false}, {"GSP", 5, false}, {"IAS", 5, false}, {"TAS", 5, false},
    {"HDM", 3, false}, {"HDT", 3, false}, {"TRM", 3, false}, {"TRT", 3, false}, {"TEN", 5, false}, {"WDI", 3, false},
    {"WVE", 5, false}, {"ENL", 3, false}, {"VAR", 5, true},  {"XX3", 3, false}};

template <typename T, int N>
constexpr int Count(T (&)[N]) {
  return N;
}

}  // namespace

const char* ClassName(int index) {
  return index >= 0 && index < Count(kClasses) ? kClasses[index] : "UNKNOWN";
}

const char* DatumName(int index) { return index >= 0 && index < Count(kDatums) ? kDatums[index] : "UNKNOWN"; }

// Unlike the name lookups this one has no unknown answer: the mask folds a bit outside the table
// back into it, so 16 gives entry 0. That works because the table size is a power of two.
const ExtensionBit& Extension(int bit) { return kExtensions[bit & (kExtensionBits - 1)]; }

}  // namespace nvk

#pragma once
// Compares a canvas with a small reference PNG in tests/data/render/, within a
// tolerance. MV_UPDATE_GOLDEN=1 in the environment writes the references instead.
#include <string>

class CCanvas;

namespace mvtest {

// Empty on a match, else what differs.
std::string CompareGolden(const CCanvas& canvas, const std::string& name);

}  // namespace mvtest

#pragma once
// The program's active units, or metric units before they are set up.
class CUnitConverter;
CUnitConverter& ActiveUnits();

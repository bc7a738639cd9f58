#pragma once
// The "Src" column's icons of a traffic row: where the target came from. An
// icon strip the program draws itself, the kind being the icon's index: a
// mast with radio waves for the own device's radio, a globe for a target from
// the internet, three joined nodes for a network id (the others are empty).
#include <memory>

class CIconStrip;
class CRp;

enum TrafficSourceIconKind { kSourceDevice = 0, kSourceInternet = 1, kSourceNetwork = 4 };

TrafficSourceIconKind TrafficSourceIconOf(const CRp& target);
// The strip of icons of side size.
std::unique_ptr<CIconStrip> MakeTrafficSourceIcons(int size);

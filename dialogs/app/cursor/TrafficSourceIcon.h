#pragma once
// The "Src" column's icon of a traffic row: where the target came from. Drawn
// in code: a mast with radio waves for the own device's radio, a globe for a
// target from the internet, three joined nodes for a network id.
#include "platform/os/types.h"

class CCanvas;
class CRp;

enum TrafficSourceIconKind { kSourceDevice = 0, kSourceInternet = 1, kSourceNetwork = 4 };

TrafficSourceIconKind TrafficSourceIconOf(const CRp& target);
// Into the square (left, top, size) of the canvas, over its background.
void DrawTrafficSourceIcon(CCanvas& canvas, TrafficSourceIconKind kind, int left, int top, int size);

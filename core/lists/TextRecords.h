#pragma once
// Small text and record helpers shared by the protocol logs, the device
// information and the waypoint writers.
#include <cstdint>
#include <string>

#include "core/geo/GeoShapes.h"

// "41 00 7F (A--)": each byte as hex and a space, then the printable bytes.
void FormatHexDump(std::wstring& out, const uint8_t* bytes, int count);
// The device id as FormatHexDump text; empty when the device has none.
void GetDeviceIdText(std::wstring& out);
// Fits a name into limit characters: drops spaces, then keeps the first two
// thirds and the tail.
std::wstring TruncateWithEllipsis(const std::wstring& text, int limit);

// Every edge of the box to zero.
void ClearGeoRect(GeoRect& box);

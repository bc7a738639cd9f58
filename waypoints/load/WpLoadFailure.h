#pragma once
// Why a waypoint file did not load, or which of its lines were left out, in
// words for the pilot: the file's name, the line and the reason.
#include <cstdint>
#include <string>
#include <vector>

// count: what CWpContainerBase::LoadFile left in it (-1: the file is not there).
std::wstring DescribeWaypointLoadFailure(const std::wstring& path, int32_t count);
// The lines of a CUP file that were not read ("line 3, line 7: no position it can read"); empty for none.
std::wstring DescribeRefusedWaypointLines(const std::vector<int32_t>& lines);

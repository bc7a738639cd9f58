#pragma once
// The related-tasks section of a CUP text: task lines (route name and point
// names) with their "Options", "ObsZone=", "Point=" and "STARTS=" lines.
#include <cstdint>
#include <string>
#include <vector>

class CRteContainerBase;
class CWpContainerBase;

// Reads the lines after the section's first line into new routes, whose
// points refer to the waypoints by name. Routes are marked with the file index.
void ReadCupTasks(CWpContainerBase& waypoints, CRteContainerBase& routes, const std::vector<std::wstring>& lines,
                  const std::vector<int32_t>& columns, int32_t fileIndex);

// Appends the section (its first line included) for the routes the file
// index selects; nothing when there are none.
void FormatCupTasks(std::wstring& out, CWpContainerBase& waypoints, CRteContainerBase& routes, int32_t fileIndex);

#pragma once
// The two file readers of the database. Each creates one item per airspace,
// hands it to the database and sets error to 0 or a load error code.
#include <string>

class CAirspaceContainer;

// The load error of a text format's file that holds binary data (beside the
// container's codes).
inline constexpr int kLoadNotText = -5;

bool ReadBinaryAirspaceFile(CAirspaceContainer& database, const std::wstring& path, int& error, int fileIndex,
                            bool loadAirspace, bool loadNotams);
bool ReadOpenAirFile(CAirspaceContainer& database, const std::wstring& path, int& error, int fileIndex,
                     bool loadAirspace, bool loadNotams);

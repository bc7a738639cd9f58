#pragma once
// The request of one flight download: the flight's id and the target file in
// the pilot's folder, and the secure mode when the pilot wants it and the
// library offers it.
#include <string>

struct CFlightRow;

// False (request untouched) when the recorder's file name would leave the
// folder: the flight is not downloaded under it.
bool BuildFlightRequest(const CFlightRow& row, const std::wstring& folder, bool secure, std::wstring& request);

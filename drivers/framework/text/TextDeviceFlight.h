#pragma once
// The ReadFlight body of the text-line recorders' devices: the flight key is
// the device's record number.
#include <functional>
#include <string>

class CStrm;

// The leading digits of a flight key as a number; 0 when there are none.
int FlightRecordNumber(const std::wstring& flid);

// Logs the request, runs the link's download of the record into out and logs
// a failure; the download's result.
int ReadTextDeviceFlight(const std::wstring& flid, CStrm& out, const std::function<int(int record, CStrm& out)>& read);

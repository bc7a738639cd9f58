#pragma once
// A task and the pilot's data as the declaration text the driver libraries
// read (keys "OZ", "TSK", "NAME", "START", pilot lines and the task's C
// records): what the recorder wizard and the device transfer dialog send.
#include <string>

class CFlightInfo;
class CNamedTask;
class CUnitConverter;

std::wstring BuildDriverDeclaration(const CFlightInfo& info, CNamedTask& task, CUnitConverter& units);

#pragma once
// The five pilot texts of a declaration by their device keys, in the order
// the device takes them and the configuration file lists them.
#include <string>

#include "drivers/framework/data/DrvData.h"

namespace kestra {

struct SPilotKey {
  const char* key;
  std::wstring CDrvDeclaration::*text;
};
inline constexpr SPilotKey kPilotKeys[] = {
    {"PILOT", &CDrvDeclaration::pilot},
    {"GLIDERTYPE", &CDrvDeclaration::gliderType},
    {"GLIDERID", &CDrvDeclaration::gliderId},
    {"COMPID", &CDrvDeclaration::competitionId},
    {"COMPCLASS", &CDrvDeclaration::competitionClass},
};

}  // namespace kestra

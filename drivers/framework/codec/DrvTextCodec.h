#pragma once
// The texts that cross a driver library's boundary, read and written by the
// program's own code: the declaration text for declarations, the CUP text of
// the waypoint containers for waypoints and routes. Every library registers
// it when it starts.
#include "drivers/framework/data/DrvData.h"

class CDrvTextCodec : public IDrvDataCodec {
 public:
  bool ReadCup(std::string_view text, CDrvWaypointSet& set) override;
  bool WriteCup(const CDrvWaypointSet& set, std::string& text) override;
  bool ReadDeclaration(std::string_view text, CDrvDeclaration& declaration) override;
  bool WriteDeclaration(const CDrvDeclaration& declaration, std::string& text) override;
  bool WriteRecorderDeclaration(const CDrvDeclaration& declaration, std::string& text) override;
};

// The library's one codec.
CDrvTextCodec& GetDrvTextCodec();

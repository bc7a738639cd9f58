#pragma once
// The texts that cross a driver library's boundary, read and written by the
// program's own flight-file code: the declaration text for declarations.
// Every library registers it when it starts. Waypoints and routes (CUP text)
// are not handled yet.
#include "drivers/framework/data/DrvData.h"

class CDrvTextCodec : public IDrvDataCodec {
 public:
  bool HandlesWaypoints() const override { return false; }
  bool ReadCup(std::string_view text, CDrvWaypointSet& set) override;
  bool WriteCup(const CDrvWaypointSet& set, std::string& text) override;
  bool ReadDeclaration(std::string_view text, CDrvDeclaration& declaration) override;
  bool WriteDeclaration(const CDrvDeclaration& declaration, std::string& text) override;
};

// The library's one codec.
CDrvTextCodec& GetDrvTextCodec();

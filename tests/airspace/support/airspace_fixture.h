#pragma once
// A device root with a database of its own, the real sample files copied in,
// and stand-ins for the terrain and the settings the airspace code reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "airspace/database/AirspaceContainer.h"
#include "airspace/item/AirspaceEnvironment.h"
#include "airspace/item/AirspaceItem.h"
#include "core/objects/ItfBase.h"
#include "tests/support/temp_device_root.h"
#include "tests/support/test_paths.h"

namespace mvtest {

// Terrain of one height everywhere, or unknown.
class FlatTerrain : public ITerrainElevation {
 public:
  double elevation = -16384.0;
  mutable int lookups = 0;
  double GetElevation(double, double, double* spread = nullptr) const override {
    ++lookups;
    if (spread) *spread = elevation == -16384.0 ? -16384.0 : 0.0;
    return elevation;
  }
};

class FixedAirspaceSettings : public IAirspaceSettings {
 public:
  double qnhCorrection = -16384.0;
  double hideAbove = -16384.0;
  bool serviceAirspace = true;
  bool serviceNotams = true;
  double GetQnhCorrection() override { return qnhCorrection; }
  double GetHideAirspaceAbove() override { return hideAbove; }
  bool GetServiceAirspace() override { return serviceAirspace; }
  bool GetServiceNotams() override { return serviceNotams; }
};

class AirspaceRoot : public TempDeviceRoot {
 protected:
  void SetUp() override {
    TempDeviceRoot::SetUp();
    db = new CAirspaceContainer();
    SetAirspaceTerrain(&terrain);
    SetAirspaceSettings(&settings);
  }
  void TearDown() override {
    SetAirspaceTerrain(nullptr);
    SetAirspaceSettings(nullptr);
    db->Release();
    TempDeviceRoot::TearDown();
  }

  // Copies a real sample file under "Airspace\" and returns its device path.
  std::wstring CopyReal(const std::string& name) const {
    std::filesystem::create_directories(Host("Airspace"));
    std::filesystem::copy_file(TestDataDir() + "/airspace/" + name, Host("Airspace/" + name),
                               std::filesystem::copy_options::overwrite_existing);
    return L"\\Airspace\\" + std::wstring(name.begin(), name.end());
  }

  // Writes a file under the root ("a/b.txt") and returns its device path.
  std::wstring Write(const std::string& relative, const std::string& content) const {
    MakeHostFile(relative, content);
    std::wstring path = L"\\";
    for (char c : relative) path += c == '/' ? L'\\' : static_cast<wchar_t>(c);
    return path;
  }

  // The item at an index, without lock or reference (the test is the only user).
  CAirspaceItem* At(int index) const {
    CItfBase* item = db->GetAt(index, ITF_LOCK_NONE, 0);
    if (item) item->Release();
    return static_cast<CAirspaceItem*>(item);
  }

  // The first item with the name, or null.
  CAirspaceItem* Named(const std::wstring& name) const {
    for (int i = 0; i < db->GetCount(); ++i)
      if (At(i)->name == name) return At(i);
    return nullptr;
  }

  CAirspaceContainer* db = nullptr;
  FlatTerrain terrain;
  FixedAirspaceSettings settings;
};

}  // namespace mvtest

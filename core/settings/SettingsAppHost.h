#pragma once
// What the settings stores need of the running application object: its name
// (a driver library's module name inside a driver). The application registers
// itself at start-up; without it the registry store holds nothing.
#include <string>

class ISettingsAppHost {
 public:
  virtual ~ISettingsAppHost() = default;
  // Empty when unknown.
  virtual std::wstring GetAppName() const = 0;
};

void SetSettingsAppHost(ISettingsAppHost* host);
ISettingsAppHost* GetSettingsAppHost();

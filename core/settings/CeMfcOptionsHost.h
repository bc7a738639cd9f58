#pragma once
// What reading the shell-layer options of "GLOBAL.XML" needs of the screen
// metrics, the shell compatibility layer, the application shell and the
// platform. The application provides it; tests give a fake.
#include <cstdint>
#include <string>

class ICeMfcOptionsHost {
 public:
  virtual ~ICeMfcOptionsHost() = default;
  // The screen scale of the value 1.0 in each direction.
  virtual double ScreenScaleX() const = 0;
  virtual double ScreenScaleY() const = 0;
  virtual void SetShellScale(double x, double y) = 0;
  // False when the platform does not report a work area.
  virtual bool GetWorkAreaTop(int32_t& top) const = 0;
  virtual void SetSkipShellLibraries(bool skip) = 0;
  virtual void SetCommandBarWidth(double fraction) = 0;
  // False when the platform does not report its version and OEM text.
  virtual bool GetOsVersion(uint32_t& major, std::wstring& oemInfo) const = 0;
};

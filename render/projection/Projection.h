#pragma once
// Position to pixel and back on a spherical Mercator scaled so that one pixel
// covers a chosen number of metres at the view's centre. Angles in radians,
// longitude first. A projection that is not set up maps every position to
// (-10, -10) and every pixel to (-16384, -16384).
#include <cstdint>

#include "core/memory/PoolObject.h"
#include "platform/os/types.h"

class CProjection {
 public:
  virtual ~CProjection() = default;
  virtual void WorldToScreen(double lon, double lat, int32_t* x, int32_t* y) const = 0;
  virtual void WorldToScreenD(double lon, double lat, double* x, double* y) const = 0;
  virtual void ScreenToWorld(double x, double y, double* lon, double* lat) const = 0;
  virtual void Offset(double dx, double dy) = 0;
  virtual void SetScaleFrom(const CProjection& other, double factor) = 0;
  virtual double GetMetresPerPixel() const = 0;
  virtual double GetRotation() const = 0;
  virtual double GetYScale() const = 0;
  virtual double GetXScale() const = 0;
  virtual double GetViewSpan() const = 0;
  virtual plat::POINT GetCentrePoint() const = 0;
  virtual void GetCentre(double* lon, double* lat) const = 0;
  virtual CProjection* Clone() const = 0;
  virtual void CopyFrom(const CProjection& source) = 0;
  virtual int GetKind() const = 0;
  virtual CProjection* GetSelf() = 0;
  virtual bool IsValid() const = 0;
};

class CMapProjection : public CProjection, public CPoolObject<CMapProjection> {
 public:
  using CPoolObject<CMapProjection>::operator new;
  using CPoolObject<CMapProjection>::operator delete;

  CMapProjection() = default;
  CMapProjection(const CMapProjection& other) = default;
  CMapProjection& operator=(const CMapProjection& other) = default;

  void WorldToScreen(double lon, double lat, int32_t* x, int32_t* y) const override;
  void WorldToScreenD(double lon, double lat, double* x, double* y) const override;
  void ScreenToWorld(double x, double y, double* lon, double* lat) const override;
  void Offset(double dx, double dy) override;
  void SetScaleFrom(const CProjection& other, double factor) override;
  double GetMetresPerPixel() const override { return m_metresPerPixel; }
  double GetRotation() const override { return 0.0; }
  double GetYScale() const override { return m_yScale; }
  double GetXScale() const override { return m_xScale; }
  double GetViewSpan() const override { return m_viewSpan; }
  plat::POINT GetCentrePoint() const override { return plat::POINT{m_centreX, m_centreY}; }
  void GetCentre(double* lon, double* lat) const override;
  CProjection* Clone() const override;
  void CopyFrom(const CProjection& source) override;
  int GetKind() const override { return 1; }
  CProjection* GetSelf() override { return this; }
  bool IsValid() const override;

  void SetView(int centreX, int centreY, double centreLon, double centreLat, double span, int width);
  void ComputeOffsets();
  // Fits the box (west, north, east, south) into the rectangle and writes back
  // the box actually shown.
  void ZoomToRect(const plat::RECT& rect, double box[4], double divisor, double smallestSpan);
  bool IsSetUp() const { return m_valid; }

 protected:
  void NorthUpForward(double lon, double lat, double* x, double* y) const;

  double m_metresPerPixel = 0;
  double m_viewSpan = 0;
  int32_t m_centreX = 0, m_centreY = 0;
  double m_centreLon = 0, m_centreLat = 0;
  bool m_valid = false;
  double m_xScale = 0, m_yScale = 0;
  double m_xOffset = 0, m_yOffset = 0;
};

class CRotatedProjection : public CMapProjection {
 public:
  void WorldToScreen(double lon, double lat, int32_t* x, int32_t* y) const override;
  void WorldToScreenD(double lon, double lat, double* x, double* y) const override;
  void ScreenToWorld(double x, double y, double* lon, double* lat) const override;
  void Offset(double dx, double dy) override;
  void SetScaleFrom(const CProjection& other, double factor) override;
  double GetRotation() const override { return m_angle; }
  CProjection* Clone() const override;
  void CopyFrom(const CProjection& source) override;
  int GetKind() const override { return 2; }

  double SetView(int centreX, int centreY, double centreLon, double centreLat, double span, int width, double angle);

 private:
  void Rotate();
  void Invert();

  double m_angle = 0;
  double m_m00 = 0, m_m01 = 0, m_m10 = 0, m_m11 = 0;
  double m_xo = 0, m_yo = 0;
  double m_i00 = 0, m_i01 = 0, m_i02 = 0, m_i10 = 0, m_i11 = 0, m_i12 = 0;
};

// A screen coordinate rounded half away from zero and clamped to the int32
// range, so far points convert without overflow (not a number: the lowest).
int32_t ToScreenPixel(double v);

// The world box (west, north, east, south) of a screen rectangle's corners.
void GetWorldBounds(const CProjection& projection, double box[4], const plat::RECT& rect);

// Projects points given in scaled units: (scale x + x offset, scale y + y offset).
class CScaledProjector {
 public:
  explicit CScaledProjector(const CProjection& projection) : m_projection(projection.Clone()) {}
  ~CScaledProjector() { delete m_projection; }
  CScaledProjector(const CScaledProjector&) = delete;
  CScaledProjector& operator=(const CScaledProjector&) = delete;

  void Set(double scale, double xOffset, double yOffset) {
    m_scale = scale;
    m_xOffset = xOffset;
    m_yOffset = yOffset;
  }
  void Project(double x, double y, int32_t* outX, int32_t* outY) const {
    m_projection->WorldToScreen(m_scale * x + m_xOffset, m_scale * y + m_yOffset, outX, outY);
  }

 private:
  CProjection* m_projection;
  double m_scale = 1.0, m_xOffset = 0.0, m_yOffset = 0.0;
};

#pragma once
// The region where the third turn point of a triangle over one known leg A-B
// must lie for an FAI triangle, on the right-hand side of A to B: one outline
// for totals below the rule's distance (every leg at least 28 %), one for
// totals from it on (every leg 25 % to 45 %), and arcs of equal total labelled
// in kilometres. Computed once per leg (the arcs once per map scale) and kept.
//
// Threads: the map view's thread only (drawing and taps).
#include <cstdint>
#include <string>

struct CTaskOptionSettings;

class CCanvas;
class CMapPage;
class CProjection;

struct SFaiVertex {
  double lon = 0, lat = 0;  // rad
};

class CFaiArea {
 public:
  static constexpr int32_t kSmallVertices = 30;
  static constexpr int32_t kLargeVertices = 60;
  static constexpr int32_t kArcs = 10;
  static constexpr int32_t kArcPoints = 20;
  static constexpr int32_t kToCompute = -1;

  CFaiArea() { Reset(); }
  // With side true the first point is A, else B: the area lies right of A to B.
  void SetPoints(double lon1, double lat1, double lon2, double lat2, bool side);
  void Reset();
  // Computes what is due and draws the outlines (and the arcs when the page shows them).
  void Draw(CCanvas& canvas, const CProjection& projection, const CMapPage& page);
  // Even-odd over both outlines.
  bool IsInside(double lon, double lat) const;

  // The computations Draw runs, with the rule given (for the map view and tests).
  void ComputeOutlines(const CTaskOptionSettings& rule);
  void ComputeArcs(double metresPerPixel);

  int32_t GetSmallCount() const { return m_smallCount; }
  int32_t GetLargeCount() const { return m_largeCount; }
  int32_t GetArcCount() const { return m_arcCount; }
  const SFaiVertex* GetSmall() const { return m_small; }
  const SFaiVertex* GetLarge() const { return m_large; }
  const SFaiVertex* GetArc(int32_t i) const { return m_arcs[i]; }
  const std::wstring& GetArcLabel(int32_t i) const { return m_labels[i]; }
  // How often the outlines were computed: once a leg.
  int32_t GetOutlineComputations() const { return m_computations; }
  double GetMinimumTotal() const { return m_minimumTotal; }  // rad of arc
  double GetMaximumTotal() const { return m_maximumTotal; }

 private:
  struct SLeg;
  bool Leg(SLeg& leg) const;
  void ComputeSmall(const SLeg& leg);
  void ComputeLarge(const SLeg& leg);
  void DrawOutline(CCanvas& canvas, const CProjection& projection, const SFaiVertex* v, int32_t count) const;

  double m_minimumTotal = 1000000.0, m_maximumTotal = 0;
  double m_viewScale = 0;
  SFaiVertex m_a, m_b;
  int32_t m_smallCount = 0, m_largeCount = 0, m_arcCount = 0;
  int32_t m_computations = 0;
  // The rule the outlines were computed with: a changed rule computes them anew.
  double m_rule[4] = {0, 0, 0, 0};
  SFaiVertex m_small[kSmallVertices];
  SFaiVertex m_large[kLargeVertices];
  SFaiVertex m_arcs[kArcs][kArcPoints];
  std::wstring m_labels[kArcs];
};

// The program's one FAI area.
CFaiArea& GetFaiArea();

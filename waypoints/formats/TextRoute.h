#pragma once
// A route that a text reader builds: its points in order, each referring to
// a waypoint or to none, appended to the route list linked with the waypoint
// container (nothing is built when none is linked).
#include <cstdint>
#include <string_view>

class CRteBase;
class CWpContainerBase;
class CWpItem;

class CTextRoute {
 public:
  CTextRoute(CWpContainerBase& container, int32_t fileIndex);
  ~CTextRoute();
  CTextRoute(const CTextRoute&) = delete;
  CTextRoute& operator=(const CTextRoute&) = delete;

  // True while a route is being built (a route list is linked).
  bool IsOpen() const { return m_route != nullptr; }
  void SetName(std::wstring_view name);
  // The point takes its own reference of the waypoint; null: no waypoint.
  void AddPoint(CWpItem* wp);
  int32_t GetPointCount() const;
  // Appends the route to the route list and keeps a reference for later
  // lines; null when none is open.
  CRteBase* Finish();

 private:
  CWpContainerBase& m_container;
  CRteBase* m_route = nullptr;
};

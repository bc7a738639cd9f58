#pragma once
// The stored tasks, a row each: the route's name (or its distance and kind),
// then its distance and kind and its inner points ("*" before an area).
#include <cstdint>
#include <string>
#include <vector>

#include "app/ui/lists/VtxListCtrl.h"

class CRteBase;

class CRteListCtrl : public CVtxListCtrl {
 public:
  ~CRteListCtrl() override;
  // Takes the route container's snapshot again; row 0 selected.
  void Fill();
  // The route at the selection mark, referenced and share-locked; or null.
  CRteBase* GetSelectedRoute();

 protected:
  void PreSubclassWindow() override;

 private:
  void ReleaseSnapshot();
  std::vector<CRteBase*> m_routes;
};

// The texts of a stored task's row: name, description, inner points.
std::vector<std::wstring> RouteRowTexts(CRteBase& route);

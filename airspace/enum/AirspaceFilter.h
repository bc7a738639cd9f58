#pragma once
// A filter of airspace items by type, class and source file.
#include <cstdint>
#include <vector>

class CAirspaceItem;

struct CAirspaceFilter {
  uint16_t hiddenTypes = 0;    // bit n: leave out type n
  uint8_t hiddenClasses = 0;   // bit n: leave out class n
  std::vector<int32_t> hiddenFiles;
  bool enabled = false;

  void Reset() { *this = CAirspaceFilter(); }
  // A disabled filter accepts every item (but never a null one).
  bool Accept(const CAirspaceItem* item) const;
};

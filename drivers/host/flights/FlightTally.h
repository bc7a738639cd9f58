#pragma once
// The outcome of the selected flights' downloads as both programs tell it:
// a flight cut off is kept and the queue goes on, a damaged one is not kept
// and the queue goes on (the library told the pilot why in its own box); any
// other failure stops the queue with the host's box.
#include <string>
#include <vector>

class CFlightTally {
 public:
  void Clear();
  // After a flight's job: true when the next flight may follow.
  bool Take(int result, const std::wstring& file);
  // What the end of the queue adds to its status: empty when all came whole.
  std::wstring Note() const;

 private:
  std::vector<std::wstring> m_cut, m_notSaved;
};

// The status after a flight's download failed.
std::wstring FlightNotSavedText(const std::wstring& file);

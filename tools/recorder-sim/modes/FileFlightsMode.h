#pragma once
// A mode whose simulator takes each named file's bytes as a flight
// (Sim::AddFlight) and is made from its options (Sim::Options); the mode
// itself only adds its options.
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tools/recorder-sim/modes/SimMode.h"

template <class Sim>
class CFileFlightsMode : public CSimMode {
 public:
  bool AddFile(const std::string& path, std::string& error) override {
    std::ifstream in(path, std::ios::binary);
    m_files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad() || m_files.back().empty()) {
      error = "cannot read " + path;
      return false;
    }
    return true;
  }
  bool Prepare(std::string& error) override {
    m_sim = std::make_unique<Sim>(m_options);
    for (const std::string& file : m_files)
      if (!m_sim->AddFlight(file)) {
        error = "a flight without date or fixes";
        return false;
      }
    return true;
  }
  void Serve(int fd) override { m_sim->Serve(fd); }

 protected:
  typename Sim::Options m_options;

 private:
  std::vector<std::string> m_files;
  std::unique_ptr<Sim> m_sim;
};

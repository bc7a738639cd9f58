#pragma once
// One device family of the recorder simulator. The tool parses the options
// every mode shares (--root, --port, --help), hands the rest to the mode,
// makes the pty and lets the mode serve on it. A new family is a class of
// this form and one row in the table of SimModes.cpp.
#include <memory>
#include <string>
#include <vector>

class CSimMode {
 public:
  virtual ~CSimMode() = default;
  // Takes argv[i] (and its values, moving i past them) when it is the mode's
  // option: 1 taken, 0 not the mode's, -1 refused with the reason in error.
  virtual int TakeOption(int argc, char** argv, int& i, std::string& error) = 0;
  // A file named on the command line: a source flight (".igc", encoded into
  // the device's own format) or a file in the device's format.
  virtual bool AddFile(const std::string& path, std::string& error) = 0;
  // After the options: the built-in flights when no file was named.
  virtual bool Prepare(std::string& error) = 0;
  // Serves on the master side of the pty until the line closes.
  virtual void Serve(int fd) = 0;
};

struct CSimModeEntry {
  const char* name;
  const char* usage;  // the mode's options and files, one line each, indented
  std::unique_ptr<CSimMode> (*create)();
};

const std::vector<CSimModeEntry>& SimModes();
const CSimModeEntry* FindSimMode(const std::string& name);

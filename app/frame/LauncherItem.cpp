/*
 * Installs and removes a per-user desktop entry. Both derive the file from the id and the
 * environment, so removal finds an entry only while these are unchanged. Installing checks its
 * input, writes a temporary file beside the target and renames it into place, so a reader never
 * meets a half-written entry.
 */
#include "app/frame/LauncherItem.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string DataHome() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative value counts as unset; the result would otherwise depend on the working directory.
  if (xdg && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.local/share";
  return {};
}

bool HasControlCharacters(const std::string& text) {
  // As plain char, UTF-8 bytes from 0x80 up could be negative and pass for control characters.
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) return true;
  }
  return false;
}

}  // namespace

std::string LauncherItemPath(const std::string& id) {
  const std::string home = DataHome();
  return home.empty() ? std::string() : home + "/applications/" + id + ".desktop";
}

std::string LauncherExecValue(const std::string& programPath) {
  // Inside double quotes '"', '`', '$' and '\' take a backslash; the string
  // escape then doubles every backslash; '%' starts a field code and is doubled.
  std::string quoted = "\"";
  for (char c : programPath) {
    if (c == '"' || c == '`' || c == '$') quoted += "\\\\";
    // Three here and the character itself below make four: the string escape halves them to two,
    // the quoting to one.
    if (c == '\\') quoted += "\\\\\\";
    if (c == '%') quoted += '%';
    quoted += c;
  }
  return quoted + "\"";
}

bool InstallLauncherItem(const std::string& id, const std::string& name, const std::string& programPath,
                         std::string& error) {
  if (programPath.empty() || programPath[0] != '/' || HasControlCharacters(programPath)) {
    error = "the program path is not an absolute path of plain characters";
    return false;
  }
  // A line break in the name would start another key in the entry; a slash in the id would change
  // the folder.
  if (HasControlCharacters(name) || HasControlCharacters(id) || id.find('/') != std::string::npos) {
    error = "the launcher item's name holds characters it cannot have";
    return false;
  }
  const std::string path = LauncherItemPath(id);
  if (path.empty()) {
    error = "neither XDG_DATA_HOME nor HOME names the user's data folder";
    return false;
  }
  std::error_code ec;
  // A failure here surfaces below, when the file cannot be opened and the flush fails.
  fs::create_directories(fs::path(path).parent_path(), ec);
  const std::string temporary = path + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << "[Desktop Entry]\n"
        << "Type=Application\n"
        << "Version=1.0\n"
        << "Name=" << name << "\n"
        << "Comment=Flight navigation for glider, hang-glider and paraglider pilots\n"
        << "Exec=" << LauncherExecValue(programPath) << "\n"
        << "Terminal=false\n"
        << "Categories=Utility;\n";
    if (!out.flush()) {
      error = "cannot write " + temporary;
      fs::remove(temporary, ec);
      return false;
    }
  }
  fs::permissions(temporary, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                 fs::perms::others_read, ec);
  // A read-only entry left by an earlier run is replaced as well: the folder decides.
  fs::rename(temporary, path, ec);
  if (ec) {
    // The message is built first, since the removal overwrites ec.
    error = "cannot put the launcher item in place: " + ec.message();
    fs::remove(temporary, ec);
    return false;
  }
  return true;
}

bool RemoveLauncherItem(const std::string& id) {
  const std::string path = LauncherItemPath(id);
  if (path.empty()) return false;
  std::error_code ec;
  fs::remove(path, ec);
  // An entry that was never there also counts as removed.
  return !fs::exists(path, ec);
}

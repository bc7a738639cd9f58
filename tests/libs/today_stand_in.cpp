// Stands in for a program a Today item starts: writes "ran.txt" into the
// device root it was given (MVENTORA_ROOT) with its argument count and name.
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  const char* root = std::getenv("MVENTORA_ROOT");
  if (root == nullptr) return 1;
  const std::string path = std::string(root) + "/ran.tmp";
  FILE* f = std::fopen(path.c_str(), "w");
  if (f == nullptr) return 1;
  std::fprintf(f, "%d %s\n", argc, argv[0]);
  std::fclose(f);
  // Whole or not at all: the test waits for the final name.
  return std::rename(path.c_str(), (std::string(root) + "/ran.txt").c_str()) == 0 ? 0 : 1;
}

#pragma once
// A fresh device root for one test, removed afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/os/fs/device_root.h"
#include "tests/support/test_paths.h"

namespace mvtest {

class TempDeviceRoot : public ::testing::Test {
 protected:
  void SetUp() override {
    m_root = std::filesystem::canonical(MakeTempDir("root")).string();
    ASSERT_EQ(plat::SetDeviceRoot(m_root), 0);
  }
  void TearDown() override { std::filesystem::remove_all(m_root); }

  // Host path of a name under the root ("a/b.txt").
  std::string Host(const std::string& relative) const { return m_root + "/" + relative; }

  void MakeHostFile(const std::string& relative, const std::string& content) const {
    std::filesystem::create_directories(std::filesystem::path(Host(relative)).parent_path());
    std::ofstream(Host(relative), std::ios::binary) << content;
  }

  std::string ReadHostFile(const std::string& relative) const {
    std::ifstream in(Host(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // The small test library, copied into the program folder as "Sample.dll".
  void InstallSampleLibrary() const {
    std::filesystem::create_directories(Host("Program Files/mVentora"));
    std::filesystem::copy_file(BinaryDir() + "/tests/libs/libmv_sample_library.so",
                               Host("Program Files/mVentora/Sample.dll"));
  }

  std::string m_root;
};

}  // namespace mvtest

#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace qubtest {
namespace {
std::string gScratch;
}

void setUpScratch() {
  std::string base = std::filesystem::temp_directory_path().string() + "/qubtest-XXXXXX";
  if (!::mkdtemp(base.data())) std::abort();
  gScratch = base;
  std::filesystem::create_directories(gScratch + "/windows");
  std::filesystem::create_directories(gScratch + "/run");
  std::filesystem::permissions(gScratch + "/run", std::filesystem::perms::owner_all);
  ::setenv("QUBRA_WINDIR", (gScratch + "/windows").c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", (gScratch + "/run").c_str(), 1);
  ::setenv("HOME", gScratch.c_str(), 1);
}

void tearDownScratch() {
  std::error_code ec;
  if (!gScratch.empty()) std::filesystem::remove_all(gScratch, ec);
}

const std::string& scratchDir() { return gScratch; }

std::string makeTempDir(const std::string& name) {
  const std::string dir = gScratch + "/" + name;
  std::filesystem::create_directories(dir);
  return dir;
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << path;
}

std::string makeProgramFolder(const std::string& name, const std::vector<std::string>& files) {
  const std::string dir = makeTempDir(name);
  for (const std::string& f : files) {
    const std::string from = binDir() + "/" + f;
    const std::string to = dir + "/" + f;
    std::error_code ec;
    std::filesystem::create_hard_link(from, to, ec);
    if (ec) std::filesystem::copy_file(from, to, ec);
    EXPECT_FALSE(ec) << from << ": " << ec.message();
  }
  return dir;
}

std::string hex(std::string_view bytes) {
  static const char* z = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    if (!out.empty()) out.push_back(' ');
    out.push_back(z[c >> 4]);
    out.push_back(z[c & 15]);
  }
  return out;
}

std::string binDir() {
  const char* env = std::getenv("QUB_BIN_DIR");
  return env ? env : QUB_BIN_DIR_DEFAULT;
}

}  // namespace qubtest

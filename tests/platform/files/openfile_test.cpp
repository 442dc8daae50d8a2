#include "platform/files/openfile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/support/testenv.h"

using platform::files::OpenFile;

// Opened under its name in another case; size and time are those at the open, and what is read
// comes from the file opened, up to the size asked, whatever is put under its name afterwards.
TEST(OpenFile, ReadsTheFileItOpenedUpToTheSizeAsked) {
  namespace fs = std::filesystem;
  const std::string dir = qubtest::makeTempDir("Bilder");
  qubtest::writeFile(dir + "/Foto.bmp", "0123456789");
  const struct timespec zeit[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (dir + "/Foto.bmp").c_str(), zeit, 0), 0);
  const OpenFile file(qubtest::scratchDir() + "/BILDER/foto.BMP");
  ASSERT_TRUE(file.isOpen());
  EXPECT_EQ(file.size(), 10U);
  EXPECT_EQ(file.modified(), 1000000000);
  qubtest::writeFile(dir + "/anders", "abcdefghijklmnopqrstuvwxyz");
  fs::rename(dir + "/anders", dir + "/Foto.bmp");
  std::string bytes;
  ASSERT_TRUE(file.readUpTo(bytes, 4));
  EXPECT_EQ(bytes, "0123");
  // On from where the bytes end, no further than the file's end.
  ASSERT_TRUE(file.readUpTo(bytes, 64));
  EXPECT_EQ(bytes, "0123456789");
}

// A pipe (opened without waiting for a writer), a device, a folder and a missing name are no
// file to read.
TEST(OpenFile, OnlyARegularFileIsOpened) {
  const std::string dir = qubtest::makeTempDir("keine");
  ASSERT_EQ(::mkfifo((dir + "/rohr").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", dir + "/null");
  for (const std::string& name : {dir + "/rohr", dir + "/null", dir, dir + "/fehlt"}) {
    const OpenFile file(name);
    EXPECT_FALSE(file.isOpen()) << name;
    std::string bytes;
    EXPECT_FALSE(file.readUpTo(bytes, 1)) << name;
    EXPECT_TRUE(bytes.empty()) << name;
  }
}

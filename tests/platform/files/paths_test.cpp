/*
 * Checks the path helpers and the Windows folder lookup against a scratch directory. It covers
 * splitting paths that mix backslashes and slashes into folder, name and extension, and resolving
 * existing names without regard to case while an exact spelling still wins. It also covers
 * choosing write targets whose last part keeps its spelling, and reading the Windows folder from
 * QUBRA_WINDIR or a default below the home. Files are written before they are resolved, and the
 * environment variable is set or cleared before each windowsFolder call.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>

#include "platform/files/paths.h"
#include "platform/files/windowsfolder.h"
#include "tests/support/testenv.h"

using namespace platform::files;

// Only folderOf gets the path through toNative, so the first case expects forward slashes in the
// folder, while nameOf and extensionOf split on either separator. The extension is the last dot
// part only, so b.tar.gz gives .gz, and a dot in a folder name, as in dir.d, is no extension.
TEST(Paths, SeparatorsAndParts) {
  struct Case {
    const char* path;
    const char* folder;
    const char* name;
    const char* ext;
  } cases[] = {
      {"C:\\qubra\\temp.pwk", "C:/qubra", "temp.pwk", ".pwk"},
      {"/tmp/a/b.tar.gz", "/tmp/a", "b.tar.gz", ".gz"},
      {"noext", "", "noext", ""},
      {"/root", "/", "root", ""},
      {"dir.d\\file", "dir.d", "file", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(folderOf(toNative(c.path)), c.folder) << c.path;
    EXPECT_EQ(nameOf(c.path), c.name) << c.path;
    EXPECT_EQ(extensionOf(c.path), c.ext) << c.path;
  }
  // join keeps one slash at the boundary and turns the backslashes of the second part into
  // slashes.
  EXPECT_EQ(join("/a/", "\\b\\c"), "/a/b/c");
  // The dot in the folder a.b is not taken as an extension: only the part after the last separator
  // is changed, or the new extension is appended when there is none.
  EXPECT_EQ(changeExtension("a.b/kern.pas", ".exe"), "a.b/kern.exe");
  EXPECT_EQ(changeExtension("a.b/kern", ".exe"), "a.b/kern.exe");
}

TEST(Paths, ExistingNamesResolveWithoutCase) {
  const std::string dir = qubtest::makeTempDir("Case");
  qubtest::writeFile(dir + "/Var.tmp", "x");
  // The stored spelling Var.tmp comes back, not the one asked for; in the next call even the
  // folder, spelled CASE with backslashes, is matched to the directory makeTempDir made.
  EXPECT_EQ(resolveExisting(dir + "/VAR.TMP"), dir + "/Var.tmp");
  EXPECT_EQ(resolveExisting(qubtest::scratchDir() + "\\CASE\\var.TMP"), dir + "/Var.tmp");
  EXPECT_EQ(readFile(dir + "/var.tmp"), "x");
  // A name that differs by more than case is not found, and readFile of a missing file gives no
  // value.
  EXPECT_FALSE(resolveExisting(dir + "/Var.tmp2").has_value());
  EXPECT_FALSE(readFile(dir + "/missing").has_value());
  // An exact match wins over another spelling.
  qubtest::writeFile(dir + "/VAR.TMP", "y");
  // Both spellings now exist side by side, so each read must take the exact one instead of the
  // first name that matches without case.
  EXPECT_EQ(readFile(dir + "/VAR.TMP"), "y");
  EXPECT_EQ(readFile(dir + "/Var.tmp"), "x");
}

// A name the user chose is written as written; only its folder is found without regard to case.
TEST(Paths, WriteTargetKeepsTheNameAndFindsTheFolder) {
  const std::string dir = qubtest::makeTempDir("Kurs");
  qubtest::writeFile(dir + "/Fall.prj", "x");
  const std::string s = qubtest::scratchDir();
  const struct {
    std::string path;
    std::string target;
    bool exists;
  } cases[] = {
      {dir + "/fall.prj", dir + "/fall.prj", false},
      {dir + "/FALL.PRJ", dir + "/FALL.PRJ", false},
      {dir + "/Fall.prj", dir + "/Fall.prj", true},
      {s + "/KURS/fall.prj", dir + "/fall.prj", false},
      {s + "\\kurs\\Fall.prj", dir + "/Fall.prj", true},
      {s + "/fehlt/Fall.prj", s + "/fehlt/Fall.prj", false},
      {"Fall.prj", "Fall.prj", false},
  };
  for (const auto& c : cases) {
    // writeTarget replaces the folder by the existing one found without regard to case but keeps
    // the last part as given; a missing folder such as fehlt, or a bare name, comes back
    // unchanged. existsAsWritten is true only for the exact spelling, so fall.prj is false
    // although Fall.prj is there.
    EXPECT_EQ(writeTarget(c.path), c.target) << c.path;
    EXPECT_EQ(existsAsWritten(c.path), c.exists) << c.path;
  }
}

TEST(WindowsFolder, FromEnvironmentWithMode0700) {
  const std::string want = qubtest::scratchDir() + "/win/nested";
  ::setenv("QUBRA_WINDIR", want.c_str(), 1);
  EXPECT_EQ(windowsFolder(), want);
  struct stat st;
  ASSERT_EQ(::stat(want.c_str(), &st), 0);
  // Masking with 0777 drops the file type and special bits, so only the permissions are compared:
  // everything for the owner, nothing for group or others.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(WindowsFolder, DefaultUnderHome) {
  ::unsetenv("QUBRA_WINDIR");
  // With the variable removed, the folder falls back to a fixed path below the home, which the
  // expected value shows is the scratch directory here.
  EXPECT_EQ(windowsFolder(), qubtest::scratchDir() + "/.local/share/qubra/windows");
}

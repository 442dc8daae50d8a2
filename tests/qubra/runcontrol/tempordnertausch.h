#pragma once

// A temp folder held by the program and swapped behind its back: the ways it is swapped, each
// with the cause the program's box names, and what the swapped folder holds, to see that
// nothing was written into it.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/paths.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/runcontrol/tempordner.h"
#include "tests/support/accesslist.h"
#include "tests/support/testenv.h"

namespace qubtest {

struct Tempordnertausch {
  const char* was;
  std::function<void(const std::string& temp)> tauschen;
  std::string grund;  // part of the box's text
};

inline const std::vector<Tempordnertausch>& Tempordnertausche() {
  namespace fs = std::filesystem;
  using E = platform::files::AccessEntry;
  static const std::vector<Tempordnertausch> t = {
      {"renamed away and replaced by another folder",
       [](const std::string& p) {
         fs::rename(p, p + ".weg");
         fs::create_directory(p);
       },
       "wurde seit dem Start durch einen anderen Ordner ersetzt"},
      {"replaced by a link",
       [](const std::string& p) {
         fs::rename(p, p + ".weg");
         fs::create_directory(p + ".anders");
         fs::create_directory_symlink(p + ".anders", p);
       },
       "ist seit dem Start eine symbolische Verknüpfung"},
      {"another user in its access list",
       [](const std::string& p) {
         ASSERT_TRUE(setAccessList(p, accessListBytes({{E::user, 7, 65534}}, 7)));
       },
       "Andere Benutzer dürfen seit dem Start in den temporären Ordner"},
  };
  return t;
}

// A fresh private QUBTemp under `name`, held as the program's temp folder; Tempverzeichnis and
// the paths lead to it.
inline std::string GehaltenerTempordnerNeu(const std::string& name) {
  const std::string temp = makeTempDir(name) + "/QUBTemp";
  std::filesystem::create_directory(temp);
  std::filesystem::permissions(temp, std::filesystem::perms::owner_all);
  qubra::Tempverzeichnis = temp;
  qubra::PfadeSetzen();
  std::string meldung;
  EXPECT_TRUE(qubra::TempordnerSichern(meldung));
  EXPECT_EQ(meldung, "");
  return temp;
}

// Every file in `ordner` with its bytes.
inline std::map<std::string, std::optional<std::string>> Ordnerinhalt(const std::string& ordner) {
  std::map<std::string, std::optional<std::string>> inhalt;
  for (const auto& e : std::filesystem::directory_iterator(ordner))
    inhalt[e.path().filename()] = platform::files::readFile(e.path().string());
  return inhalt;
}

// The swap `t` was refused: one box names its cause, the swapped `temp` still holds `dort`,
// and the program's temp folder has moved away from it.
inline ::testing::AssertionResult TauschAbgelehnt(
    const Tempordnertausch& t, const std::string& temp,
    const std::map<std::string, std::optional<std::string>>& dort) {
  const auto& boxen = platform::ui::Script::boxes();
  std::string fehler;
  if (boxen.size() != 1) fehler += "\n" + std::to_string(boxen.size()) + " boxes instead of one";
  const std::string text = boxen.empty() ? "" : boxen[0].text.toStdString();
  if (text.find(t.grund) == std::string::npos)
    fehler += "\nthe box does not name \"" + t.grund + "\": " + text;
  if (Ordnerinhalt(temp) != dort) fehler += "\nsomething was written into the swapped folder";
  if (qubra::Tempverzeichnis == temp) fehler += "\nTempverzeichnis still is the swapped folder";
  if (fehler.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << fehler;
}

}  // namespace qubtest

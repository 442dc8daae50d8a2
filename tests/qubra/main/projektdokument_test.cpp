// The project's document and clip: the files beside the project tried in order, the open dialog
// only when neither exists, and the error box when nothing started.
#include "qubra/main/projektdokument.h"

#include <gtest/gtest.h>

#include <strings.h>

#include <filesystem>
#include <map>
#include <vector>

#include "tests/support/testenv.h"

namespace qubra {
namespace {

TEST(Projektdokument, DokumentbasisEndetAmPunktDesDateinamens) {
  const std::pair<std::string, std::string> faelle[] = {
      {"/k/Versuch.prj", "/k/Versuch"},
      {"/k/kurs.neu/Versuch.prj", "/k/kurs.neu/Versuch"},
      {"/k/kurs.neu/Versuch", "/k/kurs.neu/Versuch"},
      {"/k/a.b.prj", "/k/a"},
      {"Versuch", "Versuch"},
  };
  for (const auto& [pfad, basis] : faelle) EXPECT_EQ(Dokumentbasis(pfad), basis) << pfad;
}

struct Fall {
  const char* name;
  std::vector<std::string> dateien;  // in the project folder
  std::vector<std::string> mitProgramm;
  std::optional<std::string> wahl;  // the open dialog's answer
  unsigned code;                    // what the application's start gives
  std::vector<std::string> gestartet;
  bool dialog;
  bool fehler;
};

TEST(Projektdokument, ProjektinfoStarten) {
  const Fall faelle[] = {
      {"htm beside",
       {"Versuch.htm", "Versuch.wri"},
       {".htm", ".wri"},
       {},
       33,
       {"Versuch.htm"},
       false,
       false},
      {"only wri, no application", {"Versuch.wri"}, {".htm"}, {}, 33, {}, false, true},
      {"wri with application", {"Versuch.wri"}, {".wri"}, {}, 33, {"Versuch.wri"}, false, false},
      {"start fails",
       {"Versuch.htm"},
       {".htm"},
       {},
       2,
       {
           "Versuch.htm",
       },
       false,
       true},
      {"neither, cancelled", {}, {".htm"}, std::nullopt, 33, {}, true, false},
      {"neither, chosen",
       {"anderes.htm"},
       {".htm"},
       "anderes.htm",
       33,
       {"anderes.htm"},
       true,
       false},
      {"neither, chosen without application", {"x.doc"}, {".htm"}, "x.doc", 33, {}, true, true},
      {"case of the name", {"VERSUCH.HTM"}, {".htm"}, {}, 33, {"VERSUCH.HTM"}, false, false},
  };
  int nummer = 0;
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const std::string ordner =
        qubtest::makeTempDir("fall" + std::to_string(++nummer) + "/kurs.neu");
    // The folder's own name would be the base if it were cut at the path's first ".".
    qubtest::writeFile(std::filesystem::path(ordner).parent_path().string() + "/kurs.htm", "");
    for (const std::string& d : f.dateien) qubtest::writeFile(ordner + "/" + d, "");
    std::vector<std::string> gestartet;
    std::vector<std::string> fehler;
    int dialoge = 0;
    TDokumentdienste d;
    d.Programm = [&](const std::string& datei) -> std::string {
      for (const std::string& e : f.mitProgramm)
        if (datei.size() >= e.size() &&
            strcasecmp(datei.c_str() + datei.size() - e.size(), e.c_str()) == 0)
          return "/usr/bin/betrachter";
      return {};
    };
    d.Ausfuehren = [&](const std::string& programm, const std::string& datei) {
      EXPECT_EQ(programm, "/usr/bin/betrachter");
      gestartet.push_back(std::filesystem::path(datei).filename().string());
      return f.code;
    };
    d.Oeffnen = [&](const TDokumentart& art) -> std::optional<std::string> {
      ++dialoge;
      EXPECT_STREQ(art.titel, "Projekt-Info starten");
      return f.wahl ? std::optional<std::string>(ordner + "/" + *f.wahl) : std::nullopt;
    };
    d.Fehler = [&](const std::string& text) { fehler.push_back(text); };
    ProjektdokumentStarten(Projektinfo, ordner + "/Versuch.prj", d);
    EXPECT_EQ(gestartet, f.gestartet);
    EXPECT_EQ(dialoge, f.dialog ? 1 : 0);
    EXPECT_EQ(fehler,
              f.fehler
                  ? std::vector<std::string>{"Es ist ein Fehler beim Laden der Informationsdatei "
                                             "aufgetreten!"}
                  : std::vector<std::string>{});
  }
}

// The clip tries its own extensions; without a project nothing happens.
TEST(Projektdokument, VideoclipUndOhneProjekt) {
  const std::string ordner = qubtest::makeTempDir("clip");
  qubtest::writeFile(ordner + "/Versuch.avi", "");
  std::vector<std::string> gestartet;
  TDokumentdienste d;
  d.Programm = [](const std::string&) { return std::string("/usr/bin/spieler"); };
  d.Ausfuehren = [&](const std::string&, const std::string& datei) {
    gestartet.push_back(datei);
    return 33u;
  };
  d.Oeffnen = [](const TDokumentart&) -> std::optional<std::string> {
    ADD_FAILURE() << "no dialog";
    return std::nullopt;
  };
  d.Fehler = [](const std::string& text) { ADD_FAILURE() << text; };
  ProjektdokumentStarten(Videoclip, ordner + "/Versuch.prj", d);
  EXPECT_EQ(gestartet, std::vector<std::string>{ordner + "/Versuch.avi"});
  ProjektdokumentStarten(Videoclip, "", d);
  EXPECT_EQ(gestartet.size(), 1u);
}

}  // namespace
}  // namespace qubra

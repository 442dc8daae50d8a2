// What the document-dialog tests share: scripted message boxes and a folder of documents.
#pragma once

#include <gtest/gtest.h>

#include <QString>

#include <string>

#include "platform/files/paths.h"
#include "platform/ui/messagebox.h"
#include "tests/support/testenv.h"
#include "tests/wirkon/files/dokumente.h"

namespace wirkon::dokumentdialoge::test {

// Each test gets a fresh fixture, so ordner is a new temporary folder per test. The message-box
// script is static, so it is cleared both before activation and after deactivation, and no test
// sees another test's boxes.
class Dialogtest : public ::testing::Test {
 protected:
  void SetUp() override {
    files::test::AllesRegistrieren();
    platform::ui::Script::clear();
    platform::ui::Script::activate();
  }
  void TearDown() override {
    platform::ui::Script::deactivate();
    platform::ui::Script::clear();
  }
  // Writes bytes into ordner under the given name and returns the joined path, which the tests
  // then type or list in the dialogs.
  std::string Datei(const std::string& name, const std::string& bytes) const {
    const std::string pfad = platform::files::join(ordner, name);
    qubtest::writeFile(pfad, bytes);
    return pfad;
  }
  // The texts of the boxes shown so far, separated by "|".
  static std::string Boxen() {
    std::string s;
    for (const auto& b : platform::ui::Script::boxes())
      s += (s.empty() ? "" : "|") + b.text.toStdString();
    return s;
  }

  std::string ordner = qubtest::makeTempDir("dokumente");
};

// A version-5 document with author, description and two keywords.
inline std::string Musterdokument() {
  files::TWKN_File w;
  w.Autor = "Jürgen";
  w.Beschreibung = "Räuber und Beute";
  w.Schlagwoerter = {"Ökologie", "Lotka"};
  w.ErstelltAm = 45000.5;
  std::string bytes;
  // The sink appends every written chunk to bytes and reports success for creation, writing and
  // commit, so Speichern serialises into this string instead of a file. The sink holds a
  // reference, so bytes must outlive Speichern.
  w.setFileSinkFactory([&bytes](const std::string&) {
    struct Sink : files::FileSink {
      explicit Sink(std::string& z) : ziel(z) {}
      bool created() const override { return true; }
      bool write(std::string_view b) override {
        ziel += b;
        return true;
      }
      bool commit() override { return true; }
      std::string& ziel;
    };
    return std::make_unique<Sink>(bytes);
  });
  // The fixed clock makes the stored change date deterministic: the open-dialog preview later
  // shows 45100.0 as 23.06.2023.
  w.setClock([] { return 45100.0; });
  // Vorbereiten with variant 5 precedes Speichern; when the result is opened again, it reports
  // Variante 5.
  w.Vorbereiten("muster.wkn", 5);
  w.Speichern();
  return bytes;
}

}  // namespace wirkon::dokumentdialoge::test

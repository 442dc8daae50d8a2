// The element properties dialog with its pages P1 and P2 over a real output window holding a
// line L, a graph window G with graf.dat plotting v over t, a bar display B showing V, a text T,
// a row vector R and a second line M, in this order, all inside the window.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "qubra/base/qubglob.h"
#include "qubra/dialogs/eigenschaftenform.h"
#include "qubra/dialogs/verbindungsseite.h"
#include "qubra/elements/elementarten.h"
#include "qubra/output/balkendarstellung.h"
#include "qubra/output/fqubrang.h"
#include "qubra/output/graphenfenster.h"
#include "tests/qubra/dialogs/dialogbedienung.h"
#include "tests/qubra/output/bereichstesthilfen.h"
#include "tests/qubra/output/editierfixture.h"

namespace qubtest {

class Verbindungsfixture : public Editierfixture {
 protected:
  // List positions of the elements.
  static constexpr int L = 0, G = 1, B = 2, T = 3, R = 4, M = 5;

  void SetUp() override {
    Editierfixture::SetUp();
    qubra::TEigenschaftenteile teile;
    qubra::VerbindungsseitenEintragen(teile);
    qubra::EigenschaftenformAnlegen(*form, teile);
    std::vector<std::string> zeilen;
    for (const char* v : {"t", "v", "w", "x"}) zeilen.push_back(datZeile(v, "", "0", "10"));
    writeFile(qubra::PfadTempDat, datMit(zeilen));
    ASSERT_TRUE(qubra::ArbeitslisteSchreiben());
    writeFile(qubra::PfadGrafDat, f20("v") + f20("t") + "\r\n");
    f = Fenster(gepuffert());
    Element(qubra::etLinie, {40, 40}, {140, 100}, "L");
    auto* graph = new qubra::TGraphenfenster({200, 20}, {320, 100}, qubra::FarbeSchwarz,
                                             qubra::FarbeWeiss, false, f);
    graph->Name = "G";
    f->Elemente().Hinzufuegen(graph);
    static_cast<qubra::TBalkendarstellung*>(Element(qubra::etBalken, {200, 130}, {320, 160}, "B"))
        ->Variable = "V";
    Element(qubra::etText, {20, 200}, {80, 220}, "T");
    Element(qubra::etReihenvektor, {360, 150}, {440, 190}, "R");
    Element(qubra::etLinie, {60, 150}, {160, 180}, "M");
  }
  void TearDown() override {
    Editierfixture::TearDown();
    EXPECT_EQ(qubra::eigenschaftenform, nullptr);
  }
  virtual bool gepuffert() const { return true; }

  qubra::TAnimationselement* Element(std::uint8_t typ, qubra::TPunkt p1, qubra::TPunkt p2,
                                     const std::string& name) {
    auto e = qubra::AnzeigeinstrumentErzeugen(typ, p1, p2, qubra::FarbeSchwarz, qubra::FarbeWeiss,
                                              false, f);
    if (!e)
      e = qubra::ElementErzeugen(typ, p1, p2, qubra::FarbeSchwarz, qubra::FarbeWeiss, false, f);
    e->Name = name;
    qubra::TAnimationselement* roh = e.release();
    f->Elemente().Hinzufuegen(roh);
    return roh;
  }
  qubra::TAnimationselement* El(int i) const { return An(*f, i); }
  qubra::TReihenvektor* Rv() const { return static_cast<qubra::TReihenvektor*>(El(R)); }

  // Opens the properties of element `i` with its point `punkt` picked (1 P1, 2 P2, 3 a row
  // vector's P3, the page P2) and runs `bedienen` once the dialog is set up. Abbruch puts the
  // opener's backup in the element's place: read it with El afterwards.
  void Oeffnen(int i, int punkt, const std::function<void(qubra::Teigenschaftenform&)>& bedienen) {
    EigenschaftenBedienen(*f, *El(i), punkt, bedienen);
  }

  qubra::Tgedit* f = nullptr;
};

}  // namespace qubtest

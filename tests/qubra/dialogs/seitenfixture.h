// The element properties dialog with its look and shape pages and the colour dialog, over a real
// output window (offscreen): elements made by kind, opened by popup or double click, and the
// window's pixels read from its work bitmap.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTest>

#include <functional>
#include <memory>
#include <string>

#include "platform/gdi/gdiobjects.h"
#include "qubra/dialogs/darstellungsseite.h"
#include "qubra/dialogs/eigenschaftenform.h"
#include "qubra/dialogs/farbdialog.h"
#include "qubra/dialogs/formseiten.h"
#include "qubra/dialogs/pfeilseiten.h"
#include "qubra/dialogs/verbindungsseite.h"
#include "qubra/elements/elementarten.h"
#include "tests/qubra/dialogs/dialogbedienung.h"
#include "tests/qubra/output/editierfixture.h"

namespace qubtest {

class Seitenfixture : public Editierfixture {
 protected:
  void SetUp() override {
    Editierfixture::SetUp();
    qubra::TEigenschaftenteile teile;
    qubra::DarstellungsseiteEintragen(teile);
    qubra::FormseitenEintragen(teile);
    qubra::PfeilseitenEintragen(teile);
    qubra::VerbindungsseitenEintragen(teile);
    qubra::EigenschaftenformAnlegen(*form, teile);
    qubra::FarbdialogAnlegen(*form);
    f = Fenster();
  }
  void TearDown() override {
    Editierfixture::TearDown();
    EXPECT_EQ(qubra::eigenschaftenform, nullptr);
  }

  qubra::TAnimationselement* Element(std::uint8_t typ, qubra::TPunkt p1, qubra::TPunkt p2,
                                     const std::string& name,
                                     qubra::TFarbe fuellfarbe = qubra::FarbeWeiss) {
    auto e = qubra::ElementErzeugen(typ, p1, p2, qubra::FarbeSchwarz, fuellfarbe, false, f);
    e->Name = name;
    qubra::TAnimationselement* roh = e.release();
    f->Elemente().Hinzufuegen(roh);
    return roh;
  }

  // Opens the properties of the element at list position `i` from its popup, or with a double
  // click at `klick` inside it, and runs `bedienen` once the dialog is set up; the dialog is
  // cancelled afterwards unless `bedienen` ended it. Read the element from the list again
  // afterwards: cancelling puts the opener's backup in its place.
  void Oeffnen(int i, const std::function<void(qubra::Teigenschaftenform&)>& bedienen,
               const qubra::TPunkt* klick = nullptr) {
    qubra::TAnimationselement& e = *An(*f, i);
    if (!klick) {
      EigenschaftenBedienen(*f, e, 0, bedienen);
      return;
    }
    e.Ausgewaehlt = 1;
    f->AktuellesElementSetzen(&e);
    Dialogbedienung bedienung(bedienen);
    QTest::mouseDClick(f, Qt::LeftButton, {}, QPoint(klick->x, klick->y));
    EXPECT_TRUE(bedienung.gelaufen());
  }

  // The window's pixel as drawn, after a redraw.
  qubra::TFarbe Pixel(int x, int y) {
    f->Ablauf().NeuZeichnen();
    return platform::gdi::fromQRgb(f->Ablauf().Arbeitsbitmap.pixel(x, y));
  }

  qubra::Tgedit* f = nullptr;
};

}  // namespace qubtest

#pragma once

// The fixture of the instrument tests that draw without a window: fresh temp folder and unit
// state, a window stand-in for the element, a white picture with its device context and, on
// demand, a single output variable x with its limits and its value table.

#include <gtest/gtest.h>

#include <QImage>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/gdi/devicecontext.h"
#include "platform/text/real48.h"
#include "qubra/base/ausgabewerte.h"
#include "qubra/base/lvutils.h"
#include "qubra/base/qubglob.h"
#include "qubra/elements/animationselement.h"
#include "qubra/output/fqubrang.h"
#include "qubra/output/geditablauf.h"
#include "tests/qubra/elements/fensterattrappe.h"
#include "tests/qubra/output/bereichstesthilfen.h"
#include "tests/support/testenv.h"

namespace qubtest {

class Instrumentfixture : public ::testing::Test {
 protected:
  void SetUp() override {
    bereichsumgebungEinrichten();
    qubra::resetLvutils();
    qubra::resetAusgabewerte();
    qubra::AnimationselementGlobaleZuruecksetzen();
    qubra::Bereichstabelle = {};
    bild.fill(platform::gdi::toQRgb(qubra::FarbeWeiss));
  }
  void TearDown() override {
    qubra::Ausgabewerte = qubra::Ausgabeverzeichnis = nullptr;
    qubra::resetAusgabewerte();
    qubra::Bereichstabelle = {};
    qubra::AnimationselementGlobaleZuruecksetzen();
  }

  // temp.dwk with the variable x in these limits, the range table and a value table for x.
  void VariableXEinrichten(const std::string& unten, const std::string& oben) {
    writeFile(qubra::PfadTempDwk, crlf({"Standard", dwkZeile("x", "", unten, oben)}));
    writeFile(qubra::PfadKernarryInc, "  ausgabe1: array[1..1     ] of real;\r\n");
    writeFile(qubra::PfadKernvarsInc, "{PV001}var x: real;\r\n");
    qubra::BereichstabelleFuellen(qubra::Bereichstabelle);
    tabelle = std::make_unique<qubra::TAusgabeWerte>(true);
    qubra::Ausgabewerte = qubra::Ausgabeverzeichnis = tabelle.get();
  }
  // x takes the value in the value table.
  void XWert(double x) {
    std::uint8_t b[6];
    platform::Real48::fromDouble(x).write(b);
    tabelle->WerteUebernehmen(std::string_view(reinterpret_cast<const char*>(b), 6));
  }

  qubra::TFensterattrappe fenster;
  std::unique_ptr<qubra::TAusgabeWerte> tabelle;
  QImage bild{640, 400, QImage::Format_RGB32};
  platform::gdi::DeviceContext dc{bild};
};

}  // namespace qubtest

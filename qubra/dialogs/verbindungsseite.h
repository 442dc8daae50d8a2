// The pages P1 and P2 of the element properties dialog: the handlers of their point-connection
// frame that write the page's binding into the element. Page P1 edits P1's binding, page P2 the
// dialog's VerbindungSeite2 (P2's, a row vector's P3's). Each handler first runs the frame's
// own rule for the control, then writes, rescales and checks the axes placed in a window, whose
// result goes into the page's two validity flags.
#pragma once

#include <cstdint>
#include <functional>

#include "qubra/dialogs/eigenschaftenform.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace qubra {

class TfrPunktverbindung;
class TPunktverbindung;

// Holds a flag at 1 for the time of a filling and gives the previous value back.
class TAktualisierung {
 public:
  explicit TAktualisierung(std::uint8_t& flag) : flag_(flag), vorher_(flag) { flag_ = 1; }
  ~TAktualisierung() { flag_ = vorher_; }
  TAktualisierung(const TAktualisierung&) = delete;
  TAktualisierung& operator=(const TAktualisierung&) = delete;
  std::uint8_t Vorher() const { return vorher_; }

 private:
  std::uint8_t& flag_;
  std::uint8_t vorher_;
};

class TVerbindungsseite : public TEigenschaftenteil {
 public:
  TVerbindungsseite(Teigenschaftenform& dialog, bool seiteP1);

  // The binding is absolute when the dialog becomes active: the write rule sets the flags.
  void AchsenPruefen() override { cAbsolutXChange(); }

  // ---- Absolute connection ----
  void babsolutClick();
  // The write rule, then the in-window check.
  void cAbsolutXChange();
  void cAbsolutEditChange(bool y);
  void cAbsolutInChange(bool y);
  void cAbsolutGraphChange(bool y);
  void rAbsolutBereichClick(bool y);
  void cAbsolutAlternativeSkalierungClick(bool y);
  void rKartesischClick();

  // ---- Zero point ----
  void bAbsolutAbsNullpunktSetzenClick();
  void bAbsolutRelNullpunktClick();
  void cAbsolutRelNullpunktChange();
  void cAbsolutRelNullpunktPunktChange();
  void bAbsolutWaehlenClick();
  void bAbsolutNullpunktLoeschenClick();
  // The reopened dialog applies a pick of the absolute or the relative zero point, or of the
  // follower's target.
  void AuswahlAnwenden(std::uint8_t auswahlmodus) override;

  // ---- The other kinds (verbindungsarten.cpp) ----
  void bfixiertClick();
  void cFixiertBildhintergrundClick();
  void bkonstanteformClick();
  void brelativClick();
  void cdxChange();
  void bnachlaeuferClick();
  void cNachlaeuferElementChange();
  void cNachlaeuferPunktChange();
  void bNachlaeuferWaehlenClick();
  // "Relati&v zu": an absolute binding measured from the element's own other point.
  void bRelativZuClick();

  TfrPunktverbindung& Rahmen() const { return rahmen_; }
  TPunktverbindung& Verbindung() const;

 private:
  // The controls of one axis.
  struct TAchse {
    QComboBox *liste, *wie, *in, *graph;
    QLineEdit* faktor;
    QCheckBox* alternative;
    QLabel *label, *alternativlabel, *graphlabel;
    QFrame* panel;
    QRadioButton *bereich, *imFenster, *wieAndere;
  };
  TAchse Achse(bool y) const;
  std::uint8_t& Gueltig(bool y) const;
  void Uebernehmen();
  void AchseSchreiben(bool y);
  void AchseZeigen(bool y);
  void AlternativeAbgleichen(bool y);
  void ImFensterPruefen(bool y);
  void Neuzeichnen();

  // The page's point: P1, or on page P2 P2 (a row vector's P3).
  TPunkt& Punkt() const;
  // The zero point's controls from the binding, and the axis lists' first entry: "[ konstant ]"
  // for an automatic zero point, else "[ Versatz ]".
  void NullpunktZeigen();
  // The first entry of both axis lists, then the frame's label rule.
  void ErstenEintragSetzen(bool versatz);
  // An axis showing "[ Versatz ]": the factor edit shows the point's pixel offset from the zero
  // point, and while the page is filled the offset is written from it.
  void VersatzZeigen(bool y);
  // The factor edit := the point's pixel offset from the zero point, its handler quiet.
  void VersatzTextSetzen(bool y);
  // The write rule for an axis showing "[ Versatz ]".
  void VersatzSchreiben(bool y);
  void VersatzFelderSchreiben(bool y);
  // The reference list's entry for element `index` (its change handler runs), then the point
  // list's entry for `punkt`.
  void BezugZeigen(std::int32_t index, std::uint8_t punkt);
  // Runs `aktion` with the page's point as the element's only picked point; `zurueck`: the
  // picked flags get their values back afterwards.
  void MitSeitenpunkt(const std::function<void()>& aktion, bool zurueck = true);
  // Rescales the element and its dependent scales, and redraws.
  void NeuBerechnen();
  std::uint8_t& SeitenGewaehlt() const;

  // The absolute defaults of a binding that was of another kind; `mitFaktoren`: the factors too.
  void AbsolutVorgaben(bool mitFaktoren);
  // The other kinds' controls taken over from the frame (verbindungsarten.cpp).
  void ArtenAnbinden();
  // No axis is placed in a window: both validity flags 1, and OK is checked again.
  void OhneAchsenpruefung();
  // Whether the fixed group offers drawing into the background, and what its box shows.
  void HintergrundZeigen();
  // The follower's point list for the target's kind and its entry for `code`.
  void NachlaeuferpunktZeigen(std::uint8_t code);
  // The follower's pick applied: the picked target and point bound and shown.
  void NachlaeuferAuswahlAnwenden();
  // The element's other point: P2 (a row vector's P3) on page P1, P1 on page P2.
  TPunktverbindung& AndereVerbindung() const;

  Teigenschaftenform& dialog_;
  TfrPunktverbindung& rahmen_;
  bool seiteP1_;
};

// The parts of the pages P1 and P2, for DialogeAnbinden.
void VerbindungsseitenEintragen(TEigenschaftenteile& teile);

}  // namespace qubra

// The point-connection frame: the editor of how one point of an element is bound. The element
// properties dialog embeds it on its pages P1 and P2. The frame owns its controls and the purely
// visual rules between them; it never touches an element. Its handlers are public: the dialog
// takes a control over by disconnecting it from the frame (QObject::disconnect(control, nullptr,
// frame, nullptr)) and connecting a handler of its own, which runs the frame's handler first and
// then writes the binding. Combo boxes report only the user's changes, as their handlers expect;
// buttons and boxes set in code report through platform::ui::setCheckedWithClick.
#pragma once

#include <QFrame>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/gdiobjects.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QToolButton;

namespace qubra {

class TObjektliste;

// The 7 x 7 glyph of a kind button: the point marker of connection kind `art` at (3, 3), as an
// output window draws it, unlabelled and not picked.
platform::gdi::Bitmap Verbindungsglyphe(std::uint8_t art);

// Connects `h` to the user's changes of a list, its choices and its typing; changes made in code
// do not call it.
void BeiAenderung(QComboBox* c, QObject* ziel, const std::function<void()>& h);

class TfrPunktverbindung : public QFrame {
 public:
  explicit TfrPunktverbindung(QWidget* eltern = nullptr);

  // ---- Lists ----

  // Fills the frame's lists from temp.dwk and the window's elements, and the dialog's scale
  // reference list `skalaReferenzName` (nullptr: none).
  void VerbindungslistenFuellen(const TObjektliste& elemente, QComboBox* skalaReferenzName);
  // The point list of a followed element of kind `typ`, and of a relative zero point of that kind
  // (a graph window lists the entries of `cAbsolutXGraph`).
  void NachlaeuferPunkteFuellen(std::uint8_t typ);
  void RelNullpunktPunkteFuellen(std::uint8_t typ);

  // ---- Page sizing ----

  // The visible group box's right edge within the frame.
  int Gruppenrechts() const;
  // On every kind button: the page control takes the width of the visible group box plus 116,
  // the dialog's client the page control's width plus 16.
  void SeiteAnpassen(QWidget& seiten, QWidget& dialog) const;
  // When the page shows: the widths as above, the page control's height 258 (more when the frame
  // needs it), the client 76 higher; the follower's names toggle goes up.
  void SeiteZeigen(QWidget& seiten, QWidget& dialog);

  // ---- Handlers ----

  void bfixiertClick();
  void brelativClick();
  void babsolutClick();
  void bRelativZuClick();
  void bkonstanteformClick();
  void bnachlaeuferClick();
  void rAbsolutXWieYClick();
  void rAbsolutYWieXClick();
  void cAbsolutXInChange();
  void cAbsolutYInChange();
  void bAbsolutRelNullpunktClick();
  void bAbsolutAbsNullpunktSetzenClick();
  void bAbsolutNullpunktLoeschenClick();
  void cAbsolutXChange();
  void cRelativDxChange();
  void bAbsolutWaehlenClick();
  void cAbsolutAlternativeSkalierungXClick();
  void cAbsolutAlternativeSkalierungYClick();
  void lAbsolutAlternativeSkalierungXClick();
  void lAbsolutAlternativeSkalierungYClick();
  void rKartesischClick();

  // ---- Controls ----

  QButtonGroup* Artknoepfe;
  QToolButton *bfixiert, *babsolut, *brelativ, *bRelativZu, *bkonstanteform, *bnachlaeufer;
  QGroupBox *xFixiert, *xabsolut, *xrelativ, *xKonstanteForm, *xnachlaeufer;

  QCheckBox* cFixiertBildhintergrund;
  QLabel* lFixiertBildhintergrund;

  QLabel* lKonstanteForm;

  QLabel *lRelativDx, *lRelativDy;
  QComboBox *cRelativDx, *cRelativDy;
  QLabel *lRelativFaktorDx, *lRelativFaktorDy;
  QLineEdit *eRelativFaktorDx, *eRelativFaktorDy;

  QLabel *lNachlaeuferElement, *lNachlaeuferPunkt;
  QComboBox *cNachlaeuferElement, *cNachlaeuferPunkt;
  QToolButton* bNachlaeuferWaehlen;
  QToolButton* bNachlaeuferElementnamenZeigen;

  QLabel* lKoordinatensystem;
  QRadioButton *rKartesisch, *rPolar;
  QLabel *lx, *ly;
  QComboBox *cAbsolutX, *cAbsolutY;
  QLabel *labsolutfaktorx, *labsolutfaktory;
  QLineEdit *eAbsolutFaktorX, *eAbsolutFaktorY;
  QCheckBox *cAbsolutAlternativeSkalierungX, *cAbsolutAlternativeSkalierungY;
  QLabel *lAbsolutAlternativeSkalierungX, *lAbsolutAlternativeSkalierungY;
  QComboBox *cAbsolutXWie, *cAbsolutYWie;
  QFrame *pX, *pY;
  QRadioButton *rAbsolutXBereich, *rAbsolutXIn, *rAbsolutXWieY;
  QRadioButton *rAbsolutYBereich, *rAbsolutYIn, *rAbsolutYWieX;
  QComboBox *cAbsolutXIn, *cAbsolutYIn, *cAbsolutXGraph, *cAbsolutYGraph;
  QLabel *lAbsolutXGraph, *lAbsolutYGraph;
  QLabel* lAbsolutPhiNull;
  QSpinBox* eAbsolutPhiNull;
  QToolButton* bAbsolutElementnamenZeigen;
  QToolButton* bAbsolutNullpunktLoeschen;
  QToolButton* bAbsolutAbsNullpunktSetzen;
  QToolButton* bAbsolutRelNullpunkt;
  QLabel* labsolutrelnullpunkt;
  QComboBox* cAbsolutRelNullpunkt;
  QToolButton* bAbsolutWaehlen;
  QLabel* lAbsolutRelNullpunktPunkt;
  QComboBox* cAbsolutRelNullpunktPunkt;
  QFrame *bevelAbsolut1, *bevelAbsolut2;

 private:
  void ArtZeigen(QToolButton* knopf, QGroupBox* gruppe);
  void AlternativeRegel(QCheckBox* box, QComboBox* wie, QComboBox* achse);
  void KnopfglyphenZeichnen();
  void Anordnen();
};

}  // namespace qubra

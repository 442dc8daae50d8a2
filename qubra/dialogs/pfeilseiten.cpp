/*
 * Builds the property-dialog pages for the clock, the two wide-arrow kinds and the rectangle
 * chain, and registers their factories under page names. Each page follows the same order. The
 * constructor lays out controls on the page widget and binds their change signals with that widget
 * as context. VariablenlistenFuellen fills the name lists, Einrichten copies the element into the
 * controls, and the change handler copies the controls back into the element and redraws. Handlers
 * return while the dialog's Aktualisierung is set or its element is not the page's type. One
 * wide-arrow class serves both arrow kinds; a flag chooses between the component rows and the
 * fixed-length box.
 */
#include "qubra/dialogs/pfeilseiten.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <tuple>
#include <utility>

#include "platform/text/real48.h"
#include "platform/ui/textedits.h"
#include "qubra/base/lvutils.h"
#include "qubra/dialogs/seitenhelfer.h"
#include "qubra/elements/animationselement.h"
#include "qubra/elements/elementfenster.h"
#include "qubra/elements/pfeilformen.h"
#include "qubra/elements/punktverbindung.h"
#include "qubra/elements/uhrtextskala.h"
#include "qubra/frame/spinedit.h"

namespace qubra {

using platform::Real48;

namespace {

// A list of variable names `breite` pixels wide, or wider where the constant, its first entry
// when `mitKonstant`, needs it.
QComboBox* Namenliste(QWidget* seite, const char* name, int breite, bool mitKonstant) {
  auto* c = new QComboBox(seite);
  c->setObjectName(QString::fromLatin1(name));
  NamenlisteEinrichten(c);
  ListenbreiteSetzen(c, breite, mitKonstant ? QStringList{Konstantentext()} : QStringList{});
  return c;
}

QLineEdit* Faktorfeld(QWidget* seite, const char* name, const char* text, int breite) {
  auto* e = new QLineEdit(QString::fromLatin1(text), seite);
  e->setObjectName(QString::fromLatin1(name));
  platform::ui::restrictToNumberKeys(e);
  BreiteSetzen(e, breite);
  return e;
}

SpinEdit* Drehfeld(QWidget* seite, const char* name, int maximum, int wert, int breite) {
  auto* e = new SpinEdit(seite, 0, maximum, SpinEdit::Typing::DigitsOnly);
  e->setObjectName(QString::fromLatin1(name));
  e->setValue(wert);
  BreiteSetzen(e, breite);
  return e;
}

void FeldSetzen(QLineEdit* e, double wert) {
  // Signals are blocked so that showing a value does not run the change handler and write it back.
  // The value is written with three decimals, matching defaults such as 60.000.
  const QSignalBlocker still(e);
  e->setText(QString::fromStdString(ZahlAlsText(wert, 3)));
}

void Binden(QComboBox* c, QObject* ziel, const std::function<void()>& handler) {
  // currentTextChanged fires for changes made in code as well as by the user. With the page widget
  // as context, the connection ends when the page is destroyed.
  QObject::connect(c, &QComboBox::currentTextChanged, ziel, handler);
}

void Binden(QLineEdit* e, QObject* ziel, const std::function<void()>& handler) {
  QObject::connect(e, &QLineEdit::textChanged, ziel, handler);
}

void Binden(SpinEdit* e, QObject* ziel, const std::function<void()>& handler) {
  QObject::connect(e, &SpinEdit::valueChanged, ziel, handler);
}

// Recomputes the element's own scaling first, then the scales in its window that depend on it.
// Without a window, only the first step runs.
void AbhaengigeNachfuehren(TAnimationselement& e) {
  e.SkalierungBerechnen();
  if (e.Fenster) e.AbhaengigeSkalenAktualisieren(e.Fenster->Elemente());
}

}  // namespace

// ---- P2/Uhr ----

TUhrseite::TUhrseite(Teigenschaftenform& dialog, QWidget& seite) : dialog_(dialog) {
  cUhrGekoppeltAn = Namenliste(&seite, "cUhrGekoppeltAn", 88, true);
  eUhrVollkreis = Faktorfeld(&seite, "eUhrVollkreis", "60.000", 88);
  QGridLayout* raster = Seitenraster(&seite);
  Zelle(raster, Seitenbeschriftung(QStringLiteral("&Gekoppelt an:"), cUhrGekoppeltAn, &seite), 0,
        0);
  Zelle(raster, cUhrGekoppeltAn, 0, 1);
  Zelle(raster, Seitenbeschriftung(QStringLiteral("&Vollkreis entspricht:"), eUhrVollkreis, &seite),
        1, 0);
  Zelle(raster, eUhrVollkreis, 1, 1);
  RasterAbschliessen(raster);
  Binden(cUhrGekoppeltAn, &seite, [this] { cUhrGekoppeltAnChange(); });
  Binden(eUhrVollkreis, &seite, [this] { cUhrGekoppeltAnChange(); });
}

void TUhrseite::VariablenlistenFuellen(const std::vector<std::string>& namen) {
  VariablenlisteFuellen(cUhrGekoppeltAn, namen, true);
}

void TUhrseite::Einrichten() {
  auto* u = dynamic_cast<TUhr*>(dialog_.Element);
  if (!u) return;
  TPunktverbindung& v = *u->VerbindungP2;
  // A variable of "*" resets the full-circle factor to 60 before it is shown.
  VariableZeigen(cUhrGekoppeltAn, v.XVariable);
  if (v.XVariable == "*") v.XFaktor = Real48::fromDouble(60);
  FeldSetzen(eUhrVollkreis, v.XFaktor.toDouble());
  // Einrichten writes to the element. When the list has entries, the element takes the shown text,
  // cut to 20 characters, as its variable and becomes absolute, before the user changes anything.
  if (cUhrGekoppeltAn->count() > 0) {
    v.XVariable = cUhrGekoppeltAn->currentText().left(20).toStdString();
    v.Art = vaAbsolut;
  }
}

void TUhrseite::cUhrGekoppeltAnChange() {
  auto* u = dynamic_cast<TUhr*>(dialog_.Element);
  if (dialog_.Aktualisierung || !u) return;
  TPunktverbindung& v = *u->VerbindungP2;
  // Both the list and the full-circle field lead here. The element becomes absolute with the
  // list's text cut to 20 characters as its variable, and the field parsed by TextAlsZahl as its
  // factor.
  v.Art = vaAbsolut;
  v.XVariable = cUhrGekoppeltAn->currentText().left(20).toStdString();
  v.XFaktor = Real48::fromDouble(TextAlsZahl(eUhrVollkreis->text().toStdString()));
  AbhaengigeNachfuehren(*u);
  dialog_.Neuzeichnen();
}

// ---- P2/Breitpfeil and Breitpfeil ----

TBreitpfeilseite::TBreitpfeilseite(Teigenschaftenform& dialog, QWidget& seite, bool komponenten)
    : dialog_(dialog), komponenten_(komponenten) {
  QGridLayout* raster = Seitenraster(&seite);
  int y = 0;
  // Adds one row: a variable list that can hold the constant, in column 1, and a factor field in
  // column 3, each with its label before it. It returns both for std::tie.
  const auto zeile = [&](const char* liste, const QString& text, const char* faktor,
                         const QString& faktortext) {
    QComboBox* c = Namenliste(&seite, liste, 84, true);
    QLineEdit* e = Faktorfeld(&seite, faktor, "1.000", 44);
    Zelle(raster, Seitenbeschriftung(text, c, &seite), y, 0);
    Zelle(raster, c, y, 1);
    Zelle(raster, Seitenbeschriftung(faktortext, e, &seite), y, 2);
    Zelle(raster, e, y, 3);
    ++y;
    return std::pair{c, e};
  };
  // Only the component variant has the x and y rows. In the other variant those members stay unset
  // and are skipped wherever they are bound or filled.
  if (komponenten) {
    std::tie(cBreitpfeilXKomponente, eBreitpfeilFaktorX) =
        zeile("cBreitpfeilXKomponente", QStringLiteral("&x-Komponente:"), "eBreitpfeilFaktorX",
              QStringLiteral("&Faktor:"));
    std::tie(cBreitpfeilYKomponente, eBreitpfeilFaktorY) =
        zeile("cBreitpfeilYKomponente", QStringLiteral("&y-Komponente:"), "eBreitpfeilFaktorY",
              QStringLiteral("Fa&ktor:"));
  }
  std::tie(cBreite, eFaktorBreite) =
      zeile(komponenten ? "cBreitpfeilBreite" : "cBreitpfeilNeuBreite",
            QStringLiteral("&Breite geb. an:"),
            komponenten ? "eBreitpfeilFaktorBreite" : "eBreitpfeilNeuFaktorBreite",
            QStringLiteral("Fak&tor:"));
  // The sizes below the variables, a little apart from them.
  raster->setRowMinimumHeight(y++, 4);
  // The edit width runs from 0 to 1000 and starts at 20. The length below has the same range and
  // starts at 70.
  eEditierbreite =
      Drehfeld(&seite, komponenten ? "eBreitpfeilEditierbreite" : "eBreitpfeilNeuEditierBreite",
               1000, 20, 60);
  Zelle(raster, Seitenbeschriftung(QStringLiteral("&Editierbreite:"), eEditierbreite, &seite), y,
        0);
  Zelle(raster, eEditierbreite, y, 1);
  eLaenge =
      Drehfeld(&seite, komponenten ? "eBreitpfeilLaenge" : "eBreitpfeilNeuLaenge", 1000, 70, 60);
  // The component variant labels the length. The other variant puts a check box in that place,
  // which Aenderung maps to LaengeFest.
  if (komponenten) {
    Zelle(raster, Seitenbeschriftung(QStringLiteral("&Länge:"), eLaenge, &seite), y + 1, 0);
  } else {
    cBreitpfeilNeuLaenge = new QCheckBox(QStringLiteral("Länge:"), &seite);
    cBreitpfeilNeuLaenge->setObjectName(QStringLiteral("cBreitpfeilNeuLaenge"));
    Zelle(raster, cBreitpfeilNeuLaenge, y + 1, 0);
  }
  Zelle(raster, eLaenge, y + 1, 1);
  // The pivot: an arrow drawn by three labels, the foot and the middle marked by the buttons.
  pDrehpunkt = new QFrame(&seite);
  pDrehpunkt->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  pDrehpunkt->setFixedSize(100, 40);
  auto* drehpunkt = new QVBoxLayout;
  drehpunkt->setSpacing(2);
  drehpunkt->addWidget(Seitenbeschriftung(QStringLiteral("&Drehpunkt:"), pDrehpunkt, &seite));
  drehpunkt->addWidget(pDrehpunkt);
  raster->addLayout(drehpunkt, y, 2, 2, 2, Qt::AlignLeft | Qt::AlignTop);
  RasterAbschliessen(raster);
  // The three labels are placed by hand 30 pixels apart from x = 6: shaft parts at 6 and 36, the
  // head at 66. The buttons at x 2 and 32 sit under the foot and the middle.
  int x = 6;
  for (const char* teil : {"____", "____", ">"}) {
    auto* l = new QLabel(QString::fromLatin1(teil), pDrehpunkt);
    l->move(x, 2);
    x += 30;
  }
  rDrehungFuss = new QRadioButton(pDrehpunkt);
  rDrehungFuss->setObjectName(
      QString::fromLatin1(komponenten ? "rBreitpfeilDrehungFuss" : "rBreitpfeilNeuDrehungFuss"));
  rDrehungFuss->setGeometry(2, 18, 20, 20);
  rDrehungFuss->setChecked(true);
  rDrehungMitte = new QRadioButton(pDrehpunkt);
  rDrehungMitte->setObjectName(
      QString::fromLatin1(komponenten ? "rBreitpfeilDrehungMitte" : "rBreitpfeilNeuDrehungMitte"));
  rDrehungMitte->setGeometry(32, 18, 20, 20);
  pDrehpunkt->findChildren<QLabel*>().front()->setBuddy(rDrehungFuss);

  QObject* ziel = &seite;
  const auto handler = [this] { Aenderung(); };
  // Controls missing from this variant are nullptr and are skipped.
  for (QComboBox* c : {cBreitpfeilXKomponente, cBreitpfeilYKomponente, cBreite})
    if (c) Binden(c, ziel, handler);
  for (QLineEdit* e : {eBreitpfeilFaktorX, eBreitpfeilFaktorY, eFaktorBreite})
    if (e) Binden(e, ziel, handler);
  Binden(eEditierbreite, ziel, handler);
  Binden(eLaenge, ziel, handler);
  // Buttons use clicked, which setChecked does not emit, so checking them in Einrichten does not
  // call Aenderung.
  for (QAbstractButton* b :
       {static_cast<QAbstractButton*>(rDrehungFuss), static_cast<QAbstractButton*>(rDrehungMitte),
        static_cast<QAbstractButton*>(cBreitpfeilNeuLaenge)})
    if (b) QObject::connect(b, &QAbstractButton::clicked, ziel, handler);
}

TBreitpfeilBasis* TBreitpfeilseite::Pfeil() const {
  TAnimationselement* e = dialog_.Element;
  // Answers only for this page's arrow kind, checked through Typ before the cast.
  if (!e || e->Typ != (komponenten_ ? etBreitpfeil : etBreitpfeilNeu)) return nullptr;
  return dynamic_cast<TBreitpfeilBasis*>(e);
}

void TBreitpfeilseite::VariablenlistenFuellen(const std::vector<std::string>& namen) {
  for (QComboBox* c : {cBreitpfeilXKomponente, cBreitpfeilYKomponente, cBreite})
    if (c) VariablenlisteFuellen(c, namen, true);
}

void TBreitpfeilseite::Einrichten() {
  TBreitpfeilBasis* p = Pfeil();
  if (!p) return;
  if (komponenten_) {
    const TPunktverbindung& v = *p->VerbindungP2;
    VariableZeigen(cBreitpfeilXKomponente, v.XVariable);
    VariableZeigen(cBreitpfeilYKomponente, v.YVariable);
    FeldSetzen(eBreitpfeilFaktorX, v.XSkala.toDouble());
    FeldSetzen(eBreitpfeilFaktorY, v.YSkala.toDouble());
  }
  ListentextZeigen(cBreite, p->BreiteVariable, nullptr);
  FeldSetzen(eFaktorBreite, p->BreiteFaktor.toDouble());
  // The spin edits' signals are blocked while they are set; the factor fields block theirs inside
  // FeldSetzen.
  const QSignalBlocker still1(eEditierbreite), still2(eLaenge);
  eEditierbreite->setValue(p->Editierbreite);
  const double laenge = std::round(p->Laenge.toDouble());
  // The length is rounded, then clamped to ±1e9 before the cast to int, so a NaN or infinite
  // length shows 0 and a huge one stays within int. For example, 70.6 shows 71; the spin edit's
  // range limits the value further.
  eLaenge->setValue(std::isfinite(laenge) ? static_cast<int>(std::clamp(laenge, -1e9, 1e9)) : 0);
  (p->Drehpunkt ? rDrehungMitte : rDrehungFuss)->setChecked(true);
  if (cBreitpfeilNeuLaenge) cBreitpfeilNeuLaenge->setChecked(p->LaengeFest != 0);
}

void TBreitpfeilseite::Aenderung() {
  TBreitpfeilBasis* p = Pfeil();
  if (dialog_.Aktualisierung || !p) return;
  const auto zahl = [](const QLineEdit* e) {
    return Real48::fromDouble(TextAlsZahl(e->text().trimmed().toStdString()));
  };
  if (komponenten_) {
    TPunktverbindung& v = *p->VerbindungP2;
    v.Art = vaAbsolut;
    v.XVariable = Listentext(cBreitpfeilXKomponente);
    v.XSkala = zahl(eBreitpfeilFaktorX);
    v.YVariable = Listentext(cBreitpfeilYKomponente);
    v.YSkala = zahl(eBreitpfeilFaktorY);
  }
  p->BreiteVariable = Listentext(cBreite);
  p->BreiteFaktor = zahl(eFaktorBreite);
  p->Editierbreite = eEditierbreite->value();
  // Breite follows the edit width, and Laenge takes the spin edit's integer value.
  p->Breite = Real48::fromDouble(eEditierbreite->value());
  p->Laenge = Real48::fromDouble(eLaenge->value());
  // 1 marks the pivot in the middle, 0 at the foot.
  p->Drehpunkt = rDrehungMitte->isChecked() ? 1 : 0;
  if (cBreitpfeilNeuLaenge) p->LaengeFest = cBreitpfeilNeuLaenge->isChecked() ? 1 : 0;
  dialog_.Neuzeichnen();
  AbhaengigeNachfuehren(*p);
}

// ---- Rechteckkette ----

TRechteckketteseite::TRechteckketteseite(Teigenschaftenform& dialog, QWidget& seite)
    : dialog_(dialog) {
  crechteckketteanzahl = Namenliste(&seite, "crechteckketteanzahl", 100, false);
  eRechteckketteFaktorLaenge = Faktorfeld(&seite, "eRechteckketteFaktorLaenge", "1", 44);
  cRechteckketteLiniendicke = new QComboBox(&seite);
  cRechteckketteLiniendicke->setObjectName(QStringLiteral("cRechteckketteLiniendicke"));
  cRechteckketteRechteckBreite = new QComboBox(&seite);
  cRechteckketteRechteckBreite->setObjectName(QStringLiteral("cRechteckketteRechteckBreite"));
  cRechteckketteRechteckBreite->setEditable(true);
  cRechteckketteRechteckBreite->setInsertPolicy(QComboBox::NoInsert);
  GanzzahlfilterSetzen(cRechteckketteRechteckBreite);
  for (QComboBox* c : {cRechteckketteLiniendicke, cRechteckketteRechteckBreite})
    ListenbreiteSetzen(c, 100, {QStringLiteral("(auto)")});

  QGridLayout* raster = Seitenraster(&seite);
  const std::pair<QString, QWidget*> zeilen[] = {
      {QStringLiteral("An&zahl der Rechtecke:"), crechteckketteanzahl},
      {QStringLiteral("&Faktor f Rechtecklänge:"), eRechteckketteFaktorLaenge},
      {QStringLiteral("&Liniendicke:"), cRechteckketteLiniendicke},
      {QStringLiteral("&Rechteckbreite:"), cRechteckketteRechteckBreite}};
  int y = 0;
  for (const auto& [text, feld] : zeilen) {
    Zelle(raster, Seitenbeschriftung(text, feld, &seite), y, 0);
    // The factor field spans one column so that the range hint can stand in column 2 of its row;
    // the other fields span two.
    Zelle(raster, feld, y, 1, 1, feld == eRechteckketteFaktorLaenge ? 1 : 2);
    ++y;
  }
  Zelle(raster, new QLabel(QStringLiteral("(0<=f<=1.5)"), &seite), 1, 2);
  RasterAbschliessen(raster);
  QObject* ziel = &seite;
  const auto handler = [this] { eRechteckketteAnzahlChange(); };
  for (QComboBox* c :
       {crechteckketteanzahl, cRechteckketteLiniendicke, cRechteckketteRechteckBreite})
    Binden(c, ziel, handler);
  Binden(eRechteckketteFaktorLaenge, ziel, handler);
}

void TRechteckketteseite::VariablenlistenFuellen(const std::vector<std::string>& namen) {
  VariablenlisteFuellen(crechteckketteanzahl, namen, false);
  // Without a variable the count is typed.
  crechteckketteanzahl->show();
}

void TRechteckketteseite::Einrichten() {
  auto* k = dynamic_cast<TRechteckkette*>(dialog_.Element);
  if (!k) return;
  const std::string anzahl = GanzzahlAlsText(k->Anzahl);
  ListentextZeigen(crechteckketteanzahl, k->AnzahlText, &anzahl);
  FeldSetzen(eRechteckketteFaktorLaenge, k->Laengenfaktor.toDouble());
  // An auto flag is shown as width 0 in the list.
  BreitenlisteFuellen(cRechteckketteLiniendicke, k->LiniendickeAuto ? 0 : k->KettenLiniendicke,
                      true);
  BreitenlisteFuellen(cRechteckketteRechteckBreite, k->RechteckbreiteAuto ? 0 : k->Rechteckbreite,
                      true);
}

void TRechteckketteseite::eRechteckketteAnzahlChange() {
  auto* k = dynamic_cast<TRechteckkette*>(dialog_.Element);
  if (dialog_.Aktualisierung || !k) return;
  const QString anzahl = crechteckketteanzahl->currentText().left(20);
  // A count that is no integer names a variable and leaves the count as it is.
  if (const auto n = GanzzahlLesen(anzahl.toStdString())) k->Anzahl = std::max(0, *n);
  k->AnzahlText = anzahl.toStdString();
  const double faktor = TextAlsZahl(eRechteckketteFaktorLaenge->text().trimmed().toStdString());
  // The factor is clamped to 0..1.5; for example, a typed 2 stores 1.5.
  k->Laengenfaktor = Real48::fromDouble(std::clamp(faktor, 0.0, 1.5));
  const std::int32_t dicke =
      TextAlsGanzzahl(cRechteckketteLiniendicke->currentText().toStdString());
  // The line thickness is clamped into the int16 range. A value of 0 sets the auto flag instead.
  k->KettenLiniendicke = static_cast<std::int16_t>(std::clamp<std::int32_t>(
      dicke, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
  k->LiniendickeAuto = dicke == 0 ? 1 : 0;
  // The rectangle width is stored as read, and a value of 0 sets its auto flag.
  k->Rechteckbreite = TextAlsGanzzahl(cRechteckketteRechteckBreite->currentText().toStdString());
  k->RechteckbreiteAuto = k->Rechteckbreite == 0 ? 1 : 0;
  // The links are recomputed from the new count and sizes before the redraw.
  k->GliederBerechnen();
  dialog_.Neuzeichnen();
}

// ---- Binding ----

void PfeilseitenEintragen(TEigenschaftenteile& teile) {
  // Keys are page names. Each factory gets the dialog and the page widget and returns the page
  // object that owns that page's controls.
  teile["tsUhr"] = [](Teigenschaftenform& d, QWidget& seite) {
    return std::make_unique<TUhrseite>(d, seite);
  };
  teile["tsBreitpfeil"] = [](Teigenschaftenform& d, QWidget& seite) {
    return std::make_unique<TBreitpfeilseite>(d, seite, true);
  };
  teile["tsBreitpfeilNeu"] = [](Teigenschaftenform& d, QWidget& seite) {
    return std::make_unique<TBreitpfeilseite>(d, seite, false);
  };
  teile["tsrechteckkette"] = [](Teigenschaftenform& d, QWidget& seite) {
    return std::make_unique<TRechteckketteseite>(d, seite);
  };
}

}  // namespace qubra

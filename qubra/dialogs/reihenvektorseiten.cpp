/*
 * Builds and drives two pages of the element properties dialog for a row vector (TReihenvektor):
 * "P3" picks the coordinate system and the variables and factors of the P2 connection, and "RV"
 * sets the vector count, the chain, line widths and colours and the picture drawn at the tips.
 * Each constructor lays out its widgets and connects them to handlers with the page as context.
 * Einrichten fills the controls from dialog_.Element behind signal blockers or with
 * dialog_.Aktualisierung raised, and the handlers then return early. Otherwise each handler writes
 * the whole state of its controls straight into the element and calls Neuzeichnen. The helpers in
 * the anonymous namespace build widgets and turn box texts into field values, and
 * ReihenvektorseitenEintragen registers a factory for each page under its name.
 */
#include "qubra/dialogs/reihenvektorseiten.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStringList>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <system_error>

#include "platform/files/atomicfile.h"
#include "platform/files/paths.h"
#include "platform/text/real48.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/screencursor.h"
#include "platform/ui/textedits.h"
#include "platform/ui/utf8.h"
#include "qubra/base/qubglob.h"
#include "qubra/base/werkzeugcursor.h"
#include "qubra/dialogs/darstellungsseite.h"
#include "qubra/dialogs/farbdialog.h"
#include "qubra/dialogs/frpunktverbindung.h"
#include "qubra/dialogs/seitenhelfer.h"
#include "qubra/elements/bildelemente.h"
#include "qubra/elements/elementarten.h"
#include "qubra/elements/elementfenster.h"
#include "qubra/elements/formzeichner.h"
#include "qubra/elements/punktverbindung.h"
#include "qubra/files/dateihilfen.h"
#include "qubra/files/lzrw1.h"
#include "qubra/frame/spinedit.h"
#include "qubra/runcontrol/tempordner.h"

namespace qubra {

namespace {

namespace fs = std::filesystem;
namespace ui = platform::ui;

QCheckBox* RVKastchen(const QString& text, QWidget* eltern, const char* name) {
  auto* c = new QCheckBox(text, eltern);
  c->setObjectName(QString::fromLatin1(name));
  return c;
}

// Editable with NoInsert, so a typed width stays only as edit text and is never added as a new
// entry, and the integer filter keeps the text numeric.
QComboBox* RVBreitenliste(QWidget* eltern, const char* name, int breite) {
  auto* c = new QComboBox(eltern);
  c->setObjectName(QString::fromLatin1(name));
  c->setEditable(true);
  c->setInsertPolicy(QComboBox::NoInsert);
  GanzzahlfilterSetzen(c);
  ListenbreiteSetzen(c, breite, {});
  return c;
}

// A colour list wide enough for every colour's name.
QComboBox* RVFarbliste(QWidget* eltern, const char* name, int breite) {
  auto* c = new QComboBox(eltern);
  c->setObjectName(QString::fromLatin1(name));
  // Nine rows fit the whole list without scrolling: palette entries 0 to 7 and "andere" at index
  // 8, which is the index FarblisteClick answers.
  c->setMaxVisibleItems(9);
  // "andere" is measured along with the palette names so the width also fits that extra choice.
  QStringList namen = {QStringLiteral("andere")};
  for (const char* n : Palettennamen) namen << QString::fromUtf8(n);
  ListenbreiteSetzen(c, breite, namen);
  return c;
}

QToolButton* RVKnopf(const QString& text, QWidget* eltern, const char* name, int breite,
                     bool schalter = false) {
  auto* b = new QToolButton(eltern);
  b->setObjectName(QString::fromLatin1(name));
  b->setText(text);
  // With schalter the button stays pressed or released, as the two mirroring buttons need.
  b->setCheckable(schalter);
  BreiteSetzen(b, breite);
  b->setFixedHeight(24);
  return b;
}

// A width box's integer, held within the field: a width typed too large or negative must not
// wrap into another width. A text that is no integer gives 0.
template <class T>
T RVBreite(const QComboBox* c) {
  // Example for a std::uint8_t field: "300" gives 255, "-5" gives 0 and " 7 " gives 7. A
  // std::int16_t field is capped at 32767 instead.
  const std::int32_t wert = TextAlsGanzzahl(c->currentText().trimmed().toStdString());
  return static_cast<T>(std::clamp<std::int32_t>(wert, 0, std::numeric_limits<T>::max()));
}

// A colour list's palette colour; "andere" and no choice keep the colour.
void RVListenfarbe(const QComboBox* c, TFarbe& farbe) {
  const int eintrag = c->currentIndex();
  // Example: index 3 stores PalettenFarbe(3). Index 8 ("andere") and -1 (no choice) leave farbe as
  // it was.
  if (eintrag >= 0 && eintrag < 8) farbe = PalettenFarbe(eintrag);
}

void RVFarbglyph(QToolButton* knopf, TFarbe farbe) {
  // A colour read from a file may be a system colour constant, which the renderers refuse.
  if (static_cast<std::int32_t>(farbe) < 0)
    knopf->setIcon(QIcon());
  else
    FarbglyphSetzen(knopf, farbe);
}

// A name whose file part has no "." is looked for with ".bmp".
std::string RVMitBmp(std::string name) {
  // Only the file part counts. "bilder.v2/pfeil" gets ".bmp" because its dot lies in the folder,
  // while "pfeil.dib" is kept as it is.
  if (DateinameErmitteln(name).find('.') == std::string::npos) name += ".bmp";
  return name;
}

}  // namespace

// ---- Page "P3" ----

TRVP3seite::TRVP3seite(Teigenschaftenform& dialog, QWidget& seite) : dialog_(dialog) {
  rRVKartesisch = new QRadioButton(QStringLiteral("&Kartesische Koordinaten (x, y)"), &seite);
  rRVKartesisch->setObjectName(QStringLiteral("rRVKartesisch"));
  // Cartesian starts checked, so the pair has a choice even before Einrichten has read an element.
  rRVKartesisch->setChecked(true);
  rRVPolar = new QRadioButton(QStringLiteral("&Polarkoordinaten (r, phi)"), &seite);
  rRVPolar->setObjectName(QStringLiteral("rRVPolar"));
  cRVWinkelSummieren =
      RVKastchen(QStringLiteral("&Winkel summieren"), &seite, "cRVWinkelSummieren");

  QGridLayout* raster = Seitenraster(&seite);
  Zelle(raster, new QLabel(QStringLiteral("Koordinatensystem:"), &seite), 0, 0, 1, 4);
  // The choices stand in below their caption, the angles' sum below the polar one.
  const auto eingerueckt = [raster](QWidget* w, int zeile, int einzug) {
    // Each choice gets a row of its own across all four columns, indented by einzug pixels and
    // aligned to the left.
    raster->addLayout(Reihe({w}, 6, einzug), zeile, 0, 1, 4, Qt::AlignLeft);
  };
  eingerueckt(rRVKartesisch, 1, 8);
  eingerueckt(rRVPolar, 2, 8);
  eingerueckt(cRVWinkelSummieren, 3, 24);
  // An empty row 8 pixels high separates the choices from the two component rows.
  raster->setRowMinimumHeight(4, 8);

  // Builds one component row: variable list, caption, factor caption and factor edit. The caption
  // comes back through the reference so that rRVKartesischClick can relabel it later.
  const auto zeile = [&](int y, const char* liste, const QStringList& texte, QLabel*& beschriftung,
                         const char* faktor, const QString& faktortext) {
    auto* c = new QComboBox(&seite);
    c->setObjectName(QString::fromLatin1(liste));
    NamenlisteEinrichten(c);
    // The list is sized so that the constant's text fits.
    ListenbreiteSetzen(c, 84, {Konstantentext()});
    beschriftung = Seitenbeschriftung(texte.front(), c, &seite);
    // The caption of the polar coordinate is longer.
    BeschriftungsbreiteSetzen(beschriftung, texte);
    auto* e = new QLineEdit(QStringLiteral("1.000"), &seite);
    e->setObjectName(QString::fromLatin1(faktor));
    platform::ui::restrictToNumberKeys(e);
    BreiteSetzen(e, 44);
    Zelle(raster, beschriftung, y, 0);
    Zelle(raster, c, y, 1);
    Zelle(raster, Seitenbeschriftung(faktortext, e, &seite), y, 2);
    Zelle(raster, e, y, 3);
    return std::pair{c, e};
  };
  // Rows 5 and 6 come after the caption, the three choices and the gap row.
  std::tie(cRVX, eRVFaktorX) =
      zeile(5, "cRVX", {QStringLiteral("x-K&omponente:"), QStringLiteral("r-K&omponente")}, lRVx,
            "eRVFaktorX", QStringLiteral("&Faktor:"));
  std::tie(cRVY, eRVFaktorY) =
      zeile(6, "cRVY", {QStringLiteral("y-Ko&mponente:"), QStringLiteral("phi-Ko&mponente")}, lRVy,
            "eRVFaktorY", QStringLiteral("F&aktor:"));
  RasterAbschliessen(raster);

  QObject* ziel = &seite;
  // Every control on this page goes to one handler, which rewrites all of the page's fields at
  // once.
  const auto handler = [this] { rRVKartesischClick(); };
  for (QAbstractButton* b :
       std::initializer_list<QAbstractButton*>{rRVKartesisch, rRVPolar, cRVWinkelSummieren})
    QObject::connect(b, &QAbstractButton::clicked, ziel, handler);
  for (QComboBox* c : {cRVX, cRVY}) BeiAenderung(c, ziel, handler);
  for (QLineEdit* e : {eRVFaktorX, eRVFaktorY})
    QObject::connect(e, &QLineEdit::textEdited, ziel, handler);
}

void TRVP3seite::VariablenlistenFuellen(const std::vector<std::string>& namen) {
  VariablenlisteFuellen(cRVX, namen, true);
  VariablenlisteFuellen(cRVY, namen, true);
}

void TRVP3seite::Einrichten() {
  auto* rv = dynamic_cast<TReihenvektor*>(dialog_.Element);
  // Nothing is shown when the element is not a row vector.
  if (!rv) return;
  (rv->ReihenvektorPolar == 1 ? rRVPolar : rRVKartesisch)->setChecked(true);
  cRVWinkelSummieren->setChecked(rv->WinkelSummieren != 0);
  const TPunktverbindung& v = *rv->VerbindungP2;
  const QSignalBlocker stillX(eRVFaktorX), stillY(eRVFaktorY);
  // An XVariable of "*" shows the first entry of each list (nothing if the list is empty) and
  // factors of 1 instead of the stored values.
  if (v.XVariable == "*") {
    for (QComboBox* c : {cRVX, cRVY}) {
      const QSignalBlocker still(c);
      c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    }
    eRVFaktorX->setText(QStringLiteral("1"));
    eRVFaktorY->setText(QStringLiteral("1"));
  } else {
    ListentextZeigen(cRVX, v.XVariable, nullptr);
    ListentextZeigen(cRVY, v.YVariable, nullptr);
    // The stored Real48 factors are shown with three decimals.
    eRVFaktorX->setText(QString::fromStdString(ZahlAlsText(v.XSkala.toDouble(), 3)));
    eRVFaktorY->setText(QString::fromStdString(ZahlAlsText(v.YSkala.toDouble(), 3)));
  }
  // Brings the captions in line with the chosen system. Unless dialog_.Aktualisierung is set, this
  // call also writes the page back into the element.
  rRVKartesischClick();
}

void TRVP3seite::rRVKartesischClick() {
  auto* rv = dynamic_cast<TReihenvektor*>(dialog_.Element);
  if (!dialog_.Aktualisierung && rv) {
    rv->ReihenvektorPolar = rRVPolar->isChecked() ? 1 : 0;
    rv->WinkelSummieren = cRVWinkelSummieren->isChecked() ? 1 : 0;
    TPunktverbindung& v = *rv->VerbindungP2;
    // Each change sets the connection's kind to vaAbsolut, whatever it was before.
    v.Art = vaAbsolut;
    v.XVariable = Listentext(cRVX);
    v.YVariable = Listentext(cRVY);
    v.XSkala =
        platform::Real48::fromDouble(TextAlsZahl(eRVFaktorX->text().trimmed().toStdString()));
    v.YSkala =
        platform::Real48::fromDouble(TextAlsZahl(eRVFaktorY->text().trimmed().toStdString()));
    // The scaling is recomputed only after both factors are stored. Dependent scales are then
    // updated only when the vector belongs to a window.
    rv->SkalierungBerechnen();
    if (rv->Fenster) rv->AbhaengigeSkalenAktualisieren(rv->Fenster->Elemente());
    dialog_.Neuzeichnen();
  }
  // The relabelling also runs under Aktualisierung, so the captions follow the radio buttons at
  // all times.
  const bool kartesisch = rRVKartesisch->isChecked();
  lRVx->setText(kartesisch ? QStringLiteral("x-K&omponente") : QStringLiteral("r-K&omponente"));
  lRVy->setText(kartesisch ? QStringLiteral("y-Ko&mponente") : QStringLiteral("phi-Ko&mponente"));
}

// ---- Page "RV" ----

TReihenvektorseite::TReihenvektorseite(Teigenschaftenform& dialog, QWidget& seite)
    : dialog_(dialog) {
  auto* spalte = new QVBoxLayout(&seite);
  spalte->setContentsMargins(8, 8, 8, 8);
  spalte->setSpacing(4);

  cRVAnzahl = new QComboBox(&seite);
  cRVAnzahl->setObjectName(QStringLiteral("cRVAnzahl"));
  NamenlisteEinrichten(cRVAnzahl);
  ListenbreiteSetzen(cRVAnzahl, 100, {});
  // The count row gets a grid of its own, with no parent, that is added to the column below.
  QGridLayout* anzahl = Seitenraster(nullptr, {});
  Zelle(anzahl, Seitenbeschriftung(QStringLiteral("Anzahl &der Elemente:"), cRVAnzahl, &seite), 0,
        0);
  Zelle(anzahl, cRVAnzahl, 0, 1);
  RasterAbschliessen(anzahl);
  spalte->addLayout(anzahl);

  // The single vector: what it draws on the left, its width and colour on the right.
  pRVEinzelvektor = new QGroupBox(QStringLiteral("Einzelvektor"), &seite);
  cRVSpitze = RVKastchen(QStringLiteral("&Spitze zeichnen"), pRVEinzelvektor, "cRVSpitze");
  cRVFuss = RVKastchen(QStringLiteral("F&uß zeichnen"), pRVEinzelvektor, "cRVFuss");
  // The single vector's width list is 60 wide, while each line's list in the row group is 44.
  CRVBreite = RVBreitenliste(pRVEinzelvektor, "CRVBreite", 60);
  cRVFarbe = RVFarbliste(pRVEinzelvektor, "cRVFarbe", 90);
  bRVFarbe = RVKnopf(QString(), pRVEinzelvektor, "bRVFarbe", 24);
  QGridLayout* einzel = Seitenraster(pRVEinzelvektor);
  einzel->setHorizontalSpacing(8);
  Zelle(einzel, cRVSpitze, 0, 0);
  Zelle(einzel, cRVFuss, 1, 0);
  Zelle(einzel, Seitenbeschriftung(QStringLiteral("Bre&ite:"), CRVBreite, pRVEinzelvektor), 0, 1);
  Zelle(einzel, CRVBreite, 0, 2);
  Zelle(einzel, Seitenbeschriftung(QStringLiteral("&Farbe:"), cRVFarbe, pRVEinzelvektor), 1, 1);
  Zelle(einzel, cRVFarbe, 1, 2);
  Zelle(einzel, bRVFarbe, 1, 3);
  RasterAbschliessen(einzel);
  spalte->addWidget(pRVEinzelvektor);

  // The row: the chain with its resulting vector and the two lines, each with width and colour.
  pRVReihe = new QGroupBox(&seite);
  cRVVektorkette = RVKastchen(QStringLiteral("Vektor&kette"), pRVReihe, "cRVVektorkette");
  QGridLayout* reihe = Seitenraster(pRVReihe);
  reihe->setHorizontalSpacing(8);
  Zelle(reihe, cRVVektorkette, 0, 0);
  // One table entry per line of the row group. Each one holds the addresses of the members that
  // the loop below creates and their object names.
  struct Linie {
    QCheckBox** kastchen;
    const char* kname;
    QString text;
    int einzug;
    QComboBox** breite;
    const char* bname;
    QComboBox** farbe;
    const char* fname;
    QToolButton** knopf;
    const char* kn;
  };
  const Linie linien[] = {
      {&cRVResVektor, "cRVResVektor", QStringLiteral("&resultierender Vektor"), 16,
       &cRVResVektorBreite, "cRVResVektorBreite", &cRVResVektorFarbe, "cRVResVektorFarbe",
       &bRVResVektorFarbe, "bRVResVektorFarbe"},
      {&cRVSpitzeZuSpitze, "cRVSpitzeZuSpitze", QStringLiteral("&Linie von Spitze zu Spitze"), 0,
       &cRVSSBreite, "cRVSSBreite", &cRVSSFarbe, "cRVSSFarbe", &bRVSSFarbe, "bRVSSFarbe"},
      {&cRVFussZuFuss, "cRVFussZuFuss", QStringLiteral("Linie von Fu&ß zu Fuß"), 0, &cRVFFBreite,
       "cRVFFBreite", &cRVFFFarbe, "cRVFFFarbe", &bRVFFFarbe, "bRVFFFarbe"},
  };
  // The lines start in row 1, below the chain box in row 0.
  int y = 1;
  for (const Linie& l : linien) {
    *l.kastchen = RVKastchen(l.text, pRVReihe, l.kname);
    reihe->addLayout(Reihe({*l.kastchen}, 6, l.einzug), y, 0, Qt::AlignLeft);
    *l.breite = RVBreitenliste(pRVReihe, l.bname, 44);
    Zelle(reihe, Seitenbeschriftung(QStringLiteral("Brei&te:"), *l.breite, pRVReihe), y, 1);
    Zelle(reihe, *l.breite, y, 2);
    *l.farbe = RVFarbliste(pRVReihe, l.fname, 60);
    Zelle(reihe, *l.farbe, y, 3);
    *l.knopf = RVKnopf(QString(), pRVReihe, l.kn, 22);
    Zelle(reihe, *l.knopf, y, 4);
    ++y;
  }
  RasterAbschliessen(reihe);
  spalte->addWidget(pRVReihe);

  // The picture at the tips: the commands above, its mirroring and origin below.
  xRVBitmap = new QGroupBox(QStringLiteral(" Bitmap an den Spitzen "), &seite);
  bRVBitmapZuweisen = RVKnopf(QStringLiteral("&Zuweisen"), xRVBitmap, "bRVBitmapZuweisen", 100);
  bRVBitmapLoeschen = RVKnopf(QStringLiteral("L&öschen"), xRVBitmap, "bRVBitmapLoeschen", 100);
  bRVBitmapExportieren =
      RVKnopf(QStringLiteral("&Exportieren"), xRVBitmap, "bRVBitmapExportieren", 104);
  bRVHorizontalGespiegelt = RVKnopf(QStringLiteral("&Horizontal gespiegelt"), xRVBitmap,
                                    "bRVHorizontalGespiegelt", 150, true);
  bRVVertikalGespiegelt = RVKnopf(QStringLiteral("&Vertikal gespiegelt"), xRVBitmap,
                                  "bRVVertikalGespiegelt", 150, true);
  const auto ursprung = [this](const char* name) {
    // The origins accept values from -999 to 9999.
    auto* e = new SpinEdit(xRVBitmap, -999, 9999, SpinEdit::Typing::AnyText, 4);
    e->setObjectName(QString::fromLatin1(name));
    BreiteSetzen(e, 68);
    return e;
  };
  eRVBitmapXUrsprung = ursprung("eRVBitmapXUrsprung");
  eRVBitmapYUrsprung = ursprung("eRVBitmapYUrsprung");
  lRVBitmapXUrsprung =
      Seitenbeschriftung(QStringLiteral("&x-Ursprung:"), eRVBitmapXUrsprung, xRVBitmap);
  lRVBitmapYUrsprung =
      Seitenbeschriftung(QStringLiteral("&y-Ursprung:"), eRVBitmapYUrsprung, xRVBitmap);
  QGridLayout* bild = Seitenraster(xRVBitmap);
  bild->setHorizontalSpacing(8);
  // The three command buttons share one row across all four columns.
  bild->addLayout(Reihe({bRVBitmapZuweisen, bRVBitmapLoeschen, bRVBitmapExportieren}, 8), 0, 0, 1,
                  4);
  Zelle(bild, bRVHorizontalGespiegelt, 1, 0);
  Zelle(bild, lRVBitmapXUrsprung, 1, 2);
  Zelle(bild, eRVBitmapXUrsprung, 1, 3);
  Zelle(bild, bRVVertikalGespiegelt, 2, 0);
  Zelle(bild, lRVBitmapYUrsprung, 2, 2);
  Zelle(bild, eRVBitmapYUrsprung, 2, 3);
  // Column 1 stays empty as an 8 pixel gap between the mirroring buttons and the origin captions.
  bild->setColumnMinimumWidth(1, 8);
  RasterAbschliessen(bild);
  spalte->addWidget(xRVBitmap);
  // The stretch keeps the groups at the top of the page.
  spalte->addStretch();

  // These two arrays run in parallel with Farbe(rv, i): 0 is the single vector, 1 the resulting
  // vector, 2 the tip to tip line and 3 the foot to foot line. FarbknopfClick's titles follow the
  // same order.
  farblisten_ = {cRVFarbe, cRVResVektorFarbe, cRVSSFarbe, cRVFFFarbe};
  farbknoepfe_ = {bRVFarbe, bRVResVektorFarbe, bRVSSFarbe, bRVFFFarbe};

  QObject* ziel = &seite;
  BeiAenderung(cRVAnzahl, ziel, [this] { cRVAnzahlChange(); });
  // The chain box goes through the count handler, because switching the chain rebuilds the
  // vectors.
  QObject::connect(cRVVektorkette, &QCheckBox::clicked, ziel, [this] { cRVAnzahlChange(); });
  const auto aussehen = [this] { cRVSpitzeClick(); };
  for (QCheckBox* c : {cRVSpitze, cRVFuss, cRVResVektor, cRVSpitzeZuSpitze, cRVFussZuFuss})
    QObject::connect(c, &QCheckBox::clicked, ziel, aussehen);
  for (QComboBox* c : {CRVBreite, cRVResVektorBreite, cRVSSBreite, cRVFFBreite})
    BeiAenderung(c, ziel, aussehen);
  for (int i = 0; i < 4; ++i) {
    // activated fires only on a user choice. FarblisteClick may open the colour dialog first, and
    // cRVSpitzeClick then stores the list's colour.
    QObject::connect(farblisten_[i], &QComboBox::activated, ziel, [this, i] {
      FarblisteClick(i);
      cRVSpitzeClick();
    });
    QObject::connect(farbknoepfe_[i], &QToolButton::clicked, ziel,
                     [this, i] { FarbknopfClick(i); });
  }
  for (SpinEdit* e : {eRVBitmapXUrsprung, eRVBitmapYUrsprung})
    QObject::connect(e, &SpinEdit::valueChanged, ziel, aussehen);
  QObject::connect(bRVBitmapZuweisen, &QToolButton::clicked, ziel,
                   [this] { bRVBitmapZuweisenClick(); });
  QObject::connect(bRVBitmapLoeschen, &QToolButton::clicked, ziel,
                   [this] { bRVBitmapLoeschenClick(); });
  QObject::connect(bRVBitmapExportieren, &QToolButton::clicked, ziel,
                   [this] { bRVBitmapExportierenClick(); });
  // Both mirroring buttons share one handler, which reads the states of both.
  for (QToolButton* b : {bRVHorizontalGespiegelt, bRVVertikalGespiegelt})
    QObject::connect(b, &QToolButton::clicked, ziel, [this] { bRVHorizontalGespiegeltClick(); });

  // The page "Darstellung" hides the width list with its wide widths for a dashed line.
  if (TDarstellungsseite* d = Darstellung()) d->CRVBreite = CRVBreite;
}

TReihenvektor* TReihenvektorseite::Reihenvektor() const {
  // Null when the element is no row vector. Each caller checks for that.
  return dynamic_cast<TReihenvektor*>(dialog_.Element);
}

TDarstellungsseite* TReihenvektorseite::Darstellung() const {
  // Null when the dialog has no such page. The callers then skip the link.
  return dynamic_cast<TDarstellungsseite*>(dialog_.Teil(sDarstellung));
}

// Any index other than 1 to 3, including 0, selects the single vector's colour.
TFarbe& TReihenvektorseite::Farbe(TReihenvektor& rv, int i) const {
  switch (i) {
    case 1:
      return rv.ResFarbe;
    case 2:
      return rv.SSFarbe;
    case 3:
      return rv.FFFarbe;
    default:
      return rv.Linienfarbe;
  }
}

void TReihenvektorseite::VariablenlistenFuellen(const std::vector<std::string>& namen) {
  VariablenlisteFuellen(cRVAnzahl, namen, false);
  // Without a variable the count is typed.
  cRVAnzahl->show();
}

// ---- Set-up ----

void TReihenvektorseite::Einrichten() {
  TReihenvektor* rv = Reihenvektor();
  if (!rv) return;
  // The element's current count is passed along with the stored count text.
  const std::string anzahl = GanzzahlAlsText(static_cast<std::int32_t>(rv->ElementAnzahl()));
  ListentextZeigen(cRVAnzahl, rv->AnzahlText, &anzahl);
  {
    const QSignalBlocker still(CRVBreite);
    BreitenlisteFuellen(CRVBreite, rv->Linienbreite, false);
    // "0" is put first, so a width of zero can be chosen from the list.
    CRVBreite->insertItem(0, QStringLiteral("0"));
    // The edit text is set after filling, so the exact stored width shows even when it is not in
    // the list.
    CRVBreite->setEditText(QString::number(rv->Linienbreite));
  }
  {
    const QSignalBlocker still(cRVFarbe);
    FarbenlisteFuellen(cRVFarbe, rv->Linienfarbe);
  }
  const std::pair<QComboBox*, std::int16_t> breiten[] = {{cRVSSBreite, rv->SSBreite},
                                                         {cRVFFBreite, rv->FFBreite},
                                                         {cRVResVektorBreite, rv->ResBreite}};
  for (const auto& [liste, wert] : breiten) BreitenlisteFuellen(liste, wert, false);
  for (int i = 1; i < 4; ++i) {
    const QSignalBlocker still(farblisten_[i]);
    // The three line colours use the list that includes "andere", filled without signals.
    FarbenlisteMitAndere(farblisten_[i], Farbe(*rv, i));
  }
  const std::pair<QCheckBox*, std::uint8_t> kastchen[] = {
      {cRVSpitze, rv->SpitzeZeichnen},         {cRVFuss, rv->FussZeichnen},
      {cRVSpitzeZuSpitze, rv->SpitzeZuSpitze}, {cRVFussZuFuss, rv->FussZuFuss},
      {cRVVektorkette, rv->Vektorkette},       {cRVResVektor, rv->ResVektor}};
  // setChecked does not emit clicked, so these do not write back.
  for (const auto& [c, wert] : kastchen) c->setChecked(wert != 0);
  {
    const QSignalBlocker stillX(eRVBitmapXUrsprung), stillY(eRVBitmapYUrsprung);
    eRVBitmapXUrsprung->setValue(rv->UrsprungX);
    eRVBitmapYUrsprung->setValue(rv->UrsprungY);
  }
  bRVHorizontalGespiegelt->setChecked(rv->SpiegelnH != 0);
  bRVVertikalGespiegelt->setChecked(rv->SpiegelnV != 0);
  BildsteuerungZeigen(!rv->Spitzenbilddatei.empty() && rv->SpitzenbildGeladen());
  // Under Aktualisierung the handlers only show and hide.
  const std::uint8_t gehalten = dialog_.Aktualisierung;
  // The previous value is restored afterwards, so a caller that was already under Aktualisierung
  // keeps it.
  dialog_.Aktualisierung = 1;
  cRVAnzahlChange();
  cRVSpitzeClick();
  dialog_.Aktualisierung = gehalten;
}

// Re-reads the single vector's width and colour from the element each time the page is shown, so
// values changed while it was hidden appear, and it redraws the four glyphs.
void TReihenvektorseite::Gezeigt() {
  TReihenvektor* rv = Reihenvektor();
  if (!rv) return;
  {
    const QSignalBlocker still(CRVBreite);
    CRVBreite->setEditText(QString::number(rv->Linienbreite));
  }
  {
    const QSignalBlocker still(cRVFarbe);
    FarbenlisteMitAndere(cRVFarbe, rv->Linienfarbe);
  }
  GlyphenSetzen();
}

void TReihenvektorseite::GlyphenSetzen() {
  TReihenvektor* rv = Reihenvektor();
  if (!rv) return;
  // One glyph for each of the four colour buttons, in the order of farbknoepfe_.
  for (int i = 0; i < 4; ++i) RVFarbglyph(farbknoepfe_[i], Farbe(*rv, i));
}

void TReihenvektorseite::ZeilenZeigen() {
  const bool kette = cRVVektorkette->isChecked();
  // The resulting vector is offered only in chain mode.
  cRVResVektor->setVisible(kette);
  const auto zeigen = [](bool sichtbar, std::initializer_list<QWidget*> w) {
    for (QWidget* x : w) {
      x->setVisible(sichtbar);
      // The caption of the width box goes with it.
      for (QLabel* l : x->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (l->buddy() == x) l->setVisible(sichtbar);
    }
  };
  // The resulting vector's width and colour need both the chain and its own box to be checked.
  zeigen(kette && cRVResVektor->isChecked(),
         {cRVResVektorBreite, cRVResVektorFarbe, bRVResVektorFarbe});
  zeigen(cRVSpitzeZuSpitze->isChecked(), {cRVSSBreite, cRVSSFarbe, bRVSSFarbe});
  zeigen(cRVFussZuFuss->isChecked(), {cRVFFBreite, cRVFFFarbe, bRVFFFarbe});
}

void TReihenvektorseite::BildsteuerungZeigen(bool sichtbar) {
  // Zuweisen is not in this list, so it stays visible with or without a picture.
  for (QWidget* w : std::initializer_list<QWidget*>{
           bRVBitmapLoeschen, bRVBitmapExportieren, bRVHorizontalGespiegelt, bRVVertikalGespiegelt,
           lRVBitmapXUrsprung, lRVBitmapYUrsprung, eRVBitmapXUrsprung, eRVBitmapYUrsprung})
    w->setVisible(sichtbar);
}

// ---- Count and chain ----

void TReihenvektorseite::cRVAnzahlChange() {
  // The rows are shown or hidden first, even under Aktualisierung, which stops the handler just
  // after this.
  ZeilenZeigen();
  TReihenvektor* rv = Reihenvektor();
  if (dialog_.Aktualisierung || !rv) return;
  const std::string text = Listentext(cRVAnzahl);
  // The text is stored as typed, whether it is a name or a number.
  rv->AnzahlText = text;
  const bool kette = rv->Vektorkette != 0;
  rv->Vektorkette = cRVVektorkette->isChecked() ? 1 : 0;
  // Read again after each change, because AnzahlAendern changes the element count.
  const auto anzahl = [rv] { return static_cast<std::int32_t>(rv->ElementAnzahl()); };
  // A name leaves the count to the run; a number is held within 1 to 250.
  std::int32_t n = anzahl();
  // Example: "8" gives 8, "300" is cut to GroessteVektorzahl, and "-3" gives 1. "0" or a name
  // keeps the current count.
  if (const auto zahl = GanzzahlLesen(text); zahl && *zahl != 0)
    n = std::clamp<std::int32_t>(*zahl, 1, static_cast<std::int32_t>(GroessteVektorzahl));
  // With the chain unchanged the count moves by the difference: 5 to 8 calls AnzahlAendern(3).
  // When the chain is toggled, the count drops to 1 and grows again: 5 to 8 calls
  // AnzahlAendern(-4) and then AnzahlAendern(7).
  if (kette == (rv->Vektorkette != 0)) {
    rv->AnzahlAendern(n - anzahl());
  } else {
    rv->AnzahlAendern(1 - anzahl());
    rv->AnzahlAendern(n - 1);
  }
  // Without the chain, the first vector's tip is placed on P2, in both its integer and its real
  // position.
  if (!rv->Vektorkette) {
    TElt_Punkt& spitze = rv->Items[0].Spitze;
    spitze.Position = rv->P2;
    spitze.RealPosition = {double(rv->P2.x), double(rv->P2.y)};
  }
  // Anzahl is one byte. A typed count is cut to GroessteVektorzahl before this.
  rv->Anzahl = static_cast<std::uint8_t>(rv->ElementAnzahl());
  dialog_.Neuzeichnen();
}

// ---- Look ----

void TReihenvektorseite::cRVSpitzeClick() {
  TReihenvektor* rv = Reihenvektor();
  if (!dialog_.Aktualisierung && rv) {
    // The single line width is one byte, capped at 255. The three line widths are 16 bit, capped
    // at 32767.
    rv->Linienbreite = RVBreite<std::uint8_t>(CRVBreite);
    RVListenfarbe(cRVFarbe, rv->Linienfarbe);
    rv->SSBreite = RVBreite<std::int16_t>(cRVSSBreite);
    rv->FFBreite = RVBreite<std::int16_t>(cRVFFBreite);
    rv->ResBreite = RVBreite<std::int16_t>(cRVResVektorBreite);
    RVListenfarbe(cRVSSFarbe, rv->SSFarbe);
    RVListenfarbe(cRVFFFarbe, rv->FFFarbe);
    RVListenfarbe(cRVResVektorFarbe, rv->ResFarbe);
    rv->SpitzeZeichnen = cRVSpitze->isChecked() ? 1 : 0;
    rv->FussZeichnen = cRVFuss->isChecked() ? 1 : 0;
    rv->SpitzeZuSpitze = cRVSpitzeZuSpitze->isChecked() ? 1 : 0;
    rv->FussZuFuss = cRVFussZuFuss->isChecked() ? 1 : 0;
    rv->ResVektor = cRVResVektor->isChecked() ? 1 : 0;
    // The origins are narrowed to 16 bits. Their boxes already keep them within -999 to 9999.
    rv->UrsprungX = static_cast<std::int16_t>(eRVBitmapXUrsprung->value());
    rv->UrsprungY = static_cast<std::int16_t>(eRVBitmapYUrsprung->value());
    dialog_.Neuzeichnen();
  }
  // These steps also run under Aktualisierung, so glyphs, rows and the Darstellung page follow the
  // controls.
  GlyphenSetzen();
  ZeilenZeigen();
  if (TDarstellungsseite* d = Darstellung()) d->LinieFolgen();
}

// ---- Colours ----

void TReihenvektorseite::FarblisteClick(int i) {
  // Index 8 is "andere". click() emits clicked, so FarbknopfClick opens the colour dialog.
  if (farblisten_[i]->currentIndex() == 8) farbknoepfe_[i]->click();
}

void TReihenvektorseite::FarbknopfClick(int i) {
  static const QString titel[] = {QStringLiteral("Farbe für Einzelvektor auswählen"),
                                  QStringLiteral("Farbe für resultierenden Vektor auswählen"),
                                  QStringLiteral("Farbe für Linie von Spitze zu Spitze auswählen"),
                                  QStringLiteral("Farbe für Linie von Fuß zu Fuß auswählen")};
  TReihenvektor* rv = Reihenvektor();
  TFarbdialog* d = Farbdialog();
  if (!rv || !d) return;
  TFarbe& farbe = Farbe(*rv, i);
  QComboBox* liste = farblisten_[i];
  d->setWindowTitle(titel[i]);
  d->GewaehlteFarbe = farbe;
  // A result of 1 counts as accepted. Anything else keeps the old colour.
  const bool ok = d->ShowModal() == 1;
  // The list stays silent while its entries are replaced below.
  const QSignalBlocker still(liste);
  if (ok) {
    farbe = d->GewaehlteFarbe;
    RVFarbglyph(farbknoepfe_[i], farbe);
  }
  // Cancelled, the list shows the colour that stays, not "andere".
  FarbenlisteMitAndere(liste, farbe);
  if (!ok) return;
  dialog_.Neuzeichnen();
  // Only the single vector's colour is passed on to the Darstellung page.
  if (i == 0)
    if (TDarstellungsseite* s = Darstellung()) s->LinieFolgen();
}

// ---- Tip picture ----

void TReihenvektorseite::bRVBitmapZuweisenClick() {
  TReihenvektor* rv = Reihenvektor();
  // The tip picture is kept packed in the temp folder.
  if (!rv || !TempordnerVorBefehl(&dialog_)) return;
  ui::OpenFileCall aufruf;
  aufruf.caption = QStringLiteral("Bitmap zuweisen");
  aufruf.filter = kBitmapfilter;
  aufruf.defaultSuffix = QStringLiteral("bmp");
  // The dialog starts in the program folder, or at the stored file when there is one.
  aufruf.initialFile =
      rv->Spitzenbilddatei.empty()
          ? ui::qs(Programmverzeichnis)
          : ui::qs(platform::files::join(VerzeichnisErmitteln(rv->Spitzenbilddatei),
                                         DateinameErmitteln(rv->Spitzenbilddatei)));
  const std::optional<QString> wahl = ui::openFileDialog(&dialog_, aufruf);
  // Cancelling the file dialog leaves the picture and all fields as they were.
  if (!wahl) return;
  const std::string datei = RVMitBmp(wahl->toStdString());
  // Whether a picture was loaded before. It changes the wording of the too-large message.
  const bool bisheriges = !rv->Spitzenbilddatei.empty() && rv->SpitzenbildGeladen();
  TBildersetzung z;
  {
    // The hourglass shows only while the packed picture is replaced. It is gone before any message
    // box appears.
    const Sanduhr sanduhr;
    z = GepacktesBildErsetzen(datei, rv->Spitzenbilddateiname());
    if (z.ergebnis == TBildersetzung::Ersetzt) {
      // The stored name keeps at most 255 characters.
      rv->Spitzenbilddatei = datei.substr(0, 255);
      BildsteuerungZeigen(true);
      // The picture packed is the one shown: it is decoded once.
      rv->SpitzenbildSetzen(std::move(z.bild));
      // The new picture lies unmirrored, and so does the request the file keeps.
      rv->GespiegeltH = rv->GespiegeltV = 0;
      rv->SpiegelnH = rv->SpiegelnV = 0;
      bRVHorizontalGespiegelt->setChecked(false);
      bRVVertikalGespiegelt->setChecked(false);
    }
  }
  if (z.ergebnis == TBildersetzung::ZuGross)
    ui::errorBox(&dialog_, ui::qs(Programmtitel), ui::qs(BildZuGrossText("Ein Bild", bisheriges)));
  else if (z.ergebnis == TBildersetzung::Fehler)
    ui::errorBox(&dialog_, ui::qs(Programmtitel),
                 ui::qs(Ladefehlertext(z.grund, TBildart::Elementbild)));
  // The view is redrawn in every outcome, also after an error.
  dialog_.Neuzeichnen();
}

void TReihenvektorseite::bRVBitmapLoeschenClick() {
  TReihenvektor* rv = Reihenvektor();
  if (!rv) return;
  std::error_code fehler;
  // The error_code form does not throw, so a packed file that is already missing does not stop the
  // reset.
  fs::remove(rv->Spitzenbilddateiname(), fehler);
  rv->Spitzenbild = platform::gdi::Bitmap();
  rv->Spitzenbilddatei.clear();
  // The tip picture is reset: empty bitmap, no file name, zero size, and its controls hidden.
  rv->SpitzenbildBreite = rv->SpitzenbildHoehe = 0;
  BildsteuerungZeigen(false);
  bRVHorizontalGespiegelt->setChecked(false);
  bRVVertikalGespiegelt->setChecked(false);
  eRVBitmapXUrsprung->setValue(0);
  eRVBitmapYUrsprung->setValue(0);
  dialog_.Neuzeichnen();
}

void TReihenvektorseite::bRVBitmapExportierenClick() {
  TReihenvektor* rv = Reihenvektor();
  // Without a loaded picture there is nothing to export.
  if (!rv || !rv->SpitzenbildGeladen()) return;
  BitmapExportieren(&dialog_, rv->Spitzenbilddateiname());
}

void TReihenvektorseite::bRVHorizontalGespiegeltClick() {
  TReihenvektor* rv = Reihenvektor();
  if (dialog_.Aktualisierung || !rv) return;
  const Sanduhr sanduhr;
  // The requested mirroring is stored first. SpitzenbildSpiegeln then compares it with GespiegeltH
  // and GespiegeltV.
  rv->SpiegelnH = bRVHorizontalGespiegelt->isChecked() ? 1 : 0;
  rv->SpiegelnV = bRVVertikalGespiegelt->isChecked() ? 1 : 0;
  // Turns the picture from the way it lies now; sets the state that it lies in afterwards.
  rv->SpitzenbildSpiegeln(rv->GespiegeltH != 0, rv->GespiegeltV != 0);
  dialog_.Neuzeichnen();
}

// ---- Binding ----

void ReihenvektorseitenEintragen(TEigenschaftenteile& teile) {
  // The keys are the names of the pages, used when the dialog builds its parts.
  teile["tsRVP3"] = [](Teigenschaftenform& d, QWidget& seite) {
    return std::make_unique<TRVP3seite>(d, seite);
  };
  teile["tsReihenvektor"] = [](Teigenschaftenform& d, QWidget& seite) {
    return std::make_unique<TReihenvektorseite>(d, seite);
  };
}

}  // namespace qubra

/*
 * Builds and runs the property dialogs of the instrument elements: a big display, a pointer
 * instrument, a bar display, and a slider, switch or push button form. TInstrumentdialog lays out
 * a name row in a grid that each form extends row by row, and keeps OK disabled while the name is
 * invalid. Each dialog is created on first use, parented to the main window and reused.
 * InstrumentdialogeAnbinden installs hooks that fill a dialog from an element, show it modally
 * and, only on OK, write the fields back, with the edited element known to the dialog only while
 * it shows.
 */
#include "qubra/output/instrumentdialoge.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

#include "platform/ui/placement.h"
#include "platform/ui/textedits.h"
#include "qubra/base/lvutils.h"
#include "qubra/base/qubglob.h"
#include "qubra/elements/elementnamen.h"
#include "qubra/elements/formgeometrie.h"
#include "qubra/elements/grossanzeige.h"
#include "qubra/elements/punktverbindung.h"
#include "qubra/elements/schieber.h"
#include "qubra/frame/dialogknoepfe.h"
#include "qubra/frame/hauptfenster.h"
#include "qubra/output/balkendarstellung.h"
#include "qubra/output/fqubrang.h"

namespace qubra {

namespace {

// Qt's std::string conversions use UTF-8 both ways, matching the elements' UTF-8 texts.
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// Shown when the element's variable is not in the list. VariablenboxText turns exactly this text
// back into an empty variable text; any edit to it makes it an ordinary name.
const QString KonstantEintrag = QStringLiteral("[ konstant ]=1");

// The length goes to restrictToCp1252 with the edit; Hoechstens cuts again when the text is read
// back.
QLineEdit* Eingabe(int laenge) {
  auto* e = new QLineEdit;
  platform::ui::restrictToCp1252(e, laenge);
  return e;
}

// Editable so that a name missing from temp.dwk can still be typed; its 20 matches the cut in
// VariablenboxText.
QComboBox* Variablenbox() {
  auto* c = new QComboBox;
  c->setEditable(true);
  platform::ui::restrictToCp1252(c->lineEdit(), 20);
  return c;
}

QComboBox* Farbbox() {
  auto* c = new QComboBox;
  c->setMaxVisibleItems(9);
  return c;
}

// A group box with its radio buttons one below the other.
QGroupBox* Gruppe(const QString& titel, std::initializer_list<QWidget*> felder) {
  // The button group is a child of this box, so only its own radio buttons exclude each other;
  // other widgets are just stacked.
  auto* g = new QGroupBox(titel);
  auto* l = new QVBoxLayout(g);
  auto* knoepfe = new QButtonGroup(g);
  for (QWidget* f : felder) {
    l->addWidget(f);
    if (auto* r = qobject_cast<QRadioButton*>(f)) knoepfe->addButton(r);
  }
  return g;
}

// Radio buttons side by side in one exclusive group.
QWidget* Knopfreihe(std::initializer_list<QWidget*> felder) {
  // Zero margins so the row lines up with the plain fields in the grid column.
  auto* w = new QWidget;
  auto* l = new QHBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  auto* knoepfe = new QButtonGroup(w);
  for (QWidget* f : felder) {
    l->addWidget(f);
    if (auto* r = qobject_cast<QRadioButton*>(f)) knoepfe->addButton(r);
  }
  return w;
}

// The text in at most n characters: the dialogs limit their edits, this guards the rest.
std::string Hoechstens(const QString& s, int n) { return S(s.left(n)); }

// The variables of temp.dwk; the box shows the element's text when its variable is listed,
// else the constant.
void VariablenlisteFuellen(QComboBox* box, const std::string& variablenText) {
  // Cleared first because one dialog serves every element of its kind in turn.
  box->clear();
  bool bekannt = false;
  const std::string gesucht = InKleinbuchstaben(VariablennameAbtrennen(variablenText));
  for (const std::string& v : DwkVariablen()) {
    box->addItem(Q(v));
    // The match ignores case, so "Temp" counts as listed when temp.dwk has "TEMP".
    if (InKleinbuchstaben(v) == gesucht) bekannt = true;
  }
  box->setEditText(bekannt ? Q(TextVorGleich(variablenText)) : KonstantEintrag);
}

// The variable box's text for the element: empty for the constant.
std::string VariablenboxText(const QComboBox* box) {
  const QString variable = box->currentText();
  // Anything but the constant entry is kept, cut to 20 characters.
  return variable == KonstantEintrag ? std::string() : Hoechstens(variable, 20);
}

// The bar colour box: the palette names and "unsichtbar". Palette white stands for an invisible
// bar; "weiß" is the near-white that still draws.
constexpr int UnsichtbarIndex = 8;
// Reading back index 1 gives this colour rather than palette white, so a bar chosen as "weiß"
// still draws.
constexpr TFarbe Balkenweiss = RGBFarbe(254, 254, 254);

// Parented by the main window, which frees them with itself.
QPointer<Tdlg_zeigerinstrument> zeigerDialog;
QPointer<Tdlg_balkendarstellung> balkenDialog;
QPointer<Tdlg_grossanzeige> grossDialog;
// Slot 0 slider, 1 switch, 2 push button, as dlg_schieberart maps them. QPointer becomes null when
// its dialog is destroyed, so the getters then build a new one.
QPointer<Tdlg_schieberart> schieberDialoge[3];

QWidget* Hauptfenster() { return qubraform(); }

}  // namespace

// ---- Common part ----

TInstrumentdialog::TInstrumentdialog(const QString& titel, QWidget* eltern) : QDialog(eltern) {
  setWindowTitle(titel);
  // Drops the title bar's help button.
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  auto* aussen = new QVBoxLayout(this);
  // Every form appends its rows to this grid through Zeile().
  raster_ = new QGridLayout;
  aussen->addLayout(raster_);
  lname = new QLabel(QStringLiteral("&Name:"));
  ename = Eingabe(255);
  lname->setBuddy(ename);
  raster_->addWidget(lname, Zeile(), 0);
  // Zeile() hands out a row and advances zeile_, so zeile_ - 1 is the row just taken for the
  // label.
  raster_->addWidget(ename, zeile_ - 1, 1);
  // The OK/cancel row goes below the grid. It must exist before the connect below, since
  // enameChange enables or disables bok.
  OkAbbruchZeile(this, aussen, bok, babbruch);
  connect(ename, &QLineEdit::textChanged, this, [this] { enameChange(); });
}

// The buddy lets the label's & mnemonic move focus to the field.
void TInstrumentdialog::ZeileMitLabel(const QString& text, QWidget* feld) {
  auto* l = new QLabel(text);
  l->setBuddy(feld);
  const int z = Zeile();
  raster_->addWidget(l, z, 0);
  raster_->addWidget(feld, z, 1);
}

// Called last in each constructor: the dialog then takes the size of its rows and cannot be
// resized.
void TInstrumentdialog::Abschliessen() { layout()->setSizeConstraint(QLayout::SetFixedSize); }

// exec returns 1 (accepted) only for OK; DialogBearbeiten tests for that value.
int TInstrumentdialog::ShowModal() { return exec(); }

bool TInstrumentdialog::NameGueltig() const {
  // Element is the element being edited, set by DialogBearbeiten, and goes to the check with the
  // typed name.
  return ElementnameGueltig(S(ename->text()), Element);
}

void TInstrumentdialog::enameChange() {
  // An invalid name turns the label red and disables OK until the text changes again.
  const bool gueltig = NameGueltig();
  BeschriftungRot(lname, !gueltig);
  bok->setEnabled(gueltig);
}

void TInstrumentdialog::showEvent(QShowEvent* ereignis) {
  QDialog::showEvent(ereignis);
  // Centred over the main window only on the first show; later shows keep the position the user
  // left.
  if (!Platziert) {
    if (const QWidget* h = Hauptfenster()) platform::ui::centerOver(*this, *h);
    Platziert = true;
  }
  // Rerun on every show: the fill's setText ran before Element was set, and setText with unchanged
  // text emits no textChanged.
  enameChange();
}

// ---- The six forms ----

Tdlg_zeigerinstrument::Tdlg_zeigerinstrument(QWidget* eltern)
    : TInstrumentdialog(QStringLiteral("Zeigerinstrument-Eigenschaften"), eltern),
      cid_gr_varliste(Variablenbox()) {
  ZeileMitLabel(QStringLiteral("&Variable:"), cid_gr_varliste);
  Abschliessen();
}

Tdlg_balkendarstellung::Tdlg_balkendarstellung(QWidget* eltern)
    : TInstrumentdialog(QStringLiteral("Balkendarstellung-Eigenschaften"), eltern),
      cid_gr_varliste(Variablenbox()),
      rid_hor(new QRadioButton(QStringLiteral("&horizontaler Balken"))),
      rid_vert(new QRadioButton(QStringLiteral("v&ertikaler Balken"))),
      cid_farbe(Farbbox()),
      cid_afarbe(new QComboBox),
      cid_overflow_visible(new QCheckBox(QStringLiteral("&Überlauf sichtbar"))),
      cid_changecolor(new QCheckBox(QStringLiteral("&Farbwechsel, wenn negativ"))),
      ebreite(new QSpinBox),
      ehoehe(new QSpinBox),
      rObenRechts(new QRadioButton(QStringLiteral("oben/rechts"))),
      rUntenLinks(new QRadioButton(QStringLiteral("unten/links"))) {
  ZeileMitLabel(QStringLiteral("&Variable:"), cid_gr_varliste);
  ZeileMitLabel(QStringLiteral("Ausrichtung:"), Knopfreihe({rid_hor, rid_vert}));
  ZeileMitLabel(QStringLiteral("&Balkenfarbe:"), cid_farbe);
  ZeileMitLabel(QStringLiteral("&Achsenfarbe:"), cid_afarbe);
  // The two check boxes sit in the field column with no label.
  Raster()->addWidget(cid_overflow_visible, Zeile(), 1);
  Raster()->addWidget(cid_changecolor, Zeile(), 1);
  auto* groesse = new QGroupBox(QStringLiteral(" Balkengröße "));
  auto* gl = new QGridLayout(groesse);
  // Sizes are 1..9999 pixels; BalkendarstellungFuellen clamps the element's extent into this
  // range.
  for (QSpinBox* s : {ebreite, ehoehe}) s->setRange(1, 9999);
  auto* lb = new QLabel(QStringLiteral("Brei&te:"));
  lb->setBuddy(ebreite);
  auto* lh = new QLabel(QStringLiteral("H&öhe:"));
  lh->setBuddy(ehoehe);
  gl->addWidget(lb, 0, 0);
  gl->addWidget(ebreite, 0, 1);
  gl->addWidget(lh, 1, 0);
  gl->addWidget(ehoehe, 1, 1);
  Raster()->addWidget(groesse, Zeile(), 0, 1, 2);
  // A default so that the label group never shows with no choice.
  rObenRechts->setChecked(true);
  Raster()->addWidget(Gruppe(QStringLiteral(" Bezeichner "), {rObenRechts, rUntenLinks}), Zeile(),
                      0, 1, 2);
  Abschliessen();
}

Tdlg_grossanzeige::Tdlg_grossanzeige(QWidget* eltern)
    : TInstrumentdialog(QStringLiteral("Großanzeige-Eigenschaften"), eltern),
      cid_ge_varliste(Variablenbox()),
      eid_gr_feldgr(Eingabe(255)),
      eid_gr_nachk(Eingabe(255)),
      eid_gr_einheit(Eingabe(10)),
      eid_gr_komm(Eingabe(50)),
      cid_farbe(Farbbox()),
      rid_gr_zuweis(new QRadioButton(QStringLiteral("&Zuweisung"))),
      rid_gr_nurzahl(new QRadioButton(QStringLiteral("nur Za&hl"))) {
  ZeileMitLabel(QStringLiteral("&Variable:"), cid_ge_varliste);
  ZeileMitLabel(QStringLiteral("&Feldgröße:"), eid_gr_feldgr);
  ZeileMitLabel(QStringLiteral("Nach&kommastellen:"), eid_gr_nachk);
  ZeileMitLabel(QStringLiteral("&Einheit:"), eid_gr_einheit);
  ZeileMitLabel(QStringLiteral("K&ommentar:"), eid_gr_komm);
  ZeileMitLabel(QStringLiteral("&Textfarbe:"), cid_farbe);
  auto* darstellung = new QWidget;
  auto* dl = new QGridLayout(darstellung);
  dl->setContentsMargins(0, 0, 0, 0);
  // An explicit group because these buttons share a grid with sample labels instead of going
  // through Gruppe.
  auto* knoepfe = new QButtonGroup(darstellung);
  knoepfe->addButton(rid_gr_zuweis);
  knoepfe->addButton(rid_gr_nurzahl);
  dl->addWidget(rid_gr_zuweis, 0, 0);
  // The samples show what each choice displays.
  dl->addWidget(new QLabel(QStringLiteral("t = 999")), 0, 1);
  dl->addWidget(rid_gr_nurzahl, 1, 0);
  dl->addWidget(new QLabel(QStringLiteral("999")), 1, 1);
  ZeileMitLabel(QStringLiteral("Darstellung:"), darstellung);
  Abschliessen();
}

// Any subtype other than slider and push button gets the switch title.
Tdlg_schieberart::Tdlg_schieberart(std::int16_t untertyp, QWidget* eltern)
    : TInstrumentdialog(untertyp == utSchieber ? QStringLiteral("Schieber-Eigenschaften")
                        : untertyp == utTaster ? QStringLiteral("Taster-Eigenschaften")
                                               : QStringLiteral("Schalter-Eigenschaften"),
                        eltern),
      Untertyp(untertyp),
      eid_var(Eingabe(20)),
      eid_gr_komm(Eingabe(20)),
      eid_gr_komm2(Eingabe(20)) {
  const QString form = untertyp == utSchieber ? QStringLiteral("Schieber")
                       : untertyp == utTaster ? QStringLiteral("Taster")
                                              : QStringLiteral("Schalter");
  ZeileMitLabel(QStringLiteral("&Eingabe-Variable:"), eid_var);
  ZeileMitLabel(untertyp == utTaster ? QStringLiteral("&Name im Fenster:")
                                     : QStringLiteral("Name im &Fenster:"),
                eid_gr_komm);
  Raster()->addWidget(eid_gr_komm2, Zeile(), 1);
  // Only the slider form creates these fields. SchieberFuellen and SchieberLesen reach them, and
  // the position fields below, only behind null tests of eid_gr_einheit, estellung0 and rid_to_0.
  if (untertyp == utSchieber) {
    eid_gr_einheit = Eingabe(12);
    eid_minwert = Eingabe(255);
    eid_maxwert = Eingabe(255);
    eid_gd_scale_x = Eingabe(255);
    rid_linear = new QRadioButton(QStringLiteral("&linear"));
    rid_logarith = new QRadioButton(QStringLiteral("lo&garithmisch"));
    ZeileMitLabel(QStringLiteral("Einhei&t:"), eid_gr_einheit);
    ZeileMitLabel(QStringLiteral("&Minimum:"), eid_minwert);
    ZeileMitLabel(QStringLiteral("Ma&ximum:"), eid_maxwert);
    ZeileMitLabel(QStringLiteral("Anzahl der &Stufen:"), eid_gd_scale_x);
    Raster()->addWidget(Gruppe(QStringLiteral(" Teilung "), {rid_linear, rid_logarith}), Zeile(), 0,
                        1, 2);
  } else {
    estellung0 = Eingabe(20);
    estellung1 = Eingabe(20);
    // The push button's position names sit beside radio buttons that choose the home position; the
    // switch has plain labels instead.
    if (untertyp == utTaster) {
      rid_to_0 = new QRadioButton(QStringLiteral("linke Stellung:"));
      rid_to_1 = new QRadioButton(QStringLiteral("rechte Stellung:"));
      auto* g = new QGroupBox(QStringLiteral(" Grundstellung "));
      auto* gl = new QGridLayout(g);
      auto* knoepfe = new QButtonGroup(g);
      knoepfe->addButton(rid_to_0);
      knoepfe->addButton(rid_to_1);
      gl->addWidget(rid_to_0, 0, 0);
      gl->addWidget(estellung0, 0, 1);
      gl->addWidget(rid_to_1, 1, 0);
      gl->addWidget(estellung1, 1, 1);
      Raster()->addWidget(g, Zeile(), 0, 1, 2);
    } else {
      auto* g = new QGroupBox(QStringLiteral(" Bezeichner für Stellungen "));
      auto* gl = new QGridLayout(g);
      auto* l0 = new QLabel(QStringLiteral("&linke Stellung:"));
      l0->setBuddy(estellung0);
      auto* l1 = new QLabel(QStringLiteral("&rechte Stellung:"));
      l1->setBuddy(estellung1);
      gl->addWidget(l0, 0, 0);
      gl->addWidget(estellung0, 0, 1);
      gl->addWidget(l1, 1, 0);
      gl->addWidget(estellung1, 1, 1);
      Raster()->addWidget(g, Zeile(), 0, 1, 2);
    }
    // Defaults for a new dialog; SchieberFuellen overwrites them from the element.
    estellung0->setText(QStringLiteral("0"));
    estellung1->setText(QStringLiteral("1"));
  }
  rid_hor = new QRadioButton(QStringLiteral("&horizontaler ") + form);
  rid_vert = new QRadioButton(QStringLiteral("&vertikaler ") + form);
  Raster()->addWidget(Gruppe(QStringLiteral(" Darstellung "), {rid_hor, rid_vert}), Zeile(), 0, 1,
                      2);
  rstart = new QRadioButton(QStringLiteral("&nur vor dem Ablauf"));
  rimmer = new QRadioButton(QStringLiteral("&immer"));
  Raster()->addWidget(Gruppe(QStringLiteral(" Verfügbarkeit "), {rstart, rimmer}), Zeile(), 0, 1,
                      2);
  Abschliessen();
}

Tdlg_zeigerinstrument& dlg_zeigerinstrument() {
  // Created on first use with the main window as parent, and again if the old one was destroyed.
  if (!zeigerDialog) zeigerDialog = new Tdlg_zeigerinstrument(Hauptfenster());
  return *zeigerDialog;
}

Tdlg_balkendarstellung& dlg_balkendarstellung() {
  if (!balkenDialog) balkenDialog = new Tdlg_balkendarstellung(Hauptfenster());
  return *balkenDialog;
}

Tdlg_grossanzeige& dlg_grossanzeige() {
  if (!grossDialog) grossDialog = new Tdlg_grossanzeige(Hauptfenster());
  return *grossDialog;
}

Tdlg_schieberart& dlg_schieberart(std::int16_t untertyp) {
  // Unknown subtypes fall to slot 0 and the slider form; e.g. utSchalter gives i = 1 and builds a
  // switch dialog, so each slot always holds one form.
  const int i = untertyp == utTaster ? 2 : untertyp == utSchalter ? 1 : 0;
  const std::int16_t form = i == 2 ? utTaster : i == 1 ? utSchalter : utSchieber;
  if (!schieberDialoge[i]) schieberDialoge[i] = new Tdlg_schieberart(form, Hauptfenster());
  return *schieberDialoge[i];
}

void InstrumentdialogeFreigeben() {
  // Deleting a null pointer does nothing, and each QPointer becomes null afterwards, so the
  // getters would build fresh dialogs.
  delete zeigerDialog.data();
  delete balkenDialog.data();
  delete grossDialog.data();
  for (auto& d : schieberDialoge) delete d.data();
}

// ---- Filling and reading back ----

std::int16_t Zahl16(const QString& text, bool abNull) {
  // Unreadable text counts as 0 and the value is clamped to the 16-bit range before rounding. E.g.
  // "40000" gives 32767, and "-5" gives 0 when abNull is set.
  double x = TextAlsZahl(S(text.trimmed()));
  if (std::isnan(x)) x = 0;
  x = std::clamp(x, -32768.0, 32767.0);
  const std::int32_t n = Runden(R48(x));
  return static_cast<std::int16_t>(abNull ? std::max(n, 0) : n);
}

void GrossanzeigeFuellen(Tdlg_grossanzeige& d, const TGrossanzeige& e) {
  VariablenlisteFuellen(d.cid_ge_varliste, e.Einstellungen.VariablenText);
  d.eid_gr_feldgr->setText(Q(GanzzahlAlsText(e.Einstellungen.Feldgroesse)));
  d.eid_gr_nachk->setText(Q(GanzzahlAlsText(e.Einstellungen.Nachkommastellen)));
  d.eid_gr_einheit->setText(Q(e.Einstellungen.Einheit));
  d.eid_gr_komm->setText(Q(e.Einstellungen.Kommentar));
  FarbenlisteFuellen(d.cid_farbe, e.Linienfarbe);
  (e.Einstellungen.Zuweisung == 1 ? d.rid_gr_zuweis : d.rid_gr_nurzahl)->setChecked(true);
  d.ename->setText(Q(e.Name));
}

void GrossanzeigeLesen(const Tdlg_grossanzeige& d, TGrossanzeige& e) {
  e.Name = Hoechstens(d.ename->text(), 255);
  e.Einstellungen.VariablenText = VariablenboxText(d.cid_ge_varliste);
  e.Einstellungen.Feldgroesse = Zahl16(d.eid_gr_feldgr->text(), true);
  e.Einstellungen.Nachkommastellen = Zahl16(d.eid_gr_nachk->text(), true);
  e.Einstellungen.Einheit = Hoechstens(d.eid_gr_einheit->text(), 10);
  e.Einstellungen.Kommentar = Hoechstens(d.eid_gr_komm->text(), 50);
  e.Einstellungen.Zuweisung = d.rid_gr_nurzahl->isChecked() ? 0 : 1;
  const int farbe = d.cid_farbe->currentIndex();
  // No selection (-1) reads back as black.
  e.Linienfarbe = farbe < 0 ? FarbeSchwarz : PalettenFarbe(farbe);
  // The lookup name is the variable text cut to 20 characters with spaces removed, and the index
  // is found from it.
  e.Variable = LeerzeichenEntfernen(Hoechstens(Q(e.Einstellungen.VariablenText), 20));
  e.VariablenIndex = VariablenNummer(e.Variable);
}

void ZeigerinstrumentFuellen(Tdlg_zeigerinstrument& d, const TZeigerinstrument& e) {
  VariablenlisteFuellen(d.cid_gr_varliste, e.VariablenText);
  d.ename->setText(Q(e.Name));
}

void ZeigerinstrumentLesen(const Tdlg_zeigerinstrument& d, TZeigerinstrument& e) {
  e.Name = Hoechstens(d.ename->text(), 255);
  e.VariablenText = VariablenboxText(d.cid_gr_varliste);
  e.Variable = LeerzeichenEntfernen(Hoechstens(Q(e.VariablenText), 20));
  e.VariablenIndex = VariablenNummer(e.Variable);
}

void BalkendarstellungFuellen(Tdlg_balkendarstellung& d, const TBalkendarstellung& e) {
  VariablenlisteFuellen(d.cid_gr_varliste, e.VariablenText);
  FarbenlisteFuellen(d.cid_farbe, e.Balkenfarbe);
  // Appended after the palette names so that it lands at UnsichtbarIndex.
  d.cid_farbe->addItem(QStringLiteral("unsichtbar"));
  const int balken = PalettenIndex(e.Balkenfarbe);
  // Palette white (1) shows as "unsichtbar" and indices from 8 up show as "weiß" (1); e.g. 3 stays
  // 3. BalkendarstellungLesen maps 8 back to FarbeWeiss and 1 to Balkenweiss.
  d.cid_farbe->setCurrentIndex(balken == 1 ? UnsichtbarIndex : balken >= 8 ? 1 : balken);
  d.cid_afarbe->clear();
  // The axis offers only the first four palette colours; any other colour shows no selection and
  // reads back as black.
  for (int i = 0; i < 4; ++i) d.cid_afarbe->addItem(QString::fromUtf8(Palettennamen[i]));
  const int achse = PalettenIndex(e.Achsenfarbe);
  d.cid_afarbe->setCurrentIndex(achse < 4 ? achse : -1);
  (e.Ausrichtung == Vertikalbalken ? d.rid_vert : d.rid_hor)->setChecked(true);
  d.cid_overflow_visible->setChecked(e.Ueberlauf != 0);
  d.cid_changecolor->setChecked(e.Farbwechsel != 0);
  d.ename->setText(Q(e.Name));
  // The extent counts both edges, in 64 bits so that far-apart corners cannot overflow; e.g. P1.x
  // 10 and P2.x 109 show 100.
  d.ebreite->setValue(static_cast<int>(std::clamp<std::int64_t>(
      std::int64_t(e.P2.x) - e.P1.x + 1, d.ebreite->minimum(), d.ebreite->maximum())));
  d.ehoehe->setValue(static_cast<int>(std::clamp<std::int64_t>(
      std::int64_t(e.P2.y) - e.P1.y + 1, d.ehoehe->minimum(), d.ehoehe->maximum())));
  (e.Beschriftung == 1 ? d.rObenRechts : d.rUntenLinks)->setChecked(true);
}

void BalkendarstellungLesen(const Tdlg_balkendarstellung& d, TBalkendarstellung& e) {
  e.Name = Hoechstens(d.ename->text(), 255);
  e.VariablenText = VariablenboxText(d.cid_gr_varliste);
  // The colour names are stored as displayed, including "unsichtbar".
  e.Balkenfarbname = Hoechstens(d.cid_farbe->currentText(), 15);
  const int balken = d.cid_farbe->currentIndex();
  e.Balkenfarbe = balken == UnsichtbarIndex ? FarbeWeiss
                  : balken == 1             ? Balkenweiss
                  : balken < 0              ? FarbeSchwarz
                                            : PalettenFarbe(balken);
  e.Achsenfarbname = Hoechstens(d.cid_afarbe->currentText(), 15);
  const int achse = d.cid_afarbe->currentIndex();
  e.Achsenfarbe = achse < 0 ? FarbeSchwarz : PalettenFarbe(achse);
  e.Ausrichtung = d.rid_vert->isChecked() ? Vertikalbalken : Horizontalbalken;
  e.Ueberlauf = d.cid_overflow_visible->isChecked() ? 1 : 0;
  e.Farbwechsel = d.cid_changecolor->isChecked() ? 1 : 0;
  e.Variable = Hoechstens(Q(e.VariablenText), 20);
  e.VariablenIndex = VariablenNummer(e.Variable);
  const std::int32_t breite = d.ebreite->value(), hoehe = d.ehoehe->value();
  // The inverse of the fill: a width of 100 at P1.x 10 gives P2.x 109.
  e.P2 = TPunkt{e.P1.x + breite - 1, e.P1.y + hoehe - 1};
  e.Beschriftung = d.rObenRechts->isChecked() ? 1 : 0;
  // A bar lies along its longer side: the sides are exchanged about the centre.
  const bool horizontal = e.Ausrichtung == Horizontalbalken;
  // A horizontal bar narrower than high, or a vertical one at least as wide as high, is turned.
  // E.g. P1 (0,0), width 20, height 100: x1 = (0+19-100)/2 = -40, y1 = (0+99-20)/2 = 39, giving P1
  // (-40,39) and P2 (60,59).
  if ((horizontal && breite < hoehe) || (!horizontal && breite >= hoehe)) {
    const auto x1 = static_cast<std::int32_t>((std::int64_t(e.P1.x) + e.P2.x - hoehe) / 2);
    const auto y1 = static_cast<std::int32_t>((std::int64_t(e.P1.y) + e.P2.y - breite) / 2);
    e.P1 = TPunkt{x1, y1};
    e.P2 = TPunkt{x1 + hoehe, y1 + breite};
  }
}

void SchieberFuellen(Tdlg_schieberart& d, const TSchieber& e) {
  d.ename->setText(Q(e.Name));
  d.eid_var->setText(Q(e.Variable));
  d.eid_gr_komm->setText(Q(e.Anzeigename));
  d.eid_gr_komm2->setText(Q(e.Anzeigename2));
  if (d.eid_gr_einheit) {
    d.eid_gr_einheit->setText(Q(e.Einheit));
    d.eid_minwert->setText(Q(ZahlKurzAlsText(e.Minimum)));
    d.eid_maxwert->setText(Q(ZahlKurzAlsText(e.Maximum)));
    d.eid_gd_scale_x->setText(Q(GanzzahlAlsText(e.Stufen)));
    (e.Linear ? d.rid_linear : d.rid_logarith)->setChecked(true);
  }
  if (d.estellung0) {
    d.estellung0->setText(Q(e.Stellung0Text));
    d.estellung1->setText(Q(e.Stellung1Text));
  }
  // Only the push button form has a home position.
  if (d.rid_to_0) (e.GrundstellungLinks ? d.rid_to_0 : d.rid_to_1)->setChecked(true);
  (e.Horizontal ? d.rid_hor : d.rid_vert)->setChecked(true);
  (e.NurVorAblauf ? d.rstart : d.rimmer)->setChecked(true);
}

void SchieberLesen(const Tdlg_schieberart& d, TSchieber& e) {
  e.Name = Hoechstens(d.ename->text(), 255);
  e.Variable = Hoechstens(d.eid_var->text(), 20);
  e.Anzeigename = Hoechstens(d.eid_gr_komm->text(), 20);
  e.Anzeigename2 = Hoechstens(d.eid_gr_komm2->text(), 20);
  if (d.eid_gr_einheit) {
    e.Einheit = Hoechstens(d.eid_gr_einheit->text(), 12);
    // Minimum and maximum keep the full parsed value, while the number of steps goes through
    // Zahl16 without the floor at zero.
    e.Minimum = TextAlsZahl(S(d.eid_minwert->text()));
    e.Maximum = TextAlsZahl(S(d.eid_maxwert->text()));
    e.Stufen = Zahl16(d.eid_gd_scale_x->text(), false);
    e.Linear = d.rid_linear->isChecked() ? 1 : 0;
  }
  if (d.estellung0) {
    e.Stellung0Text = Hoechstens(d.estellung0->text(), 50);
    e.Stellung1Text = Hoechstens(d.estellung1->text(), 50);
  }
  if (d.rid_to_0) e.GrundstellungLinks = d.rid_to_0->isChecked() ? 1 : 0;
  // The orientation and availability groups exist in every form, so they are read without a test.
  e.Horizontal = d.rid_hor->isChecked() ? 1 : 0;
  e.NurVorAblauf = d.rstart->isChecked() ? 1 : 0;
}

namespace {

// Fills the dialog from the element, shows it and reads it back when OK was pressed; the dialog
// knows the element while it shows (its name check).
template <class Dialog, class Elementart>
bool DialogBearbeiten(Dialog& d, Elementart& e, void (*fuellen)(Dialog&, const Elementart&),
                      void (*lesen)(const Dialog&, Elementart&)) {
  // Filled while Element is still null; showEvent repeats the name check once the element is
  // known.
  fuellen(d, e);
  d.Element = &e;
  const bool ok = d.ShowModal() == 1;
  // Cancel or closing the window leaves the element untouched.
  if (ok) lesen(d, e);
  // Cleared so that the reused dialog keeps no pointer to an element that may later be deleted.
  d.Element = nullptr;
  return ok;
}

}  // namespace

void InstrumentdialogeAnbinden() {
  // Each hook gets or builds its dialog only when an element's properties are opened.
  GrossanzeigeDialogZeigen = [](TGrossanzeige& e) {
    return DialogBearbeiten(dlg_grossanzeige(), e, GrossanzeigeFuellen, GrossanzeigeLesen);
  };
  ZeigerinstrumentDialogZeigen = [](TZeigerinstrument& e) {
    return DialogBearbeiten(dlg_zeigerinstrument(), e, ZeigerinstrumentFuellen,
                            ZeigerinstrumentLesen);
  };
  BalkendarstellungDialogZeigen = [](TBalkendarstellung& e) {
    return DialogBearbeiten(dlg_balkendarstellung(), e, BalkendarstellungFuellen,
                            BalkendarstellungLesen);
  };
  SchieberDialogZeigen = [](TSchieber& e) {
    // The element's own subtype picks which of the three slider-kind dialogs edits it.
    return DialogBearbeiten(dlg_schieberart(e.UntertypNr), e, SchieberFuellen, SchieberLesen);
  };
}

}  // namespace qubra

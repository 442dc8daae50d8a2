/*
 * Builds the monitoring and settings dialog and the model behind its freestyle generator.
 * Ueberwachung collects the state from the program and its document, Ueberwachungsliste turns it
 * into text lines, and showEvent puts them into Memo1 each time the dialog appears. The freestyle
 * list keeps its lines and selection in TFreistilprogramm. Each button command first reads the
 * selected row from the widget, then changes the model, then redraws the whole list from the
 * model. Erzeugen hands the model's lines to FreistilSchreiben, which maps each line back to a
 * block index for the generator.
 */
#include "wirkon/programm/expertendialg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/gdi/fontmap.h"
#include "platform/ui/controls.h"
#include "wirkon/editor/editordatei.h"
#include "wirkon/editor/editorfenster.h"
#include "wirkon/generator/textfenster.h"
#include "wirkon/programm/dateityp.h"
#include "wirkon/programm/programmstart.h"
#include "wirkon/programm/verbindung.h"

namespace wirkon::programm {

namespace {

QString QS(const std::string& s) { return QString::fromStdString(s); }

// Appends "/" only when the folder does not already end in one: "" gives "/", "a/b" gives "a/b/",
// and "a/b/" stays as it is.
std::string MitTrenner(std::string ordner) {
  if (ordner.empty() || ordner.back() != '/') ordner += '/';
  return ordner;
}

}  // namespace

std::vector<std::string> Ueberwachungsliste(const TUeberwachung& u) {
  // The lines come in a fixed order, and there are always 33 of them: the change state adds one of
  // two line pairs chosen by Geaendert, and each of the five Dateien entries gets a line even when
  // it is empty.
  std::vector<std::string> z = {"Wirkon V1.5d",
                                "",
                                "Heimatverzeichnis von Wirkon :",
                                "   " + u.Programmordner,
                                "",
                                "Gefundene QUBRA Version :",
                                "   Qubra 2.x gefunden in : " + u.Qubraordner,
                                "   QUBRA Winhandle : " + std::to_string(u.QubraFenster),
                                "",
                                "Aktives Projekt ist : " + u.Dokumentname,
                                "   Es ist gespeichert in : ",
                                "     " + u.Dokumentordner};
  if (u.Geaendert) {
    z.insert(z.end(), {"   Es ist seit dem letzten Speichern ", "   geändert worden."});
  } else {
    z.insert(z.end(), {"   Seit dem letzten Speichern wurden", "   keine Änderungen vorgenommen."});
  }
  z.insert(z.end(), {"", "", "Wirkon Config Information :", "   Def. Autor : " + u.Autor,
                     "   Def. Pfad  : " + u.Pfad, "   Folgende Dateien werden im Dateimenü",
                     "   geführt :"});
  for (const std::string& d : u.Dateien) z.push_back("    " + d);
  z.push_back(std::string("   Beim Laden/Speichern Info zeigen : ") +
              (u.InfoZeigen ? "aktiv" : "nicht aktiv"));
  z.push_back(u.StillerImport ? "   Stiller Import aktiv" : "   Stiller Import nicht aktiv");
  z.push_back(u.Qubra99Bevorzugen ? "   QUBRA 99 wird bevorzugt" : "   QUBRA 2.x wird bevorzugt");
  z.insert(z.end(), {"", "", "Default-Tool für WKN-Dateien ist :", "   " + u.Standardbefehl});
  return z;
}

// Inserting at Auswahl leaves Auswahl on the new line: {A, B, C} with Auswahl 1 becomes {A, X, B,
// C} with X selected. With no selection (-1), or with an index past the end, the block goes last
// and no line becomes selected.
void TFreistilprogramm::Einfuegen(std::string_view block) {
  const int n = static_cast<int>(Zeilen.size());
  if (Auswahl >= 0 && Auswahl < n)
    Zeilen.insert(Zeilen.begin() + Auswahl, std::string(block));
  else
    Zeilen.emplace_back(block);
}

// The selection moves with its line: {A, B, C} with Auswahl 2 becomes {A, C, B} with Auswahl 1.
// The first line, no selection or an out-of-range index leave everything unchanged.
void TFreistilprogramm::Hoch() {
  if (Auswahl <= 0 || Auswahl >= static_cast<int>(Zeilen.size())) return;
  std::swap(Zeilen[static_cast<std::size_t>(Auswahl)],
            Zeilen[static_cast<std::size_t>(Auswahl - 1)]);
  --Auswahl;
}

// Mirror of Hoch: the last line cannot move down, and the selection follows the moved line.
void TFreistilprogramm::Runter() {
  if (Auswahl < 0 || Auswahl + 1 >= static_cast<int>(Zeilen.size())) return;
  std::swap(Zeilen[static_cast<std::size_t>(Auswahl)],
            Zeilen[static_cast<std::size_t>(Auswahl + 1)]);
  ++Auswahl;
}

void TFreistilprogramm::Weg() {
  if (Auswahl < 0 || Auswahl >= static_cast<int>(Zeilen.size())) return;
  Zeilen.erase(Zeilen.begin() + Auswahl);
  // The selection stays at the same index, or moves to the new last line when the last line was
  // removed. Removing the only line leaves -1, because size - 1 is then -1.
  Auswahl = std::min(Auswahl, static_cast<int>(Zeilen.size()) - 1);
}

void TFreistilprogramm::Vorgabe(int eintrag) {
  const auto& v = Vorgaben();
  if (eintrag < 0 || eintrag >= static_cast<int>(v.size())) return;
  // Every preset, "Manuell" included, first empties the program and drops the selection. "Manuell"
  // has no blocks, so it leaves the program empty.
  Zeilen.clear();
  Auswahl = -1;
  // Preset numbers count from 1 while Blocknamen counts from 0, so block 1 names Blocknamen[0].
  for (int b : v[static_cast<std::size_t>(eintrag)].Bloecke)
    Zeilen.emplace_back(generator::TKP_Erzeuger::Blocknamen[static_cast<std::size_t>(b - 1)]);
}

// Built once, on the first call. The combo box entries are added in this order, so an activated
// index is an index into this list.
const std::vector<TVorgabe>& Vorgaben() {
  static const std::vector<TVorgabe> v = {
      {"Manuell", {}},
      {"Euler - Differenzenquotient", {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12}},
      {"Euler verb. - Differenzenqu.", {1, 3, 2, 4, 5, 7, 9, 10, 13, 11, 3, 6, 8, 14, 12}},
      {"Runge Kutta - Differenzenqu.",
       {1, 3, 2, 4, 5, 7, 9, 13, 10, 15, 18, 3, 19, 20, 6, 8, 21, 17, 8, 22, 16, 23, 8, 24, 12}},
      {"Euler - quadr. Näheru.", {1, 2, 4, 3, 5, 25, 28, 10, 29, 30, 12}},
      {"Euler verb. - quadr. Näheru.", {1, 3, 2, 4, 5, 25, 28, 10, 29, 30, 3, 26, 31, 12}},
      {"Runge Kutta - quadr. Näheru.",
       {1, 3, 2, 4, 5, 25, 28, 10, 29, 32, 3, 27, 21, 33, 27, 22, 34, 26, 35, 12}},
  };
  return v;
}

void FreistilSchreiben(generator::TKP_Erzeuger& e, const std::vector<std::string>& programm,
                       generator::TZeilen& ziel) {
  using generator::TKP_Erzeuger;
  // The generator writes into whatever Zeilen points to, so it points at `ziel` only for this
  // call. `ziel` is cleared and the indentation reset so that no earlier output or nesting carries
  // over.
  e.Zeilen = &ziel;
  ziel.clear();
  e.Einrueckung.clear();
  e.ZeileSchreiben(kFreistilRegel);
  e.ZeileSchreiben(kFreistilTitel);
  e.ZeileSchreiben(kFreistilRegel);
  for (const std::string& zeile : programm) {
    const auto& namen = TKP_Erzeuger::Blocknamen;
    // Lines are matched by their exact text against the block names. The position found is the
    // 0-based index that BlockSchreiben takes.
    const auto it = std::find(namen.begin(), namen.end(), zeile);
    if (it != namen.end()) e.BlockSchreiben(static_cast<int>(it - namen.begin()));
  }
  e.Zeilen = nullptr;  // the lines belong to the caller
}

TExpertenDialg::TExpertenDialg(TProgramm& programm, QWidget* parent)
    : QDialog(parent), p_(programm) {
  setWindowTitle(QStringLiteral("Überwachungs- und Einstellungsdialog"));
  Seiten = new QTabWidget;

  Memo1 = new QPlainTextEdit;
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setFont(
      platform::gdi::makeQFont(QStringLiteral("Courier New"), -13, 400, false, false, false));
  Seiten->addTab(Memo1, QStringLiteral("Überwachung"));

  auto* einstellung = new QWidget;
  auto* gruppe = new QGroupBox(QStringLiteral("Config Info"));
  CheckBox4 = new QCheckBox(QStringLiteral("Stiller Import"));
  CheckBox1 = new QCheckBox(QStringLiteral("Info im Filedialog"));
  CheckBox2 = new QCheckBox(QStringLiteral("QUBRA 99 bevorzugen"));
  CheckBox3 = new QCheckBox(QStringLiteral("abwärtskomartibel speichern"));
  auto* boxen = new QVBoxLayout(gruppe);
  for (QCheckBox* b : {CheckBox4, CheckBox1, CheckBox2, CheckBox3}) boxen->addWidget(b);
  auto* einstellungLayout = new QVBoxLayout(einstellung);
  einstellungLayout->addWidget(gruppe);
  einstellungLayout->addStretch();
  Seiten->addTab(einstellung, QStringLiteral("Einstellung"));

  auto* erzeuger = new QWidget;
  Elemente = new QListWidget;
  Elemente->setObjectName(QStringLiteral("Elemente"));
  // Blocknamen is shown in its own order, so a row number here equals the block's 0-based index.
  for (std::string_view name : generator::TKP_Erzeuger::Blocknamen)
    Elemente->addItem(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
  Programm = new QListWidget;
  Programm->setObjectName(QStringLiteral("Programm"));
  ModusSel = new QComboBox;
  // The entries follow the order of Vorgaben, so the combo box index is the preset's entry.
  for (const TVorgabe& v : Vorgaben()) ModusSel->addItem(QString::fromUtf8(v.Name));
  const auto knopf = [](const char* name, const QString& text) {
    auto* b = new QToolButton;
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    return b;
  };
  Einfueg = knopf("Einfueg", QStringLiteral("\u2192"));
  Hoch = knopf("Hoch", QStringLiteral("\u2191"));
  Runter = knopf("Runter", QStringLiteral("\u2193"));
  Weg = knopf("Weg", QStringLiteral("\u2715"));
  erzeug = new QPushButton(QStringLiteral("Erzeugen"));
  // Without auto-default, focusing Erzeugen does not make it the default button, so Enter still
  // goes to Schließen.
  erzeug->setAutoDefault(false);
  auto* mitte = new QVBoxLayout;
  mitte->addStretch();
  for (QToolButton* b : {Einfueg, Hoch, Runter, Weg}) mitte->addWidget(b);
  mitte->addStretch();
  auto* listen = new QHBoxLayout;
  listen->addWidget(Elemente);
  listen->addLayout(mitte);
  listen->addWidget(Programm);
  auto* unten = new QHBoxLayout;
  unten->addWidget(ModusSel);
  unten->addStretch();
  unten->addWidget(erzeug);
  auto* erzeugerLayout = new QVBoxLayout(erzeuger);
  erzeugerLayout->addLayout(listen);
  erzeugerLayout->addLayout(unten);
  Seiten->addTab(erzeuger, QStringLiteral("Erzeuger"));

  Schliessen = new QPushButton(QStringLiteral("Schließen"));
  Schliessen->setDefault(true);
  auto* fuss = new QHBoxLayout;
  fuss->addStretch();
  fuss->addWidget(Schliessen);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Seiten);
  layout->addLayout(fuss);
  resize(520, 440);

  // Each box copies its own state into its own flag.
  connect(CheckBox1, &QCheckBox::clicked, this,
          [this] { p_.Datei().InfoZeigen = CheckBox1->isChecked() ? 1 : 0; });
  connect(CheckBox2, &QCheckBox::clicked, this,
          [this] { p_.Einstellungen.Qubra99Bevorzugen = CheckBox2->isChecked(); });
  connect(CheckBox3, &QCheckBox::clicked, this,
          [this] { p_.AbwaertskompatibelSpeichern = CheckBox3->isChecked(); });
  connect(CheckBox4, &QCheckBox::clicked, this,
          [this] { p_.Einstellungen.StillerImport = CheckBox4->isChecked(); });

  connect(Elemente, &QListWidget::itemDoubleClicked, this, [this] { Einfuegen(); });
  connect(Einfueg, &QToolButton::clicked, this, [this] { Einfuegen(); });
  // Keeps Freistil.Auswahl in step with the row the user picks. ProgrammAnzeigen also emits this
  // signal while it redraws, and AuswahlUebernehmen ignores it while zeigt_ is set.
  connect(Programm, &QListWidget::currentRowChanged, this, [this] { AuswahlUebernehmen(); });
  // Each move or remove command reads the current row into the model first, so it acts on the row
  // the user sees selected. It then redraws the list so the widget shows the new order and
  // selection.
  const auto befehl = [this](QToolButton* b, void (TFreistilprogramm::*f)()) {
    connect(b, &QToolButton::clicked, this, [this, f] {
      AuswahlUebernehmen();
      (Freistil.*f)();
      ProgrammAnzeigen();
    });
  };
  befehl(Hoch, &TFreistilprogramm::Hoch);
  befehl(Runter, &TFreistilprogramm::Runter);
  befehl(Weg, &TFreistilprogramm::Weg);
  // activated fires only on a user's choice, not on index changes made by code. Choosing a preset
  // replaces the whole program and clears the selection.
  connect(ModusSel, &QComboBox::activated, this, [this](int eintrag) {
    Freistil.Vorgabe(eintrag);
    ProgrammAnzeigen();
  });
  connect(erzeug, &QPushButton::clicked, this, [this] { Erzeugen(); });
  connect(Schliessen, &QPushButton::clicked, this, &QDialog::accept);
}

void TExpertenDialg::AuswahlUebernehmen() {
  // Ignored while ProgrammAnzeigen rebuilds the list: otherwise clear() would report no row and
  // reset Auswahl before the selection is restored.
  if (zeigt_) return;
  const QListWidgetItem* item = Programm->currentItem();
  // A current item that is not selected counts as no selection, so a deselected row gives -1
  // rather than its index.
  Freistil.Auswahl = item && item->isSelected() ? Programm->row(item) : -1;
}

void TExpertenDialg::ProgrammAnzeigen() {
  zeigt_ = true;
  Programm->clear();
  for (const std::string& z : Freistil.Zeilen) Programm->addItem(QS(z));
  // An Auswahl outside the new list is reset to -1, so the model never points past its lines.
  if (Freistil.Auswahl >= 0 && Freistil.Auswahl < Programm->count())
    Programm->setCurrentRow(Freistil.Auswahl);
  else
    Freistil.Auswahl = -1;
  zeigt_ = false;
}

void TExpertenDialg::Einfuegen() {
  const QListWidgetItem* block = Elemente->currentItem();
  // Nothing is inserted unless a block is both current and selected in Elemente.
  if (!block || !block->isSelected()) return;
  // The insertion point is taken from the program list's current selection before the model
  // changes.
  AuswahlUebernehmen();
  Freistil.Einfuegen(block->text().toStdString());
  ProgrammAnzeigen();
}

TUeberwachung TExpertenDialg::Ueberwachung() const {
  TUeberwachung u;
  const auto& e = p_.Einstellungen;
  u.Programmordner = MitTrenner(p_.Start().Programmordner);
  u.Qubraordner = u.Programmordner;
  // 0 when no connection object exists.
  u.QubraFenster = p_.Verbindung ? p_.Verbindung->QubraFenster : 0;
  u.Dokumentname = p_.Datei().Dokumentname;
  u.Dokumentordner = p_.Datei().Dokumentordner;
  // False when there is no editor window.
  u.Geaendert = p_.Editorfenster && p_.Editorfenster->Logik().DokumentGeaendert != 0;
  // Author, folder, recent files and the info flag live in the document while the program runs.
  const editor::TEditordatei& d = p_.Datei();
  u.Autor = d.StandardAutor;
  u.Pfad = d.StandardOrdner;
  std::copy(d.ZuletztGeoeffnet.begin(), d.ZuletztGeoeffnet.end(), u.Dateien.begin());
  u.InfoZeigen = d.InfoZeigen != 0;
  u.StillerImport = e.StillerImport;
  u.Qubra99Bevorzugen = e.Qubra99Bevorzugen;
  // A missing command shows as an empty string.
  u.Standardbefehl = DateitypStandardbefehl().value_or(std::string());
  return u;
}

void TExpertenDialg::showEvent(QShowEvent* e) {
  QStringList zeilen;
  // The listing is rebuilt on every show, so it reflects the state at the moment the dialog opens.
  for (const std::string& z : Ueberwachungsliste(Ueberwachung())) zeilen << QS(z);
  Memo1->setPlainText(zeilen.join(QLatin1Char('\n')));
  const auto& einst = p_.Einstellungen;
  // The boxes are set from the current values each time the dialog is shown.
  platform::ui::setCheckedWithClick(CheckBox1, p_.Datei().InfoZeigen != 0);
  platform::ui::setCheckedWithClick(CheckBox2, einst.Qubra99Bevorzugen);
  platform::ui::setCheckedWithClick(CheckBox4, einst.StillerImport);
  QDialog::showEvent(e);
}

void TExpertenDialg::Erzeugen() {
  auto& logik = p_.Editorfenster->Logik();
  // The diagram is prepared with the document's options, and the text window is assigned before
  // writing. The lines reach the output target only when one exists, and the editor is redrawn
  // afterwards.
  p_.Erzeuger.Vorbereiten(*logik.Diagramm, p_.Datei().Optionen);
  p_.TextfensterZuordnen();
  generator::TZeilen zeilen;
  FreistilSchreiben(p_.Erzeuger, Freistil.Zeilen, zeilen);
  if (p_.Ausgabeziel) p_.Ausgabeziel->ZeilenSetzen(zeilen);
  logik.Neuzeichnen();
  p_.Editorfenster->Anzeigen();
}

}  // namespace wirkon::programm

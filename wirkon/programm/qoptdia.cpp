/*
 * Builds the "QUBRA-Optionen" dialog with two edit fields and four buttons, bound by reference to
 * the settings it is given. Every show fills the fields from the current settings, so an edit
 * abandoned earlier does not come back, and Voreinstellungen only fills the fields. OK checks each
 * changed field with a Yes/No warning, stores both values, rebuilds the paths through
 * PfadeNeuBilden and closes with 1. Abbrechen and reject both close with 2.
 */
#include "wirkon/programm/qoptdia.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/messagebox.h"
#include "wirkon/programm/einstellungen.h"

namespace wirkon::programm {

namespace ui = platform::ui;

TQOptDia::TQOptDia(TEinstellungen& einstellungen, QWidget* parent)
    : QDialog(parent), e_(einstellungen) {
  setWindowTitle(QStringLiteral("QUBRA-Optionen"));
  auto* haupt = new QVBoxLayout(this);
  haupt->addWidget(new QLabel(QStringLiteral("Temporäres QUBRA-Verzeichnis:")));
  PPath = new QLineEdit;
  PPath->setObjectName(QStringLiteral("PPath"));
  haupt->addWidget(PPath);
  haupt->addWidget(new QLabel(QStringLiteral(".ini - Datei von Wirkon:")));
  IniFile = new QLineEdit;
  IniFile->setObjectName(QStringLiteral("IniFile"));
  haupt->addWidget(IniFile);
  auto* knoepfe = new QHBoxLayout;
  OKBtn = new QPushButton(QStringLiteral("OK"));
  AbbrechenBtn = new QPushButton(QStringLiteral("Abbrechen"));
  VoreinstellungenBtn = new QPushButton(QStringLiteral("Voreinstellungen"));
  HilfeBtn = new QPushButton(QStringLiteral("Hilfe"));
  for (QPushButton* b : {OKBtn, AbbrechenBtn, VoreinstellungenBtn, HilfeBtn}) knoepfe->addWidget(b);
  haupt->addLayout(knoepfe);
  OKBtn->setDefault(true);
  connect(OKBtn, &QPushButton::clicked, this, [this] { Uebernehmen(); });
  // Abbrechen gives the same result code 2 as reject.
  connect(AbbrechenBtn, &QPushButton::clicked, this, [this] { done(2); });
  connect(VoreinstellungenBtn, &QPushButton::clicked, this, [this] { Voreinstellungen(); });
}

void TQOptDia::showEvent(QShowEvent* e) {
  // The fields are refilled from the settings on every show.
  PPath->setText(QString::fromStdString(e_.Austauschordner));
  IniFile->setText(QString::fromStdString(e_.IniDateiname));
  QDialog::showEvent(e);
}

void TQOptDia::Voreinstellungen() {
  PPath->setText(QString::fromStdString(StandardAustauschordner()));
  IniFile->setText(QString::fromLatin1(kVoreingestellterIniName));
}

bool TQOptDia::Uebernehmen() {
  const std::string ordner = PPath->text().toStdString();
  const std::string name = IniFile->text().toStdString();
  const auto fragen = [this](const QString& text) {
    return ui::messageBox(this, QStringLiteral("Warnung"), text, ui::Buttons::YesNo,
                          ui::Icon::Warning) == ui::IDYES;
  };
  // Only a field that differs from the stored value is asked about; an unchanged field goes
  // through without a question.
  if (ordner != e_.Austauschordner &&
      !fragen(QStringLiteral(
          "Warnung: Sie sind im Begriff das temporäre Verzeichnis für die Kommunikation "
          "zwischen Wirkon und QUBRA zu ändern. Eine falsche Einstellung an dieser Stelle führt "
          "dazu, daß die Kommuikation zwischen QUBRA und Wirkon nicht mehr funktioniert. "
          "Fortfahren?")))
    return false;
  if (name != e_.IniDateiname &&
      !fragen(QStringLiteral("Warnung: Sie sind im Begriff, die .ini - Datei von Wirkon zu "
                             "ändern. Die entsprechende Datei wird beim Speichern der "
                             "Konfiguration überschrieben. Fortfahren?")))
    return false;
  // The folder is stored with a trailing slash, because the exchange paths are formed by plain
  // concatenation. For example, "/tmp/q" becomes "/tmp/q/", while "/tmp/q/" stays as it is.
  e_.Austauschordner = ordner.empty() || ordner.back() != '/' ? ordner + "/" : ordner;
  e_.IniDateiname = name;
  // The paths are rebuilt before the dialog closes, so the next transfer already uses the new
  // folder.
  if (PfadeNeuBilden) PfadeNeuBilden();
  done(1);
  return true;
}

}  // namespace wirkon::programm

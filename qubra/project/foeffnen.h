// "Projekt öffnen": the file, folder and drive lists, and what the chosen project holds (version,
// kind, model-editor document, load order, remarks, preview) read before it is opened; a search
// finds projects by words in their remarks. Created once with the main window and reused.
#pragma once

#include <QDialog>
#include <QImage>
#include <QString>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "qubra/project/dateiauswahl.h"
#include "qubra/project/projektinfo.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace platform::ui {
class FilePanel;
}

namespace qubra {

class Toeffnenform : public QDialog, public TDateiauswahlfelder {
 public:
  explicit Toeffnenform(QWidget* hauptfenster);

  // After OK: the file the name field leads to (a relative or absolute path, a name without
  // extension completed by the filter's extensions).
  std::string Datei() const;
  // OK: a folder typed is opened, a file accepted.
  void boeffnenClick();
  // The load order the user chose for a project that asks: 2 model editor first, else 1.
  int Ladereihenfolge() const;

  // Examines the file named by the name field (runs on every change of it).
  void edateiChange();
  // Runs a search with the words, mask and extension of the search panel.
  void SucheStarten();
  bool Beschaeftigt() const { return beschaeftigt_; }

  QListWidget* cSucheDatei;
  QPushButton* boeffnen;
  QPushButton* babbrechen;
  QLabel* lqubraversion;
  QCheckBox* cruntime;
  QCheckBox* cwirkon;
  QRadioButton* rqubra_zuerst_laden;
  QRadioButton* rwirkon_zuerst_laden;
  QCheckBox* cbeim_laden_fragen;
  QLabel* iruntime;
  QLabel* iwirkon;
  QLabel* iqubra_zuerst_laden;
  QLabel* iwirkon_zuerst_laden;
  QLabel* ibeim_laden_fragen;
  QPlainTextEdit* mBemerkungen;
  QFrame* bVorschau;
  QLabel* iVorschau;
  QPushButton* bSuchen;
  QWidget* pSuche;
  QLineEdit* eSucheBemerkungen;
  QLineEdit* eSucheDateimaske;
  QLabel* lSucheErweiterung;
  QCheckBox* cSucheUnterverzeichnisse;
  QPushButton* bSucheStarten;

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void FormShow();
  void OrdnerAktualisiert();
  void cfilterChange(int index);
  void VorschauZeigen(const QImage& bild);
  void InfoKnopfZuruecksetzen(QCheckBox* knopf);
  void Symbole();
  void WirkonRegel();
  void LadereihenfolgeRegel();
  void RadioGeklickt(QRadioButton* knopf);
  void SuchpanelUmschalten(bool an);
  void ErgebnisseLeeren();
  void AlsOk();
  platform::ui::Eingabeort Eingabe() const;

  TProjektinfo info_;
  std::vector<std::string> endungen_;
  bool beschaeftigt_ = false;
};

// The white picture with a black text centred, as the preview shows when there is none.
QImage LeereVorschau(const QString& text);

// The dialog of the running program (made by the main window); null before.
extern Toeffnenform* Oeffnenform;

}  // namespace qubra

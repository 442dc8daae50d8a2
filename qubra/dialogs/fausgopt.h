// The output-window options dialog `Td_ausgabefenster` ("Ausgabefenster-Optionen"): made once by
// the module's binding and opened by the window's `AusgabefensterOptionen`, which fills it and
// restores the window unless the result is OK. Every control acts on the window at once: its
// title, its state and size, and its background picture (assign, show or hide, offset, delete,
// export).
#pragma once

#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "qubra/files/entpackbudget.h"
#include "qubra/output/fensteroptionen.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace qubra {

class THauptfenster;
class Tgedit;

// A time (seconds since the epoch) as a 32-bit DOS date-time stamp (local time, two-second steps;
// times before 1980 count as its start).
std::int32_t dosTimeStamp(std::int64_t seconds);

// Whether the bytes are a whole Windows bitmap: its headers and, by their sizes, all of its
// pixel data (a cut file would load as a part of a picture).
bool BmpVollstaendig(std::string_view daten);

// The number an origin field holds: its leading integer (sign and digits), 0 without one.
std::int32_t Ursprungswert(const QString& text);

class Td_ausgabefenster : public QDialog, public TAusgabefensterdialog {
 public:
  explicit Td_ausgabefenster(THauptfenster& form);
  ~Td_ausgabefenster() override;

  // ---- TAusgabefensterdialog ----
  void Fuellen(Tgedit& fenster, const TAnzeige& anzeige) override;
  int ShowModal() override;
  TGesichert Gesichert() const override { return gesichert_; }

  // The window being edited; nullptr once it is gone.
  Tgedit* Fenster() const { return waechter_ ? fenster_ : nullptr; }

  QLabel* ltitel;
  QLineEdit* etitel;
  QRadioButton* rmaximiert;
  QRadioButton* rindividuell;
  QRadioButton* rminimiert;
  QLabel* lbreite;
  QLabel* lhoehe;
  QSpinBox* ebreite;
  QSpinBox* ehoehe;
  QPushButton* bzuweisen;
  QPushButton* bloeschen;
  QPushButton* bexportieren;
  QCheckBox* csichtbar;
  QLabel* lxursprung;
  QLabel* lyursprung;
  QLineEdit* exursprung;
  QLineEdit* eyursprung;
  QPushButton* bok;
  QPushButton* babbruch;

 protected:
  void showEvent(QShowEvent* ereignis) override;

 private:
  void FormShow();
  void etitelChange();
  void TitelPruefen();
  void GroesseClick();
  void bzuweisenClick();
  // Packs and loads the chosen file. Fehler: no picture the window can show (it then has
  // none; `grund` tells why where that is known); ZuGross: over the picture limit, refused
  // before it is packed (the window keeps its picture); Abgelehnt: a file too long to be packed,
  // refused before it is read (the window keeps its picture; `grund` tells why).
  enum class TZuweisung { Zugewiesen, Fehler, ZuGross, Abgelehnt };
  TZuweisung BildZuweisen(const std::string& datei, std::optional<TBildauslassung>& grund);
  void bloeschenClick();
  void BildChange();
  // "&Sichtbar", the origin fields with their labels, "L&öschen" and "&Exportieren".
  void BildsteuerungFreigeben(bool frei);

  THauptfenster& form_;
  Tgedit* fenster_ = nullptr;
  QPointer<QObject> waechter_;  // tells when the window is gone
  TGesichert gesichert_;
  bool beschaeftigt_ = false;
  bool zentriert_ = false;
};

// The dialog of the running main window (nullptr before the binding and after the main window,
// which owns it, is gone).
Td_ausgabefenster* Ausgabefensterdialog();
// Makes the dialog with `form` as its owner and installs it as `d_ausgabefenster`.
Td_ausgabefenster& AusgabefensterdialogAnbinden(THauptfenster& form);

}  // namespace qubra

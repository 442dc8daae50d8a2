// The formula input shared by the function quantity, stock and rate dialogs: the list of the
// symbol's inputs and the keypad, both writing into the current formula field.
#pragma once

#include <QString>
#include <QWidget>

#include <string>
#include <vector>

#include "wirkon/core/visobj.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace wirkon::dialoge {

// A field's text and caret after a keypad action.
struct TFeldstand {
  QString Text;
  int Cursor = 0;
  friend bool operator==(const TFeldstand&, const TFeldstand&) = default;
};

// Replaces the selection (start p, length `auswahl`) or inserts at p; the caret follows the
// inserted text.
TFeldstand TextEinfuegen(const QString& text, int p, int auswahl, const QString& neu);
// Deletes the selection, else the character before the caret (nothing at the start).
TFeldstand ZeichenLoeschen(const QString& text, int p, int auswahl);

struct TTaste {
  QString Beschriftung;
  QString Text;
};
// The keypad's buttons and what each inserts; the delete button is not among them.
const std::vector<TTaste>& Tastenfeld();
inline constexpr const char* kLoeschtaste = "<-----";

// "t", "dt", then per incoming arrow in list order: nothing for a value takeover, the derived
// name for a rate, the name otherwise.
std::vector<std::string> Eingaenge(const core::TSymbol& symbol);

// The name as the condition labels show it: whole below 7 characters, else 4 and "..".
QString Kurzname(const QString& name);

// Name, Wenn, Dann and Sonst make the conditional formula with 13 more characters, which must
// stay within what a document stores.
inline constexpr int kBedingungsteileMax = 242;
// Limits the fields together to `max` CP1252 characters (and each to 255).
void GemeinsamBegrenzen(const std::vector<QLineEdit*>& felder, int max);

class TFormeleingabe : public QWidget {
 public:
  explicit TFormeleingabe(QWidget* parent = nullptr);

  // The field the list and keypad write into.
  void ZielSetzen(QLineEdit* ziel) { ziel_ = ziel; }
  QLineEdit* Ziel() const { return ziel_; }
  void EingaengeFuellen(const core::TSymbol& symbol);

  // Inserts at the caret (replacing a selection); refused when the field would not take it.
  void Einfuegen(const QString& text);
  void Loeschen();

  QListWidget* EingaengeListe;
  std::vector<QPushButton*> Tasten;  // in the order of Tastenfeld(), then the delete button
  QPushButton* Taste(const QString& beschriftung) const;

 private:
  void Setzen(const TFeldstand& stand);
  QLineEdit* ziel_ = nullptr;
};

// Fills `seite` with the equation's label and field above a keypad aimed at that field.
void GleichungsseiteFuellen(QWidget* seite, QLabel*& label, QLineEdit*& edit,
                            TFormeleingabe*& eingabe);

}  // namespace wirkon::dialoge

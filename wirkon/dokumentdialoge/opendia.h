// The open dialog of documents with its preview: while a name is typed or chosen, the dialog
// shows the document's author, description, dates and keywords. OK opens the document; the
// caller loads it.
#pragma once

#include <QDialog>

#include <cstdint>
#include <memory>

#include "wirkon/dokumentdialoge/dateidialog.h"
#include "wirkon/files/files.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;

namespace wirkon::dokumentdialoge {

class TOpenDialogPlus : public TDateidialog {
 public:
  explicit TOpenDialogPlus(QWidget* parent = nullptr);
  ~TOpenDialogPlus() override;

  // Shows the dialog modally; the opened document (status ok, not yet loaded) or nullptr.
  std::unique_ptr<files::TWKN_File> Ausfuehren();
  // The preview of the name in the name field.
  void Vorschau();
  // OK: opens the named document; the dialog closes only when that succeeded.
  void Bestaetigen();

  QLabel* AutorWert;
  QPlainTextEdit* Bemerkung;
  QLabel* ErstelltWert;
  QLabel* GeaendertWert;
  QListWidget* Schlagwoerter;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  std::unique_ptr<files::TWKN_File> dokument_;
};

}  // namespace wirkon::dokumentdialoge

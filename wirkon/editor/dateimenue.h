// The editor window's menu "&Datei" and the document dialogs behind it: it connects the
// document commands of TEditordatei with the window, the dialogs and the recent-file items, and
// asks before the window closes with unsaved changes.
#pragma once

#include <QObject>

#include <array>
#include <functional>
#include <memory>

#include "wirkon/editor/editordatei.h"

class QAction;
class QMenu;

namespace wirkon::dokumentdialoge {
class TAutorDialog;
class TInfoDialog;
class TOpenDialogPlus;
class TSaveDialogPlus;
class TSchlagwoerterDlg;
class TStartDialog;
class TUberDialog;
}  // namespace wirkon::dokumentdialoge

namespace wirkon::editor {

class TEditorfenster;

class TDateimenue : public QObject {
 public:
  explicit TDateimenue(TEditorfenster& fenster);
  ~TDateimenue() override;

  // At program start, once the settings are read: the keyword dialog is made with the default
  // keywords as its overview, then the document named on the command line is opened.
  void Programmstart();
  // "als Bitmap exportieren".
  void BitmapExportieren();
  // "&über Wirkon...".
  void UeberZeigen();

  TEditordatei Logik;
  // "&Beenden": the frame window ends the program (unset: its top-level window closes).
  std::function<void()> BeendenAufruf;

  QMenu* Menue;
  QAction* NeuItem;
  QAction* OeffnenItem;
  QAction* SpeichernItem;
  QAction* SpeichernUnterItem;
  QAction* InformationItem;
  QAction* SchlagwoerterItem;
  QAction* BitmapItem;
  QAction* Trenner;
  std::array<QAction*, kZuletztAnzahl> FileItems{};
  QAction* BeendenItem;

  dokumentdialoge::TOpenDialogPlus* OpenDialog;
  dokumentdialoge::TSaveDialogPlus* SaveDialog;
  dokumentdialoge::TInfoDialog* InfoDialog;
  dokumentdialoge::TAutorDialog* AutorDialog;
  dokumentdialoge::TUberDialog* UberDialog;
  // Shown by the frame window at program start; its hidden label unlocks the button Experte.
  dokumentdialoge::TStartDialog* StartDialog;
  // Made by Programmstart (or at its first use).
  dokumentdialoge::TSchlagwoerterDlg* Schlagwortdialog();

 protected:
  bool eventFilter(QObject* objekt, QEvent* e) override;

 private:
  void ZuletztAnzeigen();

  TEditorfenster& fenster_;
  dokumentdialoge::TSchlagwoerterDlg* schlagwortdialog_ = nullptr;
};

}  // namespace wirkon::editor

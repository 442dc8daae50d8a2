/*
 * Builds the editor window's File menu and owns the document dialogs, all of which are parented to
 * the window. The constructor fills TEditordatei's callbacks so that its commands open these
 * dialogs and update the window's diagram, title, scroll position, size and recent-file items. The
 * menu actions only call into TEditordatei. The keyword dialog is made lazily from the default
 * keywords, and the destructor writes its overview back into them. An event filter on the window
 * asks TEditordatei before any close is allowed through.
 */
#include "wirkon/editor/dateimenue.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include "platform/files/paths.h"
#include "platform/ui/windowstate.h"
#include "wirkon/dokumentdialoge/autordia.h"
#include "wirkon/dokumentdialoge/infodia.h"
#include "wirkon/dokumentdialoge/opendia.h"
#include "wirkon/dokumentdialoge/savedia.h"
#include "wirkon/dokumentdialoge/scwodiag.h"
#include "wirkon/dokumentdialoge/startdia.h"
#include "wirkon/dokumentdialoge/uberdiag.h"
#include "wirkon/editor/editorfenster.h"
#include "wirkon/editor/editormenues.h"

namespace wirkon::editor {

namespace dd = dokumentdialoge;
namespace ui = platform::ui;

namespace {

// Sets a folder, or the home folder when that folder cannot be set.
void OrdnerOderHeim(dd::FilePanel& auswahl, const std::string& ordner) {
  // When the given folder cannot be set, the dialog falls back to the home folder. The result of
  // that second call is not checked.
  if (!auswahl.OrdnerSetzen(ordner)) auswahl.OrdnerSetzen(QDir::homePath().toStdString());
}

}  // namespace

TDateimenue::TDateimenue(TEditorfenster& fenster) : Logik(fenster.Logik()), fenster_(fenster) {
  OpenDialog = new dd::TOpenDialogPlus(&fenster);
  SaveDialog = new dd::TSaveDialogPlus(&fenster);
  InfoDialog = new dd::TInfoDialog(&fenster);
  AutorDialog = new dd::TAutorDialog(&fenster);
  UberDialog = new dd::TUberDialog(&fenster);
  StartDialog = new dd::TStartDialog(&fenster);
  // Runs when the hidden label on the splash is clicked. It only shows the window's ExperteAktion;
  // nothing hides it again here.
  StartDialog->ExperteFreigeben = [this] { fenster_.ExperteAktion->setVisible(true); };

  Menue = new QMenu(QStringLiteral("&Datei"), &fenster);
  Menue->setObjectName(QStringLiteral("Datei"));
  // Adds an action to the menu, gives it a shortcut only when the key sequence is non-empty, and
  // connects its trigger to the command. The action is returned so that it can be stored in a
  // member.
  const auto eintrag = [this](const QString& text, const QKeySequence& taste, auto befehl) {
    QAction* a = Menue->addAction(text);
    if (!taste.isEmpty()) a->setShortcut(taste);
    connect(a, &QAction::triggered, this, befehl);
    return a;
  };
  NeuItem = eintrag(QStringLiteral("&Neu"), {}, [this] { Logik.Neu(); });
  OeffnenItem = eintrag(QStringLiteral("&Öffnen..."), Qt::Key_F3, [this] { Logik.Oeffnen(); });
  SpeichernItem = eintrag(QStringLiteral("&Speichern"), Qt::Key_F2, [this] { Logik.Speichern(); });
  SpeichernUnterItem = eintrag(QStringLiteral("Speichern &unter..."), Qt::Key_F12,
                               [this] { Logik.SpeichernUnter(); });
  // The info dialog gets the document's metadata as it stands when the item is chosen.
  InformationItem = eintrag(QStringLiteral("&Information"), Qt::Key_F11, [this] {
    InfoDialog->Zeigen(
        {Logik.Dokumentname, Logik.Autor, Logik.Beschreibung, Logik.ErstelltAm, Logik.GeaendertAm});
  });
  // The document's keyword list is passed by reference, so edits in the dialog change
  // Logik.Schlagwoerter directly.
  SchlagwoerterItem = eintrag(QStringLiteral("Schlagwörter"), Qt::Key_F10, [this] {
    Schlagwortdialog()->Bearbeiten(Logik.Dokumentname, Logik.Schlagwoerter);
  });
  BitmapItem =
      eintrag(QStringLiteral("als Bitmap exportieren"), {}, [this] { BitmapExportieren(); });
  Menue->addSeparator();
  // When the frame window has set BeendenAufruf, that callback ends the program. Otherwise the
  // top-level window is closed, which still passes through eventFilter.
  BeendenItem = eintrag(QStringLiteral("&Beenden"), {}, [this] {
    if (BeendenAufruf)
      BeendenAufruf();
    else
      fenster_.window()->close();
  });
  // This separator sits above the recent-file items and stays hidden until ZuletztAnzeigen finds a
  // visible first item.
  Trenner = Menue->addSeparator();
  Trenner->setVisible(false);
  // Every recent-file slot exists from the start. Each one is hidden, has no text and captures its
  // own index k, so its object name runs from File1 up to the array's size.
  for (std::size_t k = 0; k < FileItems.size(); ++k) {
    FileItems[k] = eintrag(QString(), {}, [this, k] { Logik.ZuletztOeffnen(k); });
    FileItems[k]->setObjectName(QStringLiteral("File%1").arg(k + 1));
    FileItems[k]->setVisible(false);
  }
  // The shortcuts work while the window has the focus, with or without the frame's menu bar.
  fenster.addActions(Menue->actions());

  Logik.Elternfenster = &fenster;
  // The start folder is used only when it is non-empty. InfoZeigen is copied into the dialog and
  // back out after it closes, so the user's choice carries over to later runs and to the save
  // dialog.
  Logik.OeffnenDialog = [this](const std::string& startordner) {
    if (!startordner.empty()) OrdnerOderHeim(*OpenDialog->Dateiauswahl, startordner);
    OpenDialog->InfoZeigen = Logik.InfoZeigen;
    auto dokument = OpenDialog->Ausfuehren();
    Logik.InfoZeigen = OpenDialog->InfoZeigen;
    return dokument;
  };
  // The save dialog starts where the document lies (it falls back to the home folder).
  SaveDialog->Startordner = [this] { return Logik.Dokumentordner; };
  SaveDialog->SchlagwoerterAufruf = [this] {
    Schlagwortdialog()->Bearbeiten(Logik.Dokumentname, Logik.Schlagwoerter);
  };
  // The file name field is filled with the current document name. Heute() is passed as the
  // modification date, so the save dialog shows today rather than the stored GeaendertAm.
  Logik.SpeichernDialog = [this] {
    SaveDialog->Dateiauswahl->DateinameFeld->setText(QString::fromStdString(Logik.Dokumentname));
    SaveDialog->InfoZeigen = Logik.InfoZeigen;
    auto ziel =
        SaveDialog->Ausfuehren({Logik.Autor, Logik.Beschreibung, Logik.ErstelltAm, Logik.Heute()});
    Logik.InfoZeigen = SaveDialog->InfoZeigen;
    return ziel;
  };
  Logik.AutorDialog = [this] { return AutorDialog->Ausfuehren(); };
  // The window takes ownership of both the diagram and its frames.
  Logik.DiagrammSetzen = [this](std::unique_ptr<core::TListeVisuellerObjekte> diagramm,
                                std::unique_ptr<boxes::TBoxList> rahmen) {
    fenster_.DokumentSetzen(std::move(diagramm), std::move(rahmen));
  };
  Logik.TitelSetzen = [this](const std::string& titel) {
    fenster_.setWindowTitle(QString::fromStdString(titel));
  };
  Logik.ZuletztAnzeigen = [this] { ZuletztAnzeigen(); };
  // Scrolls the view back to the top-left corner.
  Logik.ScrollZuruecksetzen = [this] {
    fenster_.ScrollBox->horizontalScrollBar()->setValue(0);
    fenster_.ScrollBox->verticalScrollBar()->setValue(0);
  };
  // A loaded document brings its own grid: the grid items follow it.
  Logik.Anzeigen = [this] {
    fenster_.Befehle->RastermenueAktualisieren();
    fenster_.Anzeigen();
  };
  // The frame window's size; the frame window may install its own.
  Logik.Fenstergroesse = [this] {
    const QWidget* rahmen = fenster_.window();
    return std::pair<int, int>{rahmen->width(), rahmen->height()};
  };
  // Only positive sizes are applied, so a stored zero or negative size leaves the window as it is.
  Logik.FenstergroesseSetzen = [this](int breite, int hoehe) {
    if (breite > 0 && hoehe > 0) ui::takeStoredSize(*fenster_.window(), {breite, hoehe});
  };
  // "&Speichern" is enabled at the start and afterwards only while the document is modified.
  fenster.Logik().GeaendertMeldung = [this](bool geaendert) {
    SpeichernItem->setEnabled(geaendert);
  };
  fenster.setWindowTitle(QString::fromStdString(Logik.Dokumentname));
  fenster.installEventFilter(this);
}

// The filter is removed first. The keyword overview is written back only if the dialog was ever
// made; otherwise StandardSchlagwoerter keeps its old value.
TDateimenue::~TDateimenue() {
  fenster_.removeEventFilter(this);
  if (schlagwortdialog_) Logik.StandardSchlagwoerter = schlagwortdialog_->Uebersicht();
}

// The overview is copied from StandardSchlagwoerter when the dialog is made. That is why
// Programmstart makes the dialog once the settings are read; a later change to the defaults does
// not reach the dialog.
dd::TSchlagwoerterDlg* TDateimenue::Schlagwortdialog() {
  if (!schlagwortdialog_)
    schlagwortdialog_ = new dd::TSchlagwoerterDlg(Logik.StandardSchlagwoerter, &fenster_);
  return schlagwortdialog_;
}

void TDateimenue::Programmstart() {
  Schlagwortdialog();
  Logik.KommandozeilendateiOeffnen();
}

// Each slot shows the file name part of its stored path, with the full path as its tooltip and
// status tip. A slot whose name is empty is hidden. The separator follows the first slot only.
void TDateimenue::ZuletztAnzeigen() {
  for (std::size_t k = 0; k < FileItems.size(); ++k) {
    const std::string& pfad = Logik.ZuletztGeoeffnet[k];
    FileItems[k]->setText(QString::fromStdString(platform::files::nameOf(pfad)));
    FileItems[k]->setStatusTip(QString::fromStdString(pfad));
    FileItems[k]->setToolTip(QString::fromStdString(pfad));
    FileItems[k]->setVisible(!FileItems[k]->text().isEmpty());
  }
  Trenner->setVisible(FileItems[0]->isVisible());
}

// Uses a non-native dialog with a bitmap filter that ignores case and "BILD.BMP" as the suggested
// name. The window is redrawn afterwards even when the dialog is cancelled.
void TDateimenue::BitmapExportieren() {
  QFileDialog d(&fenster_, QStringLiteral("Bild des Wirkungsgefüges speichern unter..."));
  d.setObjectName(QStringLiteral("BitmapDialog"));
  d.setAcceptMode(QFileDialog::AcceptSave);
  d.setFileMode(QFileDialog::AnyFile);
  d.setOption(QFileDialog::DontUseNativeDialog);
  d.setNameFilter(QStringLiteral("Windows Bitmap (*.BMP)"));
  d.setFilter(d.filter() & ~QDir::CaseSensitive);
  d.selectFile(QStringLiteral("BILD.BMP"));
  if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty()) {
    std::string pfad = d.selectedFiles().first().toStdString();
    // Only the name decides: folders often hold a dot.
    if (platform::files::extensionOf(platform::files::nameOf(pfad)).empty()) pfad += ".BMP";
    // If the target folder does not exist, nothing is written and no message is shown.
    if (QDir(QString::fromStdString(platform::files::folderOf(pfad))).exists())
      Logik.BildSpeichern(pfad);
  }
  fenster_.Logik().Neuzeichnen();
  fenster_.Anzeigen();
}

void TDateimenue::UeberZeigen() {
  // Modal; the window is redrawn afterwards, just as after the bitmap export.
  UberDialog->exec();
  fenster_.Logik().Neuzeichnen();
  fenster_.Anzeigen();
}

bool TDateimenue::eventFilter(QObject* objekt, QEvent* e) {
  // Ignoring the event and returning true keeps the window open when TEditordatei refuses the
  // close. Every other event, and every other object, goes to the base class filter.
  if (objekt == &fenster_ && e->type() == QEvent::Close && !Logik.SchliessenErlaubt()) {
    e->ignore();
    return true;
  }
  return QObject::eventFilter(objekt, e);
}

}  // namespace wirkon::editor

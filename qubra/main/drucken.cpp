/*
 * Keeps one printer for the program and prints either plain text lines or a window's image with
 * it. Drucker creates the printer on first use and applies $QUBRA_DRUCKDATEI at every call. After
 * a failed job, DruckAbbrechen aborts it and, if the printer is not idle afterwards, replaces it
 * with a new one that carries the old settings. Druckauftrag chooses the text of the start-value
 * and range-limit grids and of the two editor windows. mdruckenClick asks the user, then prints
 * that text or the active output window's image.
 */
#include "qubra/main/drucken.h"

#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTableWidget>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "platform/files/paths.h"
#include "platform/gdi/fontmap.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/editors/editorfenster.h"
#include "qubra/main/qubrain.h"
#include "qubra/output/gedit.h"

namespace qubra {

namespace {

std::unique_ptr<QPrinter>& Druckerablage() {
  // Function-local static: it is empty until Drucker() fills it, and DruckerZuruecksetzen empties
  // it again.
  static std::unique_ptr<QPrinter> drucker;
  return drucker;
}

// Without an installed printer Qt's printer writes PDF, but has no file to write to and every
// job would fail.
std::unique_ptr<QPrinter> NeuerDrucker() {
  auto drucker = std::make_unique<QPrinter>();
  // The fallback file is set only when Qt chose PDF and has no file name for it.
  if (drucker->outputFormat() == QPrinter::PdfFormat && drucker->outputFileName().isEmpty())
    drucker->setOutputFileName(QString::fromStdString(Ersatzdruckdatei()));
  return drucker;
}

}  // namespace

std::string Ersatzdruckdatei() {
  return platform::files::join(QDir::homePath().toStdString(), "QUBRA-Druck.pdf");
}

QPrinter& Drucker() {
  std::unique_ptr<QPrinter>& drucker = Druckerablage();
  if (!drucker) drucker = NeuerDrucker();
  // Read at every print, so that a test may point it elsewhere between prints.
  if (const char* datei = std::getenv("QUBRA_DRUCKDATEI"); datei && *datei) {
    drucker->setOutputFormat(QPrinter::PdfFormat);
    drucker->setOutputFileName(QString::fromLocal8Bit(datei));
  }
  return *drucker;
}

void DruckAbbrechen() {
  std::unique_ptr<QPrinter>& alt = Druckerablage();
  if (!alt) return;
  alt->abort();
  // A job whose begin failed leaves Qt's printer active (or in error) for good: it refuses every
  // later setting, the set-up dialog's too. A fresh printer takes over the settings.
  if (alt->printerState() == QPrinter::Idle) return;
  // The new printer uses the same named printer if it is still known, otherwise Qt's default.
  const QPrinterInfo info = QPrinterInfo::printerInfo(alt->printerName());
  auto neu = info.isNull() ? std::make_unique<QPrinter>() : std::make_unique<QPrinter>(info);
  neu->setOutputFormat(alt->outputFormat());
  neu->setOutputFileName(alt->outputFileName());
  neu->setPageLayout(alt->pageLayout());
  neu->setColorMode(alt->colorMode());
  neu->setCopyCount(alt->copyCount());
  neu->setCollateCopies(alt->collateCopies());
  neu->setDuplex(alt->duplex());
  neu->setFullPage(alt->fullPage());
  neu->setDocName(alt->docName());
  // The old printer is destroyed here, so callers must fetch Drucker() again after this instead of
  // keeping an earlier reference.
  alt = std::move(neu);
}

// The next Drucker() builds a new printer with default settings.
void DruckerZuruecksetzen() { Druckerablage().reset(); }

namespace {

// The pieces of a line that fit the page's width, at least one character each.
std::vector<QString> Zeilenstuecke(const QString& zeile, const QFontMetrics& masse, int breite) {
  std::vector<QString> stuecke;
  QString rest = zeile;
  // A piece is split off only while the rest is too wide and has more than one character, so a
  // single over-wide character is still printed on its own line.
  while (masse.horizontalAdvance(rest) > breite && rest.size() > 1) {
    qsizetype n = 1;
    while (n < rest.size() && masse.horizontalAdvance(rest.left(n + 1)) <= breite) ++n;
    stuecke.push_back(rest.left(n));
    rest = rest.mid(n);
  }
  // An empty line yields one empty piece, so blank lines still take up a line.
  stuecke.push_back(rest);
  return stuecke;
}

}  // namespace

bool TextDrucken(QPrinter& drucker, const std::vector<std::string>& zeilen) {
  QPainter maler;
  // If the job cannot begin (for example, no printer), nothing is printed and the result is false.
  if (!maler.begin(&drucker)) return false;
  QFont schrift(platform::gdi::substituteFace(QStringLiteral("Courier New")));
  schrift.setStyleHint(QFont::Monospace);
  schrift.setPointSize(10);
  maler.setFont(schrift);
  // Measured at the printer's resolution, so the widths match the device the text is drawn on.
  const QFontMetrics masse(maler.font(), &drucker);
  const QRect seite = maler.viewport();
  const int hoehe = masse.lineSpacing();
  int y = 0;
  bool ok = true;
  for (const std::string& z : zeilen)
    for (const QString& stueck : Zeilenstuecke(QString::fromStdString(z), masse, seite.width())) {
      // A new page begins before a piece that would pass the page's foot. A failed newPage is
      // remembered, but drawing goes on.
      if (y + hoehe > seite.height()) {
        if (!drucker.newPage()) ok = false;
        y = 0;
      }
      // drawText takes the baseline, so the ascent is added to the line's top.
      maler.drawText(0, y + masse.ascent(), stueck);
      y += hoehe;
    }
  // The result is false if ending the job failed or any page break failed.
  return maler.end() && ok;
}

bool BildDrucken(QPrinter& drucker, const QImage& bild) {
  if (bild.isNull() || bild.width() <= 0) return false;
  QPainter maler;
  if (!maler.begin(&drucker)) return false;
  const int breite = maler.viewport().width();
  // The height keeps the picture's aspect ratio. For example, a viewport 4800 wide and an 800×600
  // picture give a height of 3600.
  const int hoehe =
      static_cast<int>(std::lround(static_cast<double>(breite) * bild.height() / bild.width()));
  maler.drawImage(QRect(0, 0, breite, hoehe), bild);
  return maler.end();
}

namespace {

std::vector<std::string> Gitterzeilen(QWidget* fenster) {
  std::vector<std::string> zeilen;
  // Only the first QTableWidget found below the window is printed; without one the result is
  // empty.
  const auto* gitter = fenster->findChild<QTableWidget*>();
  if (!gitter) return zeilen;
  auto zelle = [](const QTableWidgetItem* i) {
    // Empty cells have no item and print as empty text.
    return i ? i->text().toStdString() : std::string();
  };
  std::vector<std::string> kopf;
  for (int s = 0; s < gitter->columnCount(); ++s)
    kopf.push_back(zelle(gitter->horizontalHeaderItem(s)));
  zeilen.push_back(Gitterzeile(kopf));
  for (int z = 0; z < gitter->rowCount(); ++z) {
    std::vector<std::string> reihe;
    for (int s = 0; s < gitter->columnCount(); ++s) reihe.push_back(zelle(gitter->item(z, s)));
    zeilen.push_back(Gitterzeile(reihe));
  }
  return zeilen;
}

std::vector<std::string> Seitenzeilen(const TEditorfenster& editor, int seite) {
  std::vector<std::string> zeilen;
  // Asking for a page the editor does not have gives no lines.
  if (seite >= editor.SeitenAnzahl()) return zeilen;
  // Splitting on '\n' keeps empty lines, and a trailing newline gives an empty last line.
  for (const QString& z : editor.Text(seite)->toPlainText().split(QLatin1Char('\n')))
    zeilen.push_back(z.toStdString());
  return zeilen;
}

}  // namespace

std::optional<TDruckauftrag> Druckauftrag(const Tqubraform& form, QWidget* fenster) {
  if (!fenster) return std::nullopt;
  if (fenster == form.Startwertefenster)
    return TDruckauftrag{"Sollen die Startwerte gedruckt werden?", "Startwerte",
                         Gitterzeilen(fenster)};
  if (fenster == form.Bereichsgrenzenfenster)
    return TDruckauftrag{"Sollen die Bereichsgrenzen gedruckt werden?", "Bereichsgrenzen",
                         Gitterzeilen(fenster)};
  const auto* editor = dynamic_cast<const TEditorfenster*>(fenster);
  if (!editor) return std::nullopt;
  if (fenster == form.Editorfenster)
    return TDruckauftrag{"Soll das Kernprogramm gedruckt werden?", "Kernprogramm",
                         Seitenzeilen(*editor, 0)};
  // Editor windows other than the kernel program and its extensions print nothing.
  if (fenster != form.Erweiterungsfenster) return std::nullopt;
  // Both pages of the extension window print under their own headings, separated by a blank line.
  std::vector<std::string> inhalt = {"--- Initialisierung ---"};
  for (std::string& z : Seitenzeilen(*editor, 0)) inhalt.push_back(std::move(z));
  inhalt.push_back("");
  inhalt.push_back("--- Ausgabe ---");
  for (std::string& z : Seitenzeilen(*editor, 1)) inhalt.push_back(std::move(z));
  return TDruckauftrag{"Sollen die Kernprogramm-Erweiterungen gedruckt werden?",
                       "Kernprogramm-Erweiterungen", std::move(inhalt)};
}

void mdruckereinrichtenClick(Tqubraform& form) {
  QPrintDialog dialog(&Drucker(), &form);
  dialog.setObjectName(QStringLiteral("Druckereinrichtung"));
  dialog.setWindowTitle(QStringLiteral("Drucker einrichten"));
  // The page range belongs to a print, not to the printer.
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
  // On accept, Qt writes the choices into the shared printer; on cancel the printer is left as it
  // was.
  dialog.exec();
}

void mdruckenClick(Tqubraform& form) {
  namespace ui = platform::ui;
  QMdiSubWindow* sub = form.mdiArea()->currentSubWindow();
  QWidget* aktiv = sub ? sub->widget() : nullptr;
  // An output window prints its image; any other active window goes through Druckauftrag.
  auto* fenster = dynamic_cast<Tgedit*>(aktiv);
  const QString titel = QString::fromStdString(Programmtitel);
  // If no subwindow is active, aktiv is null and Druckauftrag returns nullopt, so the command does
  // nothing.
  const std::optional<TDruckauftrag> auftrag = fenster ? std::nullopt : Druckauftrag(form, aktiv);
  if (!fenster && !auftrag) return;
  const QString frage =
      auftrag ? QString::fromStdString(auftrag->frage)
              : QStringLiteral("Soll das aktive Ausgabefenster \"%1\" gedruckt werden?")
                    .arg(sub->windowTitle());
  // Any answer but yes ends the command without printing.
  if (ui::confirmBox(&form, titel, frage, ui::Buttons::YesNo) != ui::IDYES) return;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  // The retained client image is what the window shows, however it paints. A text print that
  // cannot begin (no printer) is reported as the picture's is.
  const bool ok = auftrag ? TextDrucken(Drucker(), Drucktext(*auftrag, form.Projektdateiname))
                          : BildDrucken(Drucker(), fenster->image().copy());
  // The printer is recovered before the error is reported, so the next print and the set-up dialog
  // work again.
  if (!ok) DruckAbbrechen();
  // The cursor is restored before any message box, so no box appears under the hourglass.
  QGuiApplication::restoreOverrideCursor();
  if (!ok) {
    ui::errorBox(&form, titel,
                 QStringLiteral("Beim Drucken ist ein Fehler aufgetreten. Bitte reduzieren Sie "
                                "evtl. die Druckauflösung."));
    return;
  }
  // Without a printer the print lands in a file that the next print replaces: say which.
  const QString datei = Drucker().outputFileName();
  // Only the fallback file is reported; output to the $QUBRA_DRUCKDATEI file gets no notice.
  if (!datei.isEmpty() && datei.toStdString() == Ersatzdruckdatei())
    ui::informationBox(&form, titel,
                       QStringLiteral("Es ist kein Drucker eingerichtet. Der Ausdruck wurde in die "
                                      "Datei \"%1\" geschrieben.")
                           .arg(datei));
}

}  // namespace qubra

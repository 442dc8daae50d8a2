#include "qubra/main/drucken.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPrinter>

#include <cmath>
#include <cstdlib>

#include "platform/gdi/fontmap.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/main/qubrain.h"
#include "qubra/output/gedit.h"

namespace qubra {

QPrinter& Drucker() {
  static QPrinter drucker;
  // Read at every print, so that a test may point it elsewhere between prints.
  if (const char* datei = std::getenv("QUBRA_DRUCKDATEI"); datei && *datei) {
    drucker.setOutputFormat(QPrinter::PdfFormat);
    drucker.setOutputFileName(QString::fromLocal8Bit(datei));
  }
  return drucker;
}

namespace {

// The pieces of a line that fit the page's width, at least one character each.
std::vector<QString> Zeilenstuecke(const QString& zeile, const QFontMetrics& masse, int breite) {
  std::vector<QString> stuecke;
  QString rest = zeile;
  while (masse.horizontalAdvance(rest) > breite && rest.size() > 1) {
    qsizetype n = 1;
    while (n < rest.size() && masse.horizontalAdvance(rest.left(n + 1)) <= breite) ++n;
    stuecke.push_back(rest.left(n));
    rest = rest.mid(n);
  }
  stuecke.push_back(rest);
  return stuecke;
}

}  // namespace

bool TextDrucken(QPrinter& drucker, const std::vector<std::string>& zeilen) {
  QPainter maler;
  if (!maler.begin(&drucker)) return false;
  QFont schrift(platform::gdi::substituteFace(QStringLiteral("Courier New")));
  schrift.setStyleHint(QFont::Monospace);
  schrift.setPointSize(10);
  maler.setFont(schrift);
  const QFontMetrics masse(maler.font(), &drucker);
  const QRect seite = maler.viewport();
  const int hoehe = masse.lineSpacing();
  int y = 0;
  bool ok = true;
  for (const std::string& z : zeilen)
    for (const QString& stueck : Zeilenstuecke(QString::fromStdString(z), masse, seite.width())) {
      if (y + hoehe > seite.height()) {
        if (!drucker.newPage()) ok = false;
        y = 0;
      }
      maler.drawText(0, y + masse.ascent(), stueck);
      y += hoehe;
    }
  return maler.end() && ok;
}

bool BildDrucken(QPrinter& drucker, const QImage& bild) {
  if (bild.isNull() || bild.width() <= 0) return false;
  QPainter maler;
  if (!maler.begin(&drucker)) return false;
  const int breite = maler.viewport().width();
  const int hoehe =
      static_cast<int>(std::lround(static_cast<double>(breite) * bild.height() / bild.width()));
  maler.drawImage(QRect(0, 0, breite, hoehe), bild);
  return maler.end();
}

void mdruckenClick(Tqubraform& form) {
  namespace ui = platform::ui;
  QMdiSubWindow* sub = form.mdiArea()->currentSubWindow();
  auto* fenster = sub ? dynamic_cast<Tgedit*>(sub->widget()) : nullptr;
  // The input windows' text prints come with their own entry.
  if (!fenster) return;
  const QString titel = QString::fromStdString(Programmtitel);
  if (ui::confirmBox(&form, titel,
                     QStringLiteral("Soll das aktive Ausgabefenster \"%1\" gedruckt werden?")
                         .arg(sub->windowTitle()),
                     ui::Buttons::YesNo) != ui::IDYES)
    return;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  // The retained client image is what the window shows, however it paints.
  const bool ok = BildDrucken(Drucker(), fenster->image().copy());
  QGuiApplication::restoreOverrideCursor();
  if (!ok)
    ui::errorBox(&form, titel,
                 QStringLiteral("Beim Drucken ist ein Fehler aufgetreten. Bitte reduzieren Sie "
                                "evtl. die Druckauflösung."));
}

}  // namespace qubra

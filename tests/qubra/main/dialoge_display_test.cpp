// Every dialog of the main program and its splash screen in a real display: a window manager
// draws the captions in its title bars (tests/support/owndisplay.h), and the fonts are the
// display's. Caption and control texts show whole.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>

#include <string>
#include <vector>

#include "qubra/base/qubglob.h"
#include "qubra/dialogs/bmpdialog.h"
#include "qubra/elements/schieber.h"
#include "qubra/output/instrumentdialoge.h"
#include "tests/qubra/main/hauptfensterfixture.h"
#include "tests/support/testenv.h"
#include "tests/support/textfit.h"
#include "tests/support/xwindows.h"

namespace qubra {
namespace {

using DialogeImFenstersystem = qubtest::GestartetesHauptfenster;

// Shown until the window manager has framed it.
bool Gezeigt(QWidget& w) {
  w.show();
  const auto id = static_cast<std::uint32_t>(w.winId());
  const bool gerahmt = qubtest::waitFor([&] {
    const qubtest::XWindow x = qubtest::managedWindow(id);
    return x.id != 0 && x.client.size() == w.size();
  });
  // The layouts that its final size asked for.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  QApplication::processEvents();
  return gerahmt;
}

TEST_F(DialogeImFenstersystem, JederDialogZeigtSeineTexteGanz) {
  // The dialogs made on first use.
  dlg_grossanzeige();
  dlg_zeigerinstrument();
  dlg_balkendarstellung();
  for (const std::int16_t untertyp : {utSchieber, utSchalter, utTaster}) dlg_schieberart(untertyp);
  std::vector<QDialog*> dialoge;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<QDialog*>(w); d && !(d->windowFlags() & Qt::FramelessWindowHint))
      dialoge.push_back(d);
  ASSERT_GE(dialoge.size(), 6u);
  for (QDialog* d : dialoge) {
    SCOPED_TRACE(d->windowTitle().toStdString());
    ASSERT_TRUE(Gezeigt(*d));
    EXPECT_EQ(qubtest::clippedTexts(*d), std::vector<std::string>{});
    d->hide();
  }
}

TEST_F(DialogeImFenstersystem, StartbildZeigtSeineTexteGanz) {
  Tbmpdialog* splash = Bmpdialog();
  ASSERT_NE(splash, nullptr);
  ASSERT_TRUE(Gezeigt(*splash));
  // Its texts stand on the picture as labels, each inside it.
  std::vector<std::string> texte;
  for (const QLabel* l : splash->Bild->findChildren<QLabel*>()) {
    texte.push_back(l->text().toStdString());
    EXPECT_TRUE(splash->Bild->rect().contains(l->geometry())) << l->text().toStdString();
  }
  EXPECT_EQ(texte, (std::vector<std::string>{
                       Programmtitel, "Modellbildung und Animation für den Physikunterricht"}));
  EXPECT_EQ(qubtest::clippedTexts(*splash), std::vector<std::string>{});
  splash->hide();
}

}  // namespace
}  // namespace qubra

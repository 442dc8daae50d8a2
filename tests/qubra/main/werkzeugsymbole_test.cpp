// Tool-button icons: the desktop's theme first, the program's own icons when no theme has one.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>

#include "qubra/main/werkzeugsymbole.h"

namespace qubra {
namespace {

const char* const kKnoepfe[] = {"boriginal", "breproduktion", "bmodell",        "berneutstarten",
                                "bstart",    "bpause",        "beinzelschritt", "bstop",
                                "bladen",    "bspeichern",    "bbeenden",       "bscreenshot"};

// Restores the theme search paths after a test that changes them.
struct Themenpfade {
  QStringList alt = QIcon::themeSearchPaths();
  ~Themenpfade() { QIcon::setThemeSearchPaths(alt); }
};

TEST(Werkzeugsymbole, OhneThemaDieEigenen) {
  Werkzeugsymbol("bstart");  // the program's theme set-up has run
  const Themenpfade pfade;
  QIcon::setThemeSearchPaths({});
  for (const char* knopf : kKnoepfe) {
    SCOPED_TRACE(knopf);
    const QString name = QString::fromLatin1(Symbolname(knopf).data(),
                                             static_cast<qsizetype>(Symbolname(knopf).size()));
    ASSERT_FALSE(name.isEmpty());
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/symbole/%1.svg").arg(name)));
    const QIcon icon = Werkzeugsymbol(knopf);
    EXPECT_TRUE(icon.name().isEmpty());  // not from a theme
    EXPECT_FALSE(icon.pixmap(24, 24).isNull());
  }
  EXPECT_TRUE(Werkzeugsymbol("bunbekannt").isNull());
}

TEST(Werkzeugsymbole, DerBlinkendeAblaufknopf) {
  const QIcon warten = Ablaufsymbol("ABLAUF_WARTEN");
  EXPECT_FALSE(warten.pixmap(24, 24).isNull());
  const QImage normal = Ablaufsymbol("ABLAUF_NORMAL").pixmap(24, 24).toImage();
  EXPECT_EQ(normal, Werkzeugsymbol("bstart").pixmap(24, 24).toImage());
  EXPECT_NE(normal, warten.pixmap(24, 24).toImage());
}

TEST(Werkzeugsymbole, DasThemaZuerst) {
  if (!QDir(QStringLiteral("/usr/share/icons/Adwaita")).exists())
    GTEST_SKIP() << "no Adwaita theme";
  // Adwaita has every one of these names.
  for (const char* knopf : kKnoepfe) {
    SCOPED_TRACE(knopf);
    const QIcon icon = Werkzeugsymbol(knopf);
    EXPECT_EQ(icon.name().toStdString(), std::string(Symbolname(knopf)));
    EXPECT_FALSE(icon.pixmap(24, 24).isNull());
  }
}

}  // namespace
}  // namespace qubra

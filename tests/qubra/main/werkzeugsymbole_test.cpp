// Tool-button icons: the desktop's theme first, the program's own icons when no theme has one.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>

#include <string>
#include <vector>

#include "qubra/main/werkzeugleiste.h"
#include "qubra/main/werkzeugsymbole.h"

namespace qubra {
namespace {

// Every tool button: the run-control buttons and those of the tool bar's table.
std::vector<std::string> Knoepfe() {
  std::vector<std::string> k = {"boriginal", "breproduktion", "bmodell",        "berneutstarten",
                                "bstart",    "bpause",        "beinzelschritt", "bstop"};
  for (const auto liste : {WerkzeugknoepfeVorne(), WerkzeugknoepfeHinten()})
    for (const TWerkzeugknopf& b : liste) k.emplace_back(b.name);
  return k;
}

// Restores the theme search paths after a test that changes them.
struct Themenpfade {
  QStringList alt = QIcon::themeSearchPaths();
  ~Themenpfade() { QIcon::setThemeSearchPaths(alt); }
};

TEST(Werkzeugsymbole, OhneThemaDieEigenen) {
  Werkzeugsymbol("bstart");  // the program's theme set-up has run
  const Themenpfade pfade;
  QIcon::setThemeSearchPaths({});
  for (const std::string& knopf : Knoepfe()) {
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
  for (const std::string& knopf : Knoepfe()) {
    SCOPED_TRACE(knopf);
    const QIcon icon = Werkzeugsymbol(knopf);
    EXPECT_EQ(icon.name().toStdString(), std::string(Symbolname(knopf)));
    EXPECT_FALSE(icon.pixmap(24, 24).isNull());
  }
}

}  // namespace
}  // namespace qubra

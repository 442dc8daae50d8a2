/*
 * Checks that the file panel filters its list by a ";"-separated set of masks, ignoring case and
 * leaving out folder-lock files, and that it reports its folder without a trailing slash while
 * labelling it with exactly one.
 */
#include "platform/ui/filepanel.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>

#include "platform/files/folderlock.h"
#include "tests/support/testenv.h"

namespace platform::ui {
namespace {

// Collects the texts of the list entries in the order the list shows them.
QStringList Eintraege(const QListWidget& liste) {
  QStringList e;
  for (int i = 0; i < liste.count(); ++i) e << liste.item(i)->text();
  return e;
}

TEST(FilePanel, ListsTheFilesOfEveryMaskWithoutRegardToCase) {
  const std::string ordner = qubtest::makeTempDir("masken");
  for (const char* name : {"a.prj", "B.PRV", "c.txt", "d.Prj"})
    qubtest::writeFile(ordner + "/" + name, "x");
  // A settings file's writers leave their lock in the folder: it is no file of the user's.
  { const platform::files::FolderLock sperre(ordner); }
  // So is a lock file on its way under the lock's name, left by a program that ended meanwhile.
  qubtest::writeFile(ordner + "/.folder.lock.a1B2c3", "");
  struct Fall {
    const char* maske;
    QStringList erwartet;
  };
  // Spaces around a mask and empty parts between separators are ignored; both "*.*" and "*" list
  // every user file.
  const Fall faelle[] = {
      {"*.prj; *.prv", {"a.prj", "B.PRV", "d.Prj"}},
      {"*.prj;*.prv", {"a.prj", "B.PRV", "d.Prj"}},
      {"*.prv", {"B.PRV"}},
      {" *.txt ;; ", {"c.txt"}},
      {"*.*", {"a.prj", "B.PRV", "c.txt", "d.Prj"}},
      {"*", {"a.prj", "B.PRV", "c.txt", "d.Prj"}},
  };
  FilePanel panel(QStringLiteral("*.prj"), QStringLiteral("Alle"), nullptr);
  ASSERT_TRUE(panel.OrdnerSetzen(ordner));
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.maske);
    panel.MaskeSetzen(QString::fromUtf8(f.maske));
    // The mask is given back exactly as it was set, spaces and empty parts included.
    EXPECT_EQ(panel.Maske(), QString::fromUtf8(f.maske));
    EXPECT_EQ(Eintraege(*panel.Dateiliste), f.erwartet);
  }
}

TEST(FilePanel, TheFolderLabelEndsInOneSlash) {
  const std::string ordner = qubtest::makeTempDir("anzeige");
  FilePanel panel(QStringLiteral("*"), QStringLiteral("Alle"), nullptr);
  for (const std::string& o : {ordner, ordner + "/", std::string("/")}) {
    SCOPED_TRACE(o);
    ASSERT_TRUE(panel.OrdnerSetzen(o));
    // A trailing slash is dropped except on the root, so "/tmp/x/" is reported as "/tmp/x" and
    // labelled "/tmp/x/", while "/" stays "/" in both places.
    const std::string ohne = o.size() > 1 && o.back() == '/' ? o.substr(0, o.size() - 1) : o;
    EXPECT_EQ(panel.Ordner(), ohne);
    EXPECT_EQ(panel.Ordneranzeige->text().toStdString(), o == "/" ? "/" : ohne + "/");
  }
}

}  // namespace
}  // namespace platform::ui

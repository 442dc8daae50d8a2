// The element properties dialog in a real display (tests/support/owndisplay.h), with the
// display's fonts: every page of every element kind, with its optional parts shown, holds each of
// its controls whole inside the dialog at the size the dialog gives that page, and cuts no text.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QList>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "qubra/base/qubglob.h"
#include "qubra/dialogs/darstellungsseite.h"
#include "qubra/dialogs/eigenschaftenform.h"
#include "qubra/dialogs/frpunktverbindung.h"
#include "qubra/dialogs/reihenvektorseiten.h"
#include "qubra/dialogs/skalaseite.h"
#include "qubra/elements/bildelemente.h"
#include "qubra/elements/elementarten.h"
#include "qubra/elements/punktverbindung.h"
#include "qubra/elements/reihenvektor.h"
#include "qubra/elements/uhrtextskala.h"
#include "qubra/files/lzrw1.h"
#include "qubra/output/gedit.h"
#include "tests/platform/video/aviclips.h"
#include "tests/qubra/dialogs/dialogbedienung.h"
#include "tests/qubra/main/hauptfensterfixture.h"
#include "tests/support/testenv.h"
#include "tests/support/textfit.h"
#include "tests/support/xwindows.h"

namespace qubra {
namespace {

namespace ui = platform::ui;

using Befunde = std::vector<std::string>;

std::string Ort(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
         "x" + std::to_string(r.height());
}

std::string Name(const QWidget& w) {
  std::string n = w.metaObject()->className();
  if (!w.objectName().isEmpty()) n += " " + w.objectName().toStdString();
  if (auto* b = qobject_cast<const QAbstractButton*>(&w); b && !b->text().isEmpty())
    n += " '" + b->text().toStdString() + "'";
  return n;
}

QRect ImDialog(const QWidget& w, const QWidget& dialog) {
  return QRect(w.mapTo(&dialog, QPoint(0, 0)), w.size());
}

// The controls of `dialog` that it does not show whole: one that reaches out of the client area
// or out of a control it lies in, one that lies over a sibling, a tab the tab row cannot show.
Befunde NichtGanz(const QWidget& dialog) {
  Befunde out;
  for (const QWidget* w : dialog.findChildren<const QWidget*>()) {
    if (!w->isVisible() || w->isWindow()) continue;
    // A plain holder of controls draws nothing of its own: only what it holds must show.
    const bool halter = w->metaObject() == &QWidget::staticMetaObject ||
                        (w->metaObject() == &QFrame::staticMetaObject &&
                         static_cast<const QFrame*>(w)->frameShape() == QFrame::NoFrame);
    const QRect ganz = ImDialog(*w, dialog);
    QRect gezeigt = ganz.intersected(dialog.rect());
    for (const QWidget* a = w->parentWidget(); a && a != &dialog; a = a->parentWidget())
      gezeigt = gezeigt.intersected(ImDialog(*a, dialog));
    if (!halter && gezeigt != ganz)
      out.push_back(Name(*w) + ": " + Ort(ganz) + ", shown " + Ort(gezeigt));
    // The tab row and the pages' stack of a page control meet by design.
    if (qobject_cast<const QTabWidget*>(w->parentWidget())) continue;
    const QList<const QWidget*> geschwister =
        w->parentWidget()->findChildren<const QWidget*>(Qt::FindDirectChildrenOnly);
    for (qsizetype i = geschwister.indexOf(w) + 1; i < geschwister.size(); ++i) {
      const QWidget* b = geschwister[i];
      if (!b->isVisible() || b->isWindow()) continue;
      if (w->geometry().intersects(b->geometry()))
        out.push_back(Name(*w) + " " + Ort(w->geometry()) + " over " + Name(*b) + " " +
                      Ort(b->geometry()));
    }
  }
  for (const QTabBar* t : dialog.findChildren<const QTabBar*>())
    for (int i = 0; i < t->count(); ++i)
      if (t->isTabVisible(i) && !t->rect().contains(t->tabRect(i)))
        out.push_back("tab '" + t->tabText(i).toStdString() + "': " + Ort(t->tabRect(i)) +
                      ", the row " + Ort(t->rect()));
  return out;
}

// The dialog on the screen at the size it gave itself last (it keeps that size fixed), as the
// window manager has it and Qt has heard, with its layouts done.
bool AufDemSchirm(const QWidget& d) {
  const auto id = static_cast<std::uint32_t>(d.winId());
  const bool ok = qubtest::waitFor([&] {
    const qubtest::XWindow x = qubtest::managedWindow(id);
    return x.viewable && x.client.size() == d.minimumSize() && d.size() == d.minimumSize();
  });
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  QApplication::processEvents();
  return ok;
}

// One state of a page that shows more of it: the user's clicks that bring it about.
struct Zustand {
  const char* was;
  std::function<void(Teigenschaftenform&)> herstellen;
};

void Klick(QAbstractButton* b) {
  if (b->isVisible()) b->click();
}
void An(QAbstractButton* b) {
  if (!b->isChecked()) b->click();
}

// The states of each page of an element of kind `typ`: as it opens, then each part it can show.
std::vector<Zustand> Zustaende(std::uint8_t typ, TSeite seite, const std::string& bilddatei) {
  std::vector<Zustand> z = {{"as opened", [](Teigenschaftenform&) {}}};
  const auto dazu = [&z](const char* was, std::function<void(Teigenschaftenform&)> f) {
    z.push_back({was, std::move(f)});
  };
  switch (seite) {
    case sDarstellung: {
      const auto teil = [](Teigenschaftenform& d) {
        return dynamic_cast<TDarstellungsseite*>(d.Teil(sDarstellung));
      };
      dazu("widths", [teil](Teigenschaftenform& d) { Klick(teil(d)->bliniendicke); });
      dazu("styles", [teil](Teigenschaftenform& d) { Klick(teil(d)->blinienart); });
      dazu("fill colour", [teil](Teigenschaftenform& d) { Klick(teil(d)->bfuellfarbe); });
      break;
    }
    case sP1:
    case sP2: {
      // The frames are the same on every kind: their groups are gone through on a kind with a
      // page P2, on one without, and on the row vector, whose P2 binds its third point and which
      // has the most pages.
      if (typ != etLinie && typ != etVideo && typ != etReihenvektor) break;
      const auto rahmen = [seite](Teigenschaftenform& d) { return seite == sP1 ? d.frP1 : d.frP2; };
      dazu("fixed", [rahmen](Teigenschaftenform& d) { Klick(rahmen(d)->bfixiert); });
      dazu("relative", [rahmen](Teigenschaftenform& d) { Klick(rahmen(d)->brelativ); });
      dazu("constant form", [rahmen](Teigenschaftenform& d) { Klick(rahmen(d)->bkonstanteform); });
      dazu("follower", [rahmen](Teigenschaftenform& d) { Klick(rahmen(d)->bnachlaeufer); });
      dazu("relative to", [rahmen](Teigenschaftenform& d) { Klick(rahmen(d)->bRelativZu); });
      dazu("absolute, alternative scales", [rahmen](Teigenschaftenform& d) {
        TfrPunktverbindung* r = rahmen(d);
        Klick(r->babsolut);
        An(r->cAbsolutAlternativeSkalierungX);
        An(r->cAbsolutAlternativeSkalierungY);
      });
      dazu("absolute, polar", [rahmen](Teigenschaftenform& d) {
        TfrPunktverbindung* r = rahmen(d);
        Klick(r->babsolut);
        Klick(r->rPolar);
      });
      break;
    }
    case sRVP3:
      dazu("polar", [](Teigenschaftenform& d) {
        Klick(dynamic_cast<TRVP3seite*>(d.Teil(sRVP3))->rRVPolar);
      });
      break;
    case sReihenvektor:
      dazu("every line and a tip picture", [bilddatei](Teigenschaftenform& d) {
        auto* s = dynamic_cast<TReihenvektorseite*>(d.Teil(sReihenvektor));
        for (QCheckBox* c : {s->cRVSpitze, s->cRVFuss, s->cRVVektorkette, s->cRVResVektor,
                             s->cRVSpitzeZuSpitze, s->cRVFussZuFuss})
          An(c);
        ui::FileDialogScript::queueOpen(QString::fromStdString(bilddatei));
        s->bRVBitmapZuweisen->click();
      });
      break;
    case sSkala:
      dazu("division by hand", [](Teigenschaftenform& d) {
        auto* s = dynamic_cast<TSkalaseite*>(d.Teil(sSkala));
        if (s->cSkalaAutomatischeUnterteilung->isChecked())
          s->cSkalaAutomatischeUnterteilung->click();
      });
      break;
    default:
      break;
  }
  return z;
}

class Eigenschaftenform : public qubtest::GestartetesHauptfenster {
 protected:
  void SetUp() override {
    GestartetesHauptfenster::SetUp();
    f = new Tgedit(*form_);
    f->parentWidget()->show();
    // A picture for the picture elements and the row vector's tips.
    bilddatei = Programmverzeichnis + "/bild.bmp";
    QImage bild(24, 16, QImage::Format_RGB32);
    bild.fill(Qt::white);
    bild.setPixel(3, 3, qRgb(0, 0, 0));
    ASSERT_TRUE(bild.save(QString::fromStdString(bilddatei), "BMP"));
    filmdatei = qubtest::makeTempDir("filme") + "/film.avi";
    ASSERT_TRUE(aviclips::make(qubtest::binDir(), filmdatei,
                               {"riff", "size=64x48", "frames=100", "rate=25"}));
  }
  void TearDown() override {
    ui::FileDialogScript::clear();
    GestartetesHauptfenster::TearDown();
  }

  // An element of kind `typ` in the window, with what its pages show at most: a Skala that names
  // an absolute point, a video with frames, a user picture.
  TAnimationselement* Element(std::uint8_t typ) {
    auto e = ElementErzeugen(typ, {40, 40}, {160, 120}, FarbeSchwarz, FarbeWeiss, false, f);
    e->Name = "E" + std::to_string(typ);
    if (auto* s = dynamic_cast<TSkala*>(e.get())) {
      auto bezug =
          ElementErzeugen(etLinie, {200, 40}, {260, 90}, FarbeSchwarz, FarbeWeiss, false, f);
      bezug->Name = "Bezug";
      bezug->VerbindungP1->Art = vaAbsolut;
      f->Elemente().Hinzufuegen(bezug.release());
      s->Bezugsname = "Bezug";
    }
    if (auto* v = dynamic_cast<TVideo*>(e.get())) {
      v->Dateiname = filmdatei;
      v->VideoOeffnen();
    }
    if (auto* b = dynamic_cast<TBenutzerBitmap*>(e.get())) {
      DateiPacken(bilddatei, b->Bilddatei());
      b->BildLaden();
      b->Dateiname = bilddatei;
    }
    TAnimationselement* roh = e.release();
    f->Elemente().Hinzufuegen(roh);
    return roh;
  }

  Tgedit* f = nullptr;
  std::string bilddatei, filmdatei;
};

TEST_F(Eigenschaftenform, JedeSeiteZeigtIhreSteuerelementeGanz) {
  for (const std::uint8_t typ : {etLinie, etRechteck, etDreieck, etVideo, etBreitpfeilNeu, etVektor,
                                 etFeder, etRechteckkette, etBitmap, etKreis, etBreitpfeil, etUhr,
                                 etText, etSkala, etReihenvektor, etBenutzerBitmap}) {
    SCOPED_TRACE("kind " + std::to_string(typ));
    TAnimationselement* e = Element(typ);
    int seiten = 0;
    qubtest::EigenschaftenBedienen(*f, *e, 0, [&](Teigenschaftenform& d) {
      QTabWidget& pc = *d.pceigenschaften;
      for (int i = 0; i < pc.count(); ++i) {
        if (!pc.isTabVisible(i)) continue;
        ++seiten;
        SCOPED_TRACE("page " + pc.tabText(i).toStdString());
        pc.setCurrentIndex(i);
        for (const Zustand& z : Zustaende(typ, TSeite(i), bilddatei)) {
          SCOPED_TRACE(z.was);
          z.herstellen(d);
          ASSERT_TRUE(AufDemSchirm(d));
          ASSERT_EQ(pc.currentIndex(), i);
          EXPECT_EQ(NichtGanz(d), Befunde{}) << "dialog " << d.width() << "x" << d.height();
          EXPECT_EQ(qubtest::clippedTexts(d), Befunde{});
        }
      }
    });
    EXPECT_GE(seiten, 2);
  }
}

}  // namespace
}  // namespace qubra

#include "qubra/dialogs/eigenschaftenform.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHideEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/ui/captionfit.h"
#include "platform/ui/placement.h"
#include "platform/ui/textedits.h"
#include "qubra/base/werkzeugcursor.h"
#include "qubra/dialogs/autofunktionenform.h"
#include "qubra/dialogs/bemerkungenform.h"
#include "qubra/dialogs/benutzerbitmapseite.h"
#include "qubra/dialogs/bitmapseite.h"
#include "qubra/dialogs/bmpdialog.h"
#include "qubra/dialogs/darstellungsseite.h"
#include "qubra/dialogs/farbdialog.h"
#include "qubra/dialogs/fausgopt.h"
#include "qubra/dialogs/feigengraph.h"
#include "qubra/dialogs/formseiten.h"
#include "qubra/dialogs/frpunktverbindung.h"
#include "qubra/dialogs/gitterform.h"
#include "qubra/dialogs/hauptinfo.h"
#include "qubra/dialogs/pfeilseiten.h"
#include "qubra/dialogs/reihenvektorseiten.h"
#include "qubra/dialogs/skalaseite.h"
#include "qubra/dialogs/startdialog.h"
#include "qubra/dialogs/verbindungslisten.h"
#include "qubra/dialogs/verbindungsseite.h"
#include "qubra/dialogs/verbindungsueberlagerung.h"
#include "qubra/dialogs/videoseite.h"
#include "qubra/dialogs/waszuerstladen.h"
#include "qubra/elements/animationselement.h"
#include "qubra/elements/elementarten.h"
#include "qubra/elements/elementnamen.h"
#include "qubra/elements/punktverbindung.h"
#include "qubra/frame/dialogknoepfe.h"
#include "qubra/frame/hauptfenster.h"
#include "qubra/output/fqubrang.h"
#include "qubra/output/gedit.h"

namespace qubra {

const std::array<TSeitenbeschreibung, Seitenanzahl> Seitentabelle = {{
    {"tsdarstellung", "Darstellung", 256, 186},
    {"tsp1", "P1", 0, 0},
    {"tsp2", "P2", 0, 0},
    {"tsdreieck", "Dreieck", 256, 113},
    {"tsBenutzerBitmap", "Benutzerdefiniertes Bitmap", 256, 88},
    {"tsFeder", "Feder", 256, 102},
    {"tsUhr", "P2/Uhr", 206, 93},
    {"tsText", "Text", 256, 97},
    {"tsBreitpfeil", "P2/Breitpfeil", 268, 191},
    {"tsBitmap", "Bitmap", 489, 462},
    {"tsrechteckkette", "Rechteckkette", 256, 170},
    {"tsRVP3", "P3", 286, 190},
    {"tsVektor", "Vektor", 256, 134},
    {"tsReihenvektor", "RV", 353, 353},
    {"tsSkala", "Skala", 473, 205},
    {"tsVideo", "Video", 346, 168},
    {"tsBreitpfeilNeu", "Breitpfeil", 268, 136},
}};

TSeitenwahl SeitenDerArt(std::uint8_t typ) {
  switch (typ) {
    case etLinie:
    case etRechteck:
    case etKreis:
      return {{sDarstellung, sP1, sP2}, sDarstellung};
    case etDreieck:
      return {{sDarstellung, sP1, sP2, sDreieck}, sDarstellung};
    case etVideo:
      return {{sP1, sVideo}, sVideo};
    case etBreitpfeilNeu:
      return {{sDarstellung, sP1, sP2, sBreitpfeilNeu}, sDarstellung};
    case etVektor:
      return {{sDarstellung, sP1, sP2, sVektor}, sDarstellung};
    case etFeder:
      return {{sDarstellung, sP1, sP2, sFeder}, sDarstellung};
    case etRechteckkette:
      return {{sDarstellung, sP1, sP2, sRechteckkette}, sDarstellung};
    case etBitmap:
      return {{sP1, sBitmap}, sBitmap};
    case etBreitpfeil:
      return {{sDarstellung, sP1, sBreitpfeil}, sDarstellung};
    case etUhr:
      return {{sDarstellung, sP1, sUhr}, sDarstellung};
    case etText:
      return {{sDarstellung, sP1, sText}, sDarstellung};
    case etSkala:
      return {{sDarstellung, sP1, sP2, sSkala}, sDarstellung};
    case etReihenvektor:
      return {{sDarstellung, sP1, sP2, sRVP3, sReihenvektor}, sDarstellung};
    case etBenutzerBitmap:
      return {{sP1, sBenutzerBitmap}, sBenutzerBitmap};
    default:
      return {{}, sDarstellung};
  }
}

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Above the page control: the name row.
constexpr int SeitenLinks = 8, SeitenOben = 40, NamenOben = 10, NamenBreite = 220;
// The least room a page keeps right of and below its controls.
constexpr int SeitenRand = 4;
// Below it: the button row.
constexpr int KnopfzeilenHoehe = 36;

TElementfenster* FensterDes(const TAnimationselement* e) { return e ? e->Fenster : nullptr; }

// The room a page's controls take: what its layout needs at least, or, on a page whose controls
// stand at fixed places, up to the farthest of them and a little beyond.
QSize Seitenbedarf(const QWidget& seite) {
  if (const QLayout* l = seite.layout()) return l->totalMinimumSize();
  QRect r;
  for (const QWidget* w : seite.findChildren<const QWidget*>(Qt::FindDirectChildrenOnly))
    if (!w->isWindow()) r |= w->geometry();
  return r.isValid() ? QSize(r.right() + 1 + SeitenRand, r.bottom() + 1 + SeitenRand) : QSize();
}

}  // namespace

// ---- Creation ----

Teigenschaftenform::Teigenschaftenform(QWidget* eltern, const TEigenschaftenteile& teile)
    : QDialog(eltern) {
  setWindowTitle(QStringLiteral("Eigenschaften"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  lname = new QLabel(QStringLiteral("&Name:"), this);
  ename = new QLineEdit(this);
  platform::ui::restrictToCp1252(ename, 255);
  lname->setBuddy(ename);
  lname->adjustSize();
  const int editHoehe = ename->sizeHint().height();
  lname->move(SeitenLinks, NamenOben + (editHoehe - lname->height()) / 2);
  ename->setGeometry(SeitenLinks + lname->width() + 8, NamenOben, NamenBreite, editHoehe);

  pceigenschaften = new QTabWidget(this);
  pceigenschaften->setObjectName(QStringLiteral("pceigenschaften"));
  pceigenschaften->move(SeitenLinks, SeitenOben);
  for (int i = 0; i < Seitenanzahl; ++i) {
    auto* seite = new QWidget;
    seite->setObjectName(QString::fromLatin1(Seitentabelle[i].name));
    pceigenschaften->addTab(seite, QString::fromUtf8(Seitentabelle[i].text));
    seiten_[i] = seite;
  }
  frP1 = new TfrPunktverbindung(seiten_[sP1]);
  frP2 = new TfrPunktverbindung(seiten_[sP2]);
  frP1->bRelativZu->setText(QStringLiteral("Relati&v zu P2"));
  frP2->bRelativZu->setText(QStringLiteral("Relati&v zu P1"));
  cSkalaReferenzName = new QComboBox(seiten_[sSkala]);
  cSkalaReferenzName->setObjectName(QStringLiteral("cSkalaReferenzName"));
  cSkalaReferenzName->hide();

  knopfzeile_ = new QWidget(this);
  auto* zeile = new QVBoxLayout(knopfzeile_);
  zeile->setContentsMargins(0, 0, 0, 0);
  OkAbbruchZeile(this, zeile, bok, babbruch, true);
  bok->setObjectName(QStringLiteral("bok"));
  babbruch->setObjectName(QStringLiteral("babbruch"));
  // "Abbruch" puts the Skala names back before it ends the dialog.
  QObject::disconnect(babbruch, nullptr, this, nullptr);
  connect(babbruch, &QPushButton::clicked, this, [this] { babbruchClick(); });

  connect(ename, &QLineEdit::textChanged, this, [this] { enameChange(); });
  connect(pceigenschaften, &QTabWidget::currentChanged, this, [this](int i) {
    SeiteGezeigt(i);
    Neuzeichnen();
  });
  // Every kind button sizes the page to its group.
  for (TfrPunktverbindung* rahmen : {frP1, frP2})
    connect(rahmen->Artknoepfe, &QButtonGroup::buttonClicked, this, [this, rahmen] {
      if (pceigenschaften->currentWidget() == rahmen->parentWidget())
        GroesseAendern([this, rahmen] {
          rahmen->SeiteAnpassen(*pceigenschaften, *this);
          SeiteEinpassen(pceigenschaften->currentIndex());
        });
    });

  // Creation: every page hidden; then the parts.
  for (int i = 0; i < Seitenanzahl; ++i) pceigenschaften->setTabVisible(i, false);
  for (int i = 0; i < Seitenanzahl; ++i)
    if (auto t = teile.find(Seitentabelle[i].name); t != teile.end() && t->second)
      teile_[i] = t->second(*this, *seiten_[i]);
  GroesseAendern([this] {
    pceigenschaften->resize(Seitentabelle[sDarstellung].breite, Seitentabelle[sDarstellung].hoehe);
    resize(pceigenschaften->width() + 16, pceigenschaften->height() + 76);
  });
}

Teigenschaftenform::~Teigenschaftenform() {
  if (eigenschaftenform == this) eigenschaftenform = nullptr;
}

int Teigenschaftenform::ShowModal() { return exec(); }

void Teigenschaftenform::UeberlagerungZeichnen(platform::gdi::DeviceContext& dc) {
  VerbindungsueberlagerungZeichnen(*this, dc);
  for (const auto& t : teile_)
    if (t) t->UeberlagerungZeichnen(dc);
}

// ---- Sizes and places ----

void Teigenschaftenform::GroesseAendern(const std::function<void()>& aendern) {
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  aendern();
  platform::ui::widenForCaption(*this);
  setFixedSize(size());
  // A hidden dialog gets its resize event only when it shows.
  FormResize();
}

void Teigenschaftenform::resizeEvent(QResizeEvent* ereignis) {
  QDialog::resizeEvent(ereignis);
  FormResize();
}

void Teigenschaftenform::FormResize() {
  knopfzeile_->setGeometry(0, height() - KnopfzeilenHoehe, width(), KnopfzeilenHoehe);
  // Narrow pages leave less than the name field's width right of its label.
  ename->resize(std::min(NamenBreite, width() - SeitenLinks - ename->x()), ename->height());
}

void Teigenschaftenform::Zentrieren() {
  if (Zentriert) return;
  Zentriert = 1;
  if (const QWidget* h = qubraform()) platform::ui::centerOver(*this, *h);
}

bool Teigenschaftenform::SeiteSichtbar(TSeite s) const { return pceigenschaften->isTabVisible(s); }

void Teigenschaftenform::SeiteWaehlen(TSeite s) {
  {
    const QSignalBlocker still(pceigenschaften);
    pceigenschaften->setCurrentIndex(s);
  }
  SeiteGezeigt(s);
}

// A page's show handler: the page control takes the page's size (P1 and P2 that of their frame's
// group), the client 16 wider and 76 higher.
void Teigenschaftenform::SeiteGezeigt(int index) {
  if (index < 0 || index >= Seitenanzahl) return;
  GroesseAendern([this, index] {
    if (index == sP1 || index == sP2) {
      (index == sP1 ? frP1 : frP2)->SeiteZeigen(*pceigenschaften, *this);
    } else {
      pceigenschaften->resize(Seitentabelle[index].breite, Seitentabelle[index].hoehe);
      resize(pceigenschaften->width() + 16, pceigenschaften->height() + 76);
    }
    SeiteEinpassen(index);
  });
  if (teile_[index]) teile_[index]->Gezeigt();
}

// The page's sizes were made for a narrower font than a display may have: where its controls or
// its row of tabs need more room, the page control grows to hold them all, hidden ones included,
// which show with what they stand for.
void Teigenschaftenform::SeiteEinpassen(int index) {
  QSize noetig = pceigenschaften->size();
  // The frames of P1 and P2 size their pages themselves.
  if (index != sP1 && index != sP2 && pceigenschaften->isVisible()) {
    const QWidget* seite = seiten_[index];
    // The tab row and the frame around the pages, as the page control has laid them out.
    const QSize rand = pceigenschaften->size() - seite->parentWidget()->size();
    noetig = noetig.expandedTo(Seitenbedarf(*seite) + rand);
  }
  const QTabBar* reiter = pceigenschaften->tabBar();
  noetig.setWidth(std::max(noetig.width(), reiter->x() + reiter->sizeHint().width()));
  if (noetig != pceigenschaften->size()) pceigenschaften->resize(noetig);
  // The client follows the page control, whatever size the window manager has reported last.
  resize(noetig + QSize(16, 76));
}

void Teigenschaftenform::Neuzeichnen() {
  if (auto* g = dynamic_cast<Tgedit*>(Fenster)) g->Ablauf().NeuZeichnen();
}

// ---- Showing ----

void Teigenschaftenform::showEvent(QShowEvent* ereignis) {
  QDialog::showEvent(ereignis);
  if (ereignis->spontaneous()) return;
  FormShow();
  // The first activation after the show sets the pages up; where the platform reports none
  // (offscreen), the queued call stands in for it.
  aktivierungOffen_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (aktivierungOffen_ && isVisible()) FormActivate();
      },
      Qt::QueuedConnection);
}

bool Teigenschaftenform::event(QEvent* ereignis) {
  const bool ergebnis = QDialog::event(ereignis);
  if (ereignis->type() == QEvent::WindowActivate && aktivierungOffen_ && isVisible())
    FormActivate();
  return ergebnis;
}

void Teigenschaftenform::FormShow() {
  TAnimationselement* e = Element;
  if (!e) return;
  auto* rv = dynamic_cast<TReihenvektor*>(e);
  VerbindungSeite2 = rv ? rv->VerbindungP3 : e->VerbindungP2;
  Seite2Gewaehlt = rv ? &rv->P3Gewaehlt : &e->P2Gewaehlt;
  if (Modus == ModusNachAuswahl) {
    AuswahlUebernehmen();
    return;
  }
  gemerkt_ = false;
  P1XGueltig = P1YGueltig = P2XGueltig = P2YGueltig = SkalaBezugGueltig = 1;
  e->KopieQuellname = e->Name;
  if (e->Typ == etVideo) SeiteGezeigt(sVideo);
  if (e->Typ == etBitmap) SeiteGezeigt(sBitmap);
  if (e->Typ == etBenutzerBitmap) SeiteGezeigt(sBenutzerBitmap);
  GeradeGezeigt = 1;
  Aktualisierung = 0;
  LetzteFuellfarbe = FarbeWeiss;
  setWindowTitle(Q(ElementBezeichnung(*e) + "-Eigenschaften"));
  {
    const QSignalBlocker still(ename);
    ename->setText(Q(e->Name));
  }
  enameChange();
  if (bok->isEnabled()) bok->setFocus();
  if (teile_[sDarstellung]) teile_[sDarstellung]->Einrichten();

  Aktualisierung = 1;
  if (TElementfenster* f = FensterDes(e)) {
    frP1->VerbindungslistenFuellen(f->Elemente(), cSkalaReferenzName);
    frP2->VerbindungslistenFuellen(f->Elemente(), cSkalaReferenzName);
  }
  const std::vector<std::string> variablen = DwkVariablen();
  for (const auto& t : teile_)
    if (t) t->VariablenlistenFuellen(variablen);
  ArtknopfDruecken(*frP1, *e->VerbindungP1, true);
  ArtknopfDruecken(*frP2, *VerbindungSeite2, false);
  Aktualisierung = 0;
}

// The frame's button of the binding's kind, as the user would press it; an unknown kind leaves
// every button up and every group hidden, and nothing is written until the user chooses.
void Teigenschaftenform::ArtknopfDruecken(TfrPunktverbindung& rahmen, const TPunktverbindung& v,
                                          bool seiteP1) {
  QToolButton* knopf = nullptr;
  switch (v.Art) {
    case vaFixiert:
      knopf = rahmen.bfixiert;
      break;
    case vaAbsolut: {
      const int eigener = Element->Fenster ? Element->Fenster->Elemente().IndexVon(Element) : -1;
      const std::uint8_t andererPunkt = seiteP1 ? (Element->Typ == etReihenvektor ? 2 : 1) : 0;
      const bool relativZu = v.AutoNullpunkt == 0 && eigener >= 0 && v.BezugIndex == eigener &&
                             v.BezugPunkt == andererPunkt;
      knopf = relativZu ? rahmen.bRelativZu : rahmen.babsolut;
      break;
    }
    case vaRelativ:
      knopf = rahmen.brelativ;
      break;
    case vaNachlaeufer:
      knopf = rahmen.bnachlaeufer;
      break;
    case vaKonstForm:
      knopf = rahmen.bkonstanteform;
      break;
    default:
      break;
  }
  if (knopf) {
    knopf->click();
    return;
  }
  rahmen.Artknoepfe->setExclusive(false);
  for (QAbstractButton* b : rahmen.Artknoepfe->buttons()) b->setChecked(false);
  rahmen.Artknoepfe->setExclusive(true);
  for (QGroupBox* g : {rahmen.xFixiert, rahmen.xabsolut, rahmen.xrelativ, rahmen.xKonstanteForm,
                       rahmen.xnachlaeufer})
    g->hide();
}

// Modes 1 to 5: the kind button of the mode.
void Teigenschaftenform::ModusknopfDruecken(TfrPunktverbindung& rahmen) {
  QToolButton* knopf = nullptr;
  switch (Modus) {
    case ModusFixiert:
      knopf = rahmen.bfixiert;
      break;
    case ModusRelativ:
      knopf = rahmen.brelativ;
      break;
    case ModusAbsolut:
      knopf = rahmen.babsolut;
      break;
    case ModusKonstanteForm:
      knopf = rahmen.bkonstanteform;
      break;
    case ModusNachlaeufer: {
      // The point follows the window's master point.
      TPunktverbindung& v = &rahmen == frP1 ? *Element->VerbindungP1 : *VerbindungSeite2;
      v.Art = vaNachlaeufer;
      if (TElementfenster* f = FensterDes(Element)) {
        v.BezugIndex = static_cast<std::int16_t>(f->Masterelement());
        v.BezugPunkt = f->Masterpunkt();
      }
      knopf = rahmen.bnachlaeufer;
      break;
    }
    default:
      return;
  }
  knopf->click();
}

// ---- Activation ----

void Teigenschaftenform::FormActivate() {
  aktivierungOffen_ = false;
  TAnimationselement* e = Element;
  if (Modus == ModusNachAuswahl || !GeradeGezeigt || !e) {
    GeradeGezeigt = 0;
    return;
  }
  Aktualisierung = 1;
  SeitenEinrichten();
  Aktualisierung = 0;

  // The page of the picked point; the Verbinden modes press its kind button.
  const bool verbinden = Modus >= ModusFixiert && Modus <= ModusNachlaeufer;
  if (e->P1Gewaehlt) {
    SeiteWaehlen(sP1);
    if (verbinden) ModusknopfDruecken(*frP1);
  }
  if (auto* rv = dynamic_cast<TReihenvektor*>(e)) {
    if (rv->P2Gewaehlt) SeiteWaehlen(sRVP3);
    if (rv->P3Gewaehlt) {
      SeiteWaehlen(sP2);
      if (verbinden) ModusknopfDruecken(*frP2);
    }
  } else if ((e->Typ == etBreitpfeil || e->Typ == etUhr) && Modus == ModusBearbeiten) {
    if (e->P2Gewaehlt) SeiteWaehlen(e->Typ == etBreitpfeil ? sBreitpfeil : sUhr);
  } else if (e->P2Gewaehlt) {
    SeiteWaehlen(sP2);
    if (verbinden) ModusknopfDruecken(*frP2);
  }

  GewaehltMerken();
  if (e->VerbindungP1->Art == vaAbsolut && teile_[sP1]) teile_[sP1]->AchsenPruefen();
  // A kind without page P2 (the clock, the older wide arrow) binds P2 on a page of its own: the
  // frame there shows nothing of it and must not write it.
  if (VerbindungSeite2->Art == vaAbsolut && teile_[sP2] && SeiteSichtbar(sP2))
    teile_[sP2]->AchsenPruefen();
  Zentrieren();
  Neuzeichnen();
  const bool mitP2 = SeiteSichtbar(sP2);
  frP1->bRelativZu->setVisible(mitP2);
  frP1->bkonstanteform->setVisible(mitP2);
}

// The pages of the kind, the last one selected and set up with the other pages of the kind.
void Teigenschaftenform::SeitenEinrichten() {
  const TSeitenwahl wahl = SeitenDerArt(Element->Typ);
  {
    const QSignalBlocker still(pceigenschaften);
    for (int i = 0; i < Seitenanzahl; ++i) pceigenschaften->setTabVisible(i, false);
    for (TSeite s : wahl.seiten) pceigenschaften->setTabVisible(s, true);
  }
  if (wahl.seiten.empty()) return;
  SeiteWaehlen(wahl.gewaehlt);
  for (TSeite s : wahl.seiten)
    if (s != sDarstellung && s != sP1 && s != sP2 && teile_[s]) teile_[s]->Einrichten();
}

// While the dialog is open the edited element has no picked point: a pick in its window ends as
// soon as some element has one.
void Teigenschaftenform::GewaehltMerken() {
  GemerktP1Gewaehlt = Element->P1Gewaehlt;
  GemerktSeite2Gewaehlt = *Seite2Gewaehlt;
  GemerktP2Gewaehlt = Element->P2Gewaehlt;
  Element->P1Gewaehlt = 0;
  *Seite2Gewaehlt = 0;
  Element->P2Gewaehlt = 0;
  gemerkt_ = true;
}

void Teigenschaftenform::GewaehltZurueck() {
  if (!gemerkt_) return;
  Element->P1Gewaehlt = GemerktP1Gewaehlt;
  *Seite2Gewaehlt = GemerktSeite2Gewaehlt;
  Element->P2Gewaehlt = GemerktP2Gewaehlt;
}

// ---- Name ----

void Teigenschaftenform::enameChange() {
  const std::string name = ename->text().toStdString();
  const bool gueltig = ElementnameGueltig(name, Element);
  BeschriftungRot(lname, !gueltig);
  bok->setEnabled(gueltig && P1XGueltig && P1YGueltig && P2XGueltig && P2YGueltig &&
                  SkalaBezugGueltig);
  if (Aktualisierung || !gueltig || !Element) return;
  if (name == Element->Name) return;
  SkalennamenErsetzen(Element->Name, name);
  Element->Name = name;
  Neuzeichnen();
  ListennamenErsetzen(name);
}

// Every Skala of the element's own window that names `alt` names `neu`.
void Teigenschaftenform::SkalennamenErsetzen(const std::string& alt, const std::string& neu) {
  TElementfenster* f = FensterDes(Element);
  if (!f) return;
  const TObjektliste& l = f->Elemente();
  for (int i = 0; i < l.Anzahl(); ++i)
    if (auto* s = dynamic_cast<TSkala*>(ElementAn(l, i)); s && s->Bezugsname == alt)
      s->Bezugsname = neu;
}

// The element's entries in the open lists, each list keeping its selection.
void Teigenschaftenform::ListennamenErsetzen(const std::string& name) {
  TElementfenster* f = FensterDes(Element);
  if (!f) return;
  const TObjektliste& l = f->Elemente();
  const int index = l.IndexVon(Element);
  const QString text = Q(name);
  const auto ersetzen = [&text](QComboBox* c, int eintrag) {
    if (eintrag >= 0 && eintrag < c->count()) c->setItemText(eintrag, text);
  };
  const int nachlaeufer = NachlaeuferlistenIndex(l, index);
  for (TfrPunktverbindung* r : {frP1, frP2}) ersetzen(r->cNachlaeuferElement, nachlaeufer);
  // The Skala list begins with "[ keines ]".
  if (nachlaeufer + 1 < cSkalaReferenzName->count()) ersetzen(cSkalaReferenzName, nachlaeufer + 1);
  const int nullpunkt = RelNullpunktlistenIndex(l, index);
  for (TfrPunktverbindung* r : {frP1, frP2}) ersetzen(r->cAbsolutRelNullpunkt, nullpunkt);
}

// ---- Ending ----

void Teigenschaftenform::babbruchClick() {
  if (Element) SkalennamenErsetzen(Element->Name, Element->KopieQuellname);
  done(ErgebnisAbbruch);
}

void Teigenschaftenform::reject() { babbruchClick(); }

void Teigenschaftenform::SelbstBeenden() {
  setResult(ErgebnisAbbruch);
  QMetaObject::invokeMethod(
      this, [this] { close(); }, Qt::QueuedConnection);
}

void Teigenschaftenform::hideEvent(QHideEvent* ereignis) {
  QDialog::hideEvent(ereignis);
  if (ereignis->spontaneous()) return;
  aktivierungOffen_ = false;
  FormHide();
}

void Teigenschaftenform::FormHide() {
  if (auto* g = dynamic_cast<Tgedit*>(Fenster)) g->AusgabeMenueAktualisieren(false);
  TAnimationselement* e = Element;
  if (!e) return;
  if (result() != ErgebnisWaehlen) GewaehltZurueck();
  e->NullpunktP1Gewaehlt = 0;
  e->NullpunktP2Gewaehlt = 0;
  for (const auto& t : teile_)
    if (t) t->Verborgen();
  Neuzeichnen();
}

// ---- Applying a pick ----

void Teigenschaftenform::AuswahlUebernehmen() {
  TAnimationselement* e = Element;
  TElementfenster* f = FensterDes(e);
  if (auto* g = dynamic_cast<Tgedit*>(f)) g->Maus().Werkzeug = 0;
  BildschirmcursorSetzen(crStandard);
  std::uint8_t modus =
      Elementhauptfenster.Auswahlmodus ? *Elementhauptfenster.Auswahlmodus : amAbgebrochen;
  if (modus == amRelativerNullpunkt || modus == amNachlaeuferziel || modus == amSkalabezug) {
    // A reference outside the list, or to an element the page's list lacks, binds nothing.
    const int n = f ? f->Elemente().Anzahl() : 0;
    const TAnimationselement* ziel = Auswahlelement >= 0 && Auswahlelement < n
                                         ? ElementAn(f->Elemente(), Auswahlelement)
                                         : nullptr;
    if (!ziel || !AuswahlNimmt(modus, ziel->Typ)) modus = amAbgebrochen;
  }
  const QWidget* seite = pceigenschaften->currentWidget();
  TEigenschaftenteil* punktseite = seite == seiten_[sP1]   ? teile_[sP1].get()
                                   : seite == seiten_[sP2] ? teile_[sP2].get()
                                                           : nullptr;
  switch (modus) {
    case amAbsoluterNullpunkt:
      if (punktseite) punktseite->AuswahlAnwenden(modus);
      break;
    case amRelativerNullpunkt:
    case amNachlaeuferziel:
      e->Ausgewaehlt = 1;
      if (punktseite) punktseite->AuswahlAnwenden(modus);
      break;
    case amSkalabezug:
      e->Ausgewaehlt = 1;
      if (teile_[sSkala]) teile_[sSkala]->AuswahlAnwenden(modus);
      break;
    default:
      break;
  }
  if (modus == amAbsoluterNullpunkt || modus == amRelativerNullpunkt ||
      modus == amNachlaeuferziel) {
    e->SkalierungBerechnen();
    if (f) e->AbhaengigeSkalenAktualisieren(f->Elemente());
  }
  Neuzeichnen();
  if (Elementhauptfenster.Auswahlmodus) *Elementhauptfenster.Auswahlmodus = amKeiner;
}

// ---- Binding ----

Teigenschaftenform& EigenschaftenformAnlegen(THauptfenster& form,
                                             const TEigenschaftenteile& teile) {
  auto* d = new Teigenschaftenform(&form, teile);
  eigenschaftenform = d;
  UeberlagerungAnbinden();
  return *d;
}

void DialogeAnbinden(THauptfenster& form) {
  TEigenschaftenteile teile;
  DarstellungsseiteEintragen(teile);
  FormseitenEintragen(teile);
  PfeilseitenEintragen(teile);
  VerbindungsseitenEintragen(teile);
  SkalaseiteEintragen(teile);
  ReihenvektorseitenEintragen(teile);
  BitmapseiteEintragen(teile);
  BenutzerBitmapseiteEintragen(teile);
  VideoseiteEintragen(teile);
  EigenschaftenformAnlegen(form, teile);
  FarbdialogAnlegen(form);
  StartdialogAnbinden(form);
  AutofunktionenAnbinden(form);
  AusgabefensterdialogAnbinden(form);
  GitterformAnbinden(form);
  BemerkungenAnbinden(form);
  WasZuerstLadenAnbinden(form);
  BmpdialogAnbinden(form);
  HauptInfoAnbinden(form);
  GrapheneigenschaftenAnbinden(form);
}

}  // namespace qubra

/*
 * Builds and drives the point-connection frame: six exclusive kind buttons on the left, each
 * showing one of five group boxes stacked at the same place, with "Absolut" and "Relativ zu"
 * sharing the absolute box and differing only in its zero-point controls. The constructor creates
 * every control, wires the handlers, draws the button glyphs, places everything with Anordnen and
 * starts on "Fixiert". VerbindungslistenFuellen and the two point-list fillers load the combo
 * boxes; the handlers then only show, hide, check or relabel controls from the current choices.
 * SeiteZeigen and SeiteAnpassen fit the hosting page and dialog to whichever box is visible.
 */
#include "qubra/dialogs/frpunktverbindung.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <functional>
#include <utility>

#include "platform/gdi/devicecontext.h"
#include "platform/ui/controls.h"
#include "platform/ui/textedits.h"
#include "qubra/base/lvutils.h"
#include "qubra/dialogs/verbindungslisten.h"
#include "qubra/elements/elementmarken.h"
#include "qubra/elements/punktverbindung.h"
#include "qubra/output/fqubrang.h"

namespace qubra {

namespace {

using platform::ui::setCheckedWithClick;

// The sizes the frame has at least; its controls may need more at the desktop's font.
constexpr int RahmenBreite = 620, RahmenHoehe = 230;
// Nominal button geometry; Anordnen only ever grows these to the buttons' size hints, never
// shrinks them.
constexpr int ArtknopfLinks = 7, ArtknopfBreite = 89, ArtknopfHoehe = 25;
// Group boxes all start at GruppenOben; the absolute box is nominally wider than the other four.
constexpr int GruppenOben = 8, GruppenHoehe = 217, SchmaleGruppe = 140, AbsolutGruppe = 512;
// Axis list widths for the cartesian and the polar y column; rKartesischClick switches cAbsolutY
// between them.
constexpr int AchsenlisteBreite = 76, PolarAchsenlisteBreite = 67;

// The factor label's text doubles as state: cAbsolutXChange compares it with the pixel text to see
// that an axis has just left pixel mode.
const QString PixelX = QStringLiteral("&Pixel:"), FaktorX = QStringLiteral("Fak&tor:");
// The y column's labels carry other accelerator letters than the x column's, so both can be
// reached by keyboard.
const QString PixelY = QStringLiteral("Pix&el:"), FaktorY = QStringLiteral("Fakt&or:");
// Initial factor text and the value the factor is reset to when an axis leaves pixel mode.
const QString StartFaktor = QStringLiteral("1.000");

// A label that reports a click, as the label beside a check box does.
class TKlickbeschriftung : public QLabel {
 public:
  using QLabel::QLabel;
  // May stay empty; the release handler tests it before calling.
  std::function<void()> BeiKlick;

 protected:
  // The base handler runs first; the callback fires only for a left-button release inside the
  // label, so a drag that ends outside does nothing.
  void mouseReleaseEvent(QMouseEvent* ereignis) override {
    QLabel::mouseReleaseEvent(ereignis);
    if (ereignis->button() == Qt::LeftButton && rect().contains(ereignis->position().toPoint()) &&
        BeiKlick)
      BeiKlick();
  }
};

// rastet makes the button a toggle; plain action buttons pass false.
QToolButton* Rahmenknopf(const QString& text, bool rastet) {
  auto* b = new QToolButton;
  b->setText(text);
  b->setCheckable(rastet);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return b;
}

// Kind buttons are checkable and show text beside a 7 by 7 icon, the size of the bitmaps
// Verbindungsglyphe draws.
QToolButton* Artknopf(const QString& text) {
  QToolButton* b = Rahmenknopf(text, true);
  b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  b->setIconSize(QSize(7, 7));
  return b;
}

// An editable list of variables; its text ends up in a string[20].
QComboBox* Variablenfeld() {
  // Editable, and NoInsert keeps typed text from being added to the list as a new entry.
  auto* c = new QComboBox;
  c->setEditable(true);
  c->setInsertPolicy(QComboBox::NoInsert);
  // Limits the line edit to 20 characters of the CP1252 set, per the string[20] it ends up in.
  platform::ui::restrictToCp1252(c->lineEdit(), 20);
  return c;
}

// Not editable, so it has no line edit and BeiAenderung connects only its activated signal.
QComboBox* Auswahlfeld() { return new QComboBox; }

// An axis list at least `breite` wide and wide enough for "[ konstant ]", its first entry.
void AchsenlisteBreiteSetzen(QComboBox* liste, int breite) {
  // The style computes the combo's full width from the text size, adding arrow and frame; e.g. a
  // nominal 76 with a style result of 90 gives a fixed width of 90.
  QStyleOptionComboBox opt;
  opt.initFrom(liste);
  opt.editable = liste->isEditable();
  const QFontMetrics masse = liste->fontMetrics();
  // The line edit's 2-pixel margins either side.
  const QSize text(masse.horizontalAdvance(QString::fromUtf8(Konstant.data(), Konstant.size())) + 4,
                   masse.height());
  // A fixed width, so the layout neither stretches nor squeezes the list.
  liste->setFixedWidth(std::max(
      breite, liste->style()->sizeFromContents(QStyle::CT_ComboBox, &opt, text, liste).width()));
}

// Factor fields accept only number keys.
QLineEdit* Faktorfeld(const QString& text) {
  auto* e = new QLineEdit(text);
  platform::ui::restrictToNumberKeys(e);
  return e;
}

// The buddy lets the label's accelerator move focus to its partner.
QLabel* Beschriftung(const QString& text, QWidget* partner) {
  auto* l = new QLabel(text);
  l->setBuddy(partner);
  return l;
}

QFrame* Trennlinie() {
  auto* f = new QFrame;
  f->setFrameShape(QFrame::VLine);
  f->setFrameShadow(QFrame::Sunken);
  return f;
}

// Clears first, so a refill replaces the old entries instead of appending.
void Listenfuellung(QComboBox* c, const std::vector<std::string>& eintraege) {
  c->clear();
  for (const std::string& e : eintraege) c->addItem(QString::fromStdString(e));
}

// All item texts in list order, as Punktliste takes them.
std::vector<std::string> Listeneintraege(const QComboBox* c) {
  std::vector<std::string> e;
  for (int i = 0; i < c->count(); ++i) e.push_back(c->itemText(i).toStdString());
  return e;
}

QIcon Glyphensymbol(const platform::gdi::Bitmap& bild) {
  return QIcon(QPixmap::fromImage(bild.image()));
}

}  // namespace

// Both signals fire for user actions only (a choice or typing), not for programmatic changes;
// `ziel` as context drops the connections when it is destroyed.
void BeiAenderung(QComboBox* c, QObject* ziel, const std::function<void()>& h) {
  QObject::connect(c, &QComboBox::activated, ziel, h);
  if (c->lineEdit()) QObject::connect(c->lineEdit(), &QLineEdit::textEdited, ziel, h);
}

// A white 7 by 7 bitmap with the connection's mark drawn at its centre pixel (3, 3).
platform::gdi::Bitmap Verbindungsglyphe(std::uint8_t art) {
  platform::gdi::Bitmap bild(7, 7, platform::gdi::color::white);
  platform::gdi::DeviceContext dc(bild);
  PunktmarkeZeichnen(dc, nullptr, art, false, {}, {3, 3}, false);
  return bild;
}

TfrPunktverbindung::TfrPunktverbindung(QWidget* eltern) : QFrame(eltern) {
  // Kind buttons: one group, one of them down.
  bfixiert = Artknopf(QStringLiteral("&Fixiert"));
  babsolut = Artknopf(QStringLiteral("A&bsolut"));
  brelativ = Artknopf(QStringLiteral("Relativ"));
  bRelativZu = Artknopf(QStringLiteral("Relati&v zu"));
  bkonstanteform = Artknopf(QStringLiteral("&Konst. Form"));
  bnachlaeufer = Artknopf(QStringLiteral("Na&chläufer"));
  // The exclusive group keeps exactly one kind button down.
  Artknoepfe = new QButtonGroup(this);
  Artknoepfe->setExclusive(true);
  for (QToolButton* b : {bfixiert, babsolut, brelativ, bRelativZu, bkonstanteform, bnachlaeufer}) {
    // Made children of the frame itself: they are placed by setGeometry in Anordnen, not by a
    // layout.
    b->setParent(this);
    Artknoepfe->addButton(b);
  }
  // Matches the ArtZeigen call that ends the constructor.
  bfixiert->setChecked(true);

  // Fixed.
  xFixiert = new QGroupBox(QStringLiteral(" Verbindung: fixiert "), this);
  {
    // Checked by default; its sentence continues in the separate label below.
    cFixiertBildhintergrund = new QCheckBox(QStringLiteral("&in den Bildhintergrund"));
    cFixiertBildhintergrund->setChecked(true);
    lFixiertBildhintergrund = new QLabel(QStringLiteral("zeichnen"));
    auto* l = new QVBoxLayout(xFixiert);
    l->addWidget(cFixiertBildhintergrund);
    l->addWidget(lFixiertBildhintergrund);
    l->addStretch();
  }

  // Constant form.
  xKonstanteForm = new QGroupBox(QStringLiteral(" Verbindung: konst. Form "), this);
  {
    lKonstanteForm = new QLabel(QStringLiteral("Keine weiteren Parameter."));
    auto* l = new QVBoxLayout(xKonstanteForm);
    l->addWidget(lKonstanteForm);
    l->addStretch();
  }

  // Relative: the factors are shown, never edited.
  xrelativ = new QGroupBox(QStringLiteral(" Verbindung: relativ "), this);
  {
    // The relative group's dx and dy variable lists, each with a disabled factor row beneath.
    cRelativDx = Variablenfeld();
    cRelativDy = Variablenfeld();
    eRelativFaktorDx = Faktorfeld(QStringLiteral("1.00"));
    eRelativFaktorDy = Faktorfeld(QStringLiteral("1.00"));
    lRelativDx = Beschriftung(QStringLiteral("d&x:"), cRelativDx);
    lRelativDy = Beschriftung(QStringLiteral("d&y:"), cRelativDy);
    lRelativFaktorDx = Beschriftung(QStringLiteral("Fak&tor:"), eRelativFaktorDx);
    lRelativFaktorDy = Beschriftung(QStringLiteral("Fakto&r:"), eRelativFaktorDy);
    for (QWidget* w :
         {static_cast<QWidget*>(lRelativFaktorDx), static_cast<QWidget*>(eRelativFaktorDx),
          static_cast<QWidget*>(lRelativFaktorDy), static_cast<QWidget*>(eRelativFaktorDy)})
      w->setEnabled(false);
    auto* l = new QGridLayout(xrelativ);
    l->addWidget(lRelativDx, 0, 0);
    l->addWidget(cRelativDx, 0, 1);
    l->addWidget(lRelativFaktorDx, 1, 0);
    l->addWidget(eRelativFaktorDx, 1, 1);
    l->addWidget(lRelativDy, 2, 0);
    l->addWidget(cRelativDy, 2, 1);
    l->addWidget(lRelativFaktorDy, 3, 0);
    l->addWidget(eRelativFaktorDy, 3, 1);
    // The empty last row takes the spare height, so the rows stay at the top.
    l->setRowStretch(4, 1);
  }

  // Follower.
  xnachlaeufer = new QGroupBox(QStringLiteral(" Verbindung: Nachläufer "), this);
  {
    cNachlaeuferElement = Auswahlfeld();
    cNachlaeuferPunkt = Auswahlfeld();
    lNachlaeuferElement = Beschriftung(QStringLiteral("Nachl&äufer von:"), cNachlaeuferElement);
    lNachlaeuferPunkt = Beschriftung(QStringLiteral("P&unkt:"), cNachlaeuferPunkt);
    // A plain action button, while the element-names button toggles and is reset by SeiteZeigen.
    bNachlaeuferWaehlen = Rahmenknopf(QStringLiteral("Punkt wählen"), false);
    bNachlaeuferElementnamenZeigen = Rahmenknopf(QStringLiteral("Elementnamen &zeigen"), true);
    auto* l = new QVBoxLayout(xnachlaeufer);
    for (QWidget* w :
         {static_cast<QWidget*>(lNachlaeuferElement), static_cast<QWidget*>(cNachlaeuferElement),
          static_cast<QWidget*>(lNachlaeuferPunkt), static_cast<QWidget*>(cNachlaeuferPunkt),
          static_cast<QWidget*>(bNachlaeuferWaehlen),
          static_cast<QWidget*>(bNachlaeuferElementnamenZeigen)})
      l->addWidget(w);
    l->addStretch();
  }

  // Absolute.
  xabsolut = new QGroupBox(QStringLiteral(" Verbindung: absolut "), this);
  {
    lKoordinatensystem = new QLabel(QStringLiteral("Koordinatensystem:"));
    rKartesisch = new QRadioButton(QStringLiteral("&Kartesische Koordinaten (x, y)"));
    rPolar = new QRadioButton(QStringLiteral("Polarkoor&dinaten (r, phi)"));
    rKartesisch->setChecked(true);

    // References to the member pointers, so the loop below assigns the x members through the first
    // entry and the y members through the second.
    struct Spalte {
      QLabel*& achsenlabel;
      QComboBox*& achse;
      QLabel*& faktorlabel;
      QLineEdit*& faktor;
      QCheckBox*& alternative;
      QLabel*& alternativlabel;
      QComboBox*& wie;
      QFrame*& panel;
      QRadioButton*& bereich;
      QRadioButton*& in;
      QComboBox*& inliste;
      QLabel*& graphlabel;
      QComboBox*& graph;
      QRadioButton*& wieAndere;
      // The texte entries are used by index 0 to 5 in the loop.
      const char* texte[7];  // axis, factor, range, in, for, like
    };
    Spalte spalten[2] = {
        {lx,
         cAbsolutX,
         labsolutfaktorx,
         eAbsolutFaktorX,
         cAbsolutAlternativeSkalierungX,
         lAbsolutAlternativeSkalierungX,
         cAbsolutXWie,
         pX,
         rAbsolutXBereich,
         rAbsolutXIn,
         cAbsolutXIn,
         lAbsolutXGraph,
         cAbsolutXGraph,
         rAbsolutXWieY,
         {"&x:", "Fak&tor:", "nach Bereichsgren&zen", "&in", "f&ür", "&wie y", nullptr}},
        {ly,
         cAbsolutY,
         labsolutfaktory,
         eAbsolutFaktorY,
         cAbsolutAlternativeSkalierungY,
         lAbsolutAlternativeSkalierungY,
         cAbsolutYWie,
         pY,
         rAbsolutYBereich,
         rAbsolutYIn,
         cAbsolutYIn,
         lAbsolutYGraph,
         cAbsolutYGraph,
         rAbsolutYWieX,
         {"&y:", "Fakt&or:", "nac&h Bereichsgrenzen", "i&n", "fü&r", "wi&e x", nullptr}},
    };
    // The zero-angle spin box sits in the y column's alternative row and is shown only for polar
    // coordinates.
    lAbsolutPhiNull = new QLabel(QStringLiteral("Null bei:"));
    eAbsolutPhiNull = new QSpinBox;
    eAbsolutPhiNull->setRange(-99, 999);  // three characters
    lAbsolutPhiNull->setBuddy(eAbsolutPhiNull);

    auto* l = new QGridLayout(xabsolut);
    auto* koordinaten = new QHBoxLayout;
    koordinaten->addWidget(lKoordinatensystem);
    koordinaten->addWidget(rKartesisch);
    koordinaten->addWidget(rPolar);
    koordinaten->addStretch();
    l->addLayout(koordinaten, 0, 0, 1, 2);
    // One pass per column: 0 builds the x (or r) controls, 1 the y (or phi) controls.
    for (int s = 0; s < 2; ++s) {
      Spalte& sp = spalten[s];
      // Captures `sp` by reference, so it reads the current column's texts.
      const auto text = [&](int i) { return QString::fromUtf8(sp.texte[i]); };
      sp.achse = Variablenfeld();
      AchsenlisteBreiteSetzen(sp.achse, AchsenlisteBreite);
      sp.faktor = Faktorfeld(StartFaktor);
      sp.achsenlabel = Beschriftung(text(0), sp.achse);
      sp.faktorlabel = Beschriftung(text(1), sp.faktor);
      sp.alternative = new QCheckBox;
      // A clickable label, so a click beside the check box toggles it like the box's own text
      // would.
      auto* klick = new TKlickbeschriftung(QStringLiteral("alternative Skal."));
      sp.alternativlabel = klick;
      sp.wie = Auswahlfeld();
      // The "wie" list stays hidden until AlternativeRegel shows it for a checked box.
      sp.wie->hide();
      sp.panel = new QFrame;
      sp.panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      sp.bereich = new QRadioButton(text(2));
      // The three radio buttons of a panel share the panel as parent, so Qt keeps them exclusive
      // per column; "nach Bereichsgrenzen" is the default.
      sp.bereich->setChecked(true);
      sp.in = new QRadioButton(text(3));
      sp.inliste = Auswahlfeld();
      sp.graph = Auswahlfeld();
      sp.graphlabel = Beschriftung(text(4), sp.graph);
      sp.wieAndere = new QRadioButton(text(5));
      auto* panel = new QGridLayout(sp.panel);
      panel->setContentsMargins(4, 2, 4, 2);
      panel->setVerticalSpacing(2);
      panel->addWidget(sp.bereich, 0, 0, 1, 2);
      panel->addWidget(sp.wieAndere, 0, 2);
      panel->addWidget(sp.in, 1, 0);
      panel->addWidget(sp.inliste, 1, 1, 1, 2);
      panel->addWidget(sp.graphlabel, 2, 0);
      panel->addWidget(sp.graph, 2, 1, 1, 2);
      panel->setColumnStretch(1, 1);

      auto* spalte = new QGridLayout;
      spalte->addWidget(sp.achsenlabel, 0, 0);
      spalte->addWidget(sp.achse, 0, 1);
      spalte->addWidget(sp.faktorlabel, 0, 2);
      spalte->addWidget(sp.faktor, 0, 3);
      auto* alternativ = new QHBoxLayout;
      alternativ->addWidget(sp.alternative);
      alternativ->addWidget(sp.alternativlabel);
      alternativ->addWidget(sp.wie, 1);
      // Only the second column's alternative row gets the zero-angle controls.
      if (s == 1) {
        alternativ->addWidget(lAbsolutPhiNull);
        alternativ->addWidget(eAbsolutPhiNull);
      }
      alternativ->addStretch();
      spalte->addLayout(alternativ, 1, 0, 1, 4);
      spalte->addWidget(sp.panel, 2, 0, 1, 4);
      spalte->setColumnStretch(3, 1);
      // Both columns start at the top: the y column stays beside the x column row by row,
      // whichever of them shows a variable's controls.
      l->addLayout(spalte, 1, s, Qt::AlignTop);
    }
    // Hidden until cAbsolutXChange finds polar mode with a visible y factor.
    lAbsolutPhiNull->hide();
    eAbsolutPhiNull->hide();

    bAbsolutElementnamenZeigen = Rahmenknopf(QStringLiteral("Elementnamen zeigen"), true);
    bAbsolutNullpunktLoeschen = Rahmenknopf(QStringLiteral("Nullpunkt löschen"), false);
    // Icon-only toggle whose icon size follows the BildAbsNull bitmap.
    bAbsolutAbsNullpunktSetzen = Rahmenknopf(QString(), true);
    bAbsolutAbsNullpunktSetzen->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bAbsolutAbsNullpunktSetzen->setIcon(Glyphensymbol(BildAbsNull()));
    bAbsolutAbsNullpunktSetzen->setIconSize(QSize(BildAbsNull().width(), BildAbsNull().height()));
    bAbsolutRelNullpunkt = Rahmenknopf(QStringLiteral("Rel. Nullpunkt"), true);
    cAbsolutRelNullpunkt = Auswahlfeld();
    labsolutrelnullpunkt = Beschriftung(QStringLiteral("Rel. Nullpunkt:"), cAbsolutRelNullpunkt);
    bAbsolutWaehlen = Rahmenknopf(QStringLiteral("Wählen"), false);
    cAbsolutRelNullpunktPunkt = Auswahlfeld();
    lAbsolutRelNullpunktPunkt = Beschriftung(QStringLiteral("Punkt:"), cAbsolutRelNullpunktPunkt);
    // The two sunken vertical lines count among the zero-point controls "Relativ zu" hides.
    bevelAbsolut1 = Trennlinie();
    bevelAbsolut2 = Trennlinie();
    // First row: names toggle and the zero-point buttons; second row: the relative zero point's
    // element and point lists.
    auto* nullpunkt = new QHBoxLayout;
    nullpunkt->addWidget(bAbsolutElementnamenZeigen);
    nullpunkt->addWidget(bevelAbsolut1);
    nullpunkt->addWidget(bAbsolutNullpunktLoeschen);
    nullpunkt->addWidget(bAbsolutAbsNullpunktSetzen);
    nullpunkt->addWidget(bAbsolutRelNullpunkt);
    nullpunkt->addStretch();
    auto* bezug = new QHBoxLayout;
    bezug->addWidget(bevelAbsolut2);
    bezug->addWidget(labsolutrelnullpunkt);
    bezug->addWidget(cAbsolutRelNullpunkt, 1);
    bezug->addWidget(bAbsolutWaehlen);
    bezug->addWidget(lAbsolutRelNullpunktPunkt);
    bezug->addWidget(cAbsolutRelNullpunktPunkt);
    bezug->addStretch();
    l->addLayout(nullpunkt, 2, 0, 1, 2);
    l->addLayout(bezug, 3, 0, 1, 2);
    l->setRowStretch(4, 1);
  }

  // Handlers.
  connect(bfixiert, &QToolButton::clicked, this, &TfrPunktverbindung::bfixiertClick);
  connect(babsolut, &QToolButton::clicked, this, &TfrPunktverbindung::babsolutClick);
  connect(brelativ, &QToolButton::clicked, this, &TfrPunktverbindung::brelativClick);
  connect(bRelativZu, &QToolButton::clicked, this, &TfrPunktverbindung::bRelativZuClick);
  connect(bkonstanteform, &QToolButton::clicked, this, &TfrPunktverbindung::bkonstanteformClick);
  connect(bnachlaeufer, &QToolButton::clicked, this, &TfrPunktverbindung::bnachlaeuferClick);
  // All three x radios share one handler, which reads only the "wie y" state.
  for (QRadioButton* r : {rAbsolutXBereich, rAbsolutXIn, rAbsolutXWieY})
    connect(r, &QRadioButton::clicked, this, &TfrPunktverbindung::rAbsolutXWieYClick);
  for (QRadioButton* r : {rAbsolutYBereich, rAbsolutYIn, rAbsolutYWieX})
    connect(r, &QRadioButton::clicked, this, &TfrPunktverbindung::rAbsolutYWieXClick);
  // Choosing in either the "in" list or the graph list selects that column's "in" radio.
  BeiAenderung(cAbsolutXIn, this, [this] { cAbsolutXInChange(); });
  BeiAenderung(cAbsolutXGraph, this, [this] { cAbsolutXInChange(); });
  BeiAenderung(cAbsolutYIn, this, [this] { cAbsolutYInChange(); });
  BeiAenderung(cAbsolutYGraph, this, [this] { cAbsolutYInChange(); });
  connect(bAbsolutRelNullpunkt, &QToolButton::clicked, this,
          &TfrPunktverbindung::bAbsolutRelNullpunktClick);
  connect(bAbsolutAbsNullpunktSetzen, &QToolButton::clicked, this,
          &TfrPunktverbindung::bAbsolutAbsNullpunktSetzenClick);
  connect(bAbsolutNullpunktLoeschen, &QToolButton::clicked, this,
          &TfrPunktverbindung::bAbsolutNullpunktLoeschenClick);
  // Both axis lists run the same handler, which refreshes both columns.
  BeiAenderung(cAbsolutX, this, [this] { cAbsolutXChange(); });
  BeiAenderung(cAbsolutY, this, [this] { cAbsolutXChange(); });
  BeiAenderung(cRelativDx, this, [this] { cRelativDxChange(); });
  BeiAenderung(cRelativDy, this, [this] { cRelativDxChange(); });
  connect(bAbsolutWaehlen, &QToolButton::clicked, this, &TfrPunktverbindung::bAbsolutWaehlenClick);
  connect(cAbsolutAlternativeSkalierungX, &QCheckBox::clicked, this,
          &TfrPunktverbindung::cAbsolutAlternativeSkalierungXClick);
  connect(cAbsolutAlternativeSkalierungY, &QCheckBox::clicked, this,
          &TfrPunktverbindung::cAbsolutAlternativeSkalierungYClick);
  // Safe casts: both labels were created as TKlickbeschriftung in the column loop.
  static_cast<TKlickbeschriftung*>(lAbsolutAlternativeSkalierungX)->BeiKlick = [this] {
    lAbsolutAlternativeSkalierungXClick();
  };
  static_cast<TKlickbeschriftung*>(lAbsolutAlternativeSkalierungY)->BeiKlick = [this] {
    lAbsolutAlternativeSkalierungYClick();
  };
  // Both coordinate radios run one handler, which branches on rKartesisch.
  connect(rKartesisch, &QRadioButton::clicked, this, &TfrPunktverbindung::rKartesischClick);
  connect(rPolar, &QRadioButton::clicked, this, &TfrPunktverbindung::rKartesischClick);

  // Glyphs are set before Anordnen measures the buttons' size hints; ArtZeigen then hides every
  // box but the fixed one.
  KnopfglyphenZeichnen();
  Anordnen();
  ArtZeigen(bfixiert, xFixiert);
}

// "Relativ zu" reuses the absolute glyph.
void TfrPunktverbindung::KnopfglyphenZeichnen() {
  const std::pair<QToolButton*, std::uint8_t> glyphen[] = {
      {bfixiert, vaFixiert},   {brelativ, vaRelativ},         {babsolut, vaAbsolut},
      {bRelativZu, vaAbsolut}, {bkonstanteform, vaKonstForm}, {bnachlaeufer, vaNachlaeufer}};
  for (const auto& [knopf, art] : glyphen) knopf->setIcon(Glyphensymbol(Verbindungsglyphe(art)));
}

// The buttons and boxes at their places; where the font needs more room than the frame's sizes
// give, they grow and the boxes move right.
void TfrPunktverbindung::Anordnen() {
  // All six buttons get one common size: the largest of the nominal size and every size hint; e.g.
  // one hint 95 wide makes all six 95 wide.
  const std::array<QToolButton*, 6> knoepfe = {bfixiert,   babsolut,       brelativ,
                                               bRelativZu, bkonstanteform, bnachlaeufer};
  // Fixed tops; "Absolut" and "Relativ" share 57, the second slot.
  const std::array<int, 6> knopfOben = {9, 57, 57, 106, 154, 202};
  int knopfBreite = ArtknopfBreite, knopfHoehe = ArtknopfHoehe;
  for (QToolButton* b : knoepfe) {
    knopfBreite = std::max(knopfBreite, b->sizeHint().width());
    knopfHoehe = std::max(knopfHoehe, b->sizeHint().height());
  }
  for (std::size_t i = 0; i < knoepfe.size(); ++i)
    knoepfe[i]->setGeometry(ArtknopfLinks, knopfOben[i], knopfBreite, knopfHoehe);

  // The boxes start right of the buttons with 6 pixels gap; with 89-wide buttons that is at least
  // 102.
  const int links = std::max(Gruppenlinks, ArtknopfLinks + knopfBreite + 6);
  const std::array<std::pair<QGroupBox*, int>, 5> gruppen = {{{xFixiert, SchmaleGruppe},
                                                              {xabsolut, AbsolutGruppe},
                                                              {xrelativ, SchmaleGruppe},
                                                              {xKonstanteForm, SchmaleGruppe},
                                                              {xnachlaeufer, SchmaleGruppe}}};
  // One height for every box: the nominal one or the tallest size hint.
  int hoehe = GruppenHoehe;
  for (const auto& [g, breite] : gruppen) hoehe = std::max(hoehe, g->sizeHint().height());
  int rechts = 0;
  for (const auto& [g, breite] : gruppen) {
    // All boxes share the same left and top and overlap; only one is visible at a time.
    g->setGeometry(links, GruppenOben, std::max(breite, g->sizeHint().width()), hoehe);
    rechts = std::max(rechts, g->geometry().right() + 1);
  }
  // E.g. rechts 610 gives 616, so the width stays 620; height 217 gives 8 + 217 = 225 against 202
  // + 25 = 227, plus 5 is 232, above 230.
  const QSize groesse(std::max(RahmenBreite, rechts + 6),
                      std::max(RahmenHoehe, std::max(GruppenOben + hoehe, 202 + knopfHoehe) + 5));
  setMinimumSize(groesse);
  resize(groesse);
}

// ---- Lists ----

void TfrPunktverbindung::VerbindungslistenFuellen(const TObjektliste& elemente,
                                                  QComboBox* skalaReferenzName) {
  // Computes every list once from the drawing's variables and the given elements.
  const TVerbindungslisten l = VerbindungslistenBerechnen(DwkVariablen(), elemente);
  const std::pair<QComboBox*, const std::vector<std::string>*> variablen[] = {
      {cRelativDx, &l.RelativDx}, {cRelativDy, &l.RelativDy},     {cAbsolutX, &l.AbsolutX},
      {cAbsolutY, &l.AbsolutY},   {cAbsolutXWie, &l.AbsolutXWie}, {cAbsolutYWie, &l.AbsolutYWie}};
  for (const auto& [c, eintraege] : variablen) {
    Listenfuellung(c, *eintraege);
    // Variable lists start with no entry chosen; an empty list is hidden.
    c->setCurrentIndex(-1);  // filled, nothing chosen yet
    c->setVisible(c->count() > 0);
  }
  const std::pair<QComboBox*, const std::vector<std::string>*> elementlisten[] = {
      {cNachlaeuferElement, &l.NachlaeuferElement},
      {cAbsolutXIn, &l.AbsolutXIn},
      {cAbsolutYIn, &l.AbsolutYIn},
      {cAbsolutRelNullpunkt, &l.AbsolutRelNullpunkt}};
  for (const auto& [c, eintraege] : elementlisten) {
    Listenfuellung(c, *eintraege);
    // Element lists start on their first entry; on an empty list the index stays -1 and the list
    // is hidden.
    c->setCurrentIndex(0);
    c->setVisible(c->count() > 0);
  }
  // isHidden reads the list's own flag, which is set even while the frame itself is not yet shown.
  rAbsolutXIn->setVisible(!cAbsolutXIn->isHidden());
  rAbsolutYIn->setVisible(!cAbsolutYIn->isHidden());
  // The graph lists start empty here.
  cAbsolutXGraph->clear();
  cAbsolutYGraph->clear();
  // Optional; the scale reference list is shown only when it has more than one entry.
  if (skalaReferenzName) {
    Listenfuellung(skalaReferenzName, l.SkalaReferenzName);
    skalaReferenzName->setCurrentIndex(0);
    skalaReferenzName->setVisible(skalaReferenzName->count() > 1);
  }
}

void TfrPunktverbindung::NachlaeuferPunkteFuellen(std::uint8_t typ) {
  // The follower's point list for the element type `typ`.
  Listenfuellung(cNachlaeuferPunkt, Punktliste(TPunktliste::Nachlaeufer, typ));
}

void TfrPunktverbindung::RelNullpunktPunkteFuellen(std::uint8_t typ) {
  // Unlike the follower list, this one also gets the x graph list's entries.
  Listenfuellung(cAbsolutRelNullpunktPunkt,
                 Punktliste(TPunktliste::RelNullpunkt, typ, Listeneintraege(cAbsolutXGraph)));
}

// ---- Page sizing ----

int TfrPunktverbindung::Gruppenrechts() const {
  // All boxes share one left edge, so the right edge of the first one not hidden gives the needed
  // width; with all hidden the fixed box's edge is used.
  for (QGroupBox* g : {xFixiert, xabsolut, xrelativ, xKonstanteForm, xnachlaeufer})
    if (!g->isHidden()) return g->geometry().right() + 1;
  return xFixiert->geometry().right() + 1;
}

void TfrPunktverbindung::SeiteAnpassen(QWidget& seiten, QWidget& dialog) const {
  // Only the widths follow the visible box; heights are kept.
  seiten.resize(Seitenbreite(Gruppenrechts()), seiten.height());
  dialog.resize(Clientbreite(seiten.width()), dialog.height());
}

void TfrPunktverbindung::SeiteZeigen(QWidget& seiten, QWidget& dialog) {
  // The page holds the frame below its tab row.
  const int hoehe = std::max(Seitenhoehe, height() + Seitenhoehe - RahmenHoehe);
  seiten.resize(Seitenbreite(Gruppenrechts()), hoehe);
  dialog.resize(Clientbreite(seiten.width()), Clienthoehe(seiten.height()));
  // The element-names toggle starts released on every showing.
  bNachlaeuferElementnamenZeigen->setChecked(false);
}

// ---- Kind buttons ----

void TfrPunktverbindung::ArtZeigen(QToolButton* knopf, QGroupBox* gruppe) {
  // Shows exactly the given box and hides the other four.
  knopf->setChecked(true);
  for (QGroupBox* g : {xFixiert, xabsolut, xrelativ, xKonstanteForm, xnachlaeufer})
    g->setVisible(g == gruppe);
}

namespace {
// The controls of an absolute connection's zero point, which "Relativ zu" leaves out.
std::array<QWidget*, 10> Nullpunktsteuerung(const TfrPunktverbindung& f) {
  // These ten widgets are shown by "Absolut" and hidden by "Relativ zu".
  return {f.bAbsolutNullpunktLoeschen, f.bevelAbsolut1,   f.bAbsolutAbsNullpunktSetzen,
          f.bAbsolutRelNullpunkt,      f.bevelAbsolut2,   f.labsolutrelnullpunkt,
          f.cAbsolutRelNullpunkt,      f.bAbsolutWaehlen, f.lAbsolutRelNullpunktPunkt,
          f.cAbsolutRelNullpunktPunkt};
}
}  // namespace

void TfrPunktverbindung::bfixiertClick() { ArtZeigen(bfixiert, xFixiert); }
void TfrPunktverbindung::brelativClick() { ArtZeigen(brelativ, xrelativ); }
void TfrPunktverbindung::bkonstanteformClick() { ArtZeigen(bkonstanteform, xKonstanteForm); }
void TfrPunktverbindung::bnachlaeuferClick() { ArtZeigen(bnachlaeufer, xnachlaeufer); }

void TfrPunktverbindung::babsolutClick() {
  ArtZeigen(babsolut, xabsolut);
  // Restores what a preceding "Relativ zu" hid.
  for (QWidget* w : Nullpunktsteuerung(*this)) w->show();
}

void TfrPunktverbindung::bRelativZuClick() {
  ArtZeigen(bRelativZu, xabsolut);
  for (QWidget* w : Nullpunktsteuerung(*this)) w->hide();
}

// ---- Absolute group ----

void TfrPunktverbindung::rAbsolutXWieYClick() {
  // While x is "wie y", y's "wie x" is hidden, so the two columns cannot both refer to each other;
  // picking another x radio shows it again.
  rAbsolutYWieX->setVisible(!rAbsolutXWieY->isChecked());
}

void TfrPunktverbindung::rAbsolutYWieXClick() {
  rAbsolutXWieY->setVisible(!rAbsolutYWieX->isChecked());
}

// Touching the "in" or graph list selects the "in" radio of that column.
void TfrPunktverbindung::cAbsolutXInChange() { setCheckedWithClick(rAbsolutXIn, true); }
void TfrPunktverbindung::cAbsolutYInChange() { setCheckedWithClick(rAbsolutYIn, true); }

void TfrPunktverbindung::bAbsolutRelNullpunktClick() {
  // The absolute and relative zero-point buttons are kept mutually exclusive by hand; the relative
  // list controls follow the relative button.
  bAbsolutAbsNullpunktSetzen->setChecked(false);
  const bool relativ = bAbsolutRelNullpunkt->isChecked();
  for (QWidget* w :
       {static_cast<QWidget*>(labsolutrelnullpunkt), static_cast<QWidget*>(cAbsolutRelNullpunkt),
        static_cast<QWidget*>(lAbsolutRelNullpunktPunkt),
        static_cast<QWidget*>(cAbsolutRelNullpunktPunkt)})
    w->setVisible(relativ);
}

void TfrPunktverbindung::bAbsolutAbsNullpunktSetzenClick() {
  // Releases the relative button and reuses its handler to update the relative controls.
  bAbsolutRelNullpunkt->setChecked(false);
  bAbsolutRelNullpunktClick();
}

void TfrPunktverbindung::bAbsolutNullpunktLoeschenClick() {
  // Releases both zero-point buttons and hides the relative controls through the shared handler.
  bAbsolutAbsNullpunktSetzen->setChecked(false);
  bAbsolutRelNullpunkt->setChecked(false);
  bAbsolutRelNullpunktClick();
}

void TfrPunktverbindung::bAbsolutWaehlenClick() {
  // Forces the relative zero point on and shows its lists together with the delete button.
  bAbsolutAbsNullpunktSetzen->setChecked(false);
  bAbsolutRelNullpunkt->setChecked(true);
  for (QWidget* w :
       {static_cast<QWidget*>(labsolutrelnullpunkt), static_cast<QWidget*>(cAbsolutRelNullpunkt),
        static_cast<QWidget*>(lAbsolutRelNullpunktPunkt),
        static_cast<QWidget*>(cAbsolutRelNullpunktPunkt),
        static_cast<QWidget*>(bAbsolutNullpunktLoeschen)})
    w->show();
}

void TfrPunktverbindung::cAbsolutXChange() {
  // Decides per axis from its chosen text and the coordinate mode, via Achsenanzeige.
  const bool polar = rPolar->isChecked();
  const auto achse = [polar](const QComboBox* liste, QLabel* label, QLineEdit* faktor,
                             const QString& pixel, const QString& faktortext) {
    const TAchsenanzeige a = Achsenanzeige(liste->currentText().toStdString(), polar);
    // The factor label shows when the axis takes a factor; the factor edit then follows the label.
    label->setVisible(a.Faktor);
    if (a.Pixel) {
      label->setText(pixel);
    } else {
      // Leaving pixel mode resets the factor to 1.000, so a pixel count is not kept as a factor.
      if (label->text() == pixel) faktor->setText(StartFaktor);
      label->setText(faktortext);
    }
    faktor->setVisible(!label->isHidden());
    return a;
  };
  // The x column's alternative-scaling controls and panel follow the x axis.
  const TAchsenanzeige x = achse(cAbsolutX, labsolutfaktorx, eAbsolutFaktorX, PixelX, FaktorX);
  for (QWidget* w :
       {static_cast<QWidget*>(lAbsolutAlternativeSkalierungX),
        static_cast<QWidget*>(cAbsolutAlternativeSkalierungX), static_cast<QWidget*>(pX)})
    w->setVisible(x.Alternative);
  const TAchsenanzeige y = achse(cAbsolutY, labsolutfaktory, eAbsolutFaktorY, PixelY, FaktorY);
  // The zero angle shows only in polar mode and only while phi has a visible factor.
  lAbsolutPhiNull->setVisible(!labsolutfaktory->isHidden() && polar);
  eAbsolutPhiNull->setVisible(!labsolutfaktory->isHidden() && polar);
  // In polar mode phi's alternative controls stay as rKartesischClick left them, hidden.
  if (polar) return;
  for (QWidget* w :
       {static_cast<QWidget*>(lAbsolutAlternativeSkalierungY),
        static_cast<QWidget*>(cAbsolutAlternativeSkalierungY), static_cast<QWidget*>(pY)})
    w->setVisible(y.Alternative);
}

void TfrPunktverbindung::AlternativeRegel(QCheckBox* box, QComboBox* wie, QComboBox* achse) {
  // The "wie" list shows only for a checked box that is itself not hidden; checking selects the
  // entry matching the axis text.
  wie->setVisible(box->isChecked() && !box->isHidden());
  if (box->isChecked()) EintragWaehlen(wie, achse->currentText().toStdString());
}

void TfrPunktverbindung::cAbsolutAlternativeSkalierungXClick() {
  AlternativeRegel(cAbsolutAlternativeSkalierungX, cAbsolutXWie, cAbsolutX);
}

void TfrPunktverbindung::cAbsolutAlternativeSkalierungYClick() {
  AlternativeRegel(cAbsolutAlternativeSkalierungY, cAbsolutYWie, cAbsolutY);
}

void TfrPunktverbindung::lAbsolutAlternativeSkalierungXClick() {
  // The label click flips the box through setCheckedWithClick.
  setCheckedWithClick(cAbsolutAlternativeSkalierungX, !cAbsolutAlternativeSkalierungX->isChecked());
}

void TfrPunktverbindung::lAbsolutAlternativeSkalierungYClick() {
  setCheckedWithClick(cAbsolutAlternativeSkalierungY, !cAbsolutAlternativeSkalierungY->isChecked());
}

void TfrPunktverbindung::rKartesischClick() {
  // Back to cartesian: axis labels and y width restored, then cAbsolutXChange shows the
  // alternative controls the axes allow.
  if (rKartesisch->isChecked()) {
    lx->setText(QStringLiteral("&x"));
    ly->setText(QStringLiteral("&y"));
    AchsenlisteBreiteSetzen(cAbsolutY, AchsenlisteBreite);
    cAbsolutXChange();
    lAbsolutPhiNull->hide();
    eAbsolutPhiNull->hide();
    return;
  }
  // Polar: phi's alternative scaling is unchecked and hidden with its panel, and its range radio
  // is selected.
  lx->setText(QStringLiteral("&r"));
  ly->setText(QStringLiteral("&phi"));
  AchsenlisteBreiteSetzen(cAbsolutY, PolarAchsenlisteBreite);
  setCheckedWithClick(cAbsolutAlternativeSkalierungY, false);
  cAbsolutAlternativeSkalierungY->hide();
  lAbsolutAlternativeSkalierungY->hide();
  pY->hide();
  setCheckedWithClick(rAbsolutYBereich, true);
}

// ---- Relative group ----

void TfrPunktverbindung::cRelativDxChange() {
  // Each factor row shows only when RelativFaktorSichtbar accepts its variable's text.
  const bool dx = RelativFaktorSichtbar(cRelativDx->currentText().toStdString());
  lRelativFaktorDx->setVisible(dx);
  eRelativFaktorDx->setVisible(dx);
  const bool dy = RelativFaktorSichtbar(cRelativDy->currentText().toStdString());
  lRelativFaktorDy->setVisible(dy);
  eRelativFaktorDy->setVisible(dy);
}

}  // namespace qubra

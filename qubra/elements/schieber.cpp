/*
 * Puts a slider or switch element on a form, with a native scroll bar as its live control.
 * TScrollvar is that bar: it pages by its own large change, sends every value change to the hook
 * `Schieberaenderung`, and points back to its TSchieber. The element maps bar positions to values,
 * lays itself out around the bar in `Zeichnen`, and draws the end labels and the value text.
 * `EigenschaftenZeigen` runs the hook `SchieberDialogZeigen`, and then `DialogUebernehmen` applies
 * the result. When the dialog changes the orientation, `DialogUebernehmen` swaps the bar's width
 * and height and mirrors the position.
 */
#include "qubra/elements/schieber.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QProxyStyle>

#include <algorithm>
#include <cmath>

#include "qubra/elements/elementfenster.h"
#include "qubra/elements/elementnamen.h"
#include "qubra/elements/formgeometrie.h"
#include "qubra/elements/formzeichner.h"
#include "qubra/elements/grundformen.h"

namespace qubra {

namespace gdi = platform::gdi;

// Called on every value change of any TScrollvar, if set. It does nothing when empty.
std::function<void(TScrollvar&)> Schieberaenderung;
// Shows the properties dialog for a slider. A false result, or an empty hook, means nothing is
// applied.
std::function<bool(TSchieber&)> SchieberDialogZeigen;

namespace {

// No click sets the thumb to the mouse position, whatever the platform style would do.
class TScrollvarStil : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* ret) const override {
    // Returning 0 for both hints makes left and middle clicks page or step, instead of jumping the
    // thumb to the mouse.
    if (hint == SH_ScrollBar_LeftClickAbsolutePosition ||
        hint == SH_ScrollBar_MiddleClickAbsolutePosition)
      return 0;
    return QProxyStyle::styleHint(hint, option, widget, ret);
  }
};

QStyle* Scrollvarstil() {
  // One shared style for all bars. The QPointer becomes null if the style is deleted, so the next
  // call builds it again. Parenting it to the application object ties its lifetime to the
  // application.
  static QPointer<TScrollvarStil> stil;
  if (!stil) {
    stil = new TScrollvarStil;
    stil->setParent(QCoreApplication::instance());
  }
  return stil;
}

// The first n characters. Every full drawing, once per step when buffered, shortens the texts:
// one of at most n bytes has at most n characters and stays as it is.
std::string Gekuerzt(const std::string& s, int n) {
  // Comparing the byte size first avoids the QString round trip for short texts. Longer texts are
  // cut to n UTF-16 units; a 25-character ASCII name with n = 20 keeps its first 20.
  if (s.size() <= static_cast<std::size_t>(n)) return s;
  return QString::fromStdString(s).left(n).toStdString();
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Null when the element window is not a QWidget, so every caller checks the result.
QWidget* FensterWidget(TElementfenster* f) { return dynamic_cast<QWidget*>(f); }

}  // namespace

TScrollvar::TScrollvar(QWidget* parent) : QScrollBar(parent) {
  // Installed before any use, so that no click can set an absolute position.
  setStyle(Scrollvarstil());
  setFocusPolicy(Qt::StrongFocus);
  // Qt sizes the thumb by the page step: keep it at 0 and page by the large change here.
  setPageStep(0);
  // With a page step of 0, Qt's own paging moves nothing, so this handler does the paging. The sum
  // is taken in long long so that it cannot overflow int, and it is clamped to the range. Example:
  // position 95, large change 10, maximum 100 gives 100.
  connect(this, &QAbstractSlider::actionTriggered, this, [this](int aktion) {
    if (aktion == SliderPageStepAdd)
      setSliderPosition(std::min<long long>(maximum(), 0LL + sliderPosition() + large_));
    else if (aktion == SliderPageStepSub)
      setSliderPosition(std::max<long long>(minimum(), 0LL + sliderPosition() - large_));
  });
  connect(this, &QAbstractSlider::valueChanged, this, [this](int) {
    if (Schieberaenderung) Schieberaenderung(*this);
  });
}

// Arrow keys step and the page keys page, with Up and Left both decreasing. Every other key goes
// to QScrollBar unchanged.
void TScrollvar::keyPressEvent(QKeyEvent* ereignis) {
  SliderAction aktion = SliderNoAction;
  switch (ereignis->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
      aktion = SliderSingleStepSub;
      break;
    case Qt::Key_Right:
    case Qt::Key_Down:
      aktion = SliderSingleStepAdd;
      break;
    case Qt::Key_PageUp:
      aktion = SliderPageStepSub;
      break;
    case Qt::Key_PageDown:
      aktion = SliderPageStepAdd;
      break;
    default:
      QScrollBar::keyPressEvent(ereignis);
      return;
  }
  // Going through triggerAction makes PageUp and PageDown reach the paging handler above, just as
  // clicks do.
  triggerAction(aktion);
  ereignis->accept();
}

void SchieberleisteEinrichten(TScrollvar* leiste, QWidget* fenster, TSchieber* element,
                              std::int16_t untertyp, std::uint8_t horizontal, std::int32_t links,
                              std::int32_t oben, std::int32_t breite, std::int32_t hoehe) {
  if (!leiste) return;
  if (fenster && leiste->parentWidget() != fenster) leiste->setParent(fenster);
  // Negative sizes, as from a too-narrow element, are clamped to 0.
  leiste->setGeometry(links, oben, std::max(breite, 0), std::max(hoehe, 0));
  leiste->Schieberelement = element;
  leiste->setOrientation(horizontal ? Qt::Horizontal : Qt::Vertical);
  // For the non-slider kinds, the range is set to 0..1 and both steps to 100. Any single or page
  // step therefore lands at one of the two ends.
  if (untertyp != utSchieber) {
    leiste->setSingleStep(100);
    leiste->LargeChangeSetzen(100);
    leiste->setMaximum(1);
  } else {
    // The class library's default steps; a slider's page step is not given otherwise.
    leiste->setSingleStep(1);
    leiste->LargeChangeSetzen(1);
  }
}

// The bar starts inset from the element box: 5 px at each side, 15 px from the top, and 42 px less
// than its height. A slider gets 100 steps over 0..10; the other kinds get one step over 0..1.
TSchieber::TSchieber(TPunkt p1, TPunkt p2, TFarbe linienfarbe, TFarbe fuellfarbe, bool ausgewaehlt,
                     TElementfenster* fenster, std::int16_t untertyp, bool mitSteuerelement)
    : TInstrument(p1, p2, linienfarbe, fuellfarbe, ausgewaehlt, fenster),
      LeisteLinks(p1.x + 5),
      LeisteOben(p1.y + 15),
      LeisteBreite(p2.x - p1.x - 10),
      LeisteHoehe(p2.y - p1.y - 42),
      UntertypNr(untertyp),
      Stufen(untertyp == utSchieber ? 100 : 1),
      Minimum(0),
      Maximum(untertyp == utSchieber ? 10 : 1),
      Schrift(QString(), 0),
      Schriftbeschreibung(QString(), 0) {
  Typ = etSchieber;
  if (mitSteuerelement) {
    QWidget* w = FensterWidget(fenster);
    Leiste = new TScrollvar(w);
    Leiste->hide();
    SchieberleisteEinrichten(Leiste, w, this, UntertypNr, Horizontal, LeisteLinks, LeisteOben,
                             LeisteBreite, LeisteHoehe);
    // Blocks valueChanged while the range is set, so that a clamped value does not reach
    // `Schieberaenderung` during construction.
    const QSignalBlocker ruhe(Leiste.data());
    Leiste->setRange(0, std::max<int>(Stufen, 1));
  }
}

// Leiste is a QPointer, so it is already null when the window has deleted its children. The back
// pointer is cleared before the deletion.
TSchieber::~TSchieber() {
  // The window may already be gone with its children.
  if (Leiste) {
    Leiste->Schieberelement = nullptr;
    delete Leiste.data();
  }
}

// Maps a bar position to the shown value. Non-slider kinds return the position itself. A Stufen
// value of 0 or less counts as 1.
double TSchieber::Wert(std::int32_t stellung) const {
  if (UntertypNr != utSchieber) return stellung;
  const double stufen = std::max<std::int16_t>(Stufen, 1);
  const double anteil = stellung / stufen;
  // Logarithmic only when Linear is off and both ends are nonzero with the same sign, so that the
  // log of their ratio exists. Example: Minimum 1, Maximum 100, Stufen 100, position 50 gives 10.
  // The linear case with 0..10 gives 5.
  const bool logarithmisch =
      !Linear && Minimum != 0 && Maximum != 0 && (Minimum > 0) == (Maximum > 0);
  if (logarithmisch) return R48(Minimum * std::exp(std::log(Maximum / Minimum) * anteil)).wert();
  return R48(Minimum + (Maximum - Minimum) * anteil).wert();
}

std::int32_t TSchieber::StellungAusLeiste() const {
  if (!Leiste) return Stellung;
  const std::int32_t p = Leiste->value();
  // A vertical bar is read upside down, so its top end is the highest position. Example: Stufen
  // 100, bar value 30 gives position 70.
  return Horizontal ? p : Stufen - p;
}

void TSchieber::Ausradieren(DC& dc) {
  // The whole element box is invalidated, so the window repaints what lay under it.
  if (Fenster) Fenster->RechteckInvalidieren(gdi::Rect{P1.x, P1.y, P2.x, P2.y});
  if (Ausgewaehlt) MarkenAusradieren(dc);
}

std::string TSchieber::WertText(std::int32_t stellung) const {
  if (UntertypNr == utSchieber) return ": " + ZahlKurzAlsText(Wert(stellung)) + " ";
  return ": " + (stellung != 0 ? Stellung1Text : Stellung0Text);
}

std::pair<std::string, std::string> TSchieber::Endbeschriftungen() const {
  std::string l0, l1;
  if (UntertypNr == utSchieber) {
    l0 = ZahlKurzAlsText(Minimum);
    l1 = ZahlKurzAlsText(Maximum);
  } else {
    l0 = Stellung0Text;
    l1 = Stellung1Text;
  }
  l0 = Gekuerzt(l0, 20);
  l1 = Gekuerzt(l1, 20);
  // For a push button, the label of the rest position is starred: the left one when
  // GrundstellungLinks is 1, otherwise the right one.
  if (UntertypNr == utTaster) {
    if (GrundstellungLinks == 1)
      l0 = Gekuerzt("*" + Stellung0Text + "*", 20);
    else
      l1 = Gekuerzt("*" + Stellung1Text + "*", 20);
  }
  return {l0, l1};
}

// Reads the position from the bar first, so the text always shows the bar's current value.
void TSchieber::WertTextZeichnen(DC& dc) {
  Stellung = StellungAusLeiste();
  const std::string t = WertText(Stellung);
  const std::string n = Anzeigename.empty() ? Variable : Anzeigename;
  std::int32_t x = LeisteLinks + LeisteBreite / 2 + 3;
  unsigned ausrichtung = gdi::ta::Center | gdi::ta::Top;
  // When the caption is wider than the bar plus its margins, the text is drawn left-aligned from
  // the element's left edge instead of centred under the bar.
  if (RandLinks + RandRechts + LeisteBreite < Beschriftungsbreite) {
    x = P1.x + 3;
    ausrichtung = gdi::ta::Left | gdi::ta::Top;
  }
  const std::int32_t y = LeisteOben + LeisteHoehe + 1;
  if (!Anzeigename2.empty()) {
    TextZeichnen(dc, {x, y}, n, true, ausrichtung, Schriftgroesse, FarbeSchwarz);
    TextZeichnen(dc, {x, y + Schriftgroesse}, Anzeigename2 + t + Einheit, true, ausrichtung,
                 Schriftgroesse, FarbeSchwarz);
  } else {
    TextZeichnen(dc, {x, y}, n + t + Einheit, true, ausrichtung, Schriftgroesse, FarbeSchwarz);
  }
}

// Lays the element out around the bar and then draws it. Sizes come from P1 and P2, enlarged to
// minimum sizes. The font size follows from the height (horizontal) or the bar width (vertical),
// and the margins grow to fit the caption. P1, P2 and their start copies are rewritten at the end.
void TSchieber::Zeichnen(DC& dc) {
  // Visibility is set even for a hidden element, so the native bar hides with it.
  if (Leiste) Leiste->setVisible(Sichtbar != 0);
  if (!Sichtbar) return;
  Variable = Gekuerzt(Variable, 20);
  Anzeigename = Gekuerzt(Anzeigename, 20);
  Anzeigename2 = Gekuerzt(Anzeigename2, 20);
  std::int32_t W = P2.x - P1.x;
  std::int32_t H = P2.y - P1.y;
  const std::int32_t z = Anzeigename2.empty() ? 0 : 20;
  if (Horizontal && H < z + 46) {
    H = z + 46;
    P2.y = P1.y + H;
  }
  // The bar keeps its left edge; the element's width follows from it.
  LeisteLinks = P1.x + RandLinks;
  LeisteBreite = W - RandLinks - RandRechts;
  const std::int32_t mindestbreite = Horizontal ? 70 : 10;
  if (LeisteBreite < mindestbreite) {
    LeisteBreite = mindestbreite;
    W = RandLinks + RandRechts + LeisteBreite;
  }
  // Example: horizontal, H = 46 and no second line gives 46·2/9 + 3 = 13. A vertical bar 10 px
  // wide gives 10·2/5 + 9 = 13.
  Schriftgroesse = Horizontal ? (H - z) * 2 / 9 + 3 : LeisteBreite * 2 / 5 + 9;
  Beschriftungshoehe = Anzeigename2.empty() ? Schriftgroesse : 2 * Schriftgroesse;
  if (!Horizontal && H - Beschriftungshoehe < z + 70) {
    H = z + 70 + Beschriftungshoehe;
    P2.y = P1.y + H;
  }
  if (Horizontal) {
    LeisteOben = P1.y + Schriftgroesse + 6 + z / 10;
    LeisteHoehe = H - Schriftgroesse - Beschriftungshoehe - 12;
  } else {
    LeisteOben = P1.y + 6;
    LeisteHoehe = H - Beschriftungshoehe - 9;
  }
  const auto [l0, l1] = Endbeschriftungen();
  // Measuring the caption.
  const std::string n = Anzeigename.empty() ? Variable : Anzeigename;
  std::int32_t m = 5;
  {
    auto messschrift = dc.use(gdi::Font(QStringLiteral("Helv"), Schriftgroesse, gdi::fw::Bold));
    // A sample value text stands in for the real one, so the measured width does not change with
    // every move of the bar.
    const std::string probe = ": -0.2222 " + Einheit;
    if (!Anzeigename2.empty())
      Beschriftungsbreite =
          std::max(dc.getTextExtent(Q(n)).cx, dc.getTextExtent(Q(Anzeigename2 + probe)).cx);
    else
      Beschriftungsbreite = dc.getTextExtent(Q(n + probe)).cx;
    // Vertical end labels sit right of the bar, so the right margin needs at least 5/4 of the
    // longer label.
    if (!Horizontal) {
      const QString laenger = Q(l0).size() > Q(l1).size() ? Q(l0) : Q(l1);
      m = dc.getTextExtent(laenger).cx * 5 / 4;
    }
  }
  // Fitting the element around the bar.
  std::int32_t x0 = P1.x;
  // A caption wider than the element widens it, with the bar centred. Example: caption 120, bar 70
  // gives margins of 25 and 25. Since x0 is measured back from the bar, the bar keeps its place
  // and the box grows around it.
  if (W < Beschriftungsbreite) {
    W = Beschriftungsbreite;
    RandLinks = (W - LeisteBreite) / 2;
    RandRechts = W - LeisteBreite - RandLinks;
    x0 = LeisteLinks - RandLinks;
  } else if (RandLinks + RandRechts > 15) {
    RandRechts = std::max((Beschriftungsbreite - LeisteBreite) / 2, m);
    RandLinks = std::max(Beschriftungsbreite - LeisteBreite - RandRechts, 5);
    W = LeisteBreite + RandLinks + RandRechts;
    x0 = LeisteLinks - RandLinks;
  }
  P1 = {x0, P1.y};
  P2 = {x0 + W, P1.y + H};
  P1Start = P1;
  P2Start = P2;
  if (Leiste)
    Leiste->setGeometry(LeisteLinks, LeisteOben, std::max(LeisteBreite, 0),
                        std::max(LeisteHoehe, 0));
  // End labels on the bar.
  if (Horizontal) {
    const std::string s = l0 + " " + l1;
    const std::int32_t breite = dc.getTextExtent(Q(s)).cx;
    // When both labels fit within the bar plus 15 px, or the element is not a slider, they go at
    // the two ends. Otherwise they are joined and centred.
    if (breite < LeisteBreite + 15 || UntertypNr != utSchieber) {
      TextZeichnen(dc, {LeisteLinks + 10, LeisteOben - 1}, l0, false,
                   gdi::ta::Left | gdi::ta::Bottom, Schriftgroesse, FarbeSchwarz);
      TextZeichnen(dc, {LeisteLinks + LeisteBreite - 8, LeisteOben - 1}, l1, false,
                   gdi::ta::Right | gdi::ta::Bottom, Schriftgroesse, FarbeSchwarz);
    } else {
      TextZeichnen(dc, {LeisteLinks + LeisteBreite / 2, LeisteOben - 1}, s, false,
                   gdi::ta::Center | gdi::ta::Bottom, Schriftgroesse, FarbeSchwarz);
    }
  } else {
    const std::int32_t x = LeisteLinks + LeisteBreite + 5;
    std::int32_t y1 = LeisteOben + Schriftgroesse / 2 + 8;
    std::int32_t y0 = LeisteOben + LeisteHoehe - Schriftgroesse / 2 - 12;
    // On a bar shorter than 60 px, both vertical labels sit at its middle, one above and one below
    // that line.
    if (LeisteHoehe < 60) y1 = y0 = LeisteOben + LeisteHoehe / 2;
    TextZeichnen(dc, {x, y1}, l1, false, gdi::ta::Left | gdi::ta::Bottom, Schriftgroesse,
                 FarbeSchwarz);
    TextZeichnen(dc, {x, y0}, l0, false, gdi::ta::Left | gdi::ta::Top, Schriftgroesse,
                 FarbeSchwarz);
  }
  WertTextZeichnen(dc);
  MarkenNachDerForm(*this, dc);
}

void TSchieber::DialogUebernehmen(std::uint8_t horizontalVorher) {
  if (Leiste) {
    // A push button's bar is put back to its rest position: 0 when GrundstellungLinks equals
    // Horizontal, otherwise 1.
    if (UntertypNr == utTaster) Leiste->setValue(GrundstellungLinks == Horizontal ? 0 : 1);
    Leiste->show();
    Leiste->setMinimum(0);
    Leiste->setMaximum(std::max<int>(Stufen, 1));
  }
  // After a change of orientation, the old area is repainted and the bar's width and height are
  // swapped. The element is then rebuilt around the swapped bar and shifted 30 px sideways.
  if (Horizontal != horizontalVorher) {
    if (Fenster) Fenster->RechteckInvalidieren(gdi::Rect{P1.x, P1.y, P2.x, P2.y});
    std::swap(LeisteBreite, LeisteHoehe);
    std::int32_t h =
        Horizontal ? LeisteHoehe + 2 * Schriftgroesse + 12 : LeisteHoehe + Schriftgroesse + 9;
    std::int32_t w = LeisteBreite + RandLinks + RandRechts;
    P1.x = Horizontal ? LeisteLinks - RandLinks - 30 : LeisteLinks - RandLinks + 30;
    if (const QWidget* f = FensterWidget(Fenster)) {
      // The form's own place: its frame in the MDI area when it has one.
      const QRect g = f->parentWidget() ? f->parentWidget()->geometry() : f->geometry();
      // Keeps the rebuilt box 30 px inside the bottom of the form's frame and limits its width to
      // the frame's right edge.
      if (P1.y + h + 30 > g.top() + g.height()) h = g.top() + g.height() - P1.y - 30;
      if (P1.x + w - 15 > g.left() + g.width()) w = g.left() + g.width() - P1.x + 15;
    }
    P2 = {P1.x + w, P1.y + h};
    // Mirrors the position, because vertical bars are read inverted. Example: Stufen 100 and bar
    // value 30 gives 70.
    Stellung = Stufen - (Leiste ? Leiste->value() : Stellung);
  }
  SchieberleisteEinrichten(Leiste, FensterWidget(Fenster), this, UntertypNr, Horizontal,
                           LeisteLinks, LeisteOben, LeisteBreite, LeisteHoehe);
}

bool TSchieber::EigenschaftenZeigen() {
  // A pending cut is discarded before the dialog opens, if that hook is set.
  if (Elementhauptfenster.AusschneidenVerwerfen) Elementhauptfenster.AusschneidenVerwerfen();
  if (Name == "N/A" || Name.empty()) Name = ElementnameVergeben(*this);
  // Kept so that `DialogUebernehmen` can tell whether the dialog changed the orientation.
  const std::uint8_t horizontalVorher = Horizontal;
  if (!SchieberDialogZeigen || !SchieberDialogZeigen(*this)) return false;
  DialogUebernehmen(horizontalVorher);
  return true;
}

std::unique_ptr<TAnimationselement> TSchieber::Klonen() const {
  // The clone is built without a native bar. Its bar range and position are stored in LeisteMin,
  // LeisteMax and LeistePosition instead.
  auto k = std::make_unique<TSchieber>(P1, P2, Linienfarbe, Fuellfarbe, true, Fenster, UntertypNr,
                                       false);
  GrunddatenKopieren(k.get());
  k->UntertypNr = UntertypNr;
  k->Horizontal = Horizontal;
  k->Linear = Linear;
  k->GrundstellungLinks = GrundstellungLinks;
  k->Stufen = Stufen;
  k->Variable = Variable;
  k->Anzeigename = Anzeigename;
  k->Einheit = Einheit;
  k->Minimum = Minimum;
  k->Maximum = Maximum;
  k->LeisteLinks = LeisteLinks;
  k->LeisteOben = LeisteOben;
  k->LeisteBreite = LeisteBreite;
  k->LeisteHoehe = LeisteHoehe;
  k->RandLinks = RandLinks;
  k->RandRechts = RandRechts;
  k->Beschriftungsbreite = Beschriftungsbreite;
  k->Schriftgroesse = Schriftgroesse;
  k->Schriftbeschreibung = Schriftbeschreibung;
  k->Anzeigename2 = Anzeigename2;
  k->Stellung0Text = Stellung0Text;
  k->Stellung1Text = Stellung1Text;
  k->NurVorAblauf = NurVorAblauf;
  k->Gespeichertes571 = Gespeichertes571;
  // Reads the live bar when there is one; a bar-less original passes on its own stored values.
  if (Leiste) {
    k->LeisteMin = Leiste->minimum();
    k->LeisteMax = Leiste->maximum();
    k->LeistePosition = Leiste->value();
  } else {
    k->LeisteMin = LeisteMin;
    k->LeisteMax = LeisteMax;
    k->LeistePosition = LeistePosition;
  }
  return k;
}

}  // namespace qubra

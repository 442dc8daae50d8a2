/*
 * Provides the formula keypad and its text helpers. TextEinfuegen and ZeichenLoeschen compute a
 * field's new text and cursor, Tastenfeld lists the keys, and Eingaenge names a symbol's inputs.
 * TSummenValidator caps the combined length of a set of fields. TFormeleingabe sets the input list
 * beside the keys, keeps them all unfocusable, and sends each click to its target field through
 * Einfuegen or Loeschen. These check the result against the field's length and validator before
 * Setzen applies it.
 */
#include "wirkon/dialoge/formeleingabe.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValidator>

#include "platform/ui/textedits.h"
#include "wirkon/core/pfeile.h"
#include "wirkon/dialoge/symboloptionen.h"

namespace wirkon::dialoge {

namespace {

class TSummenValidator : public QValidator {
 public:
  TSummenValidator(QLineEdit* selbst, std::vector<QLineEdit*> felder, int max)
      : QValidator(selbst), selbst_(selbst), felder_(std::move(felder)), max_(max) {
    // The field's text before an edit: validate sees only the new one.
    connect(selbst, &QLineEdit::textChanged, this,
            [this](const QString& t) { bisher_ = t.size(); });
  }
  State validate(QString& input, int&) const override {
    // Text that fails isCp1252Text is rejected whatever its length.
    if (!platform::ui::isCp1252Text(input)) return Invalid;
    // Parts stored longer before stay shortenable.
    if (input.size() <= bisher_) return Acceptable;
    // Example: with max 100 and the other fields holding 30, 40 and 20 characters, this field may
    // grow to 10.
    qsizetype summe = input.size();
    for (QLineEdit* f : felder_)
      if (f != selbst_) summe += f->text().size();
    return summe <= max_ ? Acceptable : Invalid;
  }

 private:
  QLineEdit* selbst_;
  std::vector<QLineEdit*> felder_;
  int max_;
  qsizetype bisher_ = 0;
};

}  // namespace

TFeldstand TextEinfuegen(const QString& text, int p, int auswahl, const QString& neu) {
  QString t = text;
  // Example: "abc", p 1, selection 1, new "xy": removing "b" gives "ac", inserting at 1 gives
  // "axyc", cursor 3. An empty remainder resets p to 0, and the clamp keeps p within the text.
  if (auswahl > 0) t.remove(p, auswahl);
  if (t.isEmpty()) p = 0;
  p = std::clamp(p, 0, static_cast<int>(t.size()));
  t.insert(p, neu);
  return {t, p + static_cast<int>(neu.size())};
}

TFeldstand ZeichenLoeschen(const QString& text, int p, int auswahl) {
  QString t = text;
  // A selection is removed with the cursor at its start; otherwise the character before the cursor
  // goes, and at position 0 nothing changes.
  if (auswahl > 0) {
    t.remove(p, auswahl);
    return {t, p};
  }
  if (p > 0) {
    t.remove(p - 1, 1);
    return {t, p - 1};
  }
  return {t, p};
}

const std::vector<TTaste>& Tastenfeld() {
  // Built once on first call; this order fixes the button indexes in Tasten, 28 keys in all.
  static const std::vector<TTaste> tasten = [] {
    std::vector<TTaste> v;
    for (char c = '0'; c <= '9'; ++c) v.push_back({QString(QChar(c)), QString(QChar(c))});
    for (const char* s : {".", "+", "-", "*", "/", "(", ")"}) v.push_back({s, s});
    v.push_back({"ln", "ln("});
    v.push_back({"exp", "exp("});
    v.push_back({"e", "exp(1)"});
    v.push_back({"p", "Pi"});
    for (const char* f : {"sin", "cos", "tan", "sqrt"})
      v.push_back({f, QString::fromLatin1(f) + '('});
    v.push_back({"asin", "arcsin("});
    v.push_back({"acos", "arccos("});
    v.push_back({"atan", "arctan("});
    return v;
  }();
  return tasten;
}

std::vector<std::string> Eingaenge(const core::TSymbol& symbol) {
  // t and dt always come first. Arrows without a source and value takeover sources are skipped, a
  // change quantity contributes its derived name, and duplicates are kept.
  std::vector<std::string> e{"t", "dt"};
  if (!symbol.Eingangspfeile) return e;
  for (core::TPfeilInListe* k = symbol.Eingangspfeile->Erster; k; k = k->Nachfolger) {
    const core::TSymbol* q = k->Pfeil ? k->Pfeil->Quelle : nullptr;
    if (!q || q->Art == core::oaWertuebernahme) continue;
    e.push_back(q->Art == core::oaVeraenderungsgroesse ? q->AbgeleiteterName : q->Name);
  }
  return e;
}

// Six characters or fewer stay whole; "Antrieb" becomes "Antr..".
QString Kurzname(const QString& name) { return name.size() < 7 ? name : name.left(4) + ".."; }

void GemeinsamBegrenzen(const std::vector<QLineEdit*>& felder, int max) {
  for (QLineEdit* f : felder) {
    // 255 caps each field alone; the validator caps their sum.
    f->setMaxLength(255);
    // Each field gets its own validator, parented to it, holding the whole list and skipping
    // itself when summing.
    f->setValidator(new TSummenValidator(f, felder, max));
  }
}

TFormeleingabe::TFormeleingabe(QWidget* parent) : QWidget(parent) {
  EingaengeListe = new QListWidget;
  // Neither the list nor the keypad takes the focus: the formula field keeps it.
  EingaengeListe->setFocusPolicy(Qt::NoFocus);
  auto* tasten = new QGridLayout;
  int i = 0;
  for (const TTaste& t : Tastenfeld()) {
    auto* b = new QPushButton(t.Beschriftung);
    if (t.Text == "Pi") {
      // The key shows π in the dialog's own font: a font named "Symbol" may exist here with
      // another encoding and no glyph for it.
      b->setText(QString(QChar(0x03C0)));
      b->setAccessibleName(t.Beschriftung);
    }
    b->setFocusPolicy(Qt::NoFocus);
    const QString text = t.Text;
    connect(b, &QPushButton::clicked, this, [this, text] { Einfuegen(text); });
    tasten->addWidget(b, i / 6, i % 6);
    Tasten.push_back(b);
    ++i;
  }
  auto* loeschen = new QPushButton(QString::fromLatin1(kLoeschtaste));
  loeschen->setFocusPolicy(Qt::NoFocus);
  connect(loeschen, &QPushButton::clicked, this, [this] { Loeschen(); });
  // After 28 keys i is 28, so the delete key sits in row 4 and spans columns 4 and 5.
  tasten->addWidget(loeschen, i / 6, i % 6, 1, 2);
  Tasten.push_back(loeschen);
  connect(EingaengeListe, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { Einfuegen(item->text()); });

  auto* liste = new QVBoxLayout;
  liste->addWidget(new QLabel(QStringLiteral("Eingänge:")));
  liste->addWidget(EingaengeListe);
  auto* l = new QHBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->addLayout(liste);
  l->addLayout(tasten);
}

QPushButton* TFormeleingabe::Taste(const QString& beschriftung) const {
  const auto& t = Tastenfeld();
  // Tasten follows Tastenfeld's order with the delete key last, so a key's index in the list is
  // its button's index.
  for (std::size_t i = 0; i < t.size(); ++i)
    if (t[i].Beschriftung == beschriftung) return Tasten[i];
  return beschriftung == QLatin1String(kLoeschtaste) ? Tasten.back() : nullptr;
}

void TFormeleingabe::EingaengeFuellen(const core::TSymbol& symbol) {
  EingaengeListe->clear();
  for (const std::string& e : Eingaenge(symbol)) EingaengeListe->addItem(QString::fromStdString(e));
}

void TFormeleingabe::Einfuegen(const QString& text) {
  if (!ziel_) return;
  // With a selection, insertion replaces it from its start.
  const int p = ziel_->hasSelectedText() ? ziel_->selectionStart() : ziel_->cursorPosition();
  TFeldstand s =
      TextEinfuegen(ziel_->text(), p, static_cast<int>(ziel_->selectedText().size()), text);
  // Checked as typing would be: exceeding maxLength or an Invalid verdict leaves the field
  // unchanged, while Intermediate still counts as fitting.
  bool passt = s.Text.size() <= ziel_->maxLength();
  if (passt && ziel_->validator()) {
    int pos = s.Cursor;
    passt = ziel_->validator()->validate(s.Text, pos) != QValidator::Invalid;
  }
  if (passt) Setzen(s);
  // Focus returns to the field whether or not the text changed.
  platform::ui::focusKeepingCaret(ziel_);
}

void TFormeleingabe::Loeschen() {
  if (!ziel_) return;
  const int p = ziel_->hasSelectedText() ? ziel_->selectionStart() : ziel_->cursorPosition();
  Setzen(ZeichenLoeschen(ziel_->text(), p, static_cast<int>(ziel_->selectedText().size())));
  platform::ui::focusKeepingCaret(ziel_);
}

void TFormeleingabe::Setzen(const TFeldstand& stand) {
  // setText bypasses the validator but emits textChanged, so a TSummenValidator's stored length
  // follows.
  ziel_->setText(stand.Text);
  ziel_->setCursorPosition(stand.Cursor);
}

void GleichungsseiteFuellen(QWidget* seite, QLabel*& label, QLineEdit*& edit,
                            TFormeleingabe*& eingabe) {
  label = new QLabel;
  edit = new QLineEdit;
  TexteingabeBegrenzen(edit);
  eingabe = new TFormeleingabe;
  // The keypad targets this edit from the start, since nothing on this page retargets it.
  eingabe->ZielSetzen(edit);
  auto* l = new QVBoxLayout(seite);
  l->addWidget(label);
  l->addWidget(edit);
  l->addWidget(eingabe);
}

}  // namespace wirkon::dialoge

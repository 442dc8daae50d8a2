/*
 * Implements the unpacking budget, the picture-limit texts and each read's list of left-out
 * pictures. A budget counts its remaining bytes atomically and, under its mutex, tracks how many
 * pictures are at work (through Arbeit) and how many wait. Each give-back or change in workers
 * bumps stand_ and wakes the waiters. A child budget draws from its parent on every take and
 * returns what it still holds when destroyed. TBilderlesung objects form a stack through one
 * global pointer, the newest being current.
 */
#include "qubra/files/entpackbudget.h"

#include <cctype>

#include "platform/files/bmpheader.h"
#include "qubra/files/dateimeldung.h"

namespace qubra {

TEntpackbudget::~TEntpackbudget() {
  // anfang_ minus rest_ is what is still held here: with 1000 at the start and 100 taken and not
  // given back, 100 go up. Bytes given back earlier already went up through Zurueckgeben.
  if (oben_) oben_->Zurueckgeben(anfang_ - rest_.load());
}

TEntpackbudget::Arbeit::Arbeit(TEntpackbudget* budget) : budget_(budget) {
  // A change in the number of workers can mean that every remaining worker waits, so the waiters
  // are woken to give up.
  if (budget_) budget_->Melden(1);
}

TEntpackbudget::Arbeit::~Arbeit() {
  if (budget_) budget_->Melden(-1);
}

void TEntpackbudget::Melden(int arbeiten) {
  {
    const std::lock_guard<std::mutex> g(sperre_);
    arbeiten_ += arbeiten;
    // stand_ changes on every event, so a waiter woken without a new event sleeps again.
    ++stand_;
  }
  frei_.notify_all();
}

void TEntpackbudget::Zurueckgeben(std::uint64_t n) {
  rest_.fetch_add(n);
  Melden(0);
  // Passes the bytes up the chain, so every budget above sees them free too.
  if (oben_) oben_->Zurueckgeben(n);
}

bool TEntpackbudget::SelbstNehmen(std::uint64_t n) {
  std::uint64_t rest = rest_.load();
  do {
    if (rest < n) return false;
  } while (!rest_.compare_exchange_weak(rest, rest - n));
  return true;
}

bool TEntpackbudget::SelbstNehmenOderWarten(std::uint64_t n) {
  if (SelbstNehmen(n)) return true;
  std::unique_lock<std::mutex> g(sperre_);
  for (;;) {
    if (SelbstNehmen(n)) return true;
    // Only the other pictures at work give bytes back; when all of them wait, none comes.
    if (arbeiten_ <= wartend_ + 1) return false;
    ++wartend_;
    const std::uint64_t stand = stand_;
    frei_.wait(g, [&] { return stand_ != stand; });
    --wartend_;
  }
}

int TEntpackbudget::Wartende() const {
  const std::lock_guard<std::mutex> g(sperre_);
  return wartend_;
}

bool TEntpackbudget::Nehmen(std::uint64_t n) {
  if (!SelbstNehmenOderWarten(n)) return false;
  // Takes from the parent only after taking here. On refusal, the local bytes go straight back to
  // rest_: Zurueckgeben would also credit the parent with bytes it never gave.
  if (oben_ && !oben_->Nehmen(n)) {
    rest_.fetch_add(n);
    return false;
  }
  return true;
}

std::optional<TBmpMasse> BmpMasse(std::string_view bmp) {
  const auto kopf = platform::files::readBitmapHeader(bmp);
  // The width must be positive. The height only must not be zero, and rows() supplies the row
  // count.
  if (!kopf || kopf->width <= 0 || kopf->height == 0) return std::nullopt;
  return TBmpMasse{static_cast<std::uint32_t>(kopf->width),
                   static_cast<std::uint32_t>(kopf->rows())};
}

// 8192 × 8192 = 67,108,864 (kGroessteBildpixel), written with German thousands dots.
std::string Bildgrenzentext() { return "67.108.864 Bildpunkte (8192 × 8192)"; }

std::string BildZuGrossText(std::string_view einBild, bool bisheriges) {
  return "Das Bild ist zu groß: " + std::string(einBild) + " darf höchstens " + Bildgrenzentext() +
         " haben." + (bisheriges ? " Das bisherige Bild bleibt erhalten." : "");
}

namespace {

TBilderlesung* aktuelleLesung = nullptr;

constexpr std::string_view kLadefehler = "Fehler beim Laden des Bildes";

}  // namespace

std::string Auslassungsgrund(TBildauslassung grund, TBildart art) {
  switch (grund) {
    case TBildauslassung::ZuGross:
      return "größer als " + Bildgrenzentext();
    case TBildauslassung::Budget:
      return "die Bilder der Datei brauchen zusammen mehr als 1 GB Speicher";
    case TBildauslassung::Speicher:
      return "nicht genug Speicher";
    case TBildauslassung::Groessenangabe:
      return "die Datei gibt die Größe des Bildes nicht richtig an";
    case TBildauslassung::Bildart:
      return art == TBildart::Hintergrundbild
                 ? "diese Bildart wird als Hintergrundbild nicht gelesen, nur BMP"
                 : "diese Bildart wird nicht gelesen, nur BMP, JPEG, PNG, GIF und ICO";
    case TBildauslassung::Aufwand:
      return "die Datei enthält weit mehr Daten, als ein Bild dieser Größe braucht";
    case TBildauslassung::Seite:
      return "eine Seite ist länger als 32.767 Bildpunkte";
    case TBildauslassung::Fehler:
      break;
  }
  // Fehler and any other value fall through to the general loading error.
  return std::string(kLadefehler);
}

std::string Ladefehlertext(std::optional<TBildauslassung> grund, TBildart art) {
  std::string text(kLadefehler);
  if (!grund || *grund == TBildauslassung::Fehler) return text;
  std::string warum = Auslassungsgrund(*grund, art);
  // As a sentence of its own; every reason begins with an ASCII letter.
  warum[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(warum[0])));
  return text + "\n" + warum + ".";
}

// Pushes this read. The destructor restores the one before, so reads must end in the reverse order
// of their creation.
TBilderlesung::TBilderlesung() : vorher_(aktuelleLesung) { aktuelleLesung = this; }

TBilderlesung::~TBilderlesung() { aktuelleLesung = vorher_; }

TBilderlesung* TBilderlesung::Aktuelle() { return aktuelleLesung; }

void TBilderlesung::FensterSetzen(std::string titel) {
  const std::lock_guard<std::mutex> g(sperre_);
  fenster_ = std::move(titel);
}

// Copies the title under the lock and releases it first: the other overload locks the same
// non-recursive mutex.
void TBilderlesung::Auslassen(TBildart art, TBildauslassung grund) {
  std::string fenster;
  {
    const std::lock_guard<std::mutex> g(sperre_);
    fenster = fenster_;
  }
  Auslassen(fenster, art, grund);
}

void TBilderlesung::Auslassen(const std::string& fenster, TBildart art, TBildauslassung grund) {
  const std::lock_guard<std::mutex> g(sperre_);
  // Entries with the same window, kind and reason merge into a count, so five elements with one
  // reason give one line, "die Bilder von 5 Elementen".
  for (Auslassung& a : ausgelassen_)
    if (a.fenster == fenster && a.art == art && a.grund == grund) {
      ++a.anzahl;
      return;
    }
  ausgelassen_.push_back({fenster, art, grund, 1});
}

std::string TBilderlesung::Meldungstext() const {
  const std::lock_guard<std::mutex> g(sperre_);
  if (ausgelassen_.empty()) return {};
  std::string text = "Folgende Bilder werden nicht angezeigt:\n";
  for (const Auslassung& a : ausgelassen_) {
    text += "Ausgabefenster „" + a.fenster + "“: ";
    // A background picture is worded the same whatever its count.
    if (a.art == TBildart::Hintergrundbild)
      text += "das Hintergrundbild";
    else if (a.anzahl == 1)
      text += "das Bild eines Elements";
    else
      text += "die Bilder von " + std::to_string(a.anzahl) + " Elementen";
    text += " (" + Auslassungsgrund(a.grund, a.art) + ")\n";
  }
  return text +
         "Sie bleiben in der Datei erhalten und werden beim Speichern unverändert übernommen.";
}

void TBilderlesung::Melden() {
  // The flag is set only when there is text, so an empty first call still lets a later one report.
  if (gemeldet_) return;
  const std::string text = Meldungstext();
  if (text.empty()) return;
  gemeldet_ = true;
  // An Information box without a beep; its answer is ignored.
  DateimeldungMelden({Meldungsart::Information, "Information", text, false});
}

}  // namespace qubra

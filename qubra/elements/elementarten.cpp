#include "qubra/elements/elementarten.h"

#include <cmath>
#include <filesystem>

#include "qubra/base/qubglob.h"
#include "qubra/elements/elementfenster.h"
#include "qubra/elements/grossanzeige.h"
#include "qubra/elements/grundformen.h"
#include "qubra/elements/schieber.h"

namespace qubra {

namespace {

// The kind's clone: constructor, the base's common data, then the kind's own fields.
template <class Art, class Felder>
std::unique_ptr<TAnimationselement> ArtKlonen(const Art& e) {
  auto k = std::make_unique<Art>(e.P1, e.P2, e.Linienfarbe, e.Fuellfarbe, true, e.Fenster);
  e.GrunddatenKopieren(k.get());
  static_cast<Felder&>(*k) = static_cast<const Felder&>(e);
  return k;
}

std::string TempdateiName(const std::string& name) {
  return (std::filesystem::path(Tempverzeichnis) / name).string();
}

}  // namespace

#define QUB_KONSTRUKTOR(Klasse)                                                                 \
  Klasse::Klasse(TPunkt p1, TPunkt p2, TFarbe linienfarbe, TFarbe fuellfarbe, bool ausgewaehlt, \
                 TElementfenster* fenster)                                                      \
      : TAnimationselement(p1, p2, linienfarbe, fuellfarbe, ausgewaehlt, fenster)

// ---- Row vector ----

QUB_KONSTRUKTOR(TReihenvektor), VerbindungP3(new TPunktverbindung),
    Spitzenbildnummer(++LetzteReihenvektorNr) {
  Typ = etReihenvektor;
  Linienbreite = 1;
  ImBildhintergrund = 0;
  VerbindungP3->BezugIndex = -1;
  P3 = TPunkt{P1.x + 90, P1.y};
  SSFarbe = FFFarbe = ResFarbe = PalettenFarbe(0);
  // Four vectors at equal steps from P1 to P3, each with the first vector's components.
  for (int k = 0; k < Anzahl; ++k) {
    TElt_Item item;
    item.Fuss =
        TPunkt{P1.x + k * (P3.x - P1.x) / (Anzahl - 1), P1.y + k * (P3.y - P1.y) / (Anzahl - 1)};
    item.Spitze = TPunkt{item.Fuss.x + P2.x - P1.x, item.Fuss.y + P2.y - P1.y};
    Items.push_back(item);
  }
}
TReihenvektor::~TReihenvektor() { delete VerbindungP3; }

std::string TReihenvektor::Spitzenbilddateiname() const {
  return TempdateiName("rv" + std::to_string(Spitzenbildnummer) + ".tmp");
}

void TReihenvektor::PunktHolen(TPunkt& p, std::uint8_t code) const {
  if (code == 2)
    p = P3;
  else
    TAnimationselement::PunktHolen(p, code);
}

TPunkt* TReihenvektor::PunktAdresse(std::uint8_t code) {
  return code == 2 ? &P3 : TAnimationselement::PunktAdresse(code);
}

TPunktverbindung* TReihenvektor::Verbindung(std::uint8_t code) {
  return code == 3 ? VerbindungP3 : TAnimationselement::Verbindung(code);
}

std::unique_ptr<TAnimationselement> TReihenvektor::Klonen() const {
  auto k = ArtKlonen<TReihenvektor, TReihenvektorFelder>(*this);
  auto& r = static_cast<TReihenvektor&>(*k);
  r.VerbindungP3->FelderUebernehmen(*VerbindungP3);
  std::error_code fehler;
  std::filesystem::copy_file(Spitzenbilddateiname(), r.Spitzenbilddateiname(),
                             std::filesystem::copy_options::overwrite_existing, fehler);
  return k;
}

#undef QUB_KONSTRUKTOR

std::unique_ptr<TAnimationselement> ElementErzeugen(std::uint8_t typ, TPunkt p1, TPunkt p2,
                                                    TFarbe lf, TFarbe ff, bool ausgewaehlt,
                                                    TElementfenster* f) {
  switch (typ) {
    case etLinie:
      return std::make_unique<TLinie>(p1, p2, lf, ff, ausgewaehlt, f);
    case etRechteck:
      return std::make_unique<TRechteckelement>(p1, p2, lf, ff, ausgewaehlt, f);
    case etDreieck:
      return std::make_unique<TDreieck>(p1, p2, lf, ff, ausgewaehlt, f);
    case etVideo:
      return std::make_unique<TVideo>(p1, p2, lf, ff, ausgewaehlt, f);
    case etBreitpfeilNeu:
      return std::make_unique<TBreitpfeilNeu>(p1, p2, lf, ff, ausgewaehlt, f);
    case etVektor:
      return std::make_unique<TVektor>(p1, p2, lf, ff, ausgewaehlt, f);
    case etFeder:
      return std::make_unique<TFeder>(p1, p2, lf, ff, ausgewaehlt, f);
    case etRechteckkette:
      return std::make_unique<TRechteckkette>(p1, p2, lf, ff, ausgewaehlt, f);
    case etBitmap:
      return std::make_unique<TBitmapElement>(p1, p2, lf, ff, ausgewaehlt, f);
    case etKreis:
      return std::make_unique<TKreis>(p1, p2, lf, ff, ausgewaehlt, f);
    case etBreitpfeil:
      return std::make_unique<TBreitpfeil>(p1, p2, lf, ff, ausgewaehlt, f);
    case etUhr:
      return std::make_unique<TUhr>(p1, p2, lf, ff, ausgewaehlt, f);
    case etText:
      return std::make_unique<TTextElement>(p1, p2, lf, ff, ausgewaehlt, f);
    case etSkala:
      return std::make_unique<TSkala>(p1, p2, lf, ff, ausgewaehlt, f);
    case etReihenvektor:
      return std::make_unique<TReihenvektor>(p1, p2, lf, ff, ausgewaehlt, f);
    case etBenutzerBitmap:
      return std::make_unique<TBenutzerBitmap>(p1, p2, lf, ff, ausgewaehlt, f);
    case etGrossanzeige:
      return std::make_unique<TGrossanzeige>(p1, p2, lf, ff, ausgewaehlt, f);
    case etSchieber:
      return std::make_unique<TSchieber>(p1, p2, lf, ff, ausgewaehlt, f, utSchieber, true);
    default:
      return nullptr;
  }
}

}  // namespace qubra

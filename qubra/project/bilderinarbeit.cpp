#include "qubra/project/bilderinarbeit.h"

#include <algorithm>
#include <new>
#include <system_error>

namespace qubra {

namespace {

// The threads that unpack them.
constexpr unsigned kEntpackfaeden = 2;

}  // namespace

TBilderInArbeit::TBilderInArbeit(
    const std::vector<std::pair<std::uint8_t, std::optional<std::string>>>& bilder,
    TEntpackbudget& budget, Entpacker entpacker, const std::function<bool(std::uint8_t)>& gezeigt)
    : budget_(budget), entpacker_(std::move(entpacker)) {
  std::map<std::uint8_t, const std::string*> letzte;
  for (const auto& [nummer, bild] : bilder)
    if (bild && (!gezeigt || gezeigt(nummer))) letzte[nummer] = &*bild;
  auftraege_.reserve(letzte.size());
  for (const auto& [nummer, gepackt] : letzte) {
    auftraege_.push_back({gepackt, {}});
    bilder_.emplace(nummer, auftraege_.back().ergebnis.get_future().share());
  }
  const auto faeden = std::min<std::size_t>(kEntpackfaeden, auftraege_.size());
  for (std::size_t i = 0; i < faeden; ++i) {
    try {
      faeden_.push_back(std::async(std::launch::async, [this] { Abarbeiten(); }));
    } catch (const std::system_error&) {
      break;  // no further thread to be had
    }
  }
  if (faeden_.empty()) Abarbeiten();
}

TBilderInArbeit::~TBilderInArbeit() {
  for (auto& f : faeden_) f.wait();
}

void TBilderInArbeit::Abarbeiten() {
  for (std::size_t i = naechster_++; i < auftraege_.size(); i = naechster_++) {
    TEntpacktesBild ergebnis;
    try {
      ergebnis = entpacker_(*auftraege_[i].gepackt, &budget_);
    } catch (const std::bad_alloc&) {
      ergebnis = TEntpacktesBild{QImage(), TBildauslassung::Speicher};
    } catch (...) {
      // Whatever failed, the window goes without its picture and the read goes on: a task left
      // without its result would keep the read waiting for ever.
      ergebnis = TEntpacktesBild{QImage(), TBildauslassung::Fehler};
    }
    auftraege_[i].ergebnis.set_value(std::move(ergebnis));
  }
}

}  // namespace qubra

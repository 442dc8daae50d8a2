// Records the file layer's messages instead of showing them, and answers its questions from a
// queue (Yes when none is queued). Installed for the lifetime of the object.
#pragma once

#include <deque>
#include <vector>

#include "qubra/files/dateimeldung.h"

namespace qubtest {

class Meldungsprotokoll {
 public:
  Meldungsprotokoll()
      : vorher_(qubra::DateimeldungAnzeigeSetzen([this](const qubra::Dateimeldung& m) {
          meldungen_.push_back(m);
          if (antworten_.empty()) return true;
          const bool ja = antworten_.front();
          antworten_.pop_front();
          return ja;
        })) {}
  ~Meldungsprotokoll() { qubra::DateimeldungAnzeigeSetzen(std::move(vorher_)); }
  Meldungsprotokoll(const Meldungsprotokoll&) = delete;
  Meldungsprotokoll& operator=(const Meldungsprotokoll&) = delete;

  void antworten(bool ja) { antworten_.push_back(ja); }
  const std::vector<qubra::Dateimeldung>& meldungen() const { return meldungen_; }
  std::vector<std::string> texte() const {
    std::vector<std::string> t;
    for (const auto& m : meldungen_) t.push_back(m.text);
    return t;
  }
  void leeren() { meldungen_.clear(); }

 private:
  std::vector<qubra::Dateimeldung> meldungen_;
  std::deque<bool> antworten_;
  qubra::DateimeldungZeigen vorher_;
};

}  // namespace qubtest

// Unpacking a project's background pictures is the longest single step of its read: it runs
// beside the making of the windows, on a few threads, and every picture draws from the read's one
// budget (a picture that does not fit it is not shown). A later picture of a number replaces an
// earlier one, as its file does.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "qubra/output/gedit.h"

namespace qubra {

class TBilderInArbeit {
 public:
  using Entpacker = std::function<TEntpacktesBild(std::string_view, TEntpackbudget*)>;

  // `bilder`: the embedded pictures by number, as the file holds them; `gezeigt`, when given,
  // says which numbers a window shows: the others are not unpacked and take nothing of the
  // budget. Every picture's task ends, however its unpacking fails: one that throws is left out
  // with its reason.
  TBilderInArbeit(const std::vector<std::pair<std::uint8_t, std::optional<std::string>>>& bilder,
                  TEntpackbudget& budget, Entpacker entpacker = HintergrundbildAusGepacktem,
                  const std::function<bool(std::uint8_t)>& gezeigt = {});
  ~TBilderInArbeit();
  TBilderInArbeit(const TBilderInArbeit&) = delete;
  TBilderInArbeit& operator=(const TBilderInArbeit&) = delete;

  // The picture of a number, nullptr when the file carries none for it.
  const std::shared_future<TEntpacktesBild>* Bild(std::uint8_t nummer) const {
    const auto it = bilder_.find(nummer);
    return it == bilder_.end() ? nullptr : &it->second;
  }

 private:
  struct Auftrag {
    const std::string* gepackt;
    std::promise<TEntpacktesBild> ergebnis;
  };

  void Abarbeiten();

  TEntpackbudget& budget_;
  Entpacker entpacker_;
  std::vector<Auftrag> auftraege_;
  std::map<std::uint8_t, std::shared_future<TEntpacktesBild>> bilder_;
  std::atomic<std::size_t> naechster_{0};
  std::vector<std::future<void>> faeden_;
};

}  // namespace qubra

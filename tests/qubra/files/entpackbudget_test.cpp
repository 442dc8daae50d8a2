#include "qubra/files/entpackbudget.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "qubra/files/lzrw1.h"
#include "tests/qubra/files/bildmuster.h"

using namespace qubra;

namespace {

// Each format unpacks whole within a budget of its size and not at all within one byte less; a
// stream that states its size takes nothing when it is refused.
TEST(Entpackbudget, EachFormatUnpacksOnlyWithinItsBudget) {
  const std::string daten = qubtest::bildartig(40000);
  // The older format: two stored blocks of 16384 bytes and one of the rest.
  std::string alt(kKennungAlt);
  for (std::size_t von = 0; von < daten.size(); von += 16384) {
    const std::string block = "\x80" + daten.substr(von, 16384);
    alt += static_cast<char>(block.size() & 0xFF);
    alt += static_cast<char>(block.size() >> 8);
    alt += block;
  }
  struct Fall {
    const char* was;
    std::string strom;
    bool angegeben;  // the stream states its size
  };
  const Fall faelle[] = {
      {"Good", StromPacken(daten, TCompressMode::Good), true},
      {"Fast", StromPacken(daten, TCompressMode::Fast), true},
      {"old", alt, false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    TEntpackbudget genug(daten.size());
    EXPECT_EQ(VollstaendigEntpackt(f.strom, &genug), daten);
    EXPECT_EQ(genug.Rest(), 0u);
    TEntpackbudget knapp(daten.size() - 1);
    EXPECT_EQ(VollstaendigEntpackt(f.strom, &knapp), std::nullopt);
    if (f.angegeben) {
      EXPECT_EQ(knapp.Rest(), daten.size() - 1);
    }
  }
}

// A picture's budget draws from the task's too: what the task has no more of, no picture gets,
// and a refusal takes nothing from either.
TEST(Entpackbudget, APictureDrawsFromTheTasksBudget) {
  TEntpackbudget aufgabe(1000);
  TEntpackbudget erstes(800, &aufgabe), zweites(800, &aufgabe);
  EXPECT_TRUE(erstes.Nehmen(700));
  EXPECT_FALSE(zweites.Nehmen(400));
  EXPECT_EQ(zweites.Rest(), 800u);
  EXPECT_EQ(aufgabe.Rest(), 300u);
  EXPECT_FALSE(erstes.Nehmen(101));  // its own budget ends first
  EXPECT_TRUE(zweites.Nehmen(300));
  EXPECT_EQ(aufgabe.Rest(), 0u);
}

// A picture that does not fit while another is at work waits for the bytes that one gives
// back; one that would wait while every other one waits gives up at once instead, and so does a
// picture alone on its budget.
TEST(Entpackbudget, APictureWaitsForWhatAnotherGivesBack) {
  TEntpackbudget budget(1000);
  const TEntpackbudget::Arbeit erstes(&budget);
  ASSERT_TRUE(budget.Nehmen(400));
  std::future<bool> zweites = std::async(std::launch::async, [&] {
    const TEntpackbudget::Arbeit arbeit(&budget);
    const bool genommen = budget.Nehmen(700);
    if (genommen) budget.Zurueckgeben(700);
    return genommen;
  });
  // Until it waits (or, wrongly, has given up).
  while (budget.Wartende() == 0 &&
         zweites.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
    std::this_thread::yield();
  EXPECT_FALSE(budget.Nehmen(700));  // the other one waits: nothing would come
  budget.Zurueckgeben(400);
  EXPECT_TRUE(zweites.get());
  EXPECT_EQ(budget.Rest(), 1000u);
  EXPECT_FALSE(budget.Nehmen(1001));
  EXPECT_EQ(budget.Rest(), 1000u);
}

TEST(Entpackbudget, TheSizeABitmapStates) {
  const auto kopf = [](std::uint32_t groesse, std::uint32_t breite, std::uint32_t hoehe) {
    std::string b = "BM" + std::string(12, '\0');
    for (std::uint32_t v : {groesse, breite, hoehe})
      for (int i = 0; i < 4; ++i) b += static_cast<char>(v >> (8 * i));
    return b + std::string(30, '\0');
  };
  std::string core = kopf(12, 0, 0);
  core.replace(18, 4, std::string("\x40\x01\xF0\x00", 4));  // 320 x 240 in 16-bit fields
  std::string coreBreit = core;
  coreBreit.replace(18, 2, std::string("\x40\x9C", 2));  // 40000: negative as the decoder reads it
  struct Fall {
    const char* was;
    std::string bmp;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> masse;
  };
  const Fall faelle[] = {
      {"info header", kopf(40, 200, 148), std::pair{200u, 148u}},
      {"top-down", kopf(124, 640, static_cast<std::uint32_t>(-480)), std::pair{640u, 480u}},
      {"core header", core, std::pair{320u, 240u}},
      {"core header wider than 32767", coreBreit, std::nullopt},
      {"unknown header", kopf(20, 200, 148), std::nullopt},
      {"no bitmap", "PK" + kopf(40, 1, 1).substr(2), std::nullopt},
      {"cut short", kopf(40, 200, 148).substr(0, 25), std::nullopt},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    const auto m = BmpMasse(f.bmp);
    ASSERT_EQ(m.has_value(), f.masse.has_value());
    if (!m) continue;
    EXPECT_EQ(m->Breite, f.masse->first);
    EXPECT_EQ(m->Hoehe, f.masse->second);
    EXPECT_EQ(m->Bytes(), std::uint64_t{f.masse->first} * f.masse->second * 4);
  }
}

}  // namespace

// What a test entry (with or without Qt) sets up around every case: the scratch environment of
// testenv, plus the entry's own hooks for what only it knows (windows, transport, message script).
#pragma once

namespace qubtest {

struct CaseHooks {
  void (*start)() = nullptr;  // after the case's folder and environment exist
  void (*end)() = nullptr;    // before its environment and folder go
};

void setUpScratch(const CaseHooks& hooks = {});
void tearDownScratch();

}  // namespace qubtest

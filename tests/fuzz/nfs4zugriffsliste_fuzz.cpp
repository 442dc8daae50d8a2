// A folder's or file's NFSv4 access list as the folder checks read it from "system.nfs4_acl".
// Input: the attribute's bytes. A list is read whole or not at all, and read it gives the same
// bytes again; a list that cannot be read lets others write, one without an entry that gives
// anyone but the owner a right to write does not, one that gives it before any entry denies
// anything does.
#include <sys/stat.h>

#include <string>

#include "platform/files/accesslist.h"
#include "tests/fuzz/fuzzhilfen.h"
#include "tests/support/accesslist.h"
#include "tests/support/accounts.h"

namespace files = platform::files;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // No group is the user's alone, and nothing is looked up in the system.
  static const qubtest::Accounts konten;
  const std::string bytes(qubfuzz::bytes(data, size));
  const auto eintraege = files::parseNfs4AccessList(bytes);
  struct stat st {};
  st.st_mode = S_IFDIR | 0700;
  const bool offen = files::othersMayWrite(st, {files::AccessList::nfs4, bytes});
  if (!eintraege) {
    QUBFUZZ_CHECK(offen);
    return 0;
  }
  QUBFUZZ_CHECK(qubtest::nfs4AccessListBytes(*eintraege) == bytes);
  bool schreibend = false, vorVerbot = false, verboten = false;
  for (const files::Nfs4AccessEntry& e : *eintraege) {
    if ((e.flags & files::Nfs4AccessEntry::inheritOnly) != 0) continue;
    verboten = verboten || e.type == files::Nfs4AccessEntry::deny;
    const bool gibt = e.type == files::Nfs4AccessEntry::allow &&
                      (e.access & files::Nfs4AccessEntry::writing) != 0 && e.who != "OWNER@";
    schreibend = schreibend || gibt;
    vorVerbot = vorVerbot || (gibt && !verboten);
  }
  if (!schreibend) QUBFUZZ_CHECK(!offen);
  if (vorVerbot) QUBFUZZ_CHECK(offen);
  return 0;
}

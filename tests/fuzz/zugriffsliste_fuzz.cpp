// A folder's or file's access list as the folder checks read it from its attribute. Input: the
// attribute's bytes. A list is read whole or not at all, and read it gives the same bytes again;
// a list that cannot be read lets others write, one without any right to write does not, one that
// gives others the right to write does.
#include <sys/stat.h>

#include <string>

#include "platform/files/accesslist.h"
#include "platform/files/accounts.h"
#include "tests/fuzz/fuzzhilfen.h"

namespace files = platform::files;

namespace {

// No group is the user's alone, and nothing is looked up in the system.
struct KeineKonten final : files::AccountDatabase {
  std::optional<std::vector<files::AccountEntry>> accounts() const override { return {}; }
  std::optional<std::vector<files::GroupEntry>> groups(gid_t) const override { return {}; }
  std::vector<files::GroupShadowEntry> groupShadows(const std::string&) const override {
    return {};
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const KeineKonten konten;
  files::setAccountDatabaseForTesting(&konten);
  const std::string bytes(qubfuzz::bytes(data, size));
  const auto eintraege = files::parseAccessList(bytes);
  struct stat st {};
  st.st_mode = S_IFDIR | 0700;
  const bool offen = files::othersMayWrite(
      st, {bytes.empty() ? files::AccessList::none : files::AccessList::posix, bytes});
  if (!eintraege) {
    // No bytes: no list, the mode alone counts.
    QUBFUZZ_CHECK(offen == !bytes.empty());
    return 0;
  }
  QUBFUZZ_CHECK(bytes.size() == 4 + 8 * eintraege->size());
  std::string wieder = {2, 0, 0, 0};
  bool schreibend = false, anderenErlaubt = false;
  for (const files::AccessEntry& e : *eintraege) {
    for (const std::uint32_t teil :
         {std::uint32_t(e.tag) | std::uint32_t(e.permissions) << 16, e.id})
      for (int i = 0; i < 4; ++i) wieder.push_back(static_cast<char>(teil >> (8 * i)));
    const bool schreibt = (e.permissions & files::AccessEntry::write) != 0;
    schreibend = schreibend || (schreibt && e.tag != files::AccessEntry::owner &&
                                e.tag != files::AccessEntry::mask);
    anderenErlaubt = anderenErlaubt || (schreibt && e.tag == files::AccessEntry::other);
  }
  QUBFUZZ_CHECK(wieder == bytes);
  if (!schreibend) QUBFUZZ_CHECK(!offen);
  if (anderenErlaubt) QUBFUZZ_CHECK(offen);
  return 0;
}

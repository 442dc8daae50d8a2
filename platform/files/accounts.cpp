#include "platform/files/accounts.h"

#include <grp.h>
#include <gshadow.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <mutex>

namespace platform::files {

namespace {

// A growing buffer for the reentrant database calls.
template <typename Call>
int withBuffer(std::vector<char>& buffer, Call call) {
  buffer.resize(4096);
  for (;;) {
    const int error = call(buffer.data(), buffer.size());
    if (error != ERANGE || buffer.size() >= (std::size_t{1} << 24)) return error;
    buffer.resize(buffer.size() * 4);
  }
}

// Walks a whole listing of the system's databases (set, next, end), giving each entry to `each`.
// The listing's position is shared by the whole process, so one walk at a time per listing.
// Gives the error that ended the walk: ENOENT at the end of the list, anything else left entries
// unread.
template <typename Entry, auto set, auto next, auto end, typename Each>
int walkListing(std::vector<char>& buffer, Each each) {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  set();
  int error = 0;
  for (;;) {
    Entry entry{};
    Entry* found = nullptr;
    error = withBuffer(buffer, [&](char* b, std::size_t n) { return next(&entry, b, n, &found); });
    if (error != 0 || !found) break;
    each(entry);
  }
  end();
  return error;
}

std::vector<std::string> names(char** list) {
  std::vector<std::string> out;
  for (char** n = list; n && *n; ++n) out.emplace_back(*n);
  return out;
}

AccountEntry accountOf(const passwd& p) { return {p.pw_name ? p.pw_name : "", p.pw_uid, p.pw_gid}; }

GroupEntry groupOf(const group& g) {
  return {g.gr_name ? g.gr_name : "", g.gr_passwd ? g.gr_passwd : "", g.gr_gid, names(g.gr_mem)};
}

GroupShadowEntry shadowOf(const sgrp& s) {
  return {s.sg_namp ? s.sg_namp : "", s.sg_passwd ? s.sg_passwd : "", names(s.sg_adm),
          names(s.sg_mem)};
}

// A source that does not list its entries still answers a look-up: that entry is added unless
// the listing had it.
template <typename Entry>
void addLookedUp(std::vector<Entry>& entries, std::optional<Entry> entry) {
  if (entry && std::find(entries.begin(), entries.end(), *entry) == entries.end())
    entries.push_back(std::move(*entry));
}

class SystemAccounts final : public AccountDatabase {
 public:
  std::optional<std::vector<AccountEntry>> accounts() const override {
    std::vector<AccountEntry> out;
    std::vector<char> buffer;
    if (const int error = walkListing<passwd, ::setpwent, ::getpwent_r, ::endpwent>(
            buffer, [&](const passwd& e) { out.push_back(accountOf(e)); });
        error != 0 && error != ENOENT)
      return std::nullopt;
    passwd entry{};
    passwd* found = nullptr;
    const int error = withBuffer(buffer, [&](char* b, std::size_t n) {
      return ::getpwuid_r(::geteuid(), &entry, b, n, &found);
    });
    if (error != 0) return std::nullopt;
    addLookedUp(out, found ? std::optional(accountOf(entry)) : std::nullopt);
    return out;
  }

  std::optional<std::vector<GroupEntry>> groups(gid_t gid) const override {
    std::vector<GroupEntry> out;
    std::vector<char> buffer;
    if (const int error =
            walkListing<group, ::setgrent, ::getgrent_r, ::endgrent>(buffer,
                                                                     [&](const group& e) {
                                                                       if (e.gr_gid == gid)
                                                                         out.push_back(groupOf(e));
                                                                     });
        error != 0 && error != ENOENT)
      return std::nullopt;
    group entry{};
    group* found = nullptr;
    const int error = withBuffer(
        buffer, [&](char* b, std::size_t n) { return ::getgrgid_r(gid, &entry, b, n, &found); });
    if (error != 0) return std::nullopt;
    addLookedUp(out, found ? std::optional(groupOf(entry)) : std::nullopt);
    return out;
  }

  std::vector<GroupShadowEntry> groupShadows(const std::string& name) const override {
    // Whatever cannot be read (the file is for root and the shadow group) is left out.
    std::vector<GroupShadowEntry> out;
    std::vector<char> buffer;
    walkListing<sgrp, ::setsgent, ::getsgent_r, ::endsgent>(buffer, [&](const sgrp& e) {
      if (e.sg_namp && e.sg_namp == name) out.push_back(shadowOf(e));
    });
    sgrp entry{};
    sgrp* found = nullptr;
    if (withBuffer(buffer, [&](char* b, std::size_t n) {
          return ::getsgnam_r(name.c_str(), &entry, b, n, &found);
        }) == 0)
      addLookedUp(out, found ? std::optional(shadowOf(entry)) : std::nullopt);
    return out;
  }
};

std::atomic<const AccountDatabase*> accountsForTesting{nullptr};

const AccountDatabase& database() {
  const AccountDatabase* testing = accountsForTesting.load();
  return testing ? *testing : systemAccounts();
}

// Nobody can take the group with a password: none is set, or it is locked.
bool noPassword(const std::string& password) {
  return password.empty() || password[0] == '!' || password[0] == '*';
}

bool onlyName(const std::vector<std::string>& list, const std::string& name) {
  return std::all_of(list.begin(), list.end(), [&](const std::string& n) { return n == name; });
}

}  // namespace

const AccountDatabase& systemAccounts() {
  static const SystemAccounts accounts;
  return accounts;
}

void setAccountDatabaseForTesting(const AccountDatabase* database) {
  accountsForTesting.store(database);
}

bool groupHoldsOnlyUser(gid_t gid) {
  const uid_t me = ::geteuid();
  const AccountDatabase& db = database();
  const auto groups = db.groups(gid);
  if (!groups || groups->size() != 1) return false;
  const GroupEntry& g = groups->front();
  // "x": the password lies in the group shadow.
  if (g.name.empty() || (g.password != "x" && !noPassword(g.password))) return false;
  const auto accounts = db.accounts();
  if (!accounts) return false;
  bool private_ = false;
  for (const AccountEntry& a : *accounts) {
    if (a.uid != me && (a.name == g.name || a.gid == gid)) return false;
    if (a.uid == me && a.name == g.name && a.gid == gid) private_ = true;
  }
  if (!private_ || !onlyName(g.members, g.name)) return false;
  for (const GroupShadowEntry& s : db.groupShadows(g.name))
    if (!noPassword(s.password) || !onlyName(s.members, g.name) ||
        !onlyName(s.administrators, g.name))
      return false;
  return true;
}

uid_t userAccount() { return ::geteuid(); }

std::optional<uid_t> ownerOf(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return st.st_uid;
}

}  // namespace platform::files

// The account databases as the folder checks read them, and who besides the user can write
// through a group.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace platform::files {

// One line of each database, as the name services give it.
struct AccountEntry {
  std::string name;
  uid_t uid = 0;
  gid_t gid = 0;  // the primary group
  bool operator==(const AccountEntry&) const = default;
};

struct GroupEntry {
  std::string name;
  std::string password;
  gid_t gid = 0;
  std::vector<std::string> members;
  bool operator==(const GroupEntry&) const = default;
};

struct GroupShadowEntry {
  std::string name;
  std::string password;
  std::vector<std::string> administrators;
  std::vector<std::string> members;
  bool operator==(const GroupShadowEntry&) const = default;
};

// The account databases (passwd, group, gshadow through the system's name services). Tests put
// their own in place.
class AccountDatabase {
 public:
  virtual ~AccountDatabase() = default;
  // Every account; two lines of one name are two accounts. nullopt when they cannot all be read.
  virtual std::optional<std::vector<AccountEntry>> accounts() const = 0;
  // Every group line with this id; nullopt when they cannot all be read.
  virtual std::optional<std::vector<GroupEntry>> groups(gid_t gid) const = 0;
  // The group shadow lines of this group name; empty where they cannot be read (only root and
  // the shadow group may).
  virtual std::vector<GroupShadowEntry> groupShadows(const std::string& name) const = 0;
};

// The system's databases.
const AccountDatabase& systemAccounts();

// For tests: the databases read from now on (nullptr: the system's). Not owned.
void setAccountDatabaseForTesting(const AccountDatabase* database);

// Only this user can act with the group: it is the user's private group (named as the user's
// account, the account's primary group) and nothing else gives it to another account: no second
// group line of the id, no other account of the name or with the group as primary group, no
// listed member but the user, in the group shadow neither (no other member or administrator, no
// password to join with).
bool groupHoldsOnlyUser(gid_t gid);

// The user's account number: the effective one, by which files are reached.
uid_t userAccount();
// The account that owns the file or folder `path` (links followed); nullopt when it cannot be
// looked at.
std::optional<uid_t> ownerOf(const std::string& path);

}  // namespace platform::files

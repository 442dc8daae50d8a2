// The account databases as a test sets them: the folder checks read these while the object
// lives, the system's again after it.
#pragma once

#include <unistd.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/heldfolder.h"

namespace qubtest {

struct Accounts final : platform::files::AccountDatabase {
  std::map<gid_t, std::vector<std::string>> listed;
  std::map<gid_t, std::vector<uid_t>> primary;
  std::map<uid_t, std::string> names;
  bool primaryReadable = true;

  Accounts() { platform::files::setAccountDatabaseForTesting(this); }
  ~Accounts() override { platform::files::setAccountDatabaseForTesting(nullptr); }
  Accounts(const Accounts&) = delete;
  Accounts& operator=(const Accounts&) = delete;

  std::optional<std::vector<std::string>> listedMembers(gid_t gid) const override {
    const auto it = listed.find(gid);
    return it == listed.end() ? std::nullopt : std::optional(it->second);
  }
  std::optional<std::vector<uid_t>> primaryMembers(gid_t gid) const override {
    if (!primaryReadable) return std::nullopt;
    const auto it = primary.find(gid);
    return it == primary.end() ? std::vector<uid_t>() : it->second;
  }
  std::string accountName(uid_t uid) const override {
    const auto it = names.find(uid);
    return it == names.end() ? std::string() : it->second;
  }
  // The group the test's folders get (the effective one): the user's alone, or shared with
  // another account.
  void ownGroup(bool shared) {
    names[::geteuid()] = "lehrer";
    primary[::getegid()] = {::geteuid()};
    listed[::getegid()] =
        shared ? std::vector<std::string>{"lehrer", "schueler"} : std::vector<std::string>{};
  }
};

}  // namespace qubtest

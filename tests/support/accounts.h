// The account databases as a test sets them, as lines of /etc/passwd, /etc/group and
// /etc/gshadow: the folder checks read these while the object lives, the system's again after it.
#pragma once

#include <unistd.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/accounts.h"

namespace qubtest {

struct Accounts final : platform::files::AccountDatabase {
  std::vector<std::string> passwd;   // "name:x:uid:gid:gecos:home:shell"
  std::vector<std::string> group;    // "name:password:gid:member,member"
  std::vector<std::string> gshadow;  // "name:password:administrator,...:member,..."
  bool readable = true;              // passwd and group can be read

  Accounts() { platform::files::setAccountDatabaseForTesting(this); }
  ~Accounts() override { platform::files::setAccountDatabaseForTesting(nullptr); }
  Accounts(const Accounts&) = delete;
  Accounts& operator=(const Accounts&) = delete;

  // The group the test's folders get (the effective one) as the user's private group "lehrer",
  // shared with another account listed in it or not.
  void ownGroup(bool shared) {
    passwd = {"lehrer:x:" + std::to_string(::geteuid()) + ":" + std::to_string(::getegid()) +
              "::/home/lehrer:/bin/sh"};
    group = {"lehrer:x:" + std::to_string(::getegid()) + ":" + (shared ? "lehrer,schueler" : "")};
    gshadow = {"lehrer:!::"};
  }

  std::optional<std::vector<platform::files::AccountEntry>> accounts() const override {
    if (!readable) return std::nullopt;
    std::vector<platform::files::AccountEntry> out;
    for (const std::string& line : passwd) {
      const auto f = fields(line, ':');
      if (f.size() >= 4) out.push_back({f[0], number(f[2]), number(f[3])});
    }
    return out;
  }
  std::optional<std::vector<platform::files::GroupEntry>> groups(gid_t gid) const override {
    if (!readable) return std::nullopt;
    std::vector<platform::files::GroupEntry> out;
    for (const std::string& line : group) {
      const auto f = fields(line, ':');
      if (f.size() >= 4 && number(f[2]) == gid) out.push_back({f[0], f[1], gid, list(f[3])});
    }
    return out;
  }
  std::vector<platform::files::GroupShadowEntry> groupShadows(
      const std::string& name) const override {
    std::vector<platform::files::GroupShadowEntry> out;
    for (const std::string& line : gshadow) {
      const auto f = fields(line, ':');
      if (f.size() >= 4 && f[0] == name) out.push_back({f[0], f[1], list(f[2]), list(f[3])});
    }
    return out;
  }

 private:
  static std::vector<std::string> fields(std::string_view line, char separator) {
    std::vector<std::string> out;
    for (;;) {
      const auto end = line.find(separator);
      out.emplace_back(line.substr(0, end));
      if (end == std::string_view::npos) return out;
      line.remove_prefix(end + 1);
    }
  }
  static std::vector<std::string> list(const std::string& text) {
    return text.empty() ? std::vector<std::string>{} : fields(text, ',');
  }
  static unsigned number(const std::string& text) {
    return static_cast<unsigned>(std::stoul(text));
  }
};

}  // namespace qubtest

/*
 * Reads and edits INI text kept whole as bytes. Each operation splits the bytes into lines with
 * their own line ends, finds sections and keys with cp1252 case-insensitive matching, and rebuilds
 * the bytes, so untouched lines, comments and line ends stay byte for byte. IniText works on text
 * in memory, and IniFile loads that text from its path. IniFile's writing methods take a
 * FolderLock on the file's folder, then reload, change and save under it, so a key another process
 * wrote in between is kept. IniFile's reading methods take no lock and read an unreadable file as
 * empty.
 */
#include "platform/files/inifile.h"

#include <filesystem>

#include "platform/files/atomicfile.h"
#include "platform/files/folderlock.h"
#include "platform/files/paths.h"
#include "platform/text/cp1252.h"

namespace platform::files {
namespace {

// Both views point into the parsed bytes and are valid only while those bytes live.
struct Line {
  std::string_view text;    // without the line end
  std::string_view ending;  // "\r\n", "\n" or empty (last line)
};

// "a\r\nb\nc" gives ("a","\r\n"), ("b","\n"), ("c",""). A final newline adds no empty line, and
// empty input gives no lines. A CR counts as part of the line end only right before an LF.
std::vector<Line> splitLines(std::string_view bytes) {
  std::vector<Line> lines;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::size_t end = bytes.find('\n', pos);
    if (end == std::string_view::npos) {
      lines.push_back({bytes.substr(pos), {}});
      break;
    }
    std::size_t textEnd = end;
    if (textEnd > pos && bytes[textEnd - 1] == '\r') --textEnd;
    lines.push_back({bytes.substr(pos, textEnd - pos), bytes.substr(textEnd, end + 1 - textEnd)});
    pos = end + 1;
  }
  return lines;
}

// Trims spaces and tabs only.
std::string_view trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// The section name of a header line "[name]", or nullopt.
std::optional<std::string_view> sectionOf(std::string_view text) {
  const std::string_view t = trim(text);
  if (t.empty() || t.front() != '[') return std::nullopt;
  const auto close = t.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  // "[ Main ] x" gives "Main", because text after the first ']' is ignored. "[a" without ']' is no
  // header.
  return trim(t.substr(1, close - 1));
}

// The key of a key line, or nullopt.
std::optional<std::string_view> keyOf(std::string_view text) {
  const auto eq = text.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  const std::string_view key = trim(text.substr(0, eq));
  // "  Name = v" gives "Name". An empty key ("=v") or one starting with ';' is not a key line.
  if (key.empty() || key.front() == ';') return std::nullopt;
  return key;
}

struct Parsed {
  std::string_view bytes;
  std::vector<Line> lines;
};

Parsed parse(std::string_view bytes) { return Parsed{bytes, splitLines(bytes)}; }

// Calls `visit(index, key)` for every key line of the section.
template <typename Visit>
void forEachKey(const std::vector<Line>& lines, std::string_view section, Visit visit) {
  // Lines before the first header belong to no section and are never visited. A section that
  // appears twice is visited in both parts, because inside is reset at each header.
  bool inside = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (const auto name = sectionOf(lines[i].text)) {
      inside = cp1252::equalsIgnoreCase(*name, trim(section));
      continue;
    }
    if (!inside) continue;
    if (const auto key = keyOf(lines[i].text)) visit(i, *key);
  }
}

// The line end the file uses: that of its first line, CR LF for a new file.
std::string_view lineEndOf(const std::vector<Line>& lines) {
  // For "a\nb\r\n" this gives "\n".
  for (const Line& l : lines)
    if (!l.ending.empty()) return l.ending;
  return "\r\n";
}

}  // namespace

bool IniFile::validKey(std::string_view key) {
  const std::string_view t = trim(key);
  // A trimmed key starting with '[' or ';' would read back as a header or comment, and '=' or a
  // line break would split it.
  return !t.empty() && t.front() != '[' && t.front() != ';' &&
         key.find_first_of("=\r\n") == std::string_view::npos;
}

std::optional<std::string> IniText::readValue(std::string_view section,
                                              std::string_view key) const {
  const Parsed p = parse(bytes_);
  std::optional<std::string> value;
  forEachKey(p.lines, section, [&](std::size_t i, std::string_view k) {
    // The first matching key wins. The value is everything after the first '=', untrimmed, so "k =
    // v" gives " v".
    if (value || !cp1252::equalsIgnoreCase(k, trim(key))) return;
    const std::string_view t = p.lines[i].text;
    value = std::string(t.substr(t.find('=') + 1));
  });
  return value;
}

std::vector<std::string> IniText::keys(std::string_view section) const {
  const Parsed p = parse(bytes_);
  std::vector<std::string> out;
  forEachKey(p.lines, section, [&](std::size_t, std::string_view k) {
    // Keys differing only in case are listed once, with the first spelling kept.
    for (const std::string& seen : out)
      if (cp1252::equalsIgnoreCase(seen, k)) return;
    out.emplace_back(k);
  });
  return out;
}

bool IniText::hasSection(std::string_view section) const {
  for (const Line& l : splitLines(bytes_))
    if (const auto name = sectionOf(l.text); name && cp1252::equalsIgnoreCase(*name, trim(section)))
      return true;
  return false;
}

namespace {

bool validSection(std::string_view section) {
  // A bracket would end or start a header early when read back.
  return !trim(section).empty() && section.find_first_of("[]\r\n") == std::string_view::npos;
}

}  // namespace

bool IniText::addSection(std::string_view section) {
  if (!validSection(section)) return false;
  // An existing section is left as it is and counts as success.
  if (hasSection(section)) return true;
  const Parsed p = parse(bytes_);
  const std::string_view eol = lineEndOf(p.lines);
  std::string out(bytes_);
  // A last line without a line end gets one, so the header starts its own line.
  if (!p.lines.empty() && p.lines.back().ending.empty()) out += eol;
  out += "[" + std::string(trim(section)) + "]";
  out += eol;
  bytes_ = std::move(out);
  return true;
}

bool IniText::writeValue(std::string_view section, std::string_view key, std::string_view value) {
  if (!IniFile::validKey(key) || value.find_first_of("\r\n") != std::string_view::npos ||
      !validSection(section))
    return false;
  const Parsed p = parse(bytes_);
  const std::string_view eol = lineEndOf(p.lines);
  const std::string newLine = std::string(trim(key)) + "=" + std::string(value);

  std::optional<std::size_t> found;
  // Only the first matching key line is replaced, in place and keeping its line end. Later
  // duplicates stay.
  forEachKey(p.lines, section, [&](std::size_t i, std::string_view k) {
    if (!found && cp1252::equalsIgnoreCase(k, trim(key))) found = i;
  });
  // Where a new key goes: after the last non-blank line of the section.
  std::optional<std::size_t> insertAfter;
  if (!found) {
    bool inside = false;
    for (std::size_t i = 0; i < p.lines.size(); ++i) {
      if (const auto name = sectionOf(p.lines[i].text)) {
        // Only the first occurrence of the section is searched. insertAfter starts at its header,
        // so an empty section gets the key right after it, and blank lines ending the section stay
        // below the new key.
        if (inside) break;
        inside = cp1252::equalsIgnoreCase(*name, trim(section));
        if (inside) insertAfter = i;
        continue;
      }
      if (inside && !trim(p.lines[i].text).empty()) insertAfter = i;
    }
  }

  std::string out;
  out.reserve(p.bytes.size() + newLine.size() + section.size() + 8);
  for (std::size_t i = 0; i < p.lines.size(); ++i) {
    const Line& l = p.lines[i];
    if (found && *found == i) {
      out += newLine;
      out += l.ending.empty() ? std::string_view() : l.ending;
      continue;
    }
    out += l.text;
    if (insertAfter && *insertAfter == i) {
      // After a last line without an end, the file's eol separates it from the new key, and the
      // new key takes the original (empty) ending. "[s]\nk=1" plus j=2 gives "[s]\nk=1\nj=2".
      out += l.ending.empty() ? eol : l.ending;
      out += newLine;
      out += l.ending;
      continue;
    }
    out += l.ending;
  }
  // With no such section, a header and the key are appended at the end.
  if (!found && !insertAfter) {
    if (!p.lines.empty() && p.lines.back().ending.empty()) out += eol;
    out += "[" + std::string(trim(section)) + "]";
    out += eol;
    out += newLine;
    out += eol;
  }
  bytes_ = std::move(out);
  return true;
}

bool IniText::deleteKey(std::string_view section, std::string_view key) {
  const Parsed p = parse(bytes_);
  std::vector<bool> drop(p.lines.size(), false);
  bool any = false;
  forEachKey(p.lines, section, [&](std::size_t i, std::string_view k) {
    // Every matching line is dropped, in each part of a repeated section. When none matches, false
    // is returned and the bytes stay as they are.
    if (cp1252::equalsIgnoreCase(k, trim(key))) drop[i] = any = true;
  });
  if (!any) return false;
  std::string out;
  out.reserve(p.bytes.size());
  for (std::size_t i = 0; i < p.lines.size(); ++i) {
    if (drop[i]) continue;
    out += p.lines[i].text;
    out += p.lines[i].ending;
  }
  bytes_ = std::move(out);
  return true;
}

std::optional<IniText> IniFile::load() {
  error_.clear();
  const auto existing = resolveExisting(path_);
  // A path where resolveExisting finds nothing loads as empty text, not as an error.
  if (!existing) return IniText();
  std::error_code ec;
  // A folder under the path counts as unreadable.
  auto bytes = std::filesystem::is_directory(*existing, ec) ? std::nullopt : readFile(*existing);
  if (!bytes) {
    error_ = "cannot be read";
    return std::nullopt;
  }
  return IniText(std::move(*bytes));
}

bool IniFile::save(const IniText& text) {
  error_.clear();
  return writeFileAtomic(path_, text.bytes(), &error_);
}

bool IniFile::update(const std::function<bool(IniText&)>& change) {
  // The lock spans load, change and save. The method goes on when the lock cannot be taken.
  const FolderLock lock(folderOf(path_));
  auto text = load();
  if (!text) return false;
  // A change that returns false needs no save and counts as success. A failed load returns false
  // before change is called.
  return !change(*text) || save(*text);
}

namespace {

IniText loadQuietly(const std::string& path) {
  IniFile file(path);
  // A load error is dropped and gives empty text.
  return file.load().value_or(IniText());
}

}  // namespace

std::optional<std::string> IniFile::readValue(std::string_view section,
                                              std::string_view key) const {
  return loadQuietly(path_).readValue(section, key);
}

std::vector<std::string> IniFile::keys(std::string_view section) const {
  return loadQuietly(path_).keys(section);
}

bool IniFile::writeValue(std::string_view section, std::string_view key, std::string_view value) {
  error_.clear();
  const FolderLock lock(folderOf(path_));
  IniText text = loadQuietly(path_);
  // An invalid section, key or value leaves the file unwritten.
  if (!text.writeValue(section, key, value)) {
    error_ = "key or value cannot be stored";
    return false;
  }
  return save(text);
}

bool IniFile::deleteKey(std::string_view section, std::string_view key) {
  error_.clear();
  const FolderLock lock(folderOf(path_));
  IniText text = loadQuietly(path_);
  // When no key matched, nothing is written and the result is true.
  return !text.deleteKey(section, key) || save(text);
}

}  // namespace platform::files

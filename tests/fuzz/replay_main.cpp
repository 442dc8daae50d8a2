// Replays a corpus through a harness without libFuzzer: every file of the folders (or the files)
// named on the command line, in name order. A failed check aborts with the file's name printed.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void collect(const std::string& path, std::vector<std::string>& files) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return;
  if (!S_ISDIR(st.st_mode)) {
    files.push_back(path);
    return;
  }
  DIR* d = ::opendir(path.c_str());
  if (!d) return;
  while (dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    collect(path + "/" + name, files);
  }
  ::closedir(d);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) collect(argv[i], files);
  std::sort(files.begin(), files.end());
  if (files.empty()) {
    std::fprintf(stderr, "no inputs\n");
    return 2;
  }
  for (const std::string& f : files) {
    std::ifstream in(f, std::ios::binary);
    const std::string gelesen((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    // Held in a buffer of exactly its size (never null), as libFuzzer holds an input: a read past
    // its end is caught by the address sanitizer, not hidden in a string's spare capacity.
    const std::unique_ptr<std::uint8_t[]> data(new std::uint8_t[gelesen.size()]);
    std::copy(gelesen.begin(), gelesen.end(), data.get());
    std::fprintf(stderr, "%s\n", f.c_str());
    LLVMFuzzerTestOneInput(data.get(), gelesen.size());
  }
  std::printf("%zu inputs replayed\n", files.size());
  return 0;
}

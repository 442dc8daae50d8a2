// AVI clips for the video tests and benchmarks, written at run time by tools/avifixture, and
// the frame-number pattern they show: a 4 x 4 grid of cells over the picture, cell (c, r) from
// the top left holding bit r * 4 + c of the frame number, (240, 200, 40) when set and
// (20, 40, 160) when clear.
#pragma once

#include <spawn.h>
#include <sys/wait.h>

#include <QImage>
#include <string>
#include <vector>

extern char** environ;

namespace aviclips {

// Runs `<binDir>/avifixture <path> <args>` (avifixture_riff for "riff" clips); true when the
// clip was written.
inline bool make(const std::string& binDir, const std::string& path,
                 const std::vector<std::string>& args) {
  const bool riff = !args.empty() && args[0] == "riff";
  std::vector<std::string> all = {binDir + (riff ? "/avifixture_riff" : "/avifixture"), path};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

inline QRgb patternColour(int frame, int x, int y, int width, int height) {
  const int c = std::min(3, x * 4 / width), r = std::min(3, y * 4 / height);
  return (frame >> (r * 4 + c)) & 1 ? qRgb(240, 200, 40) : qRgb(20, 40, 160);
}

// The frame number shown by the picture in the rectangle (x, y, width, height) of `image`,
// read at the cells' centres (lossy codecs blur the edges); -1 when a centre shows neither
// colour.
inline int frameNumber(const QImage& image, int x, int y, int width, int height) {
  int n = 0;
  for (int bit = 0; bit < 16; ++bit) {
    const int c = bit % 4, r = bit / 4;
    const QRgb p = image.pixel(x + (2 * c + 1) * width / 8, y + (2 * r + 1) * height / 8);
    const bool set = qBlue(p) < 100 && qRed(p) > 160;
    const bool clear = qBlue(p) > 100 && qRed(p) < 100;
    if (set == clear) return -1;
    if (set) n |= 1 << bit;
  }
  return n;
}

}  // namespace aviclips

// What the benchmark programs share: the input file and pass count from the command line, the
// fastest of the timed passes, and the resident memory of the process, now and at its peak.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace kolva_bench {

struct Input {
  std::string source;
  int passes = 5;
};

// Reads `FILE [PASSES]`; returns the exit status when the arguments or the file are wrong, else 0.
inline int read_input(int argc, char** argv, const char* program, Input& input) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE [PASSES]\n", program);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  input.source = buffer.str();
  if (argc > 2) input.passes = std::max(1, std::atoi(argv[2]));
  return 0;
}

// The fastest of the passes timed from `start` to `stop`, in seconds.
class BestTime {
 public:
  void start() { start_ = std::chrono::steady_clock::now(); }
  void stop() {
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start_;
    best_ = std::min(best_, took.count());
  }
  double seconds() const { return best_; }

 private:
  std::chrono::steady_clock::time_point start_;
  double best_ = 1e30;
};

// The resident memory now, from /proc/self/statm (0 where that cannot be read).
inline double current_rss_mb() {
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The high-water mark of this process image, from VmHWM in /proc/self/status (0 where that cannot
// be read): getrusage's ru_maxrss would start at the parent's, which a child inherits through
// fork and exec.
inline double peak_rss_mb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  }
  return 0;
}

}  // namespace kolva_bench

// What the benchmark programs share: the input file (or the files of a manifest as one text), its
// include directories, the pass count and a mode from the command line, the fastest of the timed
// passes with the CPU time it took, and the resident memory of the process, now and at its peak.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace kolva_bench {

// One file of a manifest: its path, its include directories and its text.
struct File {
  std::string path;
  std::vector<std::string> include_paths;
  std::string source;
};

inline bool read_file(const std::string& path, std::string& source) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  source = buffer.str();
  return true;
}

// A manifest names one file a line, its include directories after it, separated by tabs.
inline bool read_manifest(const std::string& manifest, std::vector<File>& files) {
  std::ifstream in(manifest);
  if (!in) return false;
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    std::istringstream fields(line);
    File file;
    std::getline(fields, file.path, '\t');
    for (std::string include; std::getline(fields, include, '\t');) file.include_paths.push_back(include);
    if (!read_file(file.path, file.source)) return false;
    files.push_back(std::move(file));
  }
  return true;
}

struct Input {
  std::string file;
  std::string source;
  std::vector<std::string> include_paths;
  int passes = 5;
  std::string mode;
};

// Reads `[-I DIR]... FILE|@MANIFEST [PASSES [MODE]]`; returns the exit status when the arguments or
// the files are wrong, else 0. `@MANIFEST` is the manifest's files concatenated in its order into
// one text, named after the manifest, with the union of their include directories after any -I:
// a code base read as one text, as the peer's benchmarks read it.
inline int read_input(int argc, char** argv, const char* usage, Input& input) {
  std::vector<const char*> positional;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "-I" && i + 1 < argc) {
      input.include_paths.emplace_back(argv[++i]);
    } else {
      positional.push_back(argv[i]);
    }
  }
  if (positional.empty() || positional.size() > 3) {
    std::fprintf(stderr, "usage: %s\n", usage);
    return 2;
  }
  input.file = positional[0];
  if (input.file.starts_with('@')) {
    input.file.erase(0, 1);
    std::vector<File> files;
    if (!read_manifest(input.file, files)) {
      std::fprintf(stderr, "cannot read the manifest %s or a file it names\n", input.file.c_str());
      return 1;
    }
    for (const File& file : files) {
      input.source += file.source;
      for (const std::string& include : file.include_paths) {
        if (std::find(input.include_paths.begin(), input.include_paths.end(), include) == input.include_paths.end()) {
          input.include_paths.push_back(include);
        }
      }
    }
  } else if (!read_file(input.file, input.source)) {
    std::fprintf(stderr, "cannot read %s\n", input.file.c_str());
    return 1;
  }
  if (positional.size() > 1) input.passes = std::max(1, std::atoi(positional[1]));
  if (positional.size() > 2) input.mode = positional[2];
  return 0;
}

// The CPU time the process has spent so far, user and system, over all its threads.
inline double process_cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + 1e-6 * t.tv_usec; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The fastest of the passes timed from `start` to `stop`, in seconds, and the CPU seconds that
// pass took.
class BestTime {
 public:
  void start() {
    start_cpu_ = process_cpu_seconds();
    start_ = std::chrono::steady_clock::now();
  }
  void stop() {
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start_;
    const double cpu = process_cpu_seconds() - start_cpu_;
    if (took.count() < best_) {
      best_ = took.count();
      best_cpu_ = cpu;
    }
  }
  double seconds() const { return best_; }
  double cpu_seconds() const { return best_cpu_; }

 private:
  std::chrono::steady_clock::time_point start_;
  double start_cpu_ = 0;
  double best_ = 1e30;
  double best_cpu_ = 0;
};

// Prints a pass's figures as ` PREFIXseconds S PREFIXcpu_seconds C PREFIXmb_per_s M
// PREFIXcpu_ms_per_mb P`: the speed and, beside it, the CPU milliseconds a MB of input took.
inline void print_time(const std::string& prefix, const BestTime& time, double mb) {
  const char* p = prefix.c_str();
  std::printf(" %sseconds %.6f %scpu_seconds %.6f %smb_per_s %.1f %scpu_ms_per_mb %.2f", p, time.seconds(), p,
              time.cpu_seconds(), p, mb / time.seconds(), p, 1000 * time.cpu_seconds() / mb);
}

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

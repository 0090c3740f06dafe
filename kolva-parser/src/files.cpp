#include "kolva-parser/src/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <exception>

namespace kolva_parser {

namespace {

// Bytes the buffer grows by at least, where the file has not told how many to expect.
constexpr uint64_t kGrowth = 64 * 1024;

// One read, retried where a signal interrupted it: the bytes read, or -1 with errno set.
ssize_t read_some(int fd, char* into, size_t size) {
  for (;;) {
    const ssize_t got = ::read(fd, into, size);
    if (got >= 0 || errno != EINTR) return got;
  }
}

}  // namespace

int InputFile::open(const char* path) {
  // Without O_NONBLOCK, opening a FIFO would wait for a writer.
  file_.reset(::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file_.get() < 0) return errno;
  struct stat info;
  if (::fstat(file_.get(), &info) != 0) return errno;
  if (S_ISDIR(info.st_mode)) return EISDIR;
  reported_size_ = S_ISREG(info.st_mode) ? static_cast<uint64_t>(info.st_size) : 0;
  return 0;
}

int InputFile::read(uint64_t start, uint64_t limit, std::string& out) {
  if (start != 0 && ::lseek(file_.get(), static_cast<off_t>(start), SEEK_SET) < 0) return errno;
  const size_t base = out.size();
  const uint64_t told = reported_size_ > start ? reported_size_ - start : 0;
  try {
    out.reserve(base + static_cast<size_t>(std::min(told, limit)));
    uint64_t left = limit;
    while (left > 0) {
      if (out.size() == out.capacity()) {
        // As long as the file said, or the buffer is full: one byte more tells whether it goes on.
        char next;
        const ssize_t got = read_some(file_.get(), &next, 1);
        if (got <= 0) return got == 0 ? 0 : errno;
        const uint64_t growth = std::max<uint64_t>(out.size() - base, kGrowth);
        out.reserve(out.size() + static_cast<size_t>(std::min(growth, left)));
        out.push_back(next);
        --left;
        continue;
      }
      const size_t old = out.size();
      const size_t want = static_cast<size_t>(std::min<uint64_t>(out.capacity() - old, left));
      out.resize(old + want);
      const ssize_t got = read_some(file_.get(), out.data() + old, want);
      const int err = errno;
      out.resize(old + static_cast<size_t>(std::max<ssize_t>(got, 0)));
      if (got <= 0) return got == 0 ? 0 : err;
      left -= static_cast<uint64_t>(got);
    }
  } catch (const std::exception&) {
    return ENOMEM;
  }
  return 0;
}

int InputFile::read_all(uint64_t limit, std::string& out) {
  out.clear();
  if (reported_size_ > limit) return EFBIG;
  if (const int err = read(0, limit == UINT64_MAX ? limit : limit + 1, out)) return err;
  return out.size() > limit ? EFBIG : 0;
}

}  // namespace kolva_parser

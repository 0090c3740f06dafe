#include "kolva-python/src/span_record.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "kolva-python/src/binding.hpp"
#include "kolva-syntax/src/utf8.hpp"

namespace kolva_python {

namespace {

bool has_parents(const SpanRecord& span) { return span.expanded_from || span.included_from; }

void release_chains(SpanRecord& root) {
  if (!has_parents(root)) return;
  std::vector<std::unique_ptr<SpanRecord>> work;
  if (root.expanded_from) work.push_back(std::move(root.expanded_from));
  if (root.included_from) work.push_back(std::move(root.included_from));
  while (!work.empty()) {
    std::unique_ptr<SpanRecord> next = std::move(work.back());
    work.pop_back();
    if (next->expanded_from) work.push_back(std::move(next->expanded_from));
    if (next->included_from) work.push_back(std::move(next->included_from));
  }
}

// Copies the parents of `from` into `to`, level by level.
void copy_chains(const SpanRecord& from, SpanRecord& to) {
  if (!has_parents(from)) return;
  std::vector<std::pair<const SpanRecord*, SpanRecord*>> work{{&from, &to}};
  while (!work.empty()) {
    auto [src, dst] = work.back();
    work.pop_back();
    for (auto link : {&SpanRecord::expanded_from, &SpanRecord::included_from}) {
      const SpanRecord* parent = (src->*link).get();
      if (parent == nullptr) continue;
      auto copy = std::make_unique<SpanRecord>();
      copy->file = parent->file;
      copy->bytes = parent->bytes;
      work.push_back({parent, copy.get()});
      dst->*link = std::move(copy);
    }
  }
}

}  // namespace

SpanRecord::SpanRecord(const SpanRecord& other) : file(other.file), bytes(other.bytes) { copy_chains(other, *this); }

SpanRecord& SpanRecord::operator=(const SpanRecord& other) {
  if (this != &other) {
    SpanRecord copy(other);
    *this = std::move(copy);
  }
  return *this;
}

SpanRecord& SpanRecord::operator=(SpanRecord&& other) noexcept {
  if (this != &other) {
    release_chains(*this);
    file = std::move(other.file);
    bytes = other.bytes;
    expanded_from = std::move(other.expanded_from);
    included_from = std::move(other.included_from);
  }
  return *this;
}

SpanRecord::~SpanRecord() { release_chains(*this); }

bool SpanRecord::operator==(const SpanRecord& other) const {
  if (!has_parents(*this) && !has_parents(other)) return file == other.file && bytes == other.bytes;
  std::vector<std::pair<const SpanRecord*, const SpanRecord*>> work{{this, &other}};
  while (!work.empty()) {
    auto [a, b] = work.back();
    work.pop_back();
    if (a->file != b->file || !(a->bytes == b->bytes)) return false;
    for (auto link : {&SpanRecord::expanded_from, &SpanRecord::included_from}) {
      const SpanRecord* pa = (a->*link).get();
      const SpanRecord* pb = (b->*link).get();
      if ((pa == nullptr) != (pb == nullptr)) return false;
      if (pa != nullptr) work.push_back({pa, pb});
    }
  }
  return true;
}

SpanRecord SpanRecord::from(const kolva_syntax::Span& span) {
  SpanRecord root;
  if (span.expanded_from == nullptr && span.included_from == nullptr) {
    root.file.assign(span.file);
    root.bytes = BytesRecord{span.bytes.start, span.bytes.end};
    return root;
  }
  std::vector<std::pair<const kolva_syntax::Span*, SpanRecord*>> work{{&span, &root}};
  while (!work.empty()) {
    auto [src, dst] = work.back();
    work.pop_back();
    dst->file.assign(src->file);
    dst->bytes = BytesRecord{src->bytes.start, src->bytes.end};
    if (src->expanded_from != nullptr) {
      dst->expanded_from = std::make_unique<SpanRecord>();
      work.push_back({src->expanded_from, dst->expanded_from.get()});
    }
    if (src->included_from != nullptr) {
      dst->included_from = std::make_unique<SpanRecord>();
      work.push_back({src->included_from, dst->included_from.get()});
    }
  }
  return root;
}

namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

FileText failure(std::string message) { return FileText{false, std::move(message)}; }

}  // namespace

FileText read_span_text(const SpanRecord& span) {
  if (span.file.find('\0') != std::string::npos) return failure("file name contained an unexpected NUL byte");
  FileDescriptor file(::open(span.file.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) return failure(os_error_text(errno));
  if (span.bytes.end < span.bytes.start) return failure("the byte range ends before it starts");
  const uint64_t length = span.bytes.end - span.bytes.start;
  if (length == 0) return FileText{true, {}};
  // A regular file tells its size, so a range past its end is refused before any buffer exists.
  struct stat info;
  if (::fstat(file.get(), &info) == 0 && S_ISREG(info.st_mode) &&
      (span.bytes.start > static_cast<uint64_t>(info.st_size) ||
       length > static_cast<uint64_t>(info.st_size) - span.bytes.start)) {
    return failure("failed to fill whole buffer");
  }
  if (span.bytes.start > static_cast<uint64_t>(INT64_MAX)) return failure(os_error_text(EINVAL));
  if (::lseek(file.get(), static_cast<off_t>(span.bytes.start), SEEK_SET) < 0) return failure(os_error_text(errno));
  std::string buffer;
  // Other files (pipes, devices) grow the buffer only as their bytes arrive.
  constexpr size_t kChunk = 1 << 16;
  while (buffer.size() < length) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(kChunk, length - buffer.size()));
    const size_t old = buffer.size();
    buffer.resize(old + want);
    const ssize_t got = ::read(file.get(), buffer.data() + old, want);
    if (got < 0) {
      buffer.resize(old);
      if (errno == EINTR) continue;
      return failure(os_error_text(errno));
    }
    buffer.resize(old + static_cast<size_t>(got));
    if (got == 0) return failure("failed to fill whole buffer");
  }
  if (auto bad = kolva_syntax::validate_utf8(buffer)) return failure(bad->message());
  return FileText{true, std::move(buffer)};
}

}  // namespace kolva_python

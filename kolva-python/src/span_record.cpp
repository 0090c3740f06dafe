#include "kolva-python/src/span_record.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <new>
#include <utility>
#include <vector>

#include "kolva-parser/src/preprocessor/cache.hpp"
#include "kolva-python/src/binding.hpp"
#include "kolva-parser/src/files.hpp"
#include "kolva-syntax/src/utf8.hpp"

namespace kolva_python {

SharedText::SharedText(std::string_view text) {
  if (text.empty()) return;
  void* memory = ::operator new(sizeof(Block) + text.size() + 1);
  block_ = new (memory) Block{1, text.size()};
  std::memcpy(block_->text(), text.data(), text.size());
  block_->text()[text.size()] = '\0';
}

void SharedText::release() {
  if (block_ != nullptr && --block_->refs == 0) ::operator delete(block_);
  block_ = nullptr;
}

const SharedText& FileNames::get(std::string_view name) {
  if (last_ < names_.size() && names_[last_].first.data() == name.data() && names_[last_].first.size() == name.size()) {
    return names_[last_].second;
  }
  for (size_t i = 0; i < names_.size(); ++i) {
    if (names_[i].first == name) {
      last_ = i;
      return names_[i].second;
    }
  }
  last_ = names_.size();
  names_.emplace_back(name, SharedText(name));
  return names_.back().second;
}

namespace {

bool has_parents(const SpanRecord& span) { return span.expanded_from || span.included_from; }

void release_chains(SpanRecord& root) {
  if (!has_parents(root)) return;
  // The next link is held apart, so that a linear chain is unlinked without a work list.
  std::unique_ptr<SpanRecord> next;
  std::vector<std::unique_ptr<SpanRecord>> work;
  auto take = [&](std::unique_ptr<SpanRecord>& link) {
    if (!link) return;
    if (!next) {
      next = std::move(link);
    } else {
      work.push_back(std::move(link));
    }
  };
  take(root.expanded_from);
  take(root.included_from);
  while (next) {
    std::unique_ptr<SpanRecord> node = std::move(next);
    take(node->expanded_from);
    take(node->included_from);
    if (!next && !work.empty()) {
      next = std::move(work.back());
      work.pop_back();
    }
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

namespace {

template <class Name>
SpanRecord span_from(const kolva_syntax::Span& span, Name name) {
  SpanRecord root;
  root.file = name(span.file);
  root.bytes = BytesRecord{span.bytes.start, span.bytes.end};
  // Most chains are linear (an expansion chain, or an include chain): they need no work list.
  const kolva_syntax::Span* from = &span;
  SpanRecord* to = &root;
  while ((from->expanded_from == nullptr) != (from->included_from == nullptr)) {
    const bool expanded = from->expanded_from != nullptr;
    const kolva_syntax::Span* parent = expanded ? from->expanded_from : from->included_from;
    std::unique_ptr<SpanRecord>& link = expanded ? to->expanded_from : to->included_from;
    link = std::make_unique<SpanRecord>();
    link->file = name(parent->file);
    link->bytes = BytesRecord{parent->bytes.start, parent->bytes.end};
    from = parent;
    to = link.get();
  }
  if (from->expanded_from == nullptr) return root;
  std::vector<std::pair<const kolva_syntax::Span*, SpanRecord*>> work{{from, to}};
  while (!work.empty()) {
    auto [src, dst] = work.back();
    work.pop_back();
    for (auto [parent, link] : {std::pair{src->expanded_from, &dst->expanded_from},
                                std::pair{src->included_from, &dst->included_from}}) {
      if (parent == nullptr) continue;
      *link = std::make_unique<SpanRecord>();
      (*link)->file = name(parent->file);
      (*link)->bytes = BytesRecord{parent->bytes.start, parent->bytes.end};
      work.push_back({parent, link->get()});
    }
  }
  return root;
}

}  // namespace

SpanRecord SpanRecord::from(const kolva_syntax::Span& span) {
  return span_from(span, [](std::string_view file) { return SharedText(file); });
}

SpanRecord SpanRecord::from(const kolva_syntax::Span& span, FileNames& names) {
  return span_from(span, [&names](std::string_view file) -> const SharedText& { return names.get(file); });
}

namespace {

// Converts `root` and, first, every span its links reach, without recursion: a span is stored
// once both its parents have been.
kolva_syntax::Span convert_chains(const SpanRecord& root, kolva_parser::preprocessor::PreprocessorCache& cache) {
  struct Work {
    const SpanRecord* record;
    int stage;  // 0: expansion parent next, 1: include parent next, 2: both parents done
    const kolva_syntax::Span* expanded_from;
  };
  std::vector<Work> work{{&root, 0, nullptr}};
  const kolva_syntax::Span* done = nullptr;  // the span the last finished work item stored
  for (;;) {
    Work& w = work.back();
    if (w.stage == 0) {
      w.stage = 1;
      if (w.record->expanded_from) {
        work.push_back({w.record->expanded_from.get(), 0, nullptr});
        continue;
      }
      done = nullptr;
    }
    if (w.stage == 1) {
      w.expanded_from = done;
      w.stage = 2;
      if (w.record->included_from) {
        work.push_back({w.record->included_from.get(), 0, nullptr});
        continue;
      }
      done = nullptr;
    }
    const kolva_syntax::Span span{w.record->file, {w.record->bytes.start, w.record->bytes.end}, w.expanded_from, done};
    if (work.size() == 1) return span;
    done = cache.retain_span(span);
    work.pop_back();
  }
}

}  // namespace

const kolva_syntax::Span* SpanRecord::to_span_ref(kolva_parser::preprocessor::PreprocessorCache& cache) const {
  return cache.retain_span(convert_chains(*this, cache));
}

kolva_syntax::Span SpanRecord::to_span(kolva_parser::preprocessor::PreprocessorCache& cache) const {
  return convert_chains(*this, cache);
}

namespace {

FileText failure(std::string message) { return FileText{false, std::move(message)}; }

// No buffer can hold more than the machine's memory, so such a range is refused before any
// reservation is tried.
uint64_t physical_memory() {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long page_size = ::sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || page_size <= 0) return UINT64_MAX;
  return static_cast<uint64_t>(pages) * static_cast<uint64_t>(page_size);
}

}  // namespace

FileText read_span_text(const SpanRecord& span) {
  if (span.file.find('\0') != std::string::npos) return failure("file name contained an unexpected NUL byte");
  kolva_parser::FileDescriptor file(::open(span.file.c_str(), O_RDONLY | O_CLOEXEC));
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
  // The whole range is reserved before reading: a device that never ends (/dev/zero) must not
  // grow the buffer until the process runs out of memory, and a range too long to hold fails here.
  if (length > physical_memory()) return failure(os_error_text(ENOMEM));
  std::string buffer;
  try {
    buffer.reserve(static_cast<size_t>(std::min<uint64_t>(length, SIZE_MAX)));
  } catch (const std::exception&) {
    return failure(os_error_text(ENOMEM));
  }
  constexpr size_t kChunk = 1 << 20;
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

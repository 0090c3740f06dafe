#include "kolva-python/src/span_record.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "kolva-parser/src/files.hpp"
#include "kolva-parser/src/preprocessor/cache.hpp"
#include "kolva-parser/src/preprocessor/state.hpp"
#include "kolva-python/src/binding.hpp"
#include "kolva-syntax/src/utf8.hpp"

namespace kolva_python {

SharedText::SharedText(std::string_view text) {
  if (text.empty()) return;
  void* memory = ::operator new(sizeof(Block) + text.size() + 1);
  block_ = new (memory) Block{1, text.size()};
  std::memcpy(block_->text(), text.data(), text.size());
  block_->text()[text.size()] = '\0';
}

SharedSpan::SharedSpan(SpanRecord span) : box_(new Box{{1}, std::move(span)}) {}

// A chain is freed link by link: a parent whose count drops to zero joins the boxes still to
// free, linked through the word that held its count, instead of being freed from its destructor.
void SharedSpan::release() {
  Box* box = std::exchange(box_, nullptr);
  if (box == nullptr || --box->refs > 0) return;
  box->next_freed = nullptr;
  for (Box* freed = box; freed != nullptr;) {
    Box* done = std::exchange(freed, freed->next_freed);
    for (SharedSpan* link : {&done->span.expanded_from, &done->span.included_from}) {
      Box* parent = std::exchange(link->box_, nullptr);
      if (parent != nullptr && --parent->refs == 0) parent->next_freed = std::exchange(freed, parent);
    }
    delete done;
  }
}

namespace {

bool same_place(const SpanRecord& a, const SpanRecord& b) { return a.file == b.file && a.bytes == b.bytes; }

// Compares the parents of `a` and `b`, level by level; shared parents are equal without a look.
bool equal_chains(const SpanRecord& a, const SpanRecord& b) {
  std::vector<std::pair<const SpanRecord*, const SpanRecord*>> work;
  auto link = [&work](const SharedSpan& x, const SharedSpan& y) {
    if (x.same(y)) return true;
    if (!x || !y) return false;
    work.push_back({x.get(), y.get()});
    return true;
  };
  if (!link(a.expanded_from, b.expanded_from) || !link(a.included_from, b.included_from)) return false;
  while (!work.empty()) {
    auto [x, y] = work.back();
    work.pop_back();
    if (!same_place(*x, *y) || !link(x->expanded_from, y->expanded_from) || !link(x->included_from, y->included_from))
      return false;
  }
  return true;
}

}  // namespace

bool SpanRecord::operator==(const SpanRecord& other) const { return same_place(*this, other) && equal_chains(*this, other); }

bool equal_parents(const SharedSpan& a, const SharedSpan& b) {
  if (a.same(b)) return true;
  return a && b && *a == *b;
}

const SharedText& SpanConverter::file(std::string_view name) {
  bool made;
  const uint32_t number = file_numbers_.number(name, made);
  if (made) files_.emplace_back(name);
  return files_[number];
}

// Parents are converted once each, so spans of one macro use share one converted chain; a chain
// is converted from its far end, so no conversion recurses.
SharedSpan SpanConverter::parent(const kolva_syntax::Span* span) {
  if (span == nullptr) return {};
  if (span == last_parent_) return parents_[last_number_];
  if (const uint32_t* hit = parent_numbers_.find(span)) {
    last_parent_ = span;
    last_number_ = *hit;
    return parents_[*hit];
  }
  work_.assign(1, span);
  uint32_t number = 0;
  while (!work_.empty()) {
    const kolva_syntax::Span* next = work_.back();
    const SharedSpan* expanded_from = converted(next->expanded_from);
    const SharedSpan* included_from = converted(next->included_from);
    if (expanded_from == nullptr || included_from == nullptr) continue;
    work_.pop_back();
    // A span two others lead to may have been waiting twice; the first conversion stays.
    bool made;
    number = parent_numbers_.emplace(next, static_cast<uint32_t>(parents_.size()), made);
    if (made) {
      // The record holds its parents before the list may move them.
      parents_.emplace_back(
          SpanRecord{file(next->file), BytesRecord{next->bytes.start, next->bytes.end}, *expanded_from, *included_from});
    }
  }
  // `span` waited first, so it is the last one done.
  last_parent_ = span;
  last_number_ = number;
  return parents_[number];
}

// The converted parent `span`, or null with `span` put on the work list first; no parent is the
// empty one.
const SharedSpan* SpanConverter::converted(const kolva_syntax::Span* span) {
  static const SharedSpan none;
  if (span == nullptr) return &none;
  if (const uint32_t* hit = parent_numbers_.find(span)) return &parents_[*hit];
  work_.push_back(span);
  return nullptr;
}

SpanRecord SpanConverter::convert(const kolva_syntax::Span& span) {
  SpanRecord record;
  record.file = file(span.file);
  record.bytes = BytesRecord{span.bytes.start, span.bytes.end};
  record.expanded_from = parent(span.expanded_from);
  record.included_from = parent(span.included_from);
  return record;
}

SpanRecord SpanRecord::from(const kolva_syntax::Span& span) {
  SpanConverter converter;
  return converter.convert(span);
}

namespace {

// Converts `root` and, first, every span its links reach, without recursion: a span is stored
// once both its parents have been. With `kept`, a parent record converted before is not
// converted again.
kolva_syntax::Span convert_chains(const SpanRecord& root, kolva_parser::preprocessor::PreprocessorCache& cache,
                                  KeptParents* kept = nullptr) {
  struct Work {
    const SpanRecord* record;
    int stage;  // 0: expansion parent next, 1: include parent next, 2: both parents done
    const kolva_syntax::Span* expanded_from;
  };
  std::vector<Work> work{{&root, 0, nullptr}};
  const kolva_syntax::Span* done = nullptr;  // the span the last finished work item stored
  // Whether `parent` must be converted first; if not, `done` is its converted span.
  auto needs_work = [&](const SharedSpan& parent) {
    done = nullptr;
    if (!parent) return false;
    if (kept != nullptr) {
      if (auto hit = kept->find(parent.get()); hit != kept->end()) {
        done = hit->second;
        return false;
      }
    }
    work.push_back({parent.get(), 0, nullptr});
    return true;
  };
  for (;;) {
    Work& w = work.back();
    if (w.stage == 0) {
      w.stage = 1;
      if (needs_work(w.record->expanded_from)) continue;
    }
    if (w.stage == 1) {
      w.expanded_from = done;
      w.stage = 2;
      if (needs_work(w.record->included_from)) continue;
    }
    const kolva_syntax::Span span{w.record->file, {w.record->bytes.start, w.record->bytes.end}, w.expanded_from, done};
    if (work.size() == 1) return span;
    done = cache.retain_span(span);
    if (kept != nullptr) kept->emplace(w.record, done);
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

kolva_syntax::TokenSpan CoreSpans::token_span(const SpanRecord& record) {
  return cache_.token_span(convert_chains(record, cache_, &kept_));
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
  // The span of an absent part names no file and covers nothing.
  if (span.file.empty() && span.bytes.start == span.bytes.end) return FileText{true, {}};
  if (span.file.find('\0') != std::string::npos) return failure("file name contained an unexpected NUL byte");
  kolva_parser::InputFile file;
  if (const int err = file.open(span.file.c_str())) return failure(os_error_text(err));
  if (span.bytes.end < span.bytes.start) return failure("the byte range ends before it starts");
  const uint64_t length = span.bytes.end - span.bytes.start;
  if (length == 0) return FileText{true, {}};
  // A range past the size a file tells is refused before any buffer exists; a file that tells
  // none (of /proc, a FIFO, a device) is read as far as it goes.
  const uint64_t size = file.reported_size();
  if (size != 0 && (span.bytes.start > size || length > size - span.bytes.start)) {
    return failure("failed to fill whole buffer");
  }
  if (length > physical_memory()) return failure(os_error_text(ENOMEM));
  std::string buffer;
  if (const int err = file.read(span.bytes.start, length, buffer)) return failure(os_error_text(err));
  if (buffer.size() < length) return failure("failed to fill whole buffer");
  if (auto bad = kolva_syntax::validate_utf8(buffer)) return failure(bad->message());
  return FileText{true, std::move(buffer)};
}

FileText read_whole_file(const std::string& name) {
  if (name.find('\0') != std::string::npos) return FileText{false, "file name contained an unexpected NUL byte"};
  kolva_parser::InputFile file;
  if (const int err = file.open(name.c_str())) return FileText{false, os_error_text(err)};
  // A source that tells no size (a FIFO, a device, a file of /proc) is read no further than a
  // call may include.
  std::string text;
  const uint64_t limit = std::max<uint64_t>(file.reported_size(), kolva_parser::preprocessor::kMaxIncludedBytes);
  if (const int err = file.read_all(limit, text)) return FileText{false, os_error_text(err)};
  if (kolva_syntax::validate_utf8(text)) return FileText{false, "stream did not contain valid UTF-8"};
  return FileText{true, std::move(text)};
}

}  // namespace kolva_python

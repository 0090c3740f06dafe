// A long text's tokens, scanned ahead on other threads while the caller takes them in order.
//
// The text is cut into stretches at line starts, and each stretch is scanned from its start as if
// a token had ended there. Where the last token of one stretch ends exactly where the next begins,
// the next one's tokens are the ones a single scanner would give, since where a token ended is all
// the state a scanner keeps. Where it ends further on (a block comment over the cut), the caller
// scans on alone from there until it starts a token where a stretch's token starts, and takes
// that stretch's tokens from there. The tokens are therefore always exactly a single scanner's.
#pragma once

#include <sys/mman.h>

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <new>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "kolva-parser/src/lexer/lexer.hpp"
#include "kolva-parser/src/workers.hpp"

namespace kolva_parser {

struct LexAheadOptions {
  // Short, so that the caller waits little for the first stretch: with stretches of 512 KiB it
  // waited out a third of a 1 MB file's preprocessing.
  size_t stretch_bytes = size_t{128} << 10;
  // Threads scanning ahead at most, the pool allowing; 0 is as many as keep up.
  unsigned threads = 0;
};

// A stretch's tokens, in pages of their own given back to the system when a stretch is left (the
// heap would keep them, beside the tree that the parse makes next). The scanner writes its runs
// straight into the room past the last token, which is never cleared first.
class TokenPages {
 public:
  TokenPages() = default;
  TokenPages(TokenPages&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
        capacity_(std::exchange(other.capacity_, 0)) {}
  TokenPages& operator=(TokenPages&& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
    return *this;
  }
  ~TokenPages() {
    if (data_ != nullptr) ::munmap(data_, capacity_ * sizeof(SpannedToken));
  }

  const SpannedToken* begin() const { return data_; }
  const SpannedToken* end() const { return data_ + size_; }
  size_t size() const { return size_; }
  size_t capacity() const { return capacity_; }
  void clear() { size_ = 0; }
  // Room for at least `count` tokens past the last one; throws std::bad_alloc where there is none.
  SpannedToken* room(size_t count) {
    if (capacity_ - size_ < count) grow(std::max(size_ + count, 2 * capacity_));
    return data_ + size_;
  }
  // The first `count` tokens of the room are the list's.
  void add(size_t count) { size_ += count; }

 private:
  // Fresh pages, which the tokens so far are copied to: remapped pages would keep what the
  // thread sanitizer knew of the addresses they move to.
  void grow(size_t capacity) {
    void* pages = ::mmap(nullptr, capacity * sizeof(SpannedToken), PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) throw std::bad_alloc();
    auto* data = static_cast<SpannedToken*>(pages);
    std::copy(data_, data_ + size_, data);
    if (data_ != nullptr) ::munmap(data_, capacity_ * sizeof(SpannedToken));
    data_ = data;
    capacity_ = capacity;
  }

  SpannedToken* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

class LexerAhead {
 public:
  // Whether a text of `size` bytes is long enough that scanning ahead on `pool` pays.
  static bool pays(size_t size, WorkerPool& pool);

  // As Lexer's: the source, the place and the store must outlive the tokens. No span of a text
  // scanned ahead lies past 4 GiB, so no place is made in `places` from another thread, and the
  // long texts of a stretch are kept in a store of its own, which `places` takes over on the
  // caller's thread before the caller takes a token of the stretch: no lock on the scan. The
  // stretches are the parts of one job of `pool`, which must outlive the scanner.
  LexerAhead(std::string_view source, kolva_syntax::SpanPlaces& places, const kolva_syntax::SpanPlace* place,
             WorkerPool& pool, const LexAheadOptions& options = {});
  ~LexerAhead();
  LexerAhead(const LexerAhead&) = delete;
  LexerAhead& operator=(const LexerAhead&) = delete;

  // The next token, as Lexer::next gives it; false at the end of input. Inline: the caller takes
  // millions, nearly all from a stretch already scanned.
  bool next(SpannedToken& out) {
    if (next_ != last_) [[likely]] {
      out = *next_++;
      return true;
    }
    return alone_ ? alone(out) : next_stretch(out);
  }

  // Up to `max` of the next tokens into `out`: how many, none at the end of input. The rest of a
  // stretch scanned ahead comes in one copy.
  size_t next_run(SpannedToken* out, size_t max) {
    size_t taken = 0;
    if (next_ == last_) {
      if (max == 0 || !next(*out)) return 0;
      taken = 1;
    }
    const size_t copied = std::min(max - taken, static_cast<size_t>(last_ - next_));
    std::copy(next_, next_ + copied, out + taken);
    next_ += copied;
    return taken + copied;
  }

 private:
  struct Stretch {
    size_t begin;
    size_t end;
    TokenPages tokens;
    kolva_syntax::SpanPlaces kept;  // the long texts of its tokens
    size_t last_end = 0;  // where its last token ends
    bool ready = false;
    bool failed = false;  // out of memory: its tokens are scanned again by the caller
  };

  TokenPages spare_tokens();
  // The gate of the threads: a stretch may be scanned once the caller has come within the window
  // of it, and none once the scanner goes.
  bool in_window(size_t index);
  bool wait_for_window(size_t index);
  void scan_ahead(size_t index);
  void scan(Stretch& stretch);
  void wait_for_scan(size_t index);
  const Stretch& ready(size_t index);
  void leave(size_t index);
  bool next_stretch(SpannedToken& out);
  bool scan_alone_from(size_t position, SpannedToken& out);
  bool alone(SpannedToken& out);
  void enter(size_t position);

  std::string_view source_;
  kolva_syntax::SpanPlaces& places_;
  const kolva_syntax::SpanPlace* place_;
  std::vector<Stretch> stretches_;
  size_t window_ = 0;  // how many stretches past the one being read may be scanned

  std::mutex mutex_;
  std::condition_variable scanned_;
  std::condition_variable left_;
  size_t reading_ = 0;
  bool stopping_ = false;
  // The token lists of stretches left, their pages faulted in already, for the stretches scanned
  // next: fresh pages for every stretch cost their clearing on the threads and unmapping on the
  // caller's, which the other threads' faults then wait on. The window bounds how many there are.
  std::vector<TokenPages> spare_;
  // Declared after what its threads use, so that it joins them first.
  std::optional<WorkerJob> job_;

  // The caller's place: the rest of a stretch's tokens, or a scanner of its own.
  size_t stretch_ = 0;
  bool entered_ = false;  // the caller reads the tokens of stretch_
  const SpannedToken* next_ = nullptr;
  const SpannedToken* last_ = nullptr;
  std::optional<Lexer> alone_;
};

}  // namespace kolva_parser

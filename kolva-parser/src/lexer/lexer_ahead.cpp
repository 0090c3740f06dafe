#include "kolva-parser/src/lexer/lexer_ahead.hpp"

#include <algorithm>
#include <utility>

namespace kolva_parser {

namespace {

// Tokens a stretch's scan takes in one run: past the stretch's end, at most this many are scanned
// for nothing.
constexpr size_t kScanRun = 64;

// The first of the tokens, which start in order, that starts at `position` or past it.
const SpannedToken* starting_from(const SpannedToken* first, const SpannedToken* last, size_t position) {
  return std::lower_bound(first, last, position,
                          [](const SpannedToken& token, size_t start) { return token.span.start < start; });
}

}  // namespace

bool LexerAhead::pays(size_t size, WorkerPool& pool) {
  return kScanAheadPays.threads_for(size) > 1 && size <= kolva_syntax::TokenSpan::kMaxOffset && pool.threads() > 1;
}

LexerAhead::LexerAhead(std::string_view source, kolva_syntax::SpanPlaces& places, const kolva_syntax::SpanPlace* place,
                       WorkerPool& pool, const LexAheadOptions& options)
    : source_(source), places_(places), place_(place) {
  // Each stretch ends at the first line start at or past its length, or at the end of the text.
  const size_t length = std::max<size_t>(options.stretch_bytes, 1);
  for (size_t begin = 0; begin < source.size();) {
    size_t end = source.size();
    if (source.size() - begin > length) {
      const size_t newline = source.find('\n', begin + length - 1);
      if (newline != std::string_view::npos) end = newline + 1;
    }
    stretches_.push_back(Stretch{begin, end, {}, {}, begin});
    begin = end;
  }
  // Past 4 GiB the caller scans every stretch itself, as the only one that may make places.
  if (source.size() > kolva_syntax::TokenSpan::kMaxOffset) {
    for (Stretch& stretch : stretches_) stretch.ready = stretch.failed = true;
    return;
  }
  job_.emplace(pool, stretches_.size(), [this](size_t index) { scan_ahead(index); },
               options.threads != 0 ? options.threads : kScanAheadPays.most_threads - 1,
               PartGate{[this](size_t index) { return in_window(index); },
                        [this](size_t index) { return wait_for_window(index); }});
  {
    std::lock_guard<std::mutex> lock(mutex_);
    window_ = 2 * job_->threads_started();
  }
  left_.notify_all();
}

LexerAhead::~LexerAhead() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  left_.notify_all();
  job_.reset();
}

bool LexerAhead::in_window(size_t index) {
  std::lock_guard<std::mutex> lock(mutex_);
  return !stopping_ && index <= reading_ + window_;
}

bool LexerAhead::wait_for_window(size_t index) {
  std::unique_lock<std::mutex> lock(mutex_);
  left_.wait(lock, [&] { return stopping_ || index <= reading_ + window_; });
  return !stopping_;
}

// Scans the stretch, and tells the caller it is ready.
void LexerAhead::scan_ahead(size_t index) {
  scan(stretches_[index]);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stretches_[index].ready = true;
  }
  scanned_.notify_all();
}

// The list of a stretch left, emptied, or a new one where none is spare.
TokenPages LexerAhead::spare_tokens() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (spare_.empty()) return {};
  TokenPages tokens = std::move(spare_.back());
  spare_.pop_back();
  tokens.clear();
  return tokens;
}

// The tokens that start in the stretch, scanned from its start in runs, as a lexer of the whole
// text scans them; the last may run past its end, and the last run's tokens past it go.
void LexerAhead::scan(Stretch& stretch) {
  try {
    stretch.tokens = spare_tokens();
    Lexer lexer(source_, stretch.kept, place_);
    lexer.resume_at(stretch.begin);
    // Code yields a token for every three to four bytes, dense code one every two: room for that
    // costs only address space where fewer come, and spares the copy of growing.
    stretch.tokens.room((stretch.end - stretch.begin) / 2 + kScanRun);
    for (;;) {
      SpannedToken* run = stretch.tokens.room(kScanRun);
      const size_t scanned = lexer.next_run(run, kScanRun);
      if (scanned == kScanRun && run[scanned - 1].span.start < stretch.end) {
        stretch.tokens.add(scanned);
        continue;
      }
      stretch.tokens.add(static_cast<size_t>(starting_from(run, run + scanned, stretch.end) - run));
      break;
    }
    if (stretch.tokens.size() != 0) stretch.last_end = stretch.tokens.end()[-1].span.end;
  } catch (const std::bad_alloc&) {
    stretch.tokens = TokenPages();
    stretch.failed = true;
  }
}

void LexerAhead::wait_for_scan(size_t index) {
  std::unique_lock<std::mutex> lock(mutex_);
  scanned_.wait(lock, [&] { return stretches_[index].ready; });
}

// A stretch no thread has taken yet the caller scans itself.
const LexerAhead::Stretch& LexerAhead::ready(size_t index) {
  Stretch& stretch = stretches_[index];
  if (job_) job_->take(index);
  wait_for_scan(index);
  places_.adopt(std::move(stretch.kept));
  return stretch;
}

// Done with the stretch: its tokens go, and the threads may scan one stretch further. A stretch
// passed over while scanning alone may still be scanned on a thread: its tokens go once that ends.
void LexerAhead::leave(size_t index) {
  Stretch& stretch = stretches_[index];
  // One that no thread has taken is never scanned.
  if (!job_ || !job_->claim(index)) wait_for_scan(index);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stretch.tokens.capacity() != 0) spare_.push_back(std::move(stretch.tokens));
    reading_ = index + 1;
  }
  left_.notify_all();
}

bool LexerAhead::next_stretch(SpannedToken& out) {
  for (;;) {
    if (entered_) {
      const size_t end = stretches_[stretch_].last_end;
      leave(stretch_);
      entered_ = false;
      if (++stretch_ == stretches_.size()) return false;
      if (end != stretches_[stretch_].begin) return scan_alone_from(end, out);
    }
    if (stretch_ == stretches_.size()) return false;
    const Stretch& stretch = ready(stretch_);
    // Entered at its start, so scanning alone from there is scanning on.
    if (stretch.failed) return scan_alone_from(stretch.begin, out);
    entered_ = true;
    next_ = stretch.tokens.begin();
    last_ = stretch.tokens.end();
    if (next_ != last_) {
      out = *next_++;
      return true;
    }
  }
}

bool LexerAhead::scan_alone_from(size_t position, SpannedToken& out) {
  alone_.emplace(source_, places_, place_);
  alone_->resume_at(position);
  return alone(out);
}

bool LexerAhead::alone(SpannedToken& out) {
  if (!alone_->next(out)) return false;
  enter(alone_->token_start());
  return true;
}

// Where the stretch holding `position` has a token starting there, the caller reads on from the
// token after it, and scans alone no more.
void LexerAhead::enter(size_t position) {
  while (stretch_ + 1 < stretches_.size() && stretches_[stretch_ + 1].begin <= position) {
    leave(stretch_);
    ++stretch_;
  }
  const Stretch& stretch = ready(stretch_);
  if (stretch.failed) return;
  const SpannedToken* at = starting_from(stretch.tokens.begin(), stretch.tokens.end(), position);
  if (at == stretch.tokens.end() || at->span.start != position) return;
  alone_.reset();
  entered_ = true;
  next_ = at + 1;
  last_ = stretch.tokens.end();
}

}  // namespace kolva_parser

#include "kolva-parser/src/parser/parser_input.hpp"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <utility>

#include "kolva-parser/src/parser/level_frame.hpp"
#include "kolva-parser/src/parser/memo.hpp"
#include "kolva-parser/src/stack.hpp"
#include "kolva-syntax/src/arena.hpp"

namespace kolva_parser {

namespace {

// End of input lies after the last token, in the top-level file that holds it: an error there
// must name the file the user gave, not a file some `include brought in.
kolva_syntax::Span end_of_input_span(std::span<const SpannedToken> tokens) {
  if (tokens.empty()) return kolva_syntax::Span{};
  const kolva_syntax::Span last = tokens.back().span;
  const kolva_syntax::Span* top = &last;
  while (top->included_from != nullptr) top = top->included_from;
  return kolva_syntax::Span{top->file, {top->bytes.end, top->bytes.end}};
}

// The memo tables of the parses that ended on this thread, kept for the next: a table keeps the
// size it grew to, so that each parse (each stretch, each small text) does not grow one anew
// from nothing, and it forgets its runs all at once. A table grown larger than this, by one very
// long item, is not kept, so that a call leaves little memory held on each thread.
constexpr size_t kMostKeptMemoBytes = size_t{2} << 20;

std::vector<std::unique_ptr<MemoTable>>& idle_memo_tables() {
  thread_local std::vector<std::unique_ptr<MemoTable>> tables;
  return tables;
}

// A parse's table ends with about one slot for every three of its tokens (over the corpus, from
// one in twelve to more than one a token), which hold half as many runs. A first table sized so,
// up to a bound, grows once at most, where one grown from nothing doubles again and again, each
// time over fresh pages.
constexpr size_t kTokensPerRun = 6;
constexpr size_t kMostRunsAhead = 4096;

MemoTable* memo_table_of_parse(size_t tokens) {
  std::vector<std::unique_ptr<MemoTable>>& idle = idle_memo_tables();
  MemoTable* table = nullptr;
  if (idle.empty()) {
    table = new MemoTable;
  } else {
    table = idle.back().release();
    idle.pop_back();
  }
  table->reserve(std::min(tokens / kTokensPerRun, kMostRunsAhead));
  return table;
}

}  // namespace

size_t idle_memo_bytes() {
  size_t bytes = 0;
  for (const std::unique_ptr<MemoTable>& table : idle_memo_tables()) bytes += table->bytes();
  return bytes;
}

ParserInput::ParserInput(std::span<const SpannedToken> tokens, kolva_syntax::Arena& arena, ParseMode mode,
                         size_t nesting_limit, bool remember, InterruptPoll interrupt)
    : arena(arena),
      first_token_(tokens.data()),
      end_token_(tokens.data() + tokens.size()),
      memo_(memo_table_of_parse(tokens.size())),
      cursor_{tokens.data(), tokens.size()},
      end_of_input_(end_of_input_span(tokens)),
      nesting_limit_(nesting_limit),
      stack_floor_(StackBudget::of_calling_thread().floor()),
      interrupt_(interrupt),
      mode_(mode),
      recording_(mode == ParseMode::Recording || mode == ParseMode::Reference),
      remembering_(remember),
      kept_(arena.mark()),
      // A probe reads no names.
      names_(mode == ParseMode::Probe ? nullptr : new NameSlot[kNameSlots]()) {}

ParserInput::~ParserInput() {
  if (memo_->bytes() > kMostKeptMemoBytes) {
    delete memo_;
    return;
  }
  memo_->clear();
  idle_memo_tables().emplace_back(memo_);
}

void ParserInput::FreeMarks::operator()(uint8_t* marks) const { std::free(marks); }

void ParserInput::allocate_marks() {
  const size_t count = static_cast<size_t>(end_token_ - first_token_) * kMarkLanes;
  marks_.reset(static_cast<uint8_t*>(std::calloc(count, 1)));
  if (marks_ == nullptr) throw std::bad_alloc();
}

void ParserInput::start_section() {
  memo_->clear();
  // No later reading goes back before the section, but one may have read past its start.
  const size_t from = position() * kMarkLanes;
  if (marked_to_ > from) {
    std::memset(marks_.get() + from, 0, marked_to_ - from);
    marked_to_ = from;
  }
  give_back_marks(from);
  arena.start_section();
  kept_ = arena.mark();
}

// The marks before a section are never read again: their pages go back to the system once they
// make a run worth the call, so that a long text's marks are not held whole until its end.
void ParserInput::give_back_marks(size_t before) {
  constexpr size_t kLeastGivenBack = size_t{256} << 10;
  if (marks_ == nullptr || before < marks_kept_from_ + kLeastGivenBack) return;
  kolva_syntax::give_back_whole_pages(marks_.get() + marks_kept_from_, before - marks_kept_from_);
  marks_kept_from_ = before;
}

void ParserInput::measure_levels(LevelMeter& meter) {
  meter_ = &meter;
  meter.floor = stack_floor_;
  nesting_limit_ = SIZE_MAX;
  stack_floor_ = UINTPTR_MAX;
}

bool ParserInput::stops_level(uintptr_t position) {
  if (meter_ == nullptr) return true;
  if (position < meter_->floor) {
    meter_->ran_out = true;
    return true;
  }
  meter_->lowest = std::min(meter_->lowest, position);
  meter_->deepest = std::max(meter_->deepest, nesting_);
  return false;
}

void ItemBuffer::reserve(size_t bytes) {
  capacity_ = std::max(bytes, 2 * capacity_ + 4096);
  auto data = std::make_unique_for_overwrite<std::byte[]>(capacity_);
  if (size_ != 0) std::memcpy(data.get(), data_.get(), size_);
  data_ = std::move(data);
}

void ParserInput::probe_kinds(std::initializer_list<TokenKind> kinds) {
  for (TokenKind kind : kinds) probe_kind(kind);
}

bool ParserInput::probe_as(const FirstSet& kinds) {
  if (kinds == FirstSet::all()) return false;
  first_->join(kinds);
  return true;
}

// A probe's input and the arena it builds in. A probe reads no token and keeps nothing it builds,
// so once it ends they serve the next probe on its thread, with the failure and notes it left
// cleared: learning the grammar's sets takes thousands of probes.
struct ParserInput::Probe::Held {
  kolva_syntax::Arena arena;
  ParserInput in{{}, arena, ParseMode::Probe};
  kolva_syntax::Arena::Mark start = arena.mark();
};

std::vector<std::unique_ptr<ParserInput::Probe::Held>>& ParserInput::Probe::idle() {
  // The idle memo tables are made first, so that they outlive these inputs, which give their
  // tables to them as they end: a thread may probe before it parses.
  static_cast<void>(idle_memo_tables());
  thread_local std::vector<std::unique_ptr<Held>> held;
  return held;
}

ParserInput::Probe::Probe() {
  std::vector<std::unique_ptr<Held>>& idle_inputs = idle();
  if (idle_inputs.empty()) {
    held_ = std::make_unique<Held>();
  } else {
    held_ = std::move(idle_inputs.back());
    idle_inputs.pop_back();
  }
  in_ = &held_->in;
}

ParserInput::Probe::~Probe() {
  in_->failure_ = RecordedError();
  in_->noted_.reset();
  in_->memo_->clear();
  held_->arena.release(held_->start);
  in_->kept_ = held_->start;
  idle().push_back(std::move(held_));
}

void ParserInput::Probe::start(FirstSet& set, bool recording) {
  in_->first_ = &set;
  in_->opaque_ = false;
  in_->recording_ = recording;
}

void ParserInput::fail_at_start(const FailureAtStart& failure) {
  if (failure.notes) {
    fail();
    expectations_.expect_all(failure_, failure.noted);
    note_failure();
  }
  fail();
  expectations_.expect_all(failure_, failure.expected);
}

void ParserInput::locate(VerboseError& error) const {
  error.expected.clear();
  if (cursor_.remaining != 0) {
    error.found = cursor_.next->token();
    error.span = cursor_.next->span;
  } else {
    error.found.reset();
    error.span = end_of_input_;
  }
}

RecordedError& ParserInput::borrow_error() {
  if (free_errors_.empty()) return *lent_errors_.emplace_back(std::make_unique<RecordedError>());
  RecordedError& error = *free_errors_.back();
  free_errors_.pop_back();
  return error;
}

void ParserInput::return_error(RecordedError& error) {
  error = RecordedError();
  free_errors_.push_back(&error);
}

ParseError ParserInput::take_failure(Failure failure) {
  ParseError error{failure.mode, ParserInput::failure()};
  failure_ = RecordedError();
  return error;
}

const std::optional<VerboseError> ParserInput::noted_error() {
  if (!noted_) return std::nullopt;
  return expectations_.error_of(*noted_, end_of_input_);
}

std::optional<RecordedError> ParserInput::take_noted_error() {
  std::optional<RecordedError> noted;
  std::swap(noted, noted_);
  return noted;
}

void ParserInput::note(RecordedError&& error) {
  if (noted_.has_value()) {
    expectations_.merge(*noted_, std::move(error));
  } else {
    noted_.emplace(std::move(error));
  }
}

Failure NestingGuard::fail() const {
  const Failure failure = in_.fail(ParseError::Mode::Cut);
  in_.expect(Expectation::of_label(kTooDeeplyNestedLabel));
  return failure;
}

Parsed<const SpannedToken*> next_token(ParserInput& in, const Token& pattern) {
  const SpannedToken* token = in.next_of(pattern.kind);
  if (token == nullptr || !(*token == pattern)) return in.fail();
  in.advance();
  return token;
}

// ---- the memo table

void MemoTable::grow() { grow_to(capacity_ == 0 ? kFirstCapacity : capacity_ * 2); }

void MemoTable::reserve(size_t runs) {
  const size_t capacity = std::max(kFirstCapacity, std::bit_ceil(runs * 2));
  if (capacity > capacity_) grow_to(capacity);
}

void MemoTable::grow_to(size_t capacity) {
  const size_t old_capacity = capacity_;
  std::unique_ptr<Slot[]> old = std::move(slots_);
  capacity_ = capacity;
  shift_ = 64 - static_cast<unsigned>(std::countr_zero(capacity_));
  // Only the generation tells an empty slot, and 0 is none: what else a slot holds is written
  // when it is taken. Every slot's page is written here, so a fresh table's come in at once.
  slots_ = std::make_unique_for_overwrite<Slot[]>(capacity_);
  kolva_syntax::fault_in(slots_.get(), capacity_ * sizeof(Slot));
  for (size_t i = 0; i < capacity_; ++i) slots_[i].entry.generation = 0;
  const uint32_t live = generation_;
  generation_ = 1;
  used_ = 0;
  for (size_t i = 0; i < old_capacity; ++i) {
    if (old[i].entry.generation != live) continue;
    Slot* slot = slot_of(old[i].key, old[i].parser);
    *slot = old[i];
    slot->entry.generation = generation_;
    ++used_;
  }
}

RecordedError* set_notes_aside(ParserInput& in) {
  std::optional<RecordedError> noted = in.take_noted_error();
  if (!noted) return nullptr;
  RecordedError& before = in.borrow_error();
  std::swap(before, *noted);
  return &before;
}

void restore_notes(ParserInput& in, RecordedError* before, bool keep) {
  std::optional<RecordedError> own = in.take_noted_error();
  if (before != nullptr) {
    in.note(std::move(*before));
    in.return_error(*before);
  }
  if (keep && own) in.note(std::move(*own));
}

uint32_t keep_recorded_errors(ParserInput& in, RecordedError* before, bool failed) {
  MemoErrors errors{{}, in.take_noted_error()};
  if (before != nullptr) {
    in.note(std::move(*before));
    in.return_error(*before);
  }
  if (errors.noted) in.note(RecordedError(*errors.noted));
  if (failed) errors.failure = in.recorded_failure();
  return in.memo().keep_errors(std::move(errors));
}

uint32_t MemoTable::keep_errors(MemoErrors&& errors) {
  errors_.push_back(std::move(errors));
  return static_cast<uint32_t>(errors_.size() - 1);
}

void MemoTable::clear() {
  used_ = 0;
  errors_.clear();
  // Every slot of an older generation reads as empty; on the rare wrap the slots are wiped.
  if (++generation_ == 0) {
    for (size_t i = 0; i < capacity_; ++i) slots_[i].entry.generation = 0;
    generation_ = 1;
  }
}

}  // namespace kolva_parser

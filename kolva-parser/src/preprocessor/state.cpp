/*
 * Stores what the directives of a call set and turns byte offsets into line numbers. Macro
 * definitions sit in definition order in one vector, chained by index for each name, and removed
 * ones are dropped in bulk. Each file has its own line index, which counts breaks in the text when
 * the state holds it and otherwise uses the break offsets noted from tokens. The main source must
 * be set before its file's first line query or noted break, because creating the index fixes the
 * way of counting.
 */
#include "kolva-parser/src/preprocessor/state.hpp"

#include <algorithm>
#include <charconv>

#include "kolva-parser/src/preprocessor/text_macro.hpp"

namespace kolva_parser::preprocessor {

// ---- DefineTable --------------------------------------------------------------------------------

void DefineTable::append(Define define) {
  const auto index = static_cast<uint32_t>(entries_.size());
  // Taken before the move below; the view does not depend on the moved Define.
  const std::string_view name = define.name;
  entries_.push_back(Entry{std::move(define), kNoEntry, true});
  auto [chain, fresh] = by_name_.try_emplace(name, Chain{index, index});
  if (fresh) return;
  entries_[chain->second.last].next_of_name = index;
  chain->second.last = index;
}

// Kills the whole chain, so a name still in the index has only live entries and find need not test
// for them. Dead entries keep their slots, since the other chains refer to entries by position.
bool DefineTable::remove(std::string_view name) {
  auto it = by_name_.find(name);
  if (it == by_name_.end()) return false;
  for (uint32_t index = it->second.first; index != kNoEntry; index = entries_[index].next_of_name) {
    entries_[index].live = false;
    entries_[index].define.body = DefineBody::empty();
    ++removed_;
  }
  by_name_.erase(it);
  // Compacting once the dead outnumber the living keeps redefinitions amortised constant.
  if (removed_ > 64 && removed_ * 2 > entries_.size()) compact();
  return true;
}

void DefineTable::clear() {
  entries_.clear();
  by_name_.clear();
  removed_ = 0;
}

const Define* DefineTable::find(std::string_view name) const {
  auto it = by_name_.find(name);
  return it == by_name_.end() ? nullptr : &entries_[it->second.first].define;
}

// Positions shift, so the survivors are appended afresh, which rebuilds the chains and keeps
// definition order. Pointers from find do not outlive this.
void DefineTable::compact() {
  std::vector<Entry> entries = std::move(entries_);
  entries_.clear();
  entries_.reserve(entries.size() - removed_);
  by_name_.clear();
  removed_ = 0;
  for (Entry& e : entries) {
    if (e.live) append(std::move(e.define));
  }
}

// ---- LineIndex ----------------------------------------------------------------------------------

namespace {

// Counted a block at a time in byte-wide tallies, which the compiler keeps in vector registers.
size_t count_breaks(std::string_view text) {
  constexpr size_t kBlock = 240;  // a multiple of 16 that a byte tally cannot pass
  size_t count = 0;
  const char* p = text.data();
  for (size_t left = text.size(); left != 0;) {
    const size_t block = std::min(left, kBlock);
    uint8_t in_block = 0;
    for (size_t i = 0; i < block; ++i) in_block += p[i] == '\n';
    count += in_block;
    p += block;
    left -= block;
  }
  return count;
}

}  // namespace

uint64_t LineIndex::line_of(size_t offset) {
  if (counts) {
    offset = std::min(offset, text.size());
    if (offset >= at) {
      line_at += count_breaks(text.substr(at, offset - at));
    } else {
      line_at -= count_breaks(text.substr(offset, at - offset));
    }
    at = offset;
    return line_at;
  }
  if (!sorted) {
    std::sort(breaks.begin(), breaks.end());
    // A break noted twice must count once.
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
    sorted = true;
  }
  return 1 + static_cast<uint64_t>(std::lower_bound(breaks.begin(), breaks.end(), offset) - breaks.begin());
}

// ---- PreprocessorState --------------------------------------------------------------------------

PreprocessorState::PreprocessorState(std::vector<std::string_view> include_paths, std::vector<Define> defines)
    : include_paths_(std::move(include_paths)) {
  for (Define& d : defines) defines_.append(std::move(d));
}

// Defined here because destroying the unique_ptr elements needs MacroUseBuffers complete, and the
// header only declares it.
PreprocessorState::~PreprocessorState() = default;

// Adds without replacing: while an earlier definition of the name is live, lookups still return
// that one.
void PreprocessorState::define(std::string_view name, const Span& span, DefineBody body) {
  defines_.append(Define{name, span, std::move(body)});
}

std::optional<Span> PreprocessorState::get_define_decl(std::string_view name) const {
  const Define* d = defines_.find(name);
  if (d == nullptr) return std::nullopt;
  return d->span;
}

bool PreprocessorState::only_warnings() const {
  return std::all_of(errors_.begin(), errors_.end(), [](const PreprocessorError& e) { return e.is_warning(); });
}

// Appends the defaults as new records at this span, so earlier records stay. Macro definitions are
// untouched.
void PreprocessorState::reset_all(const Span& span) {
  timescales_.push_back(Timescale{span, TimescaleMagnitude::One, TimescaleUnit::Ns, TimescaleMagnitude::One,
                                  TimescaleUnit::Ns});
  default_nettypes_.push_back({DefaultNettype::Wire, span});
  unconnected_drives_.push_back({UnconnectedDrive::None, span});
  cell_defines_.push_back({false, span});
}

void PreprocessorState::set_main_source(std::string_view file, std::string_view text) {
  main_file_ = file;
  main_text_ = text;
}

std::optional<std::string_view> PreprocessorState::file_text(std::string_view file) const {
  if (auto it = files_.find(file); it != files_.end()) return it->second;
  if (main_text_ && file == main_file_) return main_text_;
  return std::nullopt;
}

std::optional<std::string_view> PreprocessorState::get_slice(const Span& span) const {
  auto text = file_text(span.file);
  // Checking the order first keeps the length below from wrapping; an empty range gives an empty
  // slice.
  if (!text || span.bytes.start > span.bytes.end || span.bytes.end > text->size()) return std::nullopt;
  return text->substr(span.bytes.start, span.bytes.end - span.bytes.start);
}

const std::pair<const std::string_view, std::string_view>* PreprocessorState::find_file(std::string_view path) const {
  auto it = files_.find(path);
  return it == files_.end() ? nullptr : &*it;
}

uint64_t PreprocessorState::line_of(const Span& span) {
  auto [it, fresh] = lines_.try_emplace(span.file);
  LineIndex& index = it->second;
  if (fresh) {
    if (auto text = file_text(span.file)) {
      index.counts = true;
      index.text = *text;
    }
  }
  return index.line_of(span.bytes.end);
}

void PreprocessorState::note_line_break(const Span& newline) {
  if (file_text(newline.file)) return;
  LineIndex& index = lines_[newline.file];
  // A break token stands for the "\n" that ends it; out-of-order spans from the caller are sorted
  // when a line is next asked for.
  const size_t at = newline.bytes.end > 0 ? newline.bytes.end - 1 : 0;
  // An equal offset also clears the flag, so that the next query removes the duplicate.
  if (!index.breaks.empty() && at <= index.breaks.back()) index.sorted = false;
  index.breaks.push_back(at);
}

void PreprocessorState::add_line_directive(std::string_view file_name, uint64_t line, const Span& span) {
  line_directives_.push_back(LineDirective{file_name, span, line, line_of(span)});
}

namespace {

// Searches from the newest record back, so it relies on directives being added in reading order.
const LineDirective* latest_directive_before(const std::vector<LineDirective>& directives, const Span& span) {
  for (auto it = directives.rbegin(); it != directives.rend(); ++it) {
    if (it->span.file == span.file && it->span.bytes.start < span.bytes.start) return &*it;
  }
  return nullptr;
}

}  // namespace

std::string_view PreprocessorState::get_line_directive_file(const Span& span) const {
  const LineDirective* d = latest_directive_before(line_directives_, span);
  return d != nullptr ? d->file_name : span.file;
}

std::string_view PreprocessorState::get_line_directive_line(const Span& span, PreprocessorCache& cache) {
  uint64_t line = line_of(span);
  if (const LineDirective* d = latest_directive_before(line_directives_, span)) {
    line = d->line + line - d->directive_line - 1;  // wraps modulo 2^64 by design
  }
  // A 64-bit number has at most 20 digits, so the conversion cannot run out of room.
  char digits[24];
  auto end = std::to_chars(digits, digits + sizeof digits, line).ptr;
  return cache.retain_string(std::string_view(digits, static_cast<size_t>(end - digits)));
}

}  // namespace kolva_parser::preprocessor

#include "kolva-parser/src/parser/stretches.hpp"

#include <array>
#include <atomic>
#include <cstdint>
#include <initializer_list>

#include "kolva-parser/src/parser/source_text/system_verilog_source_text.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/source_text/system_verilog_source_text.hpp"

namespace kolva_parser {

namespace {

using kolva_syntax::Arena;

TokenKind kind_at(std::span<const SpannedToken> tokens, size_t i) {
  return i < tokens.size() ? tokens[i].kind() : TokenKind::Error;
}

bool is_kind_of(TokenKind kind, std::initializer_list<TokenKind> kinds) {
  return is_one_of(static_cast<size_t>(kind), kinds);
}

// Whether `kind` is the keyword of a unit that may stand as a description.
bool unit_keyword(TokenKind kind) {
  using K = TokenKind;
  return is_kind_of(kind, {K::Module, K::Macromodule, K::Interface, K::Program, K::Package, K::Class, K::Primitive,
                           K::Config, K::Checker});
}

// Whether `kind` is the end keyword of such a unit.
bool closes_unit(TokenKind kind) {
  using K = TokenKind;
  return is_kind_of(kind, {K::Endmodule, K::Endinterface, K::Endprogram, K::Endpackage, K::Endclass, K::Endprimitive,
                           K::Endconfig, K::Endchecker});
}

// Whether a token of `kind` may end what stands before a description: a declaration's
// semicolon, an end keyword, or the label after one.
bool ends_declaration(TokenKind kind) {
  using K = TokenKind;
  return closes_unit(kind) || is_kind_of(kind, kNameKinds) ||
         is_kind_of(kind, {K::SColon, K::Endfunction, K::Endtask, K::Endgroup, K::Endproperty, K::Endsequence});
}

// Whether the unit keyword at `i` opens a unit that an end keyword closes. The forms without one
// (an extern header, a forward typedef, a virtual interface type) do not count, and an interface
// class counts at its class.
bool opens_unit(std::span<const SpannedToken> tokens, size_t i) {
  const TokenKind kind = tokens[i].kind();
  const TokenKind before = i > 0 ? tokens[i - 1].kind() : TokenKind::Error;
  if (kind == TokenKind::Class) return before != TokenKind::Typedef;
  if (kind == TokenKind::Interface && kind_at(tokens, i + 1) == TokenKind::Class) return false;
  return before != TokenKind::Extern && before != TokenKind::Virtual;
}

// Whether a description likely begins at `i`, given that no unit is open there.
bool begins_description(std::span<const SpannedToken> tokens, size_t i) {
  if (i == 0 || !ends_declaration(tokens[i - 1].kind())) return false;
  const TokenKind next = kind_at(tokens, i + 1);
  switch (tokens[i].kind()) {
    case TokenKind::Virtual:
      return next == TokenKind::Class;
    case TokenKind::Extern:
      return unit_keyword(next);
    case TokenKind::Paren:
      return next == TokenKind::Star;
    default:
      return unit_keyword(tokens[i].kind());
  }
}

// What the scan for description starts asks of every token's kind, looked up once per token: the
// tests above walk lists of kinds.
enum KindRole : uint8_t { kUnitKeyword = 1, kClosesUnit = 2, kOpensParen = 4, kClosesParen = 8 };

const std::array<uint8_t, kTokenKindCount>& kind_roles() {
  static const std::array<uint8_t, kTokenKindCount> roles = [] {
    std::array<uint8_t, kTokenKindCount> out{};
    for (size_t k = 0; k < kTokenKindCount; ++k) {
      const auto kind = static_cast<TokenKind>(k);
      out[k] = static_cast<uint8_t>((unit_keyword(kind) ? kUnitKeyword : 0) | (closes_unit(kind) ? kClosesUnit : 0) |
                                    (kind == TokenKind::Paren ? kOpensParen : 0) |
                                    (kind == TokenKind::EParen ? kClosesParen : 0));
    }
    return out;
  }();
  return roles;
}

enum class Ending : uint8_t { Unread, Met, Missed, Failed };

constexpr size_t kNoStart = SIZE_MAX;

// One stretch of the text and what reading it gave.
struct Stretch {
  std::span<const SpannedToken> tokens;
  size_t index = 0;
  size_t begin = 0;
  size_t end = 0;
  size_t nesting_limit = 0;
  bool remember = true;
  // The first stretch of all that did not meet the next: those after it need not be read on.
  std::atomic<size_t>* first_unmet = nullptr;
  Arena arena;
  kolva_syntax::TimeunitsDeclaration* timeunits = nullptr;
  std::vector<kolva_syntax::Description*> descriptions;
  // Where the last description read began, and the one before it, or nothing read.
  size_t last_start = kNoStart;
  size_t start_before_last = kNoStart;
  Ending ending = Ending::Unread;
  // Takes what the stretch reads, where it is the whole text.
  DescriptionSink* sink = nullptr;
  UnitItems unit_items;
};

// Lowers `first` to `index` unless it is lower already.
void lower(std::atomic<size_t>& first, size_t index) {
  size_t seen = first.load();
  while (index < seen && !first.compare_exchange_weak(seen, index)) {
  }
}

// Reads the descriptions of the stretch as the fast pass reads source text, its head first in
// the first stretch, until it reaches the next stretch or passes it, or a stretch before it has
// not met its next. Each description's records lie in a section of the arena of their own.
Ending read_descriptions(ParserInput& in, Stretch& stretch) {
  if (stretch.begin == 0) {
    const Parsed<kolva_syntax::TimeunitsDeclaration*> head = source_text_head(in);
    if (!head) return Ending::Failed;
    stretch.timeunits = *head;
    if (stretch.sink != nullptr) stretch.sink->head(*head, in.arena);
  }
  while (in.position() < stretch.end) {
    if (stretch.first_unmet->load(std::memory_order_relaxed) < stretch.index) return Ending::Unread;
    in.start_section();
    stretch.unit_items.start_description();
    stretch.start_before_last = stretch.last_start;
    stretch.last_start = in.position();
    const Parsed<kolva_syntax::Description*> description = source_text_description(in);
    if (!description) return Ending::Failed;
    stretch.descriptions.push_back(*description);
    if (stretch.sink != nullptr) stretch.sink->description(*description, stretch.last_start, in.arena);
  }
  return in.position() == stretch.end ? Ending::Met : Ending::Missed;
}

// Reads the stretch on the thread that runs it, polling the call's interrupt as that thread may.
void read_stretch(Stretch& stretch, Interrupt* interrupt) {
  ParserInput in(stretch.tokens, stretch.arena, ParseMode::Fast, stretch.nesting_limit, stretch.remember,
                 InterruptPoll(interrupt, !on_worker_thread()));
  in.set_unit_items(&stretch.unit_items);
  in.reset(Cursor{stretch.tokens.data() + stretch.begin, stretch.tokens.size() - stretch.begin});
  stretch.ending = read_descriptions(in, stretch);
}

// Reads one of several stretches. Whatever a reading throws but the interrupt (memory running
// out), the reading of the whole text meets again and passes on; here it leaves the stretch
// unread.
void read_one_of_stretches(Stretch& stretch, Interrupt* interrupt) {
  try {
    read_stretch(stretch, interrupt);
  } catch (const Interrupted&) {
    throw;
  } catch (...) {
    stretch.ending = Ending::Unread;
  }
  if (stretch.ending != Ending::Met) lower(*stretch.first_unmet, stretch.index);
  // The unused rest of the stretch's last block, most of a huge page once touched, would be held
  // for every stretch at once.
  stretch.arena.give_back_rest();
}

// The restart of the whole text's reading, which fails in stretch `k` of `stretches`, all before
// it met: the start of the description before the failing one, which may lie in the stretch
// before, or the first token where the failing one is the first or the head fails.
size_t restart(const std::vector<Stretch>& stretches, size_t k) {
  const Stretch& failing = stretches[k];
  if (failing.last_start == kNoStart) return 0;
  if (failing.start_before_last != kNoStart) return failing.start_before_last;
  return k == 0 || stretches[k - 1].last_start == kNoStart ? 0 : stretches[k - 1].last_start;
}

}  // namespace

std::vector<size_t> description_starts(std::span<const SpannedToken> tokens, size_t count) {
  std::vector<size_t> cuts;
  if (count < 2) return cuts;
  const std::array<uint8_t, kTokenKindCount>& roles = kind_roles();
  size_t units = 0;
  size_t parens = 0;
  size_t next = tokens.size() / count;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (i >= next && units == 0 && parens == 0 && begins_description(tokens, i)) {
      cuts.push_back(i);
      if (cuts.size() + 1 == count) break;
      next = tokens.size() / count * (cuts.size() + 1);
    }
    const uint8_t role = roles[static_cast<size_t>(tokens[i].kind())];
    if (role == 0) [[likely]] continue;
    if ((role & kOpensParen) != 0) {
      ++parens;
    } else if ((role & kClosesParen) != 0) {
      parens -= parens != 0;
    } else if (parens == 0 && (role & kUnitKeyword) != 0 && opens_unit(tokens, i)) {
      ++units;
    } else if ((role & kClosesUnit) != 0) {
      units -= units != 0;
    }
  }
  return cuts;
}

StretchReading read_in_stretches(std::span<const SpannedToken> tokens, Arena& arena, const std::vector<size_t>& cuts,
                                 size_t nesting_limit, bool remember, WorkerPool& pool, DescriptionSink* sink) {
  std::vector<Stretch> stretches(cuts.size() + 1);
  std::atomic<size_t> first_unmet = stretches.size();
  for (size_t k = 0; k < stretches.size(); ++k) {
    Stretch& stretch = stretches[k];
    stretch.tokens = tokens;
    stretch.index = k;
    stretch.begin = k == 0 ? 0 : cuts[k - 1];
    stretch.end = k < cuts.size() ? cuts[k] : tokens.size();
    stretch.nesting_limit = nesting_limit;
    stretch.remember = remember;
    stretch.first_unmet = &first_unmet;
  }
  Interrupt* interrupt = pool.interrupt();
  if (stretches.size() == 1) {
    stretches[0].sink = sink;
    read_stretch(stretches[0], interrupt);
  } else {
    WorkerJob job(pool, stretches.size() - 1,
                  [&](size_t part) { read_one_of_stretches(stretches[part + 1], interrupt); });
    read_one_of_stretches(stretches[0], interrupt);
    job.finish();
  }
  // The whole text's reading reaches each stretch's start as long as those before met.
  for (size_t k = 0; k < stretches.size(); ++k) {
    if (stretches[k].ending == Ending::Failed) {
      const size_t failing = stretches[k].last_start == kNoStart ? 0 : stretches[k].last_start;
      // The sink took every description before the failing one, the last from the restart on.
      const size_t released = stretches[k].sink != nullptr && stretches[k].start_before_last != kNoStart
                                  ? stretches[k].start_before_last
                                  : 0;
      StretchReading reading{nullptr, true, restart(stretches, k), failing, released};
      for (size_t read = 0; read <= k; ++read) reading.unit_items.add(std::move(stretches[read].unit_items));
      return reading;
    }
    if (stretches[k].ending != Ending::Met) return StretchReading{};
  }
  std::vector<kolva_syntax::Description*> descriptions;
  for (Stretch& stretch : stretches) {
    descriptions.insert(descriptions.end(), stretch.descriptions.begin(), stretch.descriptions.end());
    arena.adopt(std::move(stretch.arena));
  }
  return StretchReading{arena.make<kolva_syntax::SourceText>(kolva_syntax::TokenList{nullptr, 0},
                                                             stretches[0].timeunits, arena.list(descriptions)),
                        false};
}

StretchReading read_fast(std::span<const SpannedToken> tokens, Arena& arena, size_t stretches, size_t nesting_limit,
                         bool remember, WorkerPool& pool, DescriptionSink* sink) {
  const std::vector<size_t> cuts = description_starts(tokens, stretches);
  if (cuts.empty()) return read_in_stretches(tokens, arena, {}, nesting_limit, remember, pool, sink);
  StretchReading split = read_in_stretches(tokens, arena, cuts, nesting_limit, remember, pool);
  // Stretches that did not meet tell nothing of the whole text's pass, but where one failed.
  if (split.source_text != nullptr || split.fails) return split;
  return read_in_stretches(tokens, arena, {}, nesting_limit, remember, pool, sink);
}

}  // namespace kolva_parser

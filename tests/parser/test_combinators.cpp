// Token matching, optional parts, repetitions and choices on small token streams.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/general/identifiers.hpp"
#include "kolva-parser/src/parser/memo.hpp"
#include "kolva-parser/src/parser/passes.hpp"
#include "kolva-parser/src/parser/source_text/system_verilog_source_text.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "tests/parser/parse_fixture.hpp"

namespace kolva_parser {
namespace {

using kolva_syntax::Metadata;
using namespace testing;

// Runs single combinators over hand-made streams of a few tokens and checks what a call returns,
// where it leaves the input and which failure it records. Failures live in two places of the
// shared ParserInput: failure() holds the one a parser returned with, noted_error() the one of a
// part given up while the parse went on. Small productions defined between the tests are handed to
// the combinators as parameters, and one table of them serves both probe tests. The last tests
// turn to what outlives a single step: the final outcome, the memo tables and the shared
// identifier records.
constexpr TokenKind kSemi = TokenKind::SColon;

TEST(Token, MatchesAndPointsAtTheTokensWholeSpan) {
  kolva_syntax::Arena arena;
  const kolva_syntax::Span use{"top.sv", {100, 105}};
  const kolva_syntax::Span directive{"top.sv", {0, 8}};
  const std::vector<SpannedToken> tokens{spanned(kw(kSemi), {"top.sv", {100, 105}, &use, &directive}), spanned(id("x"), {})};
  ParserInput in(tokens, arena);
  const Parsed<Metadata> semi = token(in, kSemi);
  ASSERT_TRUE(semi);
  // Addresses are compared, not contents: the result refers to the span inside the token list, so
  // the list has to outlive it.
  EXPECT_EQ(semi->span, &tokens[0].span);
  EXPECT_EQ(semi->get().expanded_from, &use);
  EXPECT_EQ(semi->get().included_from, &directive);
  EXPECT_EQ(in.current(), &tokens[1]);
}

TEST(Token, TextKindsMatchOnTheirText) {
  // The last token has the same text as the first but another kind, so text and kind are each
  // tested alone.
  Stream s({id("a"), id("b"), Token{TokenKind::EscapedIdentifier, "a"}});
  EXPECT_TRUE(token(s.in, id("a")));
  // The first match moved on to `b`, which has the right kind and the wrong text.
  EXPECT_FALSE(token(s.in, id("a")));
  s.in.advance();
  EXPECT_FALSE(token(s.in, id("a")));
  // One step came from the match and one from advance(); the two failed matches consumed nothing.
  EXPECT_EQ(s.position(), 2u);
}

TEST(Token, AtEndOfInputExpectsTheTokenAtTheEnd) {
  Stream s({id("a")});
  s.in.advance();
  const Parsed<Metadata> semi = token(s.in, kSemi);
  ASSERT_FALSE(semi);
  EXPECT_FALSE(semi.is_cut());
  // An empty `found` is how a failure says that the input had ended.
  EXPECT_FALSE(s.in.failure().found.has_value());
  EXPECT_EQ(expected(s.in.failure()), Strings{"SColon"});
  // With no token to point at, the failure is placed at byte 1, just behind the one-letter token
  // `a`.
  EXPECT_EQ(s.in.failure().span.bytes.start, 1u);
}

TEST(OptionalToken, AbsentTokenIsNotedAndNothingConsumed) {
  Stream s({id("x")});
  const Parsed<Metadata> semi = optional_token(s.in, kSemi);
  ASSERT_TRUE(semi);
  // Success alone does not mean that the token was there: a null span marks it as absent.
  EXPECT_EQ(semi->span, nullptr);
  EXPECT_EQ(s.position(), 0u);
  ASSERT_TRUE(s.in.noted_error());
  EXPECT_EQ(s.in.noted_error()->found->text(), "x");
  EXPECT_EQ(expected(*s.in.noted_error()), Strings{"SColon"});
}

// a b ;
Parsed<Metadata> a_b_semicolon(ParserInput& in) {
  // Nothing here resets the input when a later token is missing; giving back `a` and `b` is left
  // to the combinator that runs this parser.
  KOLVA_TRY(a, token(in, id("a")));
  KOLVA_TRY(b, token(in, id("b")));
  return token(in, kSemi);
}

TEST(OptNote, PartlyMatchedPartIsUndoneAndItsFailureNoted) {
  Stream s({id("a"), id("b"), id("c")});
  const Parsed<Metadata> part = opt_note(s.in, a_b_semicolon);
  ASSERT_TRUE(part);
  EXPECT_EQ(part->span, nullptr);
  EXPECT_EQ(s.position(), 0u);
  // The cursor is back at 0, but the note keeps the place of the failure: `c`, token 2, stands
  // where the semicolon was expected.
  EXPECT_EQ(s.index_of(*s.in.noted_error()), 2);
}

TEST(OptNote, NotesAtOneTokenJoinInOrder) {
  Stream s({id("x")});
  (void)optional_token(s.in, kSemi);
  (void)optional_token(s.in, TokenKind::Comma);
  EXPECT_EQ(expected(*s.in.noted_error()), (Strings{"SColon", "Comma"}));
}

TEST(OptNote, LaterNoteIsNotReplacedByAnEarlierOne) {
  Stream s({id("a"), id("b"), id("c")});
  (void)opt_note(s.in, a_b_semicolon);
  (void)optional_token(s.in, kSemi);
  // Both attempts expect the semicolon, so only the index tells which note was kept: 2 from the
  // first call, not 0 from the second.
  EXPECT_EQ(s.index_of(*s.in.noted_error()), 2);
  EXPECT_EQ(expected(*s.in.noted_error()), Strings{"SColon"});
}

Parsed<Metadata> identifier_token(ParserInput& in) {
  const SpannedToken* next = in.current();
  // current() is null at the end of input, so that test must come before kind(). Escaped
  // identifiers are refused too, and a refusal consumes nothing.
  if (next == nullptr || next->kind() != TokenKind::SimpleIdentifier) return in.fail();
  in.advance();
  return Metadata{&next->span};
}

TEST(FoldRepeat, ItemsInOrderAndTheEndingFailureNoted) {
  Stream s({id("a"), id("b"), id("c"), kw(kSemi)});
  const Parsed<kolva_syntax::List<Metadata>> items = fold_repeat0_(s.in, identifier_token);
  ASSERT_TRUE(items);
  ASSERT_EQ(items->size(), 3u);
  // Byte 20 is where the third token of the stream starts, which shows that the items were
  // appended in reading order.
  EXPECT_EQ((*items)[2].get().bytes.start, 20u);
  EXPECT_EQ(s.position(), 3u);
  // The semicolon ends the repetition without making it fail; the failed fourth attempt is kept as
  // a note at token 3.
  EXPECT_EQ(s.index_of(*s.in.noted_error()), 3);
}

TEST(FoldRepeat, NoItemGivesAnEmptyListAndNotesWhy) {
  Stream s({kw(kSemi)});
  const Parsed<kolva_syntax::List<Metadata>> items = fold_repeat0_(s.in, a_b_semicolon);
  ASSERT_TRUE(items);
  EXPECT_TRUE(items->empty());
  EXPECT_EQ(s.index_of(*s.in.noted_error()), 0);
}

// Succeeds on a period as often as it is asked, since peeking leaves the cursor where it was.
Parsed<Metadata> consumes_nothing(ParserInput& in) { return peek_token(in, TokenKind::Period); }

// Gives the repetition a name of its own, so that it can be a template argument of choice and a
// parser argument of the other combinators.
Parsed<kolva_syntax::List<Metadata>> repeat_without_progress(ParserInput& in) {
  return fold_repeat0_(in, consumes_nothing);
}

// Stands second in a choice behind a cut: if the choice went on to it, the result would no longer
// be a cut.
Parsed<kolva_syntax::List<Metadata>> backtracks(ParserInput& in) { return in.fail(); }

TEST(FoldRepeat, ItemWithoutProgressCutsThroughChoicesAndOptionalParts) {
  Stream s({kw(TokenKind::Period)});
  const Parsed<kolva_syntax::List<Metadata>> chosen = choice<repeat_without_progress, backtracks>(s.in);
  // An item that succeeds without moving would repeat for ever, so the repetition fails with a
  // cut. The choice must hand that on instead of trying its next alternative.
  ASSERT_TRUE(chosen.is_cut());
  EXPECT_EQ(s.index_of(s.in.failure()), 0);
  // No other token would have helped, so the failure names none.
  EXPECT_TRUE(s.in.failure().expected.empty());
  EXPECT_TRUE(opt_note(s.in, repeat_without_progress).is_cut());
  // A cut is no absent part: opt_note returns it and leaves no note behind.
  EXPECT_FALSE(s.in.noted_error());
}

TEST(OptTokenItem, ACutInTheItemPassesOn) {
  Stream s({kw(TokenKind::Eq), kw(TokenKind::Period)});
  // The `Eq` token matches, so the item runs on the period and cuts there. The pair must not then
  // be treated as merely absent.
  EXPECT_TRUE(opt_token_item(s.in, TokenKind::Eq, repeat_without_progress).is_cut());
  EXPECT_FALSE(s.in.noted_error());
}

TEST(TokenChoice, FailureExpectsEveryKindInOrder) {
  Stream s({kw(TokenKind::If), kw(TokenKind::Casez)});
  // The order of this list fixes both the order of the expectations and the index of a match.
  // Being a named variable, it keeps its array alive for both calls.
  const std::initializer_list<TokenKind> kinds{TokenKind::Case, TokenKind::Casez, TokenKind::Casex};
  EXPECT_FALSE(token_choice(s.in, kinds));
  EXPECT_EQ(expected(s.in.failure()), (Strings{"Case", "Casez", "Casex"}));
  s.in.advance();
  const Parsed<TokenMatch> matched = token_choice(s.in, kinds);
  ASSERT_TRUE(matched);
  // Counted from 0 in `kinds`, so Casez, the second entry, gives 1.
  EXPECT_EQ(matched->index, 1);
}

// a b c d e
Parsed<Metadata> five_names(ParserInput& in) {
  // A mismatch leaves the function from inside the loop with the earlier names consumed: on `a b c
  // d z` four are taken and `e` is missed at token 4.
  for (const char* name : {"a", "b", "c", "d"}) {
    KOLVA_TRY(step, token(in, id(name)));
  }
  return token(in, id("e"));
}

// Shares its first token with a_then_y and five_names, so that the alternatives of a choice fail
// only after they have consumed something.
Parsed<Metadata> a_then_x(ParserInput& in) {
  KOLVA_TRY(a, token(in, id("a")));
  return token(in, id("x"));
}

Parsed<Metadata> a_then_y(ParserInput& in) {
  KOLVA_TRY(a, token(in, id("a")));
  return token(in, id("y"));
}

TEST(Choice, EqualPositionsJoinInTryOrder) {
  Stream s({id("a"), id("b")});
  EXPECT_FALSE((choice<a_then_x, a_then_y>(s.in)));
  EXPECT_EQ(s.index_of(s.in.failure()), 1);
  // Both alternatives take `a` and fail on `b`, token 1, so neither got further and their
  // expectations are joined.
  EXPECT_EQ(expected(s.in.failure()), (Strings{"x", "y"}));
}

TEST(Choice, FurthestWinsWhateverTheOrder) {
  Stream s({id("a"), id("b"), id("c"), id("d"), id("z")});
  EXPECT_FALSE((choice<a_then_x, five_names>(s.in)));
  // The second alternative got further: its error is returned whole.
  EXPECT_EQ(s.index_of(s.in.failure()), 4);
  EXPECT_EQ(expected(s.in.failure()), Strings{"e"});
}

TEST(Choice, AnAlternativeStartsAgainWhereTheChoiceBegan) {
  // a_then_x consumes `a` before it fails; a_then_y must read that `a` again.
  Stream s({id("a"), id("y")});
  EXPECT_TRUE((choice<a_then_x, a_then_y, five_names>(s.in)));
  EXPECT_EQ(s.position(), 2u);
}

// Small productions for probing: what a probe learns of each, with what it reaches learnt once.
Parsed<Metadata> module_keyword(ParserInput& in) { return token(in, TokenKind::Module); }
Parsed<Metadata> interface_keyword(ParserInput& in) { return token(in, TokenKind::Interface); }
// Succeeds without looking at the input, so it can stand before any token and before the end.
Parsed<Metadata> no_token(ParserInput&) { return Metadata{nullptr}; }
Parsed<Metadata> module_or_interface(ParserInput& in) { return choice<module_keyword, interface_keyword>(in); }
Parsed<Metadata> remembered_module_or_interface(ParserInput& in) { return remembered<module_or_interface>(in); }
Parsed<Metadata> optional_module_then_semicolon(ParserInput& in) {
  // The part may be missing, so the production can begin with the semicolon as well as with the
  // module keyword.
  KOLVA_TRY(module, opt_note<module_keyword>(in));
  return token(in, kSemi);
}
Parsed<Metadata> modules_then_interface(ParserInput& in) {
  // No repetition at all is allowed, so the interface keyword belongs to the first set too.
  KOLVA_TRY(modules, (fold_repeat0_<module_keyword>(in)));
  return interface_keyword(in);
}
// The first alternative succeeds on everything, so the first set is that of every kind, not just
// the module keyword.
Parsed<Metadata> nothing_or_module(ParserInput& in) { return choice<no_token, module_keyword>(in); }
Parsed<Metadata> shared_parts(ParserInput& in) {
  // module_keyword is reached through all three alternatives and interface_keyword through two;
  // what is learnt of them must still come out as the plain union of three kinds.
  return choice<remembered_module_or_interface, optional_module_then_semicolon, modules_then_interface>(in);
}

struct Probed {
  const char* name;
  Parser<Metadata> parser;
  // The kinds the production can begin with; FirstSet::all() marks one that can succeed without a
  // token.
  FirstSet kinds;
};

const Probed kProbed[] = {
    {"choice", module_or_interface, {TokenKind::Module, TokenKind::Interface}},
    {"remembered", remembered_module_or_interface, {TokenKind::Module, TokenKind::Interface}},
    {"optional part", optional_module_then_semicolon, {TokenKind::Module, kSemi}},
    {"repetition", modules_then_interface, {TokenKind::Module, TokenKind::Interface}},
    {"success without a token", nothing_or_module, FirstSet::all()},
    {"parts reached on several ways", shared_parts, {TokenKind::Module, TokenKind::Interface, kSemi}},
};

TEST(Probe, LearnsTheKindsEachProductionBeginsWith) {
  for (const Probed& probed : kProbed) {
    // The parser is handed over without any tokens: its first set is learnt from the production
    // alone.
    EXPECT_EQ(ParserInput::first_set_of(probed.parser), probed.kinds) << probed.name;
  }
}

// A set visits the kinds it holds, in order, the end of input among them: for the sets of every
// kind, whose words hold bits past the end of input too, exactly the kinds up to it.
TEST(FirstSet, VisitsTheKindsItHoldsAndNoneBeyondTheEndOfInput) {
  // Picks the first and last members and the pair 63 and 64, which lie on the two sides of a
  // 64-bit word boundary.
  FirstSet at_the_ends;
  at_the_ends.add(0);
  at_the_ends.add(63);
  at_the_ends.add(64);
  at_the_ends.add(FirstSet::kEndOfInput);
  const FirstSet sets[] = {FirstSet{},
                           FirstSet{TokenKind::Module, TokenKind::Interface},
                           at_the_ends,
                           FirstSet::all(),
                           FirstSet{TokenKind::Module}.others(),
                           at_the_ends.others()};
  for (const FirstSet& set : sets) {
    std::vector<size_t> held;
    // The bound is inclusive because the end of input is a member with an index of its own.
    for (size_t kind = 0; kind <= FirstSet::kEndOfInput; ++kind) {
      if (set.has(kind)) held.push_back(kind);
    }
    std::vector<size_t> visited;
    set.for_each([&visited](size_t kind) { visited.push_back(kind); });
    // Comparing whole lists also catches a wrong order, a kind visited twice and a visit beyond
    // the end of input.
    EXPECT_EQ(visited, held);
  }
}

Strings expectation_names(const std::vector<Expectation>& expectations) {
  // The names are made by the same expected() that renders real failures, so both sides of a
  // comparison are worded alike.
  VerboseError error;
  error.expected = expectations;
  return expected(error);
}

// The failure a recording probe learns is the one the reference mode, which runs everything,
// records at a token the production cannot begin with.
TEST(Probe, LearnsTheFailureAtATokenItCannotBeginWith) {
  for (const Probed& probed : kProbed) {
    // A production that succeeds without a token has no failure at its start, and the ASSERT_FALSE
    // below would stop the test on it.
    if (probed.kinds == FirstSet::all()) continue;
    kolva_syntax::Arena arena;
    // Endmodule is in none of the remaining first sets, so each of these productions fails on its
    // very first token.
    const std::vector<SpannedToken> tokens = token_list({kw(TokenKind::Endmodule)});
    ParserInput in(tokens, arena, ParseMode::Reference);
    ASSERT_FALSE(probed.parser(in)) << probed.name;
    const FailureAtStart learnt = ParserInput::failure_at_start_of(probed.parser);
    EXPECT_EQ(expectation_names(learnt.expected), expected(in.failure())) << probed.name;
    const std::optional<VerboseError> noted = in.noted_error();
    // Optional and repeated parts give up at that token before the production itself fails, so a
    // note can stand beside the failure; whether there is one must be learnt as well.
    EXPECT_EQ(learnt.notes, noted.has_value()) << probed.name;
    if (noted) {
      EXPECT_EQ(expectation_names(learnt.noted), expected(*noted)) << probed.name;
    }
  }
}

TEST(PeekToken, LooksWithoutConsuming) {
  Stream s({kw(TokenKind::Period), kw(TokenKind::Comma)});
  EXPECT_TRUE(peek_token(s.in, TokenKind::Period));
  EXPECT_EQ(s.position(), 0u);
  s.in.advance();
  EXPECT_FALSE(peek_token(s.in, TokenKind::Period));
  EXPECT_EQ(expected(s.in.failure()), Strings{"Period"});
  EXPECT_EQ(s.position(), 1u);
}

TEST(OptTokenPair, BothOrNeither) {
  Stream s({kw(TokenKind::DollarRoot), id("x")});
  const auto pair = opt_token_pair(s.in, TokenKind::DollarRoot, TokenKind::Period);
  ASSERT_TRUE(pair);
  // The call succeeds and the null pointer says that there is no pair. The first token did match,
  // but `x` is no period, so it is given back and the note stands at token 1.
  EXPECT_EQ(*pair, nullptr);
  EXPECT_EQ(s.position(), 0u);
  EXPECT_EQ(s.index_of(*s.in.noted_error()), 1);
  EXPECT_EQ(expected(*s.in.noted_error()), Strings{"Period"});
}

TEST(OptionalEndLabel, ColonAndNameOrNeither) {
  Stream labelled({kw(TokenKind::Colon), id("m")});
  const auto label = optional_end_label(labelled.in, TokenKind::Colon);
  ASSERT_TRUE(label);
  // There are two things to check before the name is read: that the parse succeeded, and that the
  // pointer it holds is not null.
  ASSERT_NE(*label, nullptr);
  EXPECT_EQ(testing::tree((*label)->_1), "m");

  // A `:` without a name stays in the input; what the name would have been is noted.
  Stream bare({kw(TokenKind::Colon), kw(TokenKind::Module)});
  const auto none = optional_end_label(bare.in, TokenKind::Colon);
  ASSERT_TRUE(none);
  EXPECT_EQ(*none, nullptr);
  EXPECT_EQ(bare.position(), 0u);
  EXPECT_EQ(expected(*bare.in.noted_error()), Strings{"an identifier"});
}

// Notes a failure at token 6, then fails at token 3 in `mode`.
Failure note_far_fail_near(Stream& s, ParseError::Mode mode) {
  const Cursor start = s.in.checkpoint();
  // Callers must supply at least seven tokens, so that token 6 exists.
  for (int i = 0; i < 6; ++i) s.in.advance();
  static_cast<void>(fail_with_label(s.in, "far"));
  // Turns the failure just recorded into the note, so it has to come before the later fail()
  // records another.
  s.in.note_failure();
  // Moves only the cursor back; the note at token 6 has to survive this for the callers' checks to
  // mean anything.
  s.in.reset(start);
  for (int i = 0; i < 3; ++i) s.in.advance();
  return s.in.fail(mode);
}

TEST(ParseOutcome, APartGivenUpFurtherOnIsTheError) {
  Stream s({id("a"), id("b"), id("c"), id("d"), id("e"), id("f"), id("g")});
  const ParseOutcome outcome = parse_outcome(s.in, note_far_fail_near(s, ParseError::Mode::Backtrack));
  EXPECT_EQ(outcome.source_text, nullptr);
  // The parse itself failed at token 3, but by backtracking, so the note further on at token 6
  // takes its place.
  EXPECT_EQ(s.index_of(outcome.error), 6);
  EXPECT_EQ(expected(outcome.error), Strings{"far"});
}

TEST(ParseOutcome, ACutStandsAlone) {
  Stream s({id("a"), id("b"), id("c"), id("d"), id("e"), id("f"), id("g")});
  const ParseOutcome outcome = parse_outcome(s.in, note_far_fail_near(s, ParseError::Mode::Cut));
  // Same note and same failure as above, but the cut keeps the note at token 6 from replacing it.
  EXPECT_EQ(s.index_of(outcome.error), 3);
}

// Parses leave their memo tables to the next parse on their thread, but not one that a very long
// item grew: that would hold its memory after the call.
size_t idle_memo_bytes_after(const std::string& source) {
  const Stream s(source);
  kolva_syntax::Arena arena;
  {
    // The block destroys the ParserInput before the idle bytes are counted, so the count is what a
    // finished parse leaves behind.
    ParserInput in(s.tokens(), arena);
    EXPECT_TRUE(source_text_parser(in));
  }
  return idle_memo_bytes();
}

TEST(IdleMemoTables, AreKeptUnlessGrownLarge) {
  std::string long_item = "module m; assign a = {b";
  // Each round adds five tokens, so the single assign grows to about 100,000 of them.
  for (int i = 0; i < 20000; ++i) long_item += ", c[1]";
  long_item += "}; endmodule";
  const size_t after_short = idle_memo_bytes_after("module m; assign a = {b, c[1]}; endmodule");
  // Shows that tables are kept at all; if nothing were, the comparison after it would hold with 0
  // on both sides.
  EXPECT_GT(after_short, 0u);
  EXPECT_LE(idle_memo_bytes_after(long_item), after_short);
}

// A table reserved for some runs takes them all without growing, and one reserved for more
// keeps the runs it holds; reserving less than it holds room for changes nothing.
TEST(MemoTable, ReservedRunsFitWithoutGrowing) {
  MemoTable table;
  table.reserve(1000);
  const size_t reserved = table.bytes();
  // Only the addresses matter: they stand in for two parsers, which the table tells apart by
  // pointer.
  static const char parsers[2] = {};
  for (uint64_t i = 0; i < 1000; ++i) {
    ASSERT_TRUE(table.has_room());
    // The first outcome word carries `i`, so that a later lookup can prove it found its own entry
    // and not a neighbour's.
    table.insert(i, &parsers[i % 2], 0, MemoEntry{{i, 0}, nullptr, 0, 0});
  }
  EXPECT_EQ(table.bytes(), reserved);
  table.reserve(5000);
  const size_t grown = table.bytes();
  EXPECT_GT(grown, reserved);
  for (uint64_t i = 0; i < 1000; ++i) {
    // Repeats the key of the insertion, parity included: run 3, for example, was stored under the
    // second address.
    const MemoEntry* entry = table.find(i, &parsers[i % 2], 0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->outcome[0], i);
  }
  // Positions 0 to 999 were stored, so the first one past them must not be found, even in the
  // larger table.
  EXPECT_EQ(table.find(1000, &parsers[0], 0), nullptr);
  table.reserve(10);
  EXPECT_EQ(table.bytes(), grown);
}

// A name's record is made once per token and shared by every reading of it, for the last few
// hundred tokens read: each of that many tokens in a row keeps its own, and the token after them
// takes the place of the first.
TEST(IdentifierRecords, AreSharedByTheReadingsOfOneWindowOfTokens) {
  constexpr size_t kWindow = 256;
  // One token more than the window holds, all with the same text, so separate records can only
  // come from separate tokens.
  const std::vector<SpannedToken> tokens(kWindow + 1, spanned(id("x"), {}));
  kolva_syntax::Arena arena;
  ParserInput in(tokens, arena);
  const auto read = [&](size_t from, size_t to) {
    std::vector<const kolva_syntax::Identifier*> records;
    // Starts the reading at a chosen token, so the same tokens can be read again through one
    // ParserInput, which is where the records are shared.
    in.reset_to(&tokens[from]);
    for (size_t i = from; i < to; ++i) records.push_back(*identifier_parser(in));
    return records;
  };
  const std::vector<const kolva_syntax::Identifier*> first = read(0, kWindow);
  EXPECT_EQ(std::set<const kolva_syntax::Identifier*>(first.begin(), first.end()).size(), kWindow);
  // Vectors of pointers are compared: the second reading must return the very same records, not
  // equal ones.
  EXPECT_EQ(read(0, kWindow), first);
  // Reads only token 256, one past the window, to push out the record of token 0.
  static_cast<void>(read(kWindow, kWindow + 1));
  const std::vector<const kolva_syntax::Identifier*> again = read(0, kWindow);
  EXPECT_NE(again[0], first[0]);
  // Reading token 0 again displaces token 256 in turn, not token 1, so the other 255 records are
  // still the first ones.
  for (size_t i = 1; i < kWindow; ++i) EXPECT_EQ(again[i], first[i]) << i;
}

}  // namespace
}  // namespace kolva_parser

#include "kolva-parser/src/parser/udp_declaration_and_instantiation/udp_body.hpp"

#include <cstddef>
#include <string_view>
#include <vector>

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/general/identifiers.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/general/identifiers.hpp"
#include "kolva-syntax/generated/udp_declaration_and_instantiation/udp_body.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

// How a table symbol is written, and the alternative of its choice that it builds.
template <class Symbol>
struct SymbolSpelling {
  std::string_view text;
  Symbol* (*make)(Arena&, Metadata);
};

constexpr SymbolSpelling<LevelSymbol> kLevelSymbols[] = {
    {"0", LevelSymbol::make_zero},    {"1", LevelSymbol::make_one},     {"x", LevelSymbol::make_lower_x},
    {"X", LevelSymbol::make_upper_x}, {"?", LevelSymbol::make_quest},   {"b", LevelSymbol::make_lower_b},
    {"B", LevelSymbol::make_upper_b},
};

constexpr SymbolSpelling<OutputSymbol> kOutputSymbols[] = {
    {"0", OutputSymbol::make_zero},
    {"1", OutputSymbol::make_one},
    {"x", OutputSymbol::make_lower_x},
    {"X", OutputSymbol::make_upper_x},
};

constexpr SymbolSpelling<EdgeSymbol> kEdgeSymbols[] = {
    {"r", EdgeSymbol::make_lower_r}, {"R", EdgeSymbol::make_upper_r}, {"f", EdgeSymbol::make_lower_f},
    {"F", EdgeSymbol::make_upper_f}, {"p", EdgeSymbol::make_lower_p}, {"P", EdgeSymbol::make_upper_p},
    {"n", EdgeSymbol::make_lower_n}, {"N", EdgeSymbol::make_upper_n},
};

constexpr SymbolSpelling<InitVal> kBinaryInitVals[] = {
    {"1'b0", InitVal::make_lower_b0},        {"1'b1", InitVal::make_lower_b1},
    {"1'bx", InitVal::make_lower_b_lower_x}, {"1'bX", InitVal::make_lower_b_upper_x},
    {"1'B0", InitVal::make_upper_b0},        {"1'B1", InitVal::make_upper_b1},
    {"1'Bx", InitVal::make_upper_b_lower_x}, {"1'BX", InitVal::make_upper_b_upper_x},
};

constexpr SymbolSpelling<InitVal> kUnsignedInitVals[] = {
    {"1", InitVal::make_one},
    {"0", InitVal::make_zero},
};

// The spelling of `spellings` that is exactly `text`, or null.
template <class Symbol, size_t N>
const SymbolSpelling<Symbol>* spelled(const SymbolSpelling<Symbol> (&spellings)[N], std::string_view text) {
  for (const SymbolSpelling<Symbol>& spelling : spellings) {
    if (spelling.text == text) return &spelling;
  }
  return nullptr;
}

bool is_identifier(TokenKind kind) {
  return kind == TokenKind::SimpleIdentifier || kind == TokenKind::EscapedIdentifier;
}

// The kinds a table symbol may be written as.
const SpannedToken* next_identifier(ParserInput& in) {
  return in.next_of({TokenKind::SimpleIdentifier, TokenKind::EscapedIdentifier});
}
const SpannedToken* next_unsigned_number(ParserInput& in) { return in.next_of(TokenKind::UnsignedNumber); }
const SpannedToken* next_binary_number(ParserInput& in) { return in.next_of(TokenKind::BinaryNumber); }

// One token that `accepts` takes, whose whole text is one of `spellings`. A token of another
// kind expects `label`; one of the right kind with another text expects nothing, since the
// symbol's other alternatives name what may stand there. An escaped identifier keeps its
// backslash, so it never reads as a letter.
template <class Symbol, size_t N>
Parsed<Symbol*> spelled_symbol(ParserInput& in, const SpannedToken* (*accepts)(ParserInput&), std::string_view label,
                               const SymbolSpelling<Symbol> (&spellings)[N]) {
  const SpannedToken* next = accepts(in);
  if (next == nullptr) return fail_with_label(in, label);
  const SymbolSpelling<Symbol>* spelling = spelled(spellings, next->text());
  if (spelling == nullptr) return in.fail();
  in.advance();
  return spelling->make(in.arena, Metadata{&next->span});
}

Parsed<LevelSymbol*> level_letter(ParserInput& in) {
  return spelled_symbol(in, next_identifier, "an identifier", kLevelSymbols);
}

Parsed<LevelSymbol*> level_digit(ParserInput& in) {
  return spelled_symbol(in, next_unsigned_number, "an unsigned number", kLevelSymbols);
}

Parsed<OutputSymbol*> output_letter(ParserInput& in) {
  return spelled_symbol(in, next_identifier, "an identifier", kOutputSymbols);
}

Parsed<OutputSymbol*> output_digit(ParserInput& in) {
  return spelled_symbol(in, next_unsigned_number, "an unsigned number", kOutputSymbols);
}

Parsed<EdgeSymbol*> edge_letter(ParserInput& in) {
  return spelled_symbol(in, next_identifier, "an identifier", kEdgeSymbols);
}

Parsed<InitVal*> binary_init_val(ParserInput& in) {
  return spelled_symbol(in, next_binary_number, "a binary number", kBinaryInitVals);
}

Parsed<InitVal*> unsigned_init_val(ParserInput& in) {
  return spelled_symbol(in, next_unsigned_number, "an unsigned number", kUnsignedInitVals);
}

// ( level_symbol level_symbol )
Parsed<EdgeIndicator*> parenthesised_edge(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(levels, edge_indicator_level_pair(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return EdgeIndicator::make_levels(in.arena, open, levels._0, levels._1, close);
}

using LevelPair = Tuple2<LevelSymbol*, LevelSymbol*>;

// The pair as two tokens of their own.
Parsed<LevelPair> separate_levels(ParserInput& in) {
  KOLVA_TRY(first, level_symbol_parser(in));
  KOLVA_TRY(second, level_symbol_parser(in));
  return LevelPair{first, second};
}

// Character `index` of a joined pair, over its half of the token's bytes.
LevelSymbol* joined_level(ParserInput& in, const SpannedToken& joined, size_t index) {
  Span* half = in.arena.make<Span>(joined.span);
  const size_t middle = (joined.span.bytes().start + joined.span.bytes().end) / 2;
  (index == 0 ? half->bytes.end : half->bytes.start) = middle;
  return spelled(kLevelSymbols, joined.text().substr(index, 1))->make(in.arena, Metadata{half});
}

bool is_level_pair(std::string_view text) {
  return text.size() == 2 && spelled(kLevelSymbols, text.substr(0, 1)) != nullptr &&
         spelled(kLevelSymbols, text.substr(1, 1)) != nullptr;
}

// The pair written as one token, which the lexer joins when nothing stands between the two
// (01 is one number, x1 one identifier). A number that is no pair fails as the identifier it is
// not; an identifier that is none fails expecting nothing.
Parsed<LevelPair> joined_levels(ParserInput& in) {
  const SpannedToken* next =
      in.next_of({TokenKind::SimpleIdentifier, TokenKind::EscapedIdentifier, TokenKind::UnsignedNumber});
  const bool pair = next != nullptr && is_level_pair(next->text());
  const bool number_pair = pair && next->kind() == TokenKind::UnsignedNumber;
  if (next == nullptr || !(is_identifier(next->kind()) || number_pair)) return fail_with_label(in,
                                                                                                   "an identifier");
  if (!pair) return in.fail();
  in.advance();
  return LevelPair{joined_level(in, *next, 0), joined_level(in, *next, 1)};
}

// The symbol token at the cursor: a number or a simple identifier made only of level symbols
// and edge letters, as the lexer joins symbols written without a blank (00, x1, x0r); null
// otherwise.
const SpannedToken* next_symbol_token(ParserInput& in) {
  const SpannedToken* next = in.next_of({TokenKind::UnsignedNumber, TokenKind::SimpleIdentifier});
  if (next == nullptr) return nullptr;
  for (size_t i = 0; i < next->text().size(); ++i) {
    const std::string_view symbol = next->text().substr(i, 1);
    if (spelled(kLevelSymbols, symbol) == nullptr && spelled(kEdgeSymbols, symbol) == nullptr) return nullptr;
  }
  return next;
}

// How many of a symbol token's characters are edge letters.
size_t edge_letters_in(std::string_view text) {
  size_t edges = 0;
  for (size_t i = 0; i < text.size(); ++i) edges += spelled(kEdgeSymbols, text.substr(i, 1)) != nullptr;
  return edges;
}

// The Metadata of character `index` of a symbol token: the token's own span when it is one
// character, else that one byte of it (or the whole span, where a macro made the token's text
// differ in length from its span).
Metadata symbol_metadata(ParserInput& in, const SpannedToken& symbols, size_t index) {
  const auto& span = symbols.span;
  if (symbols.text().size() == 1 || span.bytes().end - span.bytes().start != symbols.text().size()) {
    return Metadata{&span};
  }
  Span* byte = in.arena.make<Span>(span);
  byte->bytes.start = span.bytes().start + index;
  byte->bytes.end = byte->bytes.start + 1;
  return Metadata{byte};
}

// Symbol `index` of a symbol token, as a symbol of `spellings`.
template <class Symbol, size_t N>
Symbol* symbol_at(ParserInput& in, const SymbolSpelling<Symbol> (&spellings)[N], const SpannedToken& symbols,
                  size_t index) {
  return spelled(spellings, symbols.text().substr(index, 1))->make(in.arena, symbol_metadata(in, symbols, index));
}

// Reads the token at the cursor when it is level symbols only: a `?`, or a symbol token without
// an edge letter, one symbol per character. Otherwise consumes nothing and returns false.
bool take_level_symbols(ParserInput& in, std::vector<LevelSymbol*>& levels) {
  if (const SpannedToken* quest = in.next_of(TokenKind::Quest)) {
    in.advance();
    levels.push_back(LevelSymbol::make_quest(in.arena, Metadata{&quest->span}));
    return true;
  }
  const SpannedToken* symbols = next_symbol_token(in);
  if (symbols == nullptr || edge_letters_in(symbols->text()) != 0) return false;
  in.advance();
  for (size_t i = 0; i < symbols->text().size(); ++i) levels.push_back(symbol_at(in, kLevelSymbols, *symbols, i));
  return true;
}

// { level_symbol } onto `levels`; the token that ends it fails as a level symbol, and that
// failure is noted.
void read_level_symbols(ParserInput& in, std::vector<LevelSymbol*>& levels) {
  while (take_level_symbols(in, levels)) {
  }
  const Parsed<LevelSymbol*> end = level_symbol_parser(in);
  if (!end) in.note_failure();
}

// An edge written inside a symbol token (r0, x0r, 1f): the levels before its letter join
// `before`, those after it begin `after`. Null, consuming nothing, where the token at the cursor
// is no symbol token of exactly one edge letter.
EdgeIndicator* take_joined_edge(ParserInput& in, std::vector<LevelSymbol*>& before, std::vector<LevelSymbol*>& after) {
  const SpannedToken* symbols = next_symbol_token(in);
  if (symbols == nullptr || edge_letters_in(symbols->text()) != 1) return nullptr;
  in.advance();
  EdgeIndicator* edge = nullptr;
  for (size_t i = 0; i < symbols->text().size(); ++i) {
    if (spelled(kEdgeSymbols, symbols->text().substr(i, 1)) != nullptr) {
      edge = EdgeIndicator::make_edge_symbol(in.arena, symbol_at(in, kEdgeSymbols, *symbols, i));
    } else {
      (edge == nullptr ? before : after).push_back(symbol_at(in, kLevelSymbols, *symbols, i));
    }
  }
  return edge;
}

}  // namespace

// udp_body ::= combinational_body | sequential_body
Parsed<UdpBody*> udp_body_parser(ParserInput& in) {
  return choice<lift<UdpBody::make_combinational_body, combinational_body_parser>,
                lift<UdpBody::make_sequential_body, sequential_body_parser>>(in);
}

// combinational_body ::= table combinational_entry { combinational_entry } endtable
Parsed<CombinationalBody*> combinational_body_parser(ParserInput& in) {
  KOLVA_TRY(table, token(in, TokenKind::Table));
  KOLVA_TRY(first, combinational_entry_parser(in));
  KOLVA_TRY(rest, combinational_entry_repeat(in));
  KOLVA_TRY(endtable, token(in, TokenKind::Endtable));
  return in.arena.make<CombinationalBody>(table, first, rest, endtable);
}

// combinational_entry ::= level_input_list : output_symbol ;
Parsed<CombinationalEntry*> combinational_entry_parser(ParserInput& in) {
  KOLVA_TRY(inputs, level_input_list_parser(in));
  KOLVA_TRY(colon, token(in, TokenKind::Colon));
  KOLVA_TRY(output, output_symbol_parser(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return in.arena.make<CombinationalEntry>(inputs, colon, output, semicolon);
}

// sequential_body ::= [ udp_initial_statement ] table sequential_entry { sequential_entry }
//   endtable
Parsed<SequentialBody*> sequential_body_parser(ParserInput& in) {
  KOLVA_TRY(initial, opt_note<udp_initial_statement_parser>(in));
  KOLVA_TRY(table, token(in, TokenKind::Table));
  KOLVA_TRY(first, sequential_entry_parser(in));
  KOLVA_TRY(rest, sequential_entry_repeat(in));
  KOLVA_TRY(endtable, token(in, TokenKind::Endtable));
  return in.arena.make<SequentialBody>(initial, table, first, rest, endtable);
}

// udp_initial_statement ::= initial output_port_identifier = init_val ;
Parsed<UdpInitialStatement*> udp_initial_statement_parser(ParserInput& in) {
  KOLVA_TRY(initial, token(in, TokenKind::Initial));
  KOLVA_TRY(output, identifier_as<OutputPortIdentifier>(in));
  KOLVA_TRY(eq, token(in, TokenKind::Eq));
  KOLVA_TRY(value, init_val_parser(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return in.arena.make<UdpInitialStatement>(initial, output, eq, value, semicolon);
}

// sequential_entry ::= seq_input_list : current_state : next_state ;
Parsed<SequentialEntry*> sequential_entry_parser(ParserInput& in) {
  KOLVA_TRY(inputs, seq_input_list_parser(in));
  KOLVA_TRY(input_colon, token(in, TokenKind::Colon));
  KOLVA_TRY(current, level_symbol_parser(in));
  KOLVA_TRY(state_colon, token(in, TokenKind::Colon));
  KOLVA_TRY(next, next_state_parser(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return in.arena.make<SequentialEntry>(inputs, input_colon, in.arena.make<CurrentState>(current), state_colon, next,
                                        semicolon);
}

// seq_input_list ::= level_input_list | edge_input_list
Parsed<SeqInputList*> seq_input_list_parser(ParserInput& in) {
  // Levels and edges are disjoint, so the edge form fails on a row of levels alone, at the
  // token after them.
  return choice<lift<SeqInputList::make_edge_input_list, edge_input_list_parser>,
                lift<SeqInputList::make_level_input_list, level_input_list_parser>>(in);
}

// level_input_list ::= level_symbol { level_symbol }
Parsed<LevelInputList*> level_input_list_parser(ParserInput& in) {
  std::vector<LevelSymbol*> levels;
  if (!take_level_symbols(in, levels)) return level_symbol_parser(in).failure();
  read_level_symbols(in, levels);
  return in.arena.make<LevelInputList>(levels.front(), in.arena.list(levels.data() + 1, levels.size() - 1));
}

// edge_input_list ::= { level_symbol } edge_indicator { level_symbol }
Parsed<EdgeInputList*> edge_input_list_parser(ParserInput& in) {
  std::vector<LevelSymbol*> before;
  std::vector<LevelSymbol*> after;
  read_level_symbols(in, before);
  EdgeIndicator* edge = take_joined_edge(in, before, after);
  if (edge == nullptr) {
    KOLVA_TRY(indicator, edge_indicator_parser(in));
    edge = indicator;
  }
  read_level_symbols(in, after);
  return in.arena.make<EdgeInputList>(in.arena.list(before), edge, in.arena.list(after));
}

// edge_indicator ::= ( level_symbol level_symbol ) | edge_symbol
Parsed<EdgeIndicator*> edge_indicator_parser(ParserInput& in) { return choice<parenthesised_edge,
                                                                              lift<EdgeIndicator::make_edge_symbol, edge_symbol_parser>>(in); }

// level_symbol level_symbol, between the parentheses of edge_indicator
Parsed<LevelPair> edge_indicator_level_pair(ParserInput& in) { return choice<separate_levels, joined_levels>(in); }

// next_state ::= output_symbol | -
Parsed<NextState*> next_state_parser(ParserInput& in) { return choice<lift<NextState::make_output_symbol, output_symbol_parser>,
                                                                      lift<NextState::make_minus, token_of<TokenKind::Minus>>>(in); }

// init_val ::= 1'b0 | 1'b1 | 1'bx | 1'bX | 1'B0 | 1'B1 | 1'Bx | 1'BX | 1 | 0
Parsed<InitVal*> init_val_parser(ParserInput& in) { return choice<binary_init_val, unsigned_init_val>(in); }

// output_symbol ::= 0 | 1 | x | X
Parsed<OutputSymbol*> output_symbol_parser(ParserInput& in) { return choice<output_letter, output_digit>(in); }

// level_symbol ::= 0 | 1 | x | X | ? | b | B
Parsed<LevelSymbol*> level_symbol_parser(ParserInput& in) {
  return choice<level_letter, level_digit, lift<LevelSymbol::make_quest, token_of<TokenKind::Quest>>>(in);
}

// edge_symbol ::= r | R | f | F | p | P | n | N | *
Parsed<EdgeSymbol*> edge_symbol_parser(ParserInput& in) { return choice<edge_letter,
                                                                        lift<EdgeSymbol::make_star, token_of<TokenKind::Star>>>(in); }

// { level_symbol }
Parsed<List<LevelSymbol*>> level_symbol_repeat(ParserInput& in) {
  std::vector<LevelSymbol*> levels;
  read_level_symbols(in, levels);
  return in.arena.list(levels);
}

// { combinational_entry }
Parsed<List<CombinationalEntry*>> combinational_entry_repeat(ParserInput& in) {
  return fold_repeat0_<combinational_entry_parser>(in);
}

// { sequential_entry }
Parsed<List<SequentialEntry*>> sequential_entry_repeat(ParserInput& in) {
  return fold_repeat0_<sequential_entry_parser>(in);
}

}  // namespace kolva_parser

/*
 * Turns one operator token into its syntax node. The unary parsers pick from tables here that pair
 * a token with the function making its node. The binary parser instead matches against the tokens
 * of the shared binding-power table and uses the matched row's index as the node's alternative.
 * The infix rows built in the header carry that same index as their variant, so table order and
 * enum order must agree.
 */
#include "kolva-parser/src/parser/expressions/operators.hpp"

#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/expressions/operators.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

using U = UnaryOperator;
// Each row names its own maker, so row order need not follow the enum, unlike in the binary
// tables.
constexpr TokenAlternative<U> kUnaryOperators[] = {
    {TokenKind::Plus, U::make_plus},         {TokenKind::Minus, U::make_minus},
    {TokenKind::Exclamation, U::make_exclamation}, {TokenKind::Tilde, U::make_tilde},
    {TokenKind::Amp, U::make_amp},           {TokenKind::TildeAmp, U::make_tilde_amp},
    {TokenKind::Pipe, U::make_pipe},         {TokenKind::TildePipe, U::make_tilde_pipe},
    {TokenKind::Caret, U::make_caret},       {TokenKind::TildeCaret, U::make_tilde_caret},
    {TokenKind::CaretTilde, U::make_caret_tilde},
};

using M = UnaryModulePathOperator;
// No row for + or -, so neither is accepted as a unary operator in a module path.
constexpr TokenAlternative<M> kUnaryModulePathOperators[] = {
    {TokenKind::Exclamation, M::make_exclamation}, {TokenKind::Tilde, M::make_tilde},
    {TokenKind::Amp, M::make_amp},                 {TokenKind::TildeAmp, M::make_tilde_amp},
    {TokenKind::Pipe, M::make_pipe},               {TokenKind::TildePipe, M::make_tilde_pipe},
    {TokenKind::Caret, M::make_caret},             {TokenKind::TildeCaret, M::make_tilde_caret},
    {TokenKind::CaretTilde, M::make_caret_tilde},
};

// LtMinusGt must be the last alternative: 28 + 1 = 29 rows. Only the count is checked; swapping
// two rows still compiles but builds the wrong nodes.
static_assert(kBinaryOperators.size() == static_cast<size_t>(BinaryOperator::Alt::LtMinusGt) + 1);
static_assert(kBinaryModulePathOperators.size() ==
              static_cast<size_t>(BinaryModulePathOperator::Alt::TildeCaret) + 1);

// The tokens of the binary operators, row by row.
constexpr auto kBinaryOperatorTokens = [] {
  std::array<TokenKind, kBinaryOperators.size()> tokens{};
  // Keeps row i at index i, which binary_operator_parser relies on.
  for (size_t i = 0; i < tokens.size(); ++i) tokens[i] = kBinaryOperators[i].token;
  return tokens;
}();

}  // namespace

// The cast is unchecked: `variant` must be a row index of kBinaryOperators, 0 to 28.
BinaryOperator* make_binary_operator(Arena& arena, uint8_t variant, Metadata token) {
  return BinaryOperator::make(arena, static_cast<BinaryOperator::Alt>(variant), token);
}

// Indices differ between the tables: && is 2 here but 11 in kBinaryOperators.
BinaryModulePathOperator* make_binary_module_path_operator(Arena& arena, uint8_t variant, Metadata token) {
  return BinaryModulePathOperator::make(arena, static_cast<BinaryModulePathOperator::Alt>(variant), token);
}

// unary_module_path_operator ::= ! | ~ | & | ~& | | | ~| | ^ | ~^ | ^~
Parsed<UnaryModulePathOperator*> unary_module_path_operator_parser(ParserInput& in) {
  return token_alternatives(in, kUnaryModulePathOperators);
}

// unary_operator ::= + | - | ! | ~ | & | ~& | | | ~| | ^ | ~^ | ^~
Parsed<UnaryOperator*> unary_operator_parser(ParserInput& in) { return token_alternatives(in, kUnaryOperators); }

// binary_operator ::= + | - | * | / | % | == | != | === | !== | ==? | !=? | && | || | **
//   | < | <= | > | >= | & | | | ^ | ^~ | ~^ | >> | << | >>> | <<< | -> | <->
Parsed<BinaryOperator*> binary_operator_parser(ParserInput& in) {
  // For * the match is index 2, the row of Star, which becomes the alternative. Binding powers
  // play no part here.
  KOLVA_TRY(op, token_choice(in, kBinaryOperatorTokens));
  return make_binary_operator(in.arena, op.index, op.token);
}

}  // namespace kolva_parser

#include "kolva-parser/src/parser/expressions/operators.hpp"

#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/expressions/operators.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

using U = UnaryOperator;
constexpr TokenAlternative<U> kUnaryOperators[] = {
    {TokenKind::Plus, U::make_plus},         {TokenKind::Minus, U::make_minus},
    {TokenKind::Exclamation, U::make_exclamation}, {TokenKind::Tilde, U::make_tilde},
    {TokenKind::Amp, U::make_amp},           {TokenKind::TildeAmp, U::make_tilde_amp},
    {TokenKind::Pipe, U::make_pipe},         {TokenKind::TildePipe, U::make_tilde_pipe},
    {TokenKind::Caret, U::make_caret},       {TokenKind::TildeCaret, U::make_tilde_caret},
    {TokenKind::CaretTilde, U::make_caret_tilde},
};

using B = BinaryOperator;
constexpr TokenAlternative<B> kBinaryOperators[] = {
    {TokenKind::Plus, B::make_plus},
    {TokenKind::Minus, B::make_minus},
    {TokenKind::Star, B::make_star},
    {TokenKind::Slash, B::make_slash},
    {TokenKind::Percent, B::make_percent},
    {TokenKind::EqEq, B::make_eq_eq},
    {TokenKind::ExclEq, B::make_excl_eq},
    {TokenKind::EqEqEq, B::make_eq_eq_eq},
    {TokenKind::ExclEqEq, B::make_excl_eq_eq},
    {TokenKind::EqEqQuest, B::make_eq_eq_quest},
    {TokenKind::ExclEqQuest, B::make_excl_eq_quest},
    {TokenKind::AmpAmp, B::make_amp_amp},
    {TokenKind::PipePipe, B::make_pipe_pipe},
    {TokenKind::StarStar, B::make_star_star},
    {TokenKind::Lt, B::make_lt},
    {TokenKind::LtEq, B::make_lt_eq},
    {TokenKind::Gt, B::make_gt},
    {TokenKind::GtEq, B::make_gt_eq},
    {TokenKind::Amp, B::make_amp},
    {TokenKind::Pipe, B::make_pipe},
    {TokenKind::Caret, B::make_caret},
    {TokenKind::CaretTilde, B::make_caret_tilde},
    {TokenKind::TildeCaret, B::make_tilde_caret},
    {TokenKind::GtGt, B::make_gt_gt},
    {TokenKind::LtLt, B::make_lt_lt},
    {TokenKind::GtGtGt, B::make_gt_gt_gt},
    {TokenKind::LtLtLt, B::make_lt_lt_lt},
    {TokenKind::MinusGt, B::make_minus_gt},
    {TokenKind::LtMinusGt, B::make_lt_minus_gt},
};

}  // namespace

// unary_operator ::= + | - | ! | ~ | & | ~& | | | ~| | ^ | ~^ | ^~
Parsed<UnaryOperator*> unary_operator_parser(ParserInput& in) { return token_alternatives(in, kUnaryOperators); }

// binary_operator ::= + | - | * | / | % | == | != | === | !== | ==? | !=? | && | || | **
//   | < | <= | > | >= | & | | | ^ | ^~ | ~^ | >> | << | >>> | <<< | -> | <->
Parsed<BinaryOperator*> binary_operator_parser(ParserInput& in) { return token_alternatives(in, kBinaryOperators); }

}  // namespace kolva_parser

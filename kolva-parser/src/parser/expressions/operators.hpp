// Operators (IEEE 1800 Annex A.8.6): each is one token, so a choice only compares kinds. The
// binary operators stand in one table with their binding powers, which every binding-power
// parser over them shares.
#pragma once

#include <array>
#include <cstddef>

#include "kolva-parser/src/parser/binding_power.hpp"
#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::UnaryOperator*> unary_operator_parser(ParserInput& in);
Parsed<kolva_syntax::BinaryOperator*> binary_operator_parser(ParserInput& in);
Parsed<kolva_syntax::UnaryModulePathOperator*> unary_module_path_operator_parser(ParserInput& in);

// One binary operator: its token and its binding powers. Row i builds alternative i of
// BinaryOperator.
struct BinaryOperatorRow {
  TokenKind token;
  BindingPower power;
};

// A right power one above the left groups to the left; -> and <-> group to the right.
inline constexpr std::array<BinaryOperatorRow, 29> kBinaryOperators{{
    {TokenKind::Plus, {25, 26}},        {TokenKind::Minus, {25, 26}},       {TokenKind::Star, {27, 28}},
    {TokenKind::Slash, {27, 28}},       {TokenKind::Percent, {27, 28}},     {TokenKind::EqEq, {19, 20}},
    {TokenKind::ExclEq, {19, 20}},      {TokenKind::EqEqEq, {19, 20}},      {TokenKind::ExclEqEq, {19, 20}},
    {TokenKind::EqEqQuest, {19, 20}},   {TokenKind::ExclEqQuest, {19, 20}}, {TokenKind::AmpAmp, {11, 12}},
    {TokenKind::PipePipe, {9, 10}},     {TokenKind::StarStar, {29, 30}},    {TokenKind::Lt, {21, 22}},
    {TokenKind::LtEq, {21, 22}},        {TokenKind::Gt, {21, 22}},          {TokenKind::GtEq, {21, 22}},
    {TokenKind::Amp, {17, 18}},         {TokenKind::Pipe, {13, 14}},        {TokenKind::Caret, {15, 16}},
    {TokenKind::CaretTilde, {15, 16}},  {TokenKind::TildeCaret, {15, 16}},  {TokenKind::GtGt, {23, 24}},
    {TokenKind::LtLt, {23, 24}},        {TokenKind::GtGtGt, {23, 24}},      {TokenKind::LtLtLt, {23, 24}},
    {TokenKind::MinusGt, {2, 1}},       {TokenKind::LtMinusGt, {2, 1}},
}};

// The binary operator node of row `variant`, over its token.
kolva_syntax::BinaryOperator* make_binary_operator(kolva_syntax::Arena& arena, uint8_t variant,
                                                   kolva_syntax::Metadata token);

// The infix rows of `operators` over an operand type, each going on with `rest` and taking its
// right operand with `complete`.
template <class Operand, auto rest, auto complete, size_t N>
constexpr std::array<InfixOperator<Operand>, N> operator_rows(const std::array<BinaryOperatorRow, N>& operators) {
  std::array<InfixOperator<Operand>, N> rows{};
  for (size_t i = 0; i < N; ++i) {
    rows[i] = InfixOperator<Operand>{.token = operators[i].token,
                                     .power = operators[i].power,
                                     .rest = rest,
                                     .variant = static_cast<uint8_t>(i),
                                     .complete = complete};
  }
  return rows;
}

template <class Operand, auto rest, auto complete>
constexpr std::array<InfixOperator<Operand>, kBinaryOperators.size()> binary_operator_rows() {
  return operator_rows<Operand, rest, complete>(kBinaryOperators);
}

// The binary module path operators, in the order of their alternatives; the powers are those of
// the same operators in expressions.
inline constexpr std::array<BinaryOperatorRow, 9> kBinaryModulePathOperators{{
    {TokenKind::EqEq, {19, 20}},  {TokenKind::ExclEq, {19, 20}}, {TokenKind::AmpAmp, {11, 12}},
    {TokenKind::PipePipe, {9, 10}}, {TokenKind::Amp, {17, 18}},    {TokenKind::Pipe, {13, 14}},
    {TokenKind::Caret, {15, 16}},   {TokenKind::CaretTilde, {15, 16}}, {TokenKind::TildeCaret, {15, 16}},
}};

// The binary module path operator node of row `variant`, over its token.
kolva_syntax::BinaryModulePathOperator* make_binary_module_path_operator(kolva_syntax::Arena& arena, uint8_t variant,
                                                                         kolva_syntax::Metadata token);

template <class Operand, auto rest, auto complete>
constexpr std::array<InfixOperator<Operand>, kBinaryModulePathOperators.size()> module_path_binary_rows() {
  return operator_rows<Operand, rest, complete>(kBinaryModulePathOperators);
}

}  // namespace kolva_parser

/*
 * Turns tokens into the nodes of a timing check's events. An event parser runs the control,
 * terminal and condition parsers in source order over one ParserInput, and each result goes into
 * that input's arena. Edge descriptors are recognised by comparing token text with small tables
 * whose rows also carry the function that builds the node. Conditions work the other way round: a
 * complete expression is read first, and its finished tree is then inspected to see whether it is
 * a negation or a comparison with a scalar constant.
 */
#include "kolva-parser/src/parser/specify_section/system_timing_checks/system_timing_check_event_definitions.hpp"

#include <cstddef>
#include <iterator>
#include <string_view>

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/expressions/expressions.hpp"
#include "kolva-parser/src/parser/lists.hpp"
#include "kolva-parser/src/parser/specify_section/specify_block_terminals.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/expressions/expressions.hpp"
#include "kolva-syntax/generated/expressions/numbers.hpp"
#include "kolva-syntax/generated/expressions/operators.hpp"
#include "kolva-syntax/generated/expressions/primaries.hpp"
#include "kolva-syntax/generated/specify_section/system_timing_checks/system_timing_check_event_definitions.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

// [ &&& timing_check_condition ]
Parsed<TimingCheckEvent::condition_t> optional_condition(ParserInput& in) {
  return opt_token_item(in, TokenKind::AmpAmpAmp, timing_check_condition_parser);
}

// ---- edge descriptors --------------------------------------------------------------------------

// How one token of a descriptor may be written, and what it makes: an edge descriptor from
// its one token, or from the digit and the letter that follow it.
template <class Make>
struct Spelling {
  // Compared with the token's whole text, case included, so a table needs one row for each
  // accepted letter case.
  std::string_view text;
  // Takes one Metadata where a single token spells the descriptor and two where a digit and a
  // letter do. Letter rows hold nullptr, since the digit's row already decides the node.
  Make make;
};

using E = EdgeDescriptor;
using Joined = Spelling<E* (*)(Arena&, Metadata)>;
using Digit = Spelling<E* (*)(Arena&, Metadata, Metadata)>;
using Letter = Spelling<std::nullptr_t>;

constexpr Joined kNumberPairs[] = {{"01", E::make_zero_one}, {"10", E::make_one_zero}};
// Both cases of the letter lead to the same alternative: x0 and X0 each make x_zero, and only the
// token's metadata leads back to the spelling.
constexpr Joined kXPairs[] = {{"x0", E::make_x_zero}, {"X0", E::make_x_zero}, {"x1", E::make_x_one},
                              {"X1", E::make_x_one}};
constexpr Joined kZPairs[] = {{"z0", E::make_z_zero}, {"Z0", E::make_z_zero}, {"z1", E::make_z_one},
                              {"Z1", E::make_z_one}};
// The digit tables for x and for z list the same texts but different makers, because the maker is
// picked when the digit matches, before the letter has been read.
constexpr Digit kDigitsBeforeX[] = {{"0", E::make_zero_x}, {"1", E::make_one_x}};
constexpr Digit kDigitsBeforeZ[] = {{"0", E::make_zero_z}, {"1", E::make_one_z}};
constexpr Letter kX[] = {{"x", nullptr}, {"X", nullptr}};
constexpr Letter kZ[] = {{"z", nullptr}, {"Z", nullptr}};

// What one token of a descriptor is: a number or an identifier.
enum class Written { Number, Identifier };

// One token written as `written` whose whole text is one of `spellings`, and that spelling; a
// failure expects what the token's own parser does when the kind is wrong, and nothing when only
// the text is, and then `label`. An escaped identifier keeps its backslash and so is never one.
template <class Make, size_t N>
Parsed<Tuple2<Metadata, const Spelling<Make>*>> spelled(ParserInput& in, Written written,
                                                        const Spelling<Make> (&spellings)[N], std::string_view label) {
  // Escaped identifiers are asked for too, so that one of them counts as the right kind with the
  // wrong text and fails below, not as a missing identifier.
  const SpannedToken* next = written == Written::Number
                                 ? in.next_of(TokenKind::UnsignedNumber)
                                 : in.next_of({TokenKind::SimpleIdentifier, TokenKind::EscapedIdentifier});
  if (next == nullptr) {
    const Failure failure = fail_with_label(in, written == Written::Number ? "an unsigned number" : "an identifier");
    in.expect(Expectation::of_label(label));
    return failure;
  }
  // The input moves only once a row matches, so a token with the wrong text is left unread. The
  // returned pointer refers to a row of the caller's table, which must therefore outlive the call;
  // the tables here are constants at namespace scope.
  for (const Spelling<Make>& spelling : spellings) {
    if (spelling.text != next->text()) continue;
    in.advance();
    return Tuple2<Metadata, const Spelling<Make>*>{Metadata{&next->span}, &spelling};
  }
  const Failure failure = in.fail();
  in.expect(Expectation::of_label(label));
  return failure;
}

// 01 | 10, x0 | x1 or z0 | z1: one token
template <Written written, const auto& spellings, const char* label>
Parsed<EdgeDescriptor*> joined_descriptor(ParserInput& in) {
  // For the token x0, the matching row holds make_x_zero, which is called with that token's
  // metadata.
  KOLVA_TRY(pair, spelled(in, written, spellings, label));
  return pair._1->make(in.arena, pair._0);
}

// zero_or_one followed by x or by z, as two tokens
template <const auto& digits, const char* digit_label, const auto& letters, const char* letter_label>
Parsed<EdgeDescriptor*> digit_and_letter(ParserInput& in) {
  // For 0x, the row for 0 supplies make_zero_x, and the metadata of both tokens goes into the
  // node. The digit has already been taken when the letter fails to match, so another alternative
  // has to start again from the digit.
  KOLVA_TRY(digit, spelled(in, Written::Number, digits, digit_label));
  KOLVA_TRY(letter, spelled(in, Written::Identifier, letters, letter_label));
  return digit._1->make(in.arena, digit._0, letter._0);
}

// The labels are named arrays because a string literal cannot be a template argument, while the
// address of an array with static storage can.
constexpr char kNumberPairLabel[] = "01 or 10";
constexpr char kXPairLabel[] = "x0 or x1";
constexpr char kZPairLabel[] = "z0 or z1";
constexpr char kDigitLabel[] = "0 or 1";
// Used when the letter after a digit does not match, so it names the whole pair and not just the
// letter.
constexpr char kDigitXLabel[] = "0x or 1x";
constexpr char kDigitZLabel[] = "0z or 1z";

// ---- conditions --------------------------------------------------------------------------------

constexpr std::string_view kScalarBinaryTexts[] = {"1'b0", "1'b1", "1'B0", "1'B1", "'b0", "'b1", "'B0", "'B1"};

// The scalar constant that `expression` is written as, or null: a binary number of one of the
// eight spellings, or the unsigned number 1 or 0.
ScalarConstant* scalar_constant_of(ParserInput& in, const Expression& expression) {
  // Each step checks the alternative before following its pointer. Any other shape, such as the
  // sum in a == b + 1, gives null, and the caller then keeps the expression whole.
  if (expression.alt != Expression::Alt::Primary) return nullptr;
  const Primary& primary = *expression.primary;
  if (primary.alt != Primary::Alt::PrimaryLiteral || primary.primary_literal->alt != PrimaryLiteral::Alt::Number) {
    return nullptr;
  }
  const Number& number = *primary.primary_literal->number;
  if (number.alt != Number::Alt::IntegralNumber) return nullptr;
  const IntegralNumber& integral = *number.integral_number;
  if (integral.alt == IntegralNumber::Alt::BinaryNumber) {
    const BinaryNumber& binary = *integral.binary_number;
    // The index into the table becomes the alternative by a cast, so the table's order must stay
    // that of the first eight alternatives of ScalarConstant. For example, 1'B0 is found at index
    // 2 and makes the alternative numbered 2.
    for (size_t i = 0; i < std::size(kScalarBinaryTexts); ++i) {
      if (text_of(binary.token) == kScalarBinaryTexts[i]) {
        return ScalarConstant::make(in.arena, static_cast<ScalarConstant::Alt>(i), binary.token.metadata());
      }
    }
    // A binary number with another size or value, such as 4'b1 or 1'bx, is not a scalar constant.
    return nullptr;
  }
  if (integral.alt != IntegralNumber::Alt::DecimalNumber) return nullptr;
  const DecimalNumber& decimal = *integral.decimal_number;
  if (decimal.alt != DecimalNumber::Alt::UnsignedNumber) return nullptr;
  const Lexeme digits = decimal.unsigned_number->token;
  // The text is compared, not the value, so 00 is no scalar constant although it equals 0.
  if (text_of(digits) == "1") return ScalarConstant::make_one(in.arena, digits.metadata());
  if (text_of(digits) == "0") return ScalarConstant::make_zero(in.arena, digits.metadata());
  return nullptr;
}

// ~ expression, from a unary expression whose operator is ~ and which has no attributes
ScalarTimingCheckCondition* negation_of(ParserInput& in, const Expression::Unary_t unary) {
  // The operand of a unary expression is a primary, while the tilde alternative holds an
  // expression, so the operand is wrapped in a new one. In ~a == 1'b0 the top operator is ==, so
  // that condition goes to comparison_of with ~a as its left side.
  const auto& [op, attributes, operand] = *unary;
  if (op->alt != UnaryOperator::Alt::Tilde || !attributes.empty()) return nullptr;
  return ScalarTimingCheckCondition::make_tilde(in.arena, op->tilde, Expression::make_primary(in.arena, operand));
}

// The comparisons a condition is written with, and the alternative each makes.
struct Comparison {
  // The three fields of a row must name the same operator: the token member is read only after op
  // has matched, and it has to be the one which that alternative fills.
  BinaryOperator::Alt op;
  ChoicePayload<Metadata, BinaryOperator::kind> BinaryOperator::*token;
  ScalarTimingCheckCondition* (*make)(Arena&, Expression*, Metadata, ScalarConstant*);
};

using S = ScalarTimingCheckCondition;
using B = BinaryOperator;
// An operator without a row here, such as &&, leaves the condition a plain expression.
constexpr Comparison kComparisons[] = {
    {B::Alt::EqEq, &B::eq_eq, S::make_eq_eq},
    {B::Alt::EqEqEq, &B::eq_eq_eq, S::make_eq_eq_eq},
    {B::Alt::ExclEq, &B::excl_eq, S::make_excl_eq},
    {B::Alt::ExclEqEq, &B::excl_eq_eq, S::make_excl_eq_eq},
};

// expression op scalar_constant, from a binary expression without attributes
ScalarTimingCheckCondition* comparison_of(ParserInput& in, const Expression::Binary_t binary) {
  const auto& [left, op, attributes, right] = *binary;
  // The comparison alternatives have no place for attributes, so an expression that carries them
  // stays whole and keeps them.
  if (!attributes.empty()) return nullptr;
  for (const Comparison& comparison : kComparisons) {
    if (op->alt != comparison.op) continue;
    // Only the right side may be the constant: a == 1'b1 becomes a comparison, while 1'b1 == a
    // stays a plain expression. Since == groups to the left, a == b == 1'b0 has a == b as its left
    // side.
    ScalarConstant* constant = scalar_constant_of(in, *right);
    return constant == nullptr ? nullptr : comparison.make(in.arena, left, op->*comparison.token, constant);
  }
  return nullptr;
}

// ( scalar_timing_check_condition )
Parsed<TimingCheckCondition*> parenthesised_condition(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(condition, scalar_timing_check_condition_parser(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return TimingCheckCondition::make_parenthesised(in.arena, open, condition, close);
}

}  // namespace

// timing_check_event ::= [ timing_check_event_control ] specify_terminal_descriptor
//   [ &&& timing_check_condition ]
Parsed<TimingCheckEvent*> timing_check_event_parser(ParserInput& in) {
  // The control is optional here and required in the controlled form below; the two are otherwise
  // read alike.
  KOLVA_TRY(control, opt_note<timing_check_event_control_parser>(in));
  KOLVA_TRY(terminal, specify_terminal_descriptor_parser(in));
  KOLVA_TRY(condition, optional_condition(in));
  return in.arena.make<TimingCheckEvent>(control, terminal, condition);
}

// controlled_timing_check_event ::= timing_check_event_control specify_terminal_descriptor
//   [ &&& timing_check_condition ]
Parsed<ControlledTimingCheckEvent*> controlled_timing_check_event_parser(ParserInput& in) {
  KOLVA_TRY(control, timing_check_event_control_parser(in));
  KOLVA_TRY(terminal, specify_terminal_descriptor_parser(in));
  KOLVA_TRY(condition, optional_condition(in));
  return in.arena.make<ControlledTimingCheckEvent>(control, terminal, condition);
}

// timing_check_event_control ::= posedge | negedge | edge | edge_control_specifier
Parsed<TimingCheckEventControl*> timing_check_event_control_parser(ParserInput& in) {
  using C = TimingCheckEventControl;
  // With the bare edge tried first, the keyword alone would match and leave the bracket to the
  // terminal parser. An edge without a bracket fails at the specifier's second token and is then
  // read by the last alternative.
  return choice<lift<C::make_posedge, token_of<TokenKind::Posedge>>,
                lift<C::make_negedge, token_of<TokenKind::Negedge>>,
                lift<C::make_edge_control_specifier, edge_control_specifier_parser>,
                lift<C::make_edge, token_of<TokenKind::Edge>>>(in);
}

// edge_control_specifier ::= edge [ edge_descriptor { , edge_descriptor } ]
Parsed<EdgeControlSpecifier*> edge_control_specifier_parser(ParserInput& in) {
  KOLVA_TRY(edge, token(in, TokenKind::Edge));
  KOLVA_TRY(open, token(in, TokenKind::Bracket));
  // At least one descriptor is required, so empty brackets fail here. In edge [01, x1], first is
  // 01 and rest holds x1.
  KOLVA_TRY(first, edge_descriptor_parser(in));
  KOLVA_TRY(rest, fold_repeat0_<comma_item<EdgeDescriptor*, edge_descriptor_parser>>(in));
  KOLVA_TRY(close, token(in, TokenKind::EBracket));
  return in.arena.make<EdgeControlSpecifier>(edge, open, first, rest, close);
}

// edge_descriptor ::= 01 | 10 | z_or_x zero_or_one | zero_or_one z_or_x
Parsed<EdgeDescriptor*> edge_descriptor_parser(ParserInput& in) {
  // No token sequence fits two alternatives, so their order does not change the node built. For
  // 1Z, the first three reject the number 1, the fourth accepts it but finds no x, and the fifth
  // reads it again with Z and calls make_one_z.
  return choice<joined_descriptor<Written::Number, kNumberPairs, kNumberPairLabel>,
                joined_descriptor<Written::Identifier, kXPairs, kXPairLabel>,
                joined_descriptor<Written::Identifier, kZPairs, kZPairLabel>,
                digit_and_letter<kDigitsBeforeX, kDigitLabel, kX, kDigitXLabel>,
                digit_and_letter<kDigitsBeforeZ, kDigitLabel, kZ, kDigitZLabel>>(in);
}

// specify_terminal_descriptor ::= specify_input_terminal_descriptor
//   | specify_output_terminal_descriptor
Parsed<SpecifyTerminalDescriptor*> specify_terminal_descriptor_parser(ParserInput& in) {
  using D = SpecifyTerminalDescriptor;
  return choice<lift<D::make_specify_input_terminal_descriptor, specify_input_terminal_descriptor_parser>,
                lift<D::make_specify_output_terminal_descriptor, specify_output_terminal_descriptor_parser>>(in);
}

// timing_check_condition ::= scalar_timing_check_condition | ( scalar_timing_check_condition )
Parsed<TimingCheckCondition*> timing_check_condition_parser(ParserInput& in) {
  // For (a == 1'b0), the first alternative reads everything as one primary, so the result is the
  // plain expression form and the comparison inside the parentheses is not split out.
  return choice<lift<TimingCheckCondition::make_scalar_timing_check_condition, scalar_timing_check_condition_parser>,
                parenthesised_condition>(in);
}

// scalar_timing_check_condition ::= expression | ~ expression | expression == scalar_constant
//   | expression === scalar_constant | expression != scalar_constant
//   | expression !== scalar_constant
Parsed<ScalarTimingCheckCondition*> scalar_timing_check_condition_parser(ParserInput& in) {
  // The operator cannot be asked for separately after an expression, because reading a == 1'b0 as
  // an expression already takes the operator and the constant.
  KOLVA_TRY(expression, whole_expression(in));
  ScalarTimingCheckCondition* special = nullptr;
  if (expression->alt == Expression::Alt::Unary) special = negation_of(in, expression->unary);
  if (expression->alt == Expression::Alt::Binary) special = comparison_of(in, expression->binary);
  // Null from either helper means that the expression has no special form; the node already read
  // is then used unchanged.
  return special != nullptr ? special : ScalarTimingCheckCondition::make_expression(in.arena, expression);
}

}  // namespace kolva_parser

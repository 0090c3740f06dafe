/*
 * Reads the module paths of a specify block into arena nodes, building each path in layers. The
 * innermost templates read the bracketed description, path_with_delay adds = and the delay,
 * if_path and ifnone_path put a condition in front, and ended_path takes the closing semicolon. A
 * layer stops at its first failing step, and choice then tries the next alternative from the same
 * starting point, so alternatives that share a beginning read it again. The connection parsers
 * hand every layer the same pair, an optional polarity and the punctuation after it, whether the
 * lexer kept the two apart or joined them.
 */
#include "kolva-parser/src/parser/specify_section/specify_path_declarations.hpp"

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/expressions/expressions.hpp"
#include "kolva-parser/src/parser/specify_section/specify_block_terminals.hpp"
#include "kolva-parser/src/parser/specify_section/specify_path_delays.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/specify_section/specify_path_declarations.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

using Polarity = PolarityOperator;
// Only a sign that is a token of its own matches here. The joined tokens += -= +: and -: have
// other kinds and get their polarity from split_polarity.
constexpr TokenAlternative<Polarity> kPolarities[] = {
    {TokenKind::Plus, Polarity::make_plus},
    {TokenKind::Minus, Polarity::make_minus},
};

constexpr TokenAlternative<EdgeIdentifier> kEdgeIdentifiers[] = {
    {TokenKind::Posedge, EdgeIdentifier::make_posedge},
    {TokenKind::Negedge, EdgeIdentifier::make_negedge},
    {TokenKind::Edge, EdgeIdentifier::make_edge},
};

// An optional polarity and the punctuation after it.
using Connection = Tuple2<PolarityOperator*, Metadata>;

// [ polarity_operator ] t, written apart
template <TokenKind t>
Parsed<Connection> separate_polarity(ParserInput& in) {
  // A missing sign is no failure: polarity is then null, so a plain => gives a null polarity and
  // the span of =>.
  KOLVA_TRY(polarity, opt_note<polarity_operator_parser>(in));
  // For += this is the failing step: no lone sign was found, and += is not t either, which sends
  // choice on to the joined form.
  KOLVA_TRY(punctuation, token(in, t));
  return Connection{polarity, punctuation};
}

// The first byte of `joined` as the polarity, the rest, to the end of `last`, as the
// punctuation after it.
Connection split_polarity(ParserInput& in, const SpannedToken& joined, const Span& last) {
  // Both spans begin as copies of the joined token's span, so they keep its file, and only their
  // byte bounds move. For +=> at bytes 10 to 13, += is 10 to 12 and > is 12 to 13: the sign
  // becomes 10 to 11 and the rest 11 to 13.
  Span* sign = in.arena.make<Span>(joined.span);
  sign->bytes.end = sign->bytes.start + 1;
  Span* rest = in.arena.make<Span>(joined.span);
  rest->bytes.start = sign->bytes.end;
  rest->bytes.end = last.bytes.end;
  // Whatever is not += or +: counts as minus, so a caller may pass only the four joined kinds.
  // Another token that starts with a plus must be added here, or it would turn into a minus.
  const bool plus = joined.kind() == TokenKind::PlusEq || joined.kind() == TokenKind::PlusColon;
  const Metadata polarity{sign};
  // The polarity is non-null here, unlike in separate_polarity, since a joined token has a sign by
  // its kind.
  return Connection{plus ? Polarity::make_plus(in.arena, polarity) : Polarity::make_minus(in.arena, polarity),
                    Metadata{rest}};
}

// += > or -= >, the > beginning where the = ends: the polarity and =>. Written apart they are
// no arrow, and the failure stands at the += or -=, expecting nothing the separate form does
// not name.
Parsed<Connection> joined_parallel_arrow(ParserInput& in) {
  // Taken before += is passed, so that a failure at the > can still be placed at the start of the
  // arrow.
  const Cursor start = in.checkpoint();
  const SpannedToken* joined = in.next_of({TokenKind::PlusEq, TokenKind::MinusEq});
  if (joined == nullptr) return in.fail();
  in.advance();
  const SpannedToken* gt = in.next_of(TokenKind::Gt);
  // The null test must come first, as the others read gt. Ends are exclusive, so touching means
  // equal offsets: after += at 10 to 12 a > at 12 is accepted, while one at 13, behind a space, is
  // not. Offsets count within one file, so two tokens of different files could match by chance
  // without the file test.
  if (gt == nullptr || gt->span.file() != joined->span.file() || gt->span.bytes().start != joined->span.bytes().end) {
    return in.fail_at(start);
  }
  in.advance();
  // Passing the span of > stretches the punctuation over both tokens, so the arrow node covers =
  // and > together.
  return split_polarity(in, *joined, gt->span);
}

// +: or -:: the polarity and :
Parsed<Connection> joined_data_source_colon(ParserInput& in) {
  // No test for touching is needed, because sign and colon lie in one token.
  const SpannedToken* joined = in.next_of({TokenKind::PlusColon, TokenKind::MinusColon});
  if (joined == nullptr) return in.fail();
  in.advance();
  // The token is its own last part: +: at 10 to 12 gives + at 10 to 11 and : at 11 to 12.
  return split_polarity(in, *joined, joined->span);
}

// [ polarity_operator ] =>
Parsed<Connection> parallel_connection(ParserInput& in) {
  // The two alternatives start with different token kinds, so at most one can match and their
  // order does not change the result.
  return choice<separate_polarity<TokenKind::EqGt>, joined_parallel_arrow>(in);
}

// [ polarity_operator ] *>, which a polarity may touch: +*> is + and *>
Parsed<Connection> full_connection(ParserInput& in) { return separate_polarity<TokenKind::StarGt>(in); }

// [ polarity_operator ] :, before a data source expression
Parsed<Connection> data_source_connection(ParserInput& in) {
  // In (q + : d) the first alternative matches, in (q +: d) the second, and both give the same
  // pair apart from the positions.
  return choice<separate_polarity<TokenKind::Colon>, joined_data_source_colon>(in);
}

// data_source_expression ::= expression
constexpr auto data_source_expression = wrapped<DataSourceExpression, whole_expression>;

// ( [ edge_identifier ] inputs [ polarity_operator ] arrow ( outputs [ polarity_operator ] :
//   data_source_expression ) ), of either edge-sensitive description
template <class Description, auto inputs, auto connection, auto outputs>
Parsed<Description*> data_source_form(ParserInput& in) {
  // In (posedge clk => (q +: d)) the edge is posedge, the input clk, the arrow has no polarity,
  // the output is q, and +: splits into a plus and a colon before d. Two brackets are opened, so
  // two must be closed.
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  // The edge may be missing, leaving null: (clk => (q : d)) is still this form, told from a simple
  // path by its inner bracket.
  KOLVA_TRY(edge, opt_note<edge_identifier_parser>(in));
  KOLVA_TRY(input, inputs(in));
  KOLVA_TRY(arrow, connection(in));
  // A description without a data source stops here, after its edge, inputs and arrow were read,
  // and short_form reads them again from the outer bracket.
  KOLVA_TRY(source_open, token(in, TokenKind::Paren));
  KOLVA_TRY(output, outputs(in));
  KOLVA_TRY(colon, data_source_connection(in));
  KOLVA_TRY(source, data_source_expression(in));
  KOLVA_TRY(source_close, token(in, TokenKind::EParen));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  // arrow and colon have the same type, so exchanging them would compile and silently attach each
  // polarity to the wrong side. Keep the arguments in source order.
  return Description::make_data_source(in.arena, open, edge, input, arrow._0, arrow._1, source_open, output, colon._0,
                                       colon._1, source, source_close, close);
}

// ( [ edge_identifier ] inputs [ polarity_operator ] arrow outputs ), of either edge-sensitive
// description
template <class Description, auto inputs, auto connection, auto outputs>
Parsed<Description*> short_form(ParserInput& in) {
  // With no edge, (a => b) would be accepted here too. path_declaration_parser tries the simple
  // path before this, so there it is the edge, as in (posedge clk => q), that brings a path this
  // far.
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(edge, opt_note<edge_identifier_parser>(in));
  KOLVA_TRY(input, inputs(in));
  KOLVA_TRY(arrow, connection(in));
  KOLVA_TRY(output, outputs(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return Description::make_short(in.arena, open, edge, input, arrow._0, arrow._1, output, close);
}

// ( inputs [ polarity_operator ] arrow outputs ), of either simple path description
template <class Description, auto inputs, auto connection, auto outputs>
Parsed<Description*> path_description(ParserInput& in) {
  // No edge is looked for, so (posedge clk => q) fails at the inputs and is left to the
  // edge-sensitive alternatives.
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(input, inputs(in));
  KOLVA_TRY(arrow, connection(in));
  KOLVA_TRY(output, outputs(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return in.arena.make<Description>(open, input, arrow._0, arrow._1, output, close);
}

// description = path_delay_value, of a simple or an edge-sensitive path
template <class Declaration, class Description, Declaration* (*make)(Arena&, Description*, Metadata, PathDelayValue*),
          Parsed<Description*> (*description)(ParserInput&)>
Parsed<Declaration*> path_with_delay(ParserInput& in) {
  // The description is complete with its brackets before = is looked for: in (a => b) = (1, 2) the
  // first group is the path and the second belongs to the delay.
  KOLVA_TRY(path, description(in));
  KOLVA_TRY(eq, token(in, TokenKind::Eq));
  KOLVA_TRY(delay, path_delay_value_parser(in));
  return make(in.arena, path, eq, delay);
}

// path ;, one alternative of a path declaration
template <class Path, PathDeclaration* (*make)(Arena&, Path*, Metadata), Parsed<Path*> (*path)(ParserInput&)>
Parsed<PathDeclaration*> ended_path(ParserInput& in) {
  // The semicolon is taken here and not by the path parsers, because the same parsers also run
  // inside if_path and ifnone_path, where a semicolon of their own would leave none for the outer
  // declaration.
  KOLVA_TRY(declaration, path(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return make(in.arena, declaration, semicolon);
}

// if ( module_path_expression ) path, for a simple or an edge-sensitive path
template <class Path,
          StateDependentPathDeclaration* (*make)(Arena&, Metadata, Metadata, ModulePathExpression*, Metadata, Path*),
          Parsed<Path*> (*path)(ParserInput&)>
Parsed<StateDependentPathDeclaration*> if_path(ParserInput& in) {
  KOLVA_TRY(if_, token(in, TokenKind::If));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(condition, module_path_expression_bp_parser(in, 0));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  // For if (en) (a => b) = 1; this step ends after the 1, and ended_path reads the semicolon.
  KOLVA_TRY(declaration, path(in));
  return make(in.arena, if_, open, condition, close, declaration);
}

// ifnone simple_path_declaration
Parsed<StateDependentPathDeclaration*> ifnone_path(ParserInput& in) {
  KOLVA_TRY(ifnone, token(in, TokenKind::Ifnone));
  // Only a simple path may follow, so ifnone (posedge clk => q) = 1; fails at posedge with no
  // other alternative to take it.
  KOLVA_TRY(path, simple_path_declaration_parser(in));
  return StateDependentPathDeclaration::make_ifnone(in.arena, ifnone, path);
}

}  // namespace

// path_declaration ::= simple_path_declaration ; | edge_sensitive_path_declaration ;
//   | state_dependent_path_declaration ;
Parsed<PathDeclaration*> path_declaration_parser(ParserInput& in) {
  using P = PathDeclaration;
  // Order matters between the first two, which both open with a bracket. The third starts with if
  // or ifnone and cannot be mistaken for them.
  return choice<ended_path<SimplePathDeclaration, P::make_simple_path_declaration, simple_path_declaration_parser>,
                ended_path<EdgeSensitivePathDeclaration, P::make_edge_sensitive_path_declaration,
                           edge_sensitive_path_declaration_parser>,
                ended_path<StateDependentPathDeclaration, P::make_state_dependent_path_declaration,
                           state_dependent_path_declaration_parser>>(in);
}

// simple_path_declaration ::= parallel_path_description = path_delay_value
//   | full_path_description = path_delay_value
Parsed<SimplePathDeclaration*> simple_path_declaration_parser(ParserInput& in) {
  using S = SimplePathDeclaration;
  // The arrow decides: (a *> q) fails the parallel form at *>, and (a, b *> q) already at the
  // comma, since a parallel path has one terminal on each side. Either is then read again as a
  // full path.
  return choice<path_with_delay<S, ParallelPathDescription, S::make_parallel, parallel_path_description_parser>,
                path_with_delay<S, FullPathDescription, S::make_full, full_path_description_parser>>(in);
}

// parallel_path_description ::= ( specify_input_terminal_descriptor [ polarity_operator ] =>
//   specify_output_terminal_descriptor )
Parsed<ParallelPathDescription*> parallel_path_description_parser(ParserInput& in) {
  return path_description<ParallelPathDescription, specify_input_terminal_descriptor_parser, parallel_connection,
                          specify_output_terminal_descriptor_parser>(in);
}

// full_path_description ::= ( list_of_path_inputs [ polarity_operator ] *> list_of_path_outputs )
Parsed<FullPathDescription*> full_path_description_parser(ParserInput& in) {
  return path_description<FullPathDescription, list_of_path_inputs_parser, full_connection,
                          list_of_path_outputs_parser>(in);
}

// edge_sensitive_path_declaration ::= parallel_edge_sensitive_path_description = path_delay_value
//   | full_edge_sensitive_path_description = path_delay_value
Parsed<EdgeSensitivePathDeclaration*> edge_sensitive_path_declaration_parser(ParserInput& in) {
  using E = EdgeSensitivePathDeclaration;
  return choice<path_with_delay<E, ParallelEdgeSensitivePathDescription, E::make_parallel,
                                parallel_edge_sensitive_path_description_parser>,
                path_with_delay<E, FullEdgeSensitivePathDescription, E::make_full,
                                full_edge_sensitive_path_description_parser>>(in);
}

// parallel_edge_sensitive_path_description ::= ( [ edge_identifier ] specify_input_terminal_descriptor
//   [ polarity_operator ] => ( specify_output_terminal_descriptor [ polarity_operator ] :
//   data_source_expression ) ) | ( [ edge_identifier ] specify_input_terminal_descriptor
//   [ polarity_operator ] => specify_output_terminal_descriptor )
Parsed<ParallelEdgeSensitivePathDescription*> parallel_edge_sensitive_path_description_parser(ParserInput& in) {
  using D = ParallelEdgeSensitivePathDescription;
  // The token after the arrow separates the forms: a bracket in (posedge clk => (q : d)), a
  // terminal in (posedge clk => q).
  return choice<data_source_form<D, specify_input_terminal_descriptor_parser, parallel_connection,
                                 specify_output_terminal_descriptor_parser>,
                short_form<D, specify_input_terminal_descriptor_parser, parallel_connection,
                           specify_output_terminal_descriptor_parser>>(in);
}

// full_edge_sensitive_path_description ::= ( [ edge_identifier ] list_of_path_inputs
//   [ polarity_operator ] *> ( list_of_path_outputs [ polarity_operator ] : data_source_expression ) )
//   | ( [ edge_identifier ] list_of_path_inputs [ polarity_operator ] *> list_of_path_outputs )
Parsed<FullEdgeSensitivePathDescription*> full_edge_sensitive_path_description_parser(ParserInput& in) {
  using D = FullEdgeSensitivePathDescription;
  // Lists stand on both sides, so the inner bracket may hold several outputs before the colon, as
  // in (posedge clk *> (q, qn : d)).
  return choice<data_source_form<D, list_of_path_inputs_parser, full_connection, list_of_path_outputs_parser>,
                short_form<D, list_of_path_inputs_parser, full_connection, list_of_path_outputs_parser>>(in);
}

// state_dependent_path_declaration ::= if ( module_path_expression ) simple_path_declaration
//   | if ( module_path_expression ) edge_sensitive_path_declaration | ifnone simple_path_declaration
Parsed<StateDependentPathDeclaration*> state_dependent_path_declaration_parser(ParserInput& in) {
  using S = StateDependentPathDeclaration;
  // The condition of an edge-sensitive path is read again after the simple path fails.
  return choice<if_path<SimplePathDeclaration, S::make_if_simple, simple_path_declaration_parser>,
                if_path<EdgeSensitivePathDeclaration, S::make_if_edge_sensitive,
                        edge_sensitive_path_declaration_parser>,
                ifnone_path>(in);
}

// edge_identifier ::= posedge | negedge | edge
Parsed<EdgeIdentifier*> edge_identifier_parser(ParserInput& in) { return token_alternatives(in, kEdgeIdentifiers); }

// polarity_operator ::= + | -
Parsed<PolarityOperator*> polarity_operator_parser(ParserInput& in) { return token_alternatives(in, kPolarities); }

}  // namespace kolva_parser

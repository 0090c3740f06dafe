// Assertion statements (IEEE 1800 Annex A.6.10): procedural assertions, immediate and deferred
// assertions, and the assertion items of module and checker bodies.
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"

namespace kolva_parser {

// Reads a concurrent or a deferred item together with its label. A simple immediate assertion such
// as `assert (a);` is not an alternative here.
Parsed<kolva_syntax::AssertionItem*> assertion_item_parser(ParserInput& in);
Parsed<kolva_syntax::DeferredImmediateAssertionItem*> deferred_immediate_assertion_item_parser(ParserInput& in);
// Tries the concurrent form, then the immediate one, then a checker instance.
Parsed<kolva_syntax::ProceduralAssertionStatement*> procedural_assertion_statement_parser(ParserInput& in);
Parsed<kolva_syntax::ImmediateAssertionStatement*> immediate_assertion_statement_parser(ParserInput& in);
// Needs the parenthesis directly after the keyword; `assert #0 (a)` belongs to the deferred
// parser.
Parsed<kolva_syntax::SimpleImmediateAssertionStatement*> simple_immediate_assertion_statement_parser(
    ParserInput& in);
Parsed<kolva_syntax::SimpleImmediateAssertStatement*> simple_immediate_assert_statement_parser(ParserInput& in);
Parsed<kolva_syntax::SimpleImmediateAssumeStatement*> simple_immediate_assume_statement_parser(ParserInput& in);
// The body is a statement or null, where assert and assume take an action block.
Parsed<kolva_syntax::SimpleImmediateCoverStatement*> simple_immediate_cover_statement_parser(ParserInput& in);
// Needs #0 or final between keyword and parenthesis, and reads no label; the item parser above
// does that.
Parsed<kolva_syntax::DeferredImmediateAssertionStatement*> deferred_immediate_assertion_statement_parser(
    ParserInput& in);
Parsed<kolva_syntax::DeferredImmediateAssertStatement*> deferred_immediate_assert_statement_parser(ParserInput& in);
Parsed<kolva_syntax::DeferredImmediateAssumeStatement*> deferred_immediate_assume_statement_parser(ParserInput& in);
Parsed<kolva_syntax::DeferredImmediateCoverStatement*> deferred_immediate_cover_statement_parser(ParserInput& in);

}  // namespace kolva_parser

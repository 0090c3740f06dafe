// The stack the grammar takes per nesting level, measured on a painted stack in both passes: it
// must stay within the frame this build allows a level, so that the limit parse() takes from
// the calling thread's stack is never more than the stack can hold. On a small stack deep input
// ends in the same Cut in every pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kolva-parser/src/parser/level_frame.hpp"
#include "kolva-parser/src/preprocessor/mod.hpp"
#include "tests/painted_stack.hpp"
#include "tests/parser/differential.hpp"

namespace kolva_parser {
namespace {

// Input that nests `open` ... `close` around `middle`, inside `before` ... `after`.
struct DeepCase {
  // Ends up as the suffix of a gtest test name through the name generators at the instantiations,
  // so it must be unique within its table and hold only letters, digits and underscores.
  const char* name;
  // Written once, whatever the depth. text_of puts nothing between the pieces, so each string
  // carries the spaces its tokens need, as the one after "begin" in the blocks case.
  const char* before;
  const char* open;
  // Stands once, at the innermost level. It is empty where the construct may have nothing inside
  // it, as in the modules case.
  const char* middle;
  // The same string closes each level, so it cannot vary with the depth. It is empty for
  // constructs that end with what they contain, such as "not " or "while (a) ".
  const char* close;
  const char* after;
  // The guard levels one `open` takes: two where it opens two constructs, as (c ? does.
  size_t levels = 1;
};

// Every construct that nests by recursion, one level per `open`.
const DeepCase kDeepCases[] = {
    // Expressions, constant expressions and module path expressions.
    {"parentheses", "module m; localparam p = ", "(", "1", ")", "; endmodule"},
    {"unclosed_parentheses", "module m; localparam p = ", "(", "1", ")", " endmodule"},
    {"unary_operators", "module m; localparam p = ", "-(", "1", ")", "; endmodule"},
    {"constant_casts", "package p; parameter P = ", "T'(", "1", ")", "; endpackage"},
    {"attribute_values", "module m; localparam p = ", "- (* a = ", "1", " *) 1", "; endmodule"},
    {"expression_parentheses", "bind t n #(", "(", "a", ")", ") i();"},
    {"concatenations", "package p; int x = ", "{", "a", "}", "; endpackage"},
    {"multiple_concatenations", "package p; int x = ", "{2{", "a", "}}", "; endpackage"},
    {"streaming_concatenations", "package p; int x = ", "{>>{", "a", "}}", "; endpackage"},
    {"assignment_patterns", "package p; int x = ", "'{", "a", "}", "; endpackage"},
    {"calls", "package p; int x = ", "f(", "a", ")", "; endpackage"},
    {"method_calls", "package p; int x = ", "a.m(", "a", ")", "; endpackage"},
    {"system_calls", "package p; int x = ", "$f(", "a", ")", "; endpackage"},
    {"selects", "package p; int x = ", "a[", "a", "]", "; endpackage"},
    {"conditionals", "package p; int x = ", "c ? ", "a", " : d", "; endpackage"},
    {"parenthesised_conditionals", "package p; int x = ", "(c ? ", "a", " : d)", "; endpackage", 2},
    {"tagged_members", "package p; int x = ", "tagged T (", "a", ")", "; endpackage"},
    {"casts", "package p; int x = ", "int'(", "a", ")", "; endpackage"},
    {"parenthesised_casts", "package p; int x = ", "(W)'(", "a", ")", "; endpackage"},
    {"selected_parameter_casts", "package p; int x = ", "P.W'(", "a", ")", "; endpackage"},
    {"queue_slice_bounds", "package p; int x = q[0:", "(", "$", ")", "]; endpackage"},
    {"methods_of_concatenations", "package p; int x = ", "{a}.f(", "a", ")", "; endpackage"},
    {"methods_of_results", "package p; int x = ", "q.f().g(", "a", ")", "; endpackage"},
    {"methods_after_selects", "package p; int x = ", "a[0].b[1].f(", "a", ")", "; endpackage"},
    {"type_comparisons", "module m; initial if (type(a) == type(", "(", "b", ")", ")) x = 1; endmodule"},
    {"patterns", "package p; int x = v matches ", "(", ".a", ")", " ? 1 : 0; endpackage"},
    {"assignment_pattern_patterns", "package p; int x = v matches ", "'{", ".a", "}", " ? 1 : 0; endpackage"},
    {"constant_patterns", "package p; int x = v matches ", "(a) + '{v matches ", "(b)", " ? 1 : 0}",
     " ? 1 : 0; endpackage", 2},
    {"variable_lvalues", "module m; initial ", "{", "a", "}", " = 1; endmodule"},
    {"incremented_lvalues", "package p; int x = ", "{", "a", "}", "++; endpackage"},
    {"net_lvalues", "module m; assign ", "{", "a", "}", " = 1; endmodule"},
    {"path_conditions", "module m; specify if (", "(", "en", ")", ") (a => b) = 1; endspecify endmodule"},
    {"path_delays", "module m; specify (a => b) = ", "(", "1", ")", "; endspecify endmodule"},
    {"timing_check_conditions", "module m; specify $setup(d &&& ", "(", "en", ")",
     ", posedge clk, 1); endspecify endmodule"},
    // Data types.
    {"type_references", "package p; typedef ", "type(", "int", ")", " t; endpackage"},
    {"structs", "package p; typedef ", "struct { ", "int", " a; }", " t; endpackage"},
    {"class_parameters", "bind t n #(", "c#(", "int", ")::t", ") i();"},
    {"class_parameter_types", "package p; typedef ", "c#(", "bit", ")", " t; endpackage"},
    {"class_scoped_parameters", "module m; localparam p = ", "c#(", "1", ")::w", "; endmodule"},
    {"class_scoped_calls", "package p; int x = ", "c#(1)::f(", "a", ")", "; endpackage"},
    // Statements.
    {"blocks", "module m; initial ", "begin ", "disable fork;", " end", " endmodule"},
    {"forks", "module m; initial ", "fork ", "disable fork;", " join", " endmodule"},
    {"conditional_statements", "module m; initial ", "if (a) ", "x = 1;", " else y = 1;", " endmodule"},
    {"case_statements", "module m; initial ", "case (x) 1: ", "y = 1;", " endcase", " endmodule"},
    {"while_loops", "module m; initial ", "while (a) ", "return;", "", " endmodule"},
    {"for_loops", "module m; initial ", "for (i = 0; i < 2; i++) ", "return;", "", " endmodule"},
    {"do_while_loops", "module m; initial ", "do ", "return;", " while (a);", " endmodule"},
    {"foreach_loops", "module m; initial ", "foreach (a[i]) ", "return;", "", " endmodule"},
    {"delays", "module m; initial ", "#1 ", "return;", "", " endmodule"},
    {"event_controls", "module m; initial ", "@(e) ", "return;", "", " endmodule"},
    {"wait_statements", "module m; initial ", "wait (a) ", "return;", "", " endmodule"},
    {"event_expressions", "module m; initial @(", "(", "a or b", ")", ") disable fork; endmodule"},
    {"event_operand_expressions", "module m; initial @(", "(a) == $f(b, @(", "c", "))", ") disable fork; endmodule",
     2},
    {"randsequences", "module m; initial ", "randsequence (r) r : { ", "x = 1;", " }; endsequence", " endmodule"},
    {"function_blocks", "module m; function void f(); ", "begin ", "return;", " end", " endfunction endmodule"},
    // Properties and sequences.
    {"property_parentheses", "package p; property q; ", "(", "a |-> b", ")", "; endproperty endpackage"},
    {"property_negations", "package p; property q; ", "not ", "a", "", "; endproperty endpackage"},
    {"nexttime_properties", "package p; property q; ", "nexttime ", "a", "", "; endproperty endpackage"},
    {"always_properties", "package p; property q; ", "always ", "a", "", "; endproperty endpackage"},
    {"conditional_properties", "package p; property q; ", "if (a) ", "b", " else c", "; endproperty endpackage"},
    {"clocked_properties", "package p; property q; ", "@(c) ", "a", "", "; endproperty endpackage"},
    {"sequence_parentheses", "package p; sequence q; ", "(", "a ##1 b", ")", "; endsequence endpackage"},
    {"first_matches", "package p; sequence q; ", "first_match(a ##1 ", "b", ")", "; endsequence endpackage"},
    // Constraints.
    {"constraint_conditions", "package p; int x = o.randomize() with { ", "if (a) ", "x < 1;", "", " }; endpackage"},
    {"constraint_sets", "package p; int x = o.randomize() with { ", "if (a) { ", "x < 1;", " }", " }; endpackage"},
    // Covergroups.
    {"select_expressions", "module m; covergroup g; a: coverpoint x; b: coverpoint y; c: cross a, b { bins s = ", "(",
     "binsof(a)", ")", "; } endgroup endmodule"},
    // Generate constructs.
    {"generate_if_blocks", "module m; ", "if (a) begin ", "assign x = y;", " end", " endmodule"},
    {"generate_bare_ifs", "module m; ", "if (a) ", "assign x = y;", "", " endmodule"},
    {"generate_loops", "module m; ", "for (genvar i = 0; i < 2; i++) begin ", "assign x = y;", " end", " endmodule"},
    {"generate_case_items", "module m; ", "case (a) 0: begin ", "assign x = y;", " end endcase", " endmodule"},
    {"generate_regions", "module m; ", "generate ", "", "endgenerate ", "endmodule"},
    // Design units and classes.
    {"classes", "package p; ", "class c; ", "", "endclass ", "endpackage"},
    {"class_constraints", "class c; constraint k { ", "if (a) { ", "x < 1;", " }", " } endclass"},
    {"classes_with_methods", "", "class c; function void f(); endfunction ", "", "endclass ", ""},
    {"class_constraint_loops", "class c; constraint k { ", "foreach (q[i]) ", "q[i] > 0;", "", " } endclass"},
    {"class_constraint_implications", "class c; constraint k { ", "a -> { ", "x < 1;", " }", " } endclass"},
    {"modules", "", "module m; ", "", "endmodule ", ""},
    {"interfaces", "", "interface i; ", "", "endinterface ", ""},
    {"checkers", "", "checker c; ", "", "endchecker ", ""},
    {"modules_with_functions", "", "module m; function void f(); endfunction ", "", "endmodule ", ""},
};

// Builds the source for one case at a chosen depth. For the parentheses case at depth 2 the result
// is "module m; localparam p = ((1)); endmodule" and a newline; at depth 0 only before, middle and
// after are left. A chain is built the same way, with an empty close.
std::string text_of(const DeepCase& c, size_t depth) {
  std::string text = c.before;
  for (size_t i = 0; i < depth; ++i) text += c.open;
  text += c.middle;
  for (size_t i = 0; i < depth; ++i) text += c.close;
  return text + c.after + "\n";
}

// Keeps a source, the preprocessor's cache and the resulting tokens together, so that one
// preprocessing serves many parses. Members are destroyed in reverse order of declaration, so the
// text and the cache outlive the list.
struct Tokens {
  std::string text;
  preprocessor::PreprocessorCache cache;
  std::vector<SpannedToken> list;

  // The parameter has been moved from by the time the body runs, so the body must read the member
  // text.
  explicit Tokens(std::string source) : text(std::move(source)) {
    // The state is needed only while preprocessing and ends with the constructor, whereas the
    // cache is a member and stays as long as the tokens.
    preprocessor::PreprocessorState state({}, {});
    preprocessor::preprocess_text(text, "deep.sv", state, cache, list);
  }
};

// Tells a parse stopped by the nesting limit from both a success and an ordinary syntax error.
// Only the last expectation is looked at, so the label counts only where it ends the list. The
// test for an empty list has to come first, as back() on an empty vector is undefined.
bool cut(const ParseOutcome& outcome) {
  if (outcome.source_text != nullptr || outcome.error.expected.empty()) return false;
  const Expectation& last = outcome.error.expected.back();
  return last.kind == Expectation::Kind::Label && last.label == kTooDeeplyNestedLabel;
}

// One parse with an explicit limit and choice of passes. The source_text pointer in the returned
// outcome may be compared with null, as cut does, but must not be followed, because the arena is
// local to this function.
ParseOutcome parsed(const std::vector<SpannedToken>& tokens, size_t limit, ParsePasses passes) {
  kolva_syntax::Arena arena;
  // The tree goes with the arena; whether there was one is all that is asked.
  return parse(tokens, arena, ParseOptions{.nesting_limit = limit, .passes = passes});
}

// The levels a parse of `tokens` reaches: the smallest limit at which it is not cut.
size_t levels_reached(const std::vector<SpannedToken>& tokens) {
  // Binary search that relies on a parse which is not cut at one limit not being cut at a higher
  // one. Limits below low are known to cut, and high is the smallest limit known, or at the start
  // assumed, to be enough. If 31 levels are needed, mid halves from 2048 down to 32, then 16, 24,
  // 28 and 30 are cut, and 31 is not, so 31 is returned after twelve parses.
  size_t low = 0;
  // The upper end is never tried itself, so an input needing more would also give 4096. It lies
  // above the 3000 links of the longest chain measured here, so a chain that took one level per
  // link would still show its true count.
  size_t high = 4096;
  while (low < high) {
    const size_t mid = (low + high) / 2;
    if (cut(parsed(tokens, mid, ParsePasses::Plain))) {
      // The limit mid was cut, so the answer is at least one more.
      low = mid + 1;
    } else {
      // mid was enough and may be the smallest such limit, so it stays in the range; mid - 1 could
      // step past the answer.
      high = mid;
    }
  }
  return low;
}

class GrammarStackFrames : public ::testing::TestWithParam<DeepCase> {};

// Measures the same construct at depths 30 and 90. The text around the nesting takes the same
// guard levels in both, so it drops out of the difference: 60 for a case with one level per open,
// 120 for parenthesised_conditionals, which has two.
TEST_P(GrammarStackFrames, EachLevelTakesAtMostTheFrameAllowed) {
  const DeepCase& c = GetParam();
  // 16 MiB, used again for both passes and both depths.
  kolva_test::PaintedStack stack(size_t{16} << 20);
  // Preprocessing and the search for the levels happen outside depth_of, so the measured callback
  // holds only the parse and its check.
  const Tokens shallow(text_of(c, 30));
  const Tokens deep(text_of(c, 90));
  // Found before the measuring, because each count serves both as the limit of its run and as the
  // level count its stack depth is set against.
  const size_t levels[2] = {levels_reached(shallow.list), levels_reached(deep.list)};
  // A nesting level that took more guard levels would reach only a fraction of the depth.
  EXPECT_EQ(levels[1] - levels[0], 60 * c.levels) << c.name << ": guard levels per nesting level";
  for (ParsePasses passes : {ParsePasses::Fast, ParsePasses::Plain}) {
    // The stack depths start at zero and are filled in by the loop below, in the same order as the
    // levels: shallow first, then deep.
    kolva_test::Measured m{{levels[0], levels[1]}, {}};
    int run = 0;
    for (const Tokens* tokens : {&shallow, &deep}) {
      // Read before run moves on, so that the limit and the depth stored belong to the same input.
      const size_t limit = levels[run];
      // The limit is the smallest that the plain pass gets through without a cut. Expecting no cut
      // here also checks that the fast pass needs no more guard levels than the plain one, and
      // that the depth measured is that of a parse which went all the way down.
      m.depth[run++] = stack.depth_of([&] { EXPECT_FALSE(cut(parsed(tokens->list, limit, passes))); });
    }
    kolva_test::expect_within_frames(std::string(c.name) + (passes == ParsePasses::Fast ? " fast" : " plain"), m,
                                     level_frame());
  }
}

// With 20000 levels on 256 KiB, each level would have about 13 bytes of stack, far too little for
// nested calls, so the parse has to stop early instead of reaching the innermost level.
TEST_P(GrammarStackFrames, OnASmallStackEveryPassStopsAtTheSameDepth) {
  // Built on the ordinary stack; only the parsing below runs on the small one.
  const Tokens deep(text_of(GetParam(), 20000));
  kolva_test::on_small_stack(256 << 10, [&] {
    // Checked first, since outcomes could also agree with no cut at all, and then the comparison
    // that follows would say nothing about where the passes stop.
    EXPECT_TRUE(cut(parsed(deep.list, kMaxNesting, ParsePasses::FastThenPlain)));
    testing::expect_same_outcome(deep.list, {}, GetParam().name);
  });
}

// Read in stretches, the deep input stands in a stretch of its own, read on a thread of its own:
// its stack holds the levels the calling thread's does, and the parse stops where it does.
TEST_P(GrammarStackFrames, OnASmallStackAStretchOnAThreadStopsAtTheSameDepth) {
  // Eight short modules come first, which gives the text places to be cut at before the deep
  // input. Each ends in a space, so the last keyword does not run into the first word of the case.
  std::string text;
  for (int i = 0; i < 8; ++i) text += "module a; endmodule ";
  const Tokens deep(text + text_of(GetParam(), 20000));
  kolva_test::on_small_stack(256 << 10, [&] {
    EXPECT_TRUE(cut(parsed(deep.list, kMaxNesting, ParsePasses::FastThenPlain)));
    // Both sides are parsed inside the same small-stack callback, because the depth at which a
    // parse stops depends on the stack of the thread that calls it. The plain pass over the whole
    // text is the reference.
    EXPECT_EQ(testing::parsed_with(deep.list, testing::in_stretches({}), ParsePasses::FastThenPlain),
              testing::parsed_with(deep.list, {}, ParsePasses::Plain));
  });
}

INSTANTIATE_TEST_SUITE_P(Cases, GrammarStackFrames, ::testing::ValuesIn(kDeepCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What real code makes long: chains that the parser reads in a loop, however long.
const DeepCase kLongChains[] = {
    {"binary_operators", "package p; int x = ", "a + ", "b", "", "; endpackage"},
    {"conditional_operators", "module m; localparam p = ", "1 ? 2 : ", "3", "", "; endmodule"},
    {"constant_implications", "module m; localparam p = ", "1 -> ", "1", "", "; endmodule"},
    {"else_if", "module m; initial ", "if (a) x = 1; else ", "x = 2;", "", " endmodule"},
    {"condition_implications", "module m; initial if (", "a -> ", "b", "", ") x = 1; endmodule"},
    {"condition_conditionals", "module m; initial if (", "a ? b : ", "c", "", ") x = 1; endmodule"},
    {"generate_else_if", "module m; ", "if (a) assign x = y; else ", "assign x = z;", "", " endmodule"},
    {"cycle_delays", "package p; sequence q; ", "a ##1 ", "b", "", "; endsequence endpackage"},
    {"sequence_ands", "package p; sequence q; ", "a and ", "b", "", "; endsequence endpackage"},
    {"property_ors", "package p; property q; ", "not a or ", "b", "", "; endproperty endpackage"},
    {"implications", "package p; property q; ", "a |-> ", "b", "", "; endproperty endpackage"},
    {"followed_by", "package p; property q; ", "a #=# ", "b", "", "; endproperty endpackage"},
    {"property_untils", "package p; property q; ", "a until ", "b", "", "; endproperty endpackage"},
    {"property_iffs", "package p; property q; ", "a iff ", "b", "", "; endproperty endpackage"},
    {"throughouts", "package p; sequence q; ", "a throughout ", "b", "", "; endsequence endpackage"},
    {"constraint_implications", "package p; int x = o.randomize() with { ", "a -> ", "x < 1;", "",
     " }; endpackage"},
    {"constraint_else_if", "class c; constraint k { ", "if (a) x == 1; else ", "x == 2;", "", " } endclass"},
    {"event_ors", "module m; initial @(", "a or ", "b", "", ") disable fork; endmodule"},
    {"items", "module m; ", "wire w; ", "", "", "endmodule"},
    {"statements", "module m; initial begin ", "x = 1; ", "", "", "end endmodule"},
};

// Shares DeepCase for its text pieces, but the test never reads levels: a chain is expected to add
// none.
class LongChains : public ::testing::TestWithParam<DeepCase> {};

// The levels taken by the text around the chain are the same at both lengths, so equal counts mean
// that the links add nothing. A chain that took one level per link would differ by 2970.
TEST_P(LongChains, TakeNoGuardLevels) {
  const Tokens short_chain(text_of(GetParam(), 30));
  const Tokens long_chain(text_of(GetParam(), 3000));
  EXPECT_EQ(levels_reached(short_chain.list), levels_reached(long_chain.list));
}

INSTANTIATE_TEST_SUITE_P(Cases, LongChains, ::testing::ValuesIn(kLongChains),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kolva_parser

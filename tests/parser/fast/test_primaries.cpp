// The fast pass reads a primary, a constant primary and an operand with the tries after the cast
// or the increment first, where those cannot begin, and refuses the tries that the token after
// a name or number rules out: over operands at the edges of those readings, the fast parse must
// give what the plain one gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kolva-parser/src/preprocessor/mod.hpp"
#include "tests/parser/differential.hpp"

namespace kolva_parser {
namespace {

// Each operand as a run-time expression, as a constant one, and as each with a token dropped.
constexpr const char* kOperands[] = {
    "(a).m()",       "(a).m()'(x)",  "(a)'(x)",      "((a))'(b)",   "(a)[1]",        "(type(int))'(x)",
    "(a = 1)",       "(a, b)",       "{a}.m()",      "{a}.m()'(x)", "{a}[1]'(b)",    "{2{a}}'(b)",
    "{}'(x)",        "{>>{a}}++",    "{>>{a}}.m()",  "8'(a)",       "8'(a)++",       "10ns",
    "\"s\".len()",   "\"s\"'(x)",    "$clog2(a)'(b)", "$clog2(a)[1]", "null'(x)",     "null",
    "$",             "a++",          "a[1]++",       "a.b[2].c--",  "{a, b}++",      "'{a, b}++",
    "T'{a}++",       "T'(a)++",      "a (* k *) ++", "f(x)++",      "f(x) (* k *)",  "this.a++",
    "local::a++",    "p::a++",       "++a",          "-a++",        "a ? b++ : c--", "int'(x)",
    "type(a)'(b)",   "signed'(a)",   "tagged m (a)", "a inside {b}", "{a, b}",       "a.m() with (b)",
    "p::a",          "p::C#(1)::a",  "C#(8)::a",     "$unit::a",    "\\e ::a",       "a.b[1].c",
    "a[1][2]",       "a.m(x)",       "f(x).m()",     "s.triggered", "p::T'(a)",      "C#(1)::T'(a)",
    "p::T'{a}",      "1.5ns",        "(a : b : c)",  "a + (* k *) b", "(a).b",        "(a => b)",
    "(a)++",         "a[i].b",       "a[i] + 1",     "a[\\e ].b",
    "8",             "8'h1",         "8 'h1",        "8'd1 + a",    "8.5",           "1e3",
    "8 ++",          "8.m()",        "8 [1]",        "8 (a)",       "8s",            "8 s",
    "a",             "\\e ",         "sample",       "a.b",         "a[1]",          "a (b)",
    "a'(x)",         "a'{b}",        "a #(1)::b",    "a with (b)",  "a--",           "a (* k *)",
    "a + 8",         "a ? 8 : b",    "-a",           "-8",          "a inside {8}",  "a, b",
    "'0",            "'1 + a",       "'x'(a)",       "'z.m()",      "'0 ++",         "'0s",
    "a.b.c",         "a.b + 1",      "a.b.c'(x)",    "a.b (x)",     "a.b.c++",       "a.b[1]",
    "a.b.m()",       "a.b.new",      "a.b with (c)", "a.\\e .c",    "a.b::c",        "a.b #(1)",
    "a[i]",          "a[0]",         "a[7:0]",       "a[hi:lo]",    "a[i:0] + b",    "a.b[i]",
    "a.b[3:0]",      "a[i][j]",      "a[i:j].b",     "a[i:j][k]",   "a[1:$]",        "a[i+1]",
    "a[i:j]++",      "a[i](x)",      "a[i:j]'(x)",   "a[i] with (b)", "a[3:0] ? b : c", "a[i] inside {b}",
    "a['0:1]",       "a[8'h1]",      "a[1.5:0]",     "a[i -: 2]",   "a[i:j:k]",      "a[sample:\\e ]",
    "a[i].m()",      "a[0:1].m()",   "a[i] ++",      "a[i]::b",     "a[0] #(1)",     "a[i] [1:0]",
    "p::f(1)'(x)",   "C#(8)::f(1)'{a}", "p::T '(x)",   "p::T'x",      "a[1]'{b}",      "a.b'{c}",
    "C#(.T(int))::W", "p::T'(x) + 1", "f(x)'{a}",     "a.m() with (b)'(x)", "a.randomize() with {b;}'(x)", "p::C#(1)::f(x)",
    "p::b::c",       "p::b::c#(1)::d", "p::C::f(1)",  "p::b[1]",     "p::b.c",        "p::b::c'(x)",
    "p::b::c::d",    "p:: ::b",      "p::#(1)::b",
    "q[$].f",        "q[$].f++",     "q[$-1].f.g",   "a.q[$].f()",  "q[$][0].f--",
};

struct Preprocessed {
  preprocessor::PreprocessorCache cache;
  std::string text;
  std::vector<SpannedToken> tokens;
};

// The operand's first token is the seventh of the file (module m ; initial x =).
void check(const std::string& source, const std::string& name) {
  for (const bool drop : {false, true}) {
    Preprocessed file;
    preprocessor::PreprocessorState state({}, {});
    file.text = source;
    preprocessor::preprocess_text(file.text, "operand.sv", state, file.cache, file.tokens);
    // The operand's second token dropped.
    if (drop) file.tokens.erase(file.tokens.begin() + 7);
    const std::string what = drop ? name + " without its second token" : name;
    testing::expect_same_outcome(file.tokens, {}, what);
    testing::expect_same_outcome(file.tokens, ParseOptions{.nesting_limit = 2}, what + " nested at most 2 deep");
  }
}

TEST(FastReadings, GiveThePlainOutcome) {
  for (const char* operand : kOperands) {
    check(std::string("module m; initial x = ") + operand + "; endmodule", operand);
    check(std::string("module m; localparam p = ") + operand + "; endmodule", std::string("constant ") + operand);
  }
}

// The fast pass refuses a method call whose receiver is a bracketed group, f(x), (e) or {e}, unless
// the . of the call (or a range, after a concatenation) follows the group's close, looking no
// further than a bound: groups on either side of it, with and without a call after them, and the
// receivers that stand alone before the call, as operands and as call statements.
TEST(FastReadings, LookForTheCallAfterABracketedReceiver) {
  std::vector<std::string> receivers = {"$", "null", "f (* k *) (x)", "(a, b)", "((a))", "f(g(x))", "{a}"};
  for (const size_t terms : {1, 29, 30, 31, 40}) {
    std::string sum = "a";
    for (size_t i = 1; i < terms; ++i) sum += " + a";
    for (const std::string& group : {"f(" + sum + ")", "(" + sum + ")", "{" + sum + "}"}) receivers.push_back(group);
  }
  for (const std::string& receiver : receivers) {
    for (const char* after : {"", ".m()", ".m", "[1].m()", "[1]", "'(x)", ".m().n()"}) {
      const std::string operand = receiver + after;
      check("module m; initial x = " + operand + "; endmodule", operand);
      check("module m; localparam p = " + operand + "; endmodule", "constant " + operand);
      Preprocessed file;
      preprocessor::PreprocessorState state({}, {});
      file.text = "module m; initial " + operand + "; endmodule";
      preprocessor::preprocess_text(file.text, "call.sv", state, file.cache, file.tokens);
      testing::expect_same_outcome(file.tokens, {}, "statement " + operand);
      testing::expect_same_outcome(file.tokens, ParseOptions{.nesting_limit = 2}, "statement " + operand + " nested at most 2 deep");
    }
  }
}

// The fast pass reads a hierarchical identifier whose names no select follows, or whose last
// name's selects no . follows, without trying its path steps: paths with and without selects, with
// selects on either side of the bound the fast pass looks ahead to, as assigned variables,
// nets and operands.
TEST(FastReadings, ReadAPathOfNamesAtOnce) {
  std::vector<std::string> paths = {"a", "a.b.c", "$root.a.b", "a.b[i]", "a.b[i+1]", "a[i+1].b", "a[i][j+1]",
                                    "a.b[c.d]", "a[i].b[j]", "a.b.new", "a[(i)]", "a[i inside {j}]", "a[i] .b",
                                    "$root.a", "$root.a[1].b", "$root a"};
  for (const size_t terms : {29, 30, 31}) {
    std::string index = "i";
    for (size_t i = 1; i < terms; ++i) index += " + i";
    paths.push_back("a[" + index + "]");
    paths.push_back("a[" + index + "].b");
  }
  for (const std::string& path : paths) {
    for (const std::string& text : {"module m; initial " + path + " = 1; endmodule",
                                    "module m; assign " + path + " = 1; endmodule",
                                    "module m; initial x = " + path + "(1); endmodule"}) {
      Preprocessed file;
      preprocessor::PreprocessorState state({}, {});
      file.text = text;
      preprocessor::preprocess_text(file.text, "path.sv", state, file.cache, file.tokens);
      testing::expect_same_outcome(file.tokens, {}, text);
      testing::expect_same_outcome(file.tokens, ParseOptions{.nesting_limit = 2}, text + " nested at most 2 deep");
    }
  }
}

// A randsequence's code block is read first as a production, where its statements nest less
// deeply than where the block is read again: an operand read the first time, as a lone operand or
// not, is replayed the second time, as deep as that is.
TEST(FastReadings, ReplayAnOperandReadAgainDeeper) {
  for (const char* value : {"1", "y", "y + 1"}) {
    Preprocessed file;
    preprocessor::PreprocessorState state({}, {});
    file.text = std::string("module m; initial randsequence () m : { x = ") + value + "; } ; endsequence endmodule";
    preprocessor::preprocess_text(file.text, "operand.sv", state, file.cache, file.tokens);
    for (const size_t limit : {2, 3, 4}) {
      testing::expect_same_outcome(file.tokens, ParseOptions{.nesting_limit = limit},
                                   std::string(value) + " nested at most " + std::to_string(limit) + " deep");
    }
  }
}

}  // namespace
}  // namespace kolva_parser

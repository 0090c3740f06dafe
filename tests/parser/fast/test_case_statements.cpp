// The fast pass reads a value range that [ opens without a $ after it once for the bracketed
// forms, telling them apart by the tokens after the first bound: over ranges on either side of
// that test, in the places that list value ranges, with each of their tokens dropped in turn and at
// nesting limits about the depth of their bounds, the fast parse must give what the plain one
// gives.
#include <gtest/gtest.h>

#include "tests/parser/fast/fast_against_plain.hpp"

namespace kolva_parser {
namespace {

// Each range as written, the forms of a bracket and the readings about them.
constexpr const char* kRanges[] = {
    "[1:2]",        "[a:$]",        "[$:a]",         "[a +/- b]",    "[a +%- b]",    "[a:$ + 1]",
    "[a : $ ]",     "[a +/- $]",    "[$:$]",         "[(a):(b)]",    "[((a)):b]",    "[a:(((b)))]",
    "[a]",          "[a:b:c]",      "[a, b]",        "[]",           "[$]",          "[a:]",
    "[:a]",         "[a:b",         "[a +/-]",       "[f(1):g(2)]",  "[a.b:c.d]",    "[a ? b : c:d]",
    "a",            "$",            "[1:2], [3:4]",
};

// Each place as the text before the range and after it.
constexpr testing::Place kPlaces[] = {
    {"module m; initial x = y inside {", "}; endmodule"},
    {"module m; initial case (x) inside ", ": ; endcase endmodule"},
    {"class c; constraint k { x dist { ", " := 1 }; } endclass"},
    {"class c; constraint k { x inside { ", ", 7 }; } endclass"},
};

TEST(FastValueRanges, GiveThePlainOutcome) {
  testing::expect_same_outcome_in_places(kPlaces, kRanges, testing::kSmallLimits);
}

}  // namespace
}  // namespace kolva_parser

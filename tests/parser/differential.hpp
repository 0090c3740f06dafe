// The fast parse against the plain one over the same tokens, and the plain one against the
// reference where they fail: the trees, or the errors, must be the same.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "kolva-parser/src/parser/mod.hpp"
#include "kolva-parser/src/tree_text.hpp"
#include "kolva-syntax/generated/nodes.hpp"
#include "kolva-syntax/src/iter.hpp"

namespace kolva_parser::testing {

// A whole tree (kolva-parser/src/tree_text.hpp).
inline void describe(kolva_syntax::Node root, std::string& out) { describe_tree(root, out); }

// An error as text: where it lies, the token found, and every expectation in order.
inline std::string describe(const VerboseError& error) {
  std::string out = std::string(error.span.file) + ':' + std::to_string(error.span.bytes.start) + ".." +
                    std::to_string(error.span.bytes.end) + " found ";
  out += error.found ? std::string(token_kind_name(error.found->kind)) + " '" + std::string(error.found->text()) + "'"
                     : "end of input";
  for (const Expectation& x : error.expected) {
    if (x.kind == Expectation::Kind::Label) {
      out.append(" [").append(x.label).append("]");
    } else {
      out.append(" ").append(token_kind_name(x.token.kind)).append("'").append(x.token.text()).append("'");
    }
  }
  return out;
}

inline std::string describe(const ParseOutcome& outcome) {
  if (outcome.source_text == nullptr) return "error " + describe(outcome.error);
  std::string out;
  describe(kolva_syntax::Node(outcome.source_text), out);
  return out;
}

inline std::string parsed_with(std::span<const SpannedToken> tokens, ParseOptions options, ParsePasses passes) {
  kolva_syntax::Arena arena;
  options.passes = passes;
  return describe(parse(tokens, arena, options));
}

// The options with the fast pass read in stretches on several threads however short the text and
// however few the CPUs, cut wherever the guess of where descriptions begin lands.
inline ParseOptions in_stretches(ParseOptions options) {
  options.threads = 4;
  options.least_tokens_per_thread = 1;
  return options;
}

// Parses `tokens` as `parse` does, whole and in stretches, the plain way and, where that fails,
// the reference way, and expects the same outcome, so that a recording pass that starts where the
// fast one failed finds the whole text's error; and the fast pass alone, read whole and in
// stretches, must succeed exactly when the plain one succeeds, with its tree, so that no skipped
// alternative costs a second pass.
// `name` says which input.
inline void expect_same_outcome(std::span<const SpannedToken> tokens, ParseOptions options, const std::string& name) {
  options.threads = 1;
  const std::string plain = parsed_with(tokens, options, ParsePasses::Plain);
  for (const ParseOptions& each : {options, in_stretches(options)}) {
    const std::string both = parsed_with(tokens, each, ParsePasses::FastThenPlain);
    if (both != plain) {
      ADD_FAILURE() << name << ": the parse" << (each.threads == 1 ? "" : " in stretches") << " gives\n" << both
                    << "\nand the plain one\n" << plain;
    }
  }
  const bool plain_failed = plain.starts_with("error ");
  // The recording pass records, for an alternative it does not run, the failure the alternative
  // would have left: the reference runs every one. Trees follow from success and failure alone,
  // which the fast pass checks already, so only errors are compared.
  if (plain_failed) {
    const std::string reference = parsed_with(tokens, options, ParsePasses::Reference);
    if (reference != plain) {
      ADD_FAILURE() << name << ": the plain parse gives\n" << plain << "\nand the reference\n" << reference;
    }
  }
  for (const ParseOptions& each : {options, in_stretches(options)}) {
    kolva_syntax::Arena arena;
    ParseOptions fast_only = each;
    fast_only.passes = ParsePasses::Fast;
    const ParseOutcome fast = parse(tokens, arena, fast_only);
    if (plain_failed ? fast.source_text != nullptr : describe(fast) != plain) {
      ADD_FAILURE() << name << ": the fast pass alone" << (each.threads == 1 ? "" : " in stretches") << " gives\n"
                    << describe(fast) << "\nand the plain one\n" << plain;
    }
  }
}

// Where the plain parse fails, the reference that remembers no production must fail alike: a
// remembered run, and a loop that hands the results of a chain to the runs that wrap them, note
// what a fresh run would. Only for inputs that nest little: without remembering, nesting costs
// time exponential in its depth.
inline void expect_remembering_changes_nothing(std::span<const SpannedToken> tokens, const std::string& name) {
  ParseOptions options;
  const std::string plain = parsed_with(tokens, options, ParsePasses::Plain);
  if (!plain.starts_with("error ")) return;
  options.remember = false;
  const std::string fresh = parsed_with(tokens, options, ParsePasses::Reference);
  if (fresh != plain) {
    ADD_FAILURE() << name << ": the plain parse gives\n" << plain << "\nand the reference remembering nothing\n"
                  << fresh;
  }
}

}  // namespace kolva_parser::testing

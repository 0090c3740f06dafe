// The tables that hold the fast pass to the plain one: a form where it stands, checked whole and
// with each of its tokens dropped in turn, at the default nesting limit and at small ones.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "kolva-parser/src/preprocessor/mod.hpp"
#include "tests/parser/differential.hpp"

namespace kolva_parser::testing {

// A text's tokens, which refer to the text and the cache it keeps.
struct Preprocessed {
  explicit Preprocessed(const std::string& source) : text(source) {
    preprocessor::PreprocessorState state({}, {});
    preprocessor::preprocess_text(text, "form.sv", state, cache, tokens);
  }
  Preprocessed(const Preprocessed&) = delete;
  Preprocessed& operator=(const Preprocessed&) = delete;

  preprocessor::PreprocessorCache cache;
  std::string text;
  std::vector<SpannedToken> tokens;
};

inline size_t token_count(const std::string& text) { return Preprocessed(text).tokens.size(); }

// The fast outcome against the plain one at the default nesting limit and at each of `limits`.
inline void expect_same_outcome_at_limits(const std::vector<SpannedToken>& tokens, const std::string& name,
                                          std::initializer_list<size_t> limits) {
  expect_same_outcome(tokens, {}, name);
  for (const size_t limit : limits) {
    expect_same_outcome(tokens, ParseOptions{.nesting_limit = limit},
                        name + " nested at most " + std::to_string(limit) + " deep");
  }
}

// `form` between `before` and `after`, checked whole and with each of its tokens dropped in turn.
inline void expect_same_outcome_with_tokens_dropped(const std::string& before, const std::string& form,
                                                    const std::string& after, std::initializer_list<size_t> limits) {
  const std::string text = before + form + after;
  const Preprocessed file(text);
  expect_same_outcome_at_limits(file.tokens, text, limits);
  const size_t first = token_count(before);
  const size_t count = token_count(form);
  for (size_t dropped = first; dropped < first + count; ++dropped) {
    std::vector<SpannedToken> without = file.tokens;
    without.erase(without.begin() + static_cast<std::ptrdiff_t>(dropped));
    expect_same_outcome_at_limits(without, text + " without token " + std::to_string(dropped - first), limits);
  }
}

// The small nesting limits most tables are read at: each depth up to where their forms stop nesting.
inline constexpr std::initializer_list<size_t> kSmallLimits = {2, 3, 4, 5, 6, 7, 8, 9, 10};

// Where a form stands: the text before it and the text after it.
struct Place {
  const char* before;
  const char* after;
};

// Each of `forms` in each of `places`, checked whole and with each of its tokens dropped in turn.
inline void expect_same_outcome_in_places(std::span<const Place> places, std::span<const char* const> forms,
                                          std::initializer_list<size_t> limits) {
  for (const Place& place : places) {
    for (const char* form : forms) expect_same_outcome_with_tokens_dropped(place.before, form, place.after, limits);
  }
}

}  // namespace kolva_parser::testing

/*
 * Reads the two time values of a directive and records them as one timescale. Each value takes two
 * directive arguments, a number and then a unit, with a slash token between the values. The first
 * failure is returned at once, and the state gets the timescale only when everything has been read
 * and compared.
 */
#include "kolva-parser/src/preprocessor/timescale.hpp"

#include <array>

namespace kolva_parser::preprocessor {

namespace {

// The index of a text is cast to the enum by lookup, so the order here must match the enumerators
// of TimescaleMagnitude.
constexpr std::array<std::string_view, 3> kMagnitudes = {"1", "10", "100"};
// Finest first, in the order of TimescaleUnit.
constexpr std::array<std::string_view, 6> kUnits = {"fs", "ps", "ns", "us", "ms", "s"};

template <class Enum, size_t N>
std::optional<Enum> lookup(const std::array<std::string_view, N>& texts, std::string_view text) {
  for (size_t i = 0; i < N; ++i) {
    if (texts[i] == text) return static_cast<Enum>(i);
  }
  return std::nullopt;
}

// One time value: a magnitude and a unit, written together or apart.
Outcome get_timescale(TokenIterator& stream, PreprocessorState& state, PreprocessorCache& cache,
                      const Span& directive, TimescaleMagnitude& magnitude, TimescaleUnit& unit) {
  SpannedToken t;
  if (auto e = read_directive_argument(stream, state, cache, directive, t)) return e;
  std::optional<TimescaleMagnitude> m;
  // The comparison is on the token's exact text, so a number equal in value but spelled otherwise,
  // such as "01", is refused.
  if (t.kind() == TokenKind::UnsignedNumber) m = lookup<TimescaleMagnitude>(kMagnitudes, t.text());
  if (!m) return verbose_error(t.token(), Expectation::of_label("1, 10, or 100"), t.span);
  if (auto e = read_directive_argument(stream, state, cache, directive, t)) return e;
  std::optional<TimescaleUnit> u;
  if (t.kind() == TokenKind::SimpleIdentifier) u = lookup<TimescaleUnit>(kUnits, t.text());
  if (!u) return verbose_error(t.token(), Expectation::of_label("a recognized unit of time"), t.span);
  magnitude = *m;
  unit = *u;
  return std::nullopt;
}

}  // namespace

Outcome preprocess_timescale(TokenIterator& stream, PreprocessorState& state, PreprocessorCache& cache,
                             const Span& directive) {
  Timescale t{directive, {}, {}, {}, {}};
  if (auto e = get_timescale(stream, state, cache, directive, t.unit_magnitude, t.unit)) return e;
  SpannedToken slash;
  if (auto e = read_directive_argument(stream, state, cache, directive, slash)) return e;
  if (slash.kind() != TokenKind::Slash) {
    return verbose_error(slash.token(), Expectation::of_token(Token{TokenKind::Slash, {}}), slash.span);
  }
  if (auto e = get_timescale(stream, state, cache, directive, t.precision_magnitude, t.precision)) return e;
  // Magnitudes matter only between equal units, since the largest, 100, stays below the factor of
  // 1000 between neighbouring units: 1ns/100ps passes on units alone, 10ns/10ns passes as equal,
  // 1ns/10ns fails.
  const bool finer = t.precision < t.unit || (t.precision == t.unit && t.precision_magnitude <= t.unit_magnitude);
  if (!finer) return errors::InvalidRelativeTimescales{directive};
  state.add_timescale(t);
  return std::nullopt;
}

}  // namespace kolva_parser::preprocessor

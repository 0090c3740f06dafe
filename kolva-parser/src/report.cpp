/*
 * Turns spans and parse failures into the labels, notes and texts of a report. A span carries two
 * linked chains: the expansion chain becomes one label per step, and the inclusion chain becomes a
 * single indented note. The parse-error texts are built separately from the token found and the
 * list of expectations, with repeats removed.
 */
#include "kolva-parser/src/report.hpp"

#include <unordered_set>

#include "kolva-parser/src/report/text.hpp"

namespace kolva_parser {

// For a custom kind the view points into custom_name, so it must not outlive this object.
std::string_view ReportKind::name() const {
  switch (tag) {
    case Tag::Error: return "Error";
    case Tag::Warning: return "Warning";
    case Tag::Advice: return "Advice";
    case Tag::Custom: return custom_name;
  }
  return {};
}

Colour ReportKind::colour() const {
  switch (tag) {
    case Tag::Error: return Colour::red();
    case Tag::Warning: return Colour::yellow();
    case Tag::Advice: return Colour::palette(147);
    case Tag::Custom: return custom_colour;
  }
  return {};
}

namespace {

Location location_of(const kolva_syntax::Span& span) { return Location{std::string(span.file), span.bytes}; }

std::string_view ordinal_suffix(uint64_t n) {
  // The last two digits are checked first because 11, 12 and 13 break the last-digit rule: 112
  // gives "th", while 22 gives "nd".
  const uint64_t last_two = n % 100;
  if (last_two >= 11 && last_two <= 13) return "th";
  switch (n % 10) {
    case 1: return "st";
    case 2: return "nd";
    case 3: return "rd";
    default: return "th";
  }
}

// Chains longer than this are shown by their first and last lines around one elision line.
constexpr size_t kIncludeLinesKept = 7;
constexpr size_t kIncludeEnds = 3;

// Needs a span with a non-null included_from, since the first line is taken without a check;
// with_label tests this before calling.
std::string include_note(const kolva_syntax::Span& span) {
  std::vector<std::string_view> files;
  for (const kolva_syntax::Span* link = span.included_from; link != nullptr; link = link->included_from)
    files.push_back(link->file);
  std::vector<std::string> lines;
  auto add = [&](std::string_view text) { lines.emplace_back(text); };
  for (size_t i = 0; i < files.size(); ++i) {
    if (files.size() > kIncludeLinesKept && i == kIncludeEnds) {
      add("╰- ...");
      // The loop's own increment then lands on the first of the last three files. With 10 files, 0
      // to 2 are shown, i becomes 6 here, and 7 to 9 follow.
      i = files.size() - kIncludeEnds - 1;
      continue;
    }
    // The note's lines are its own: a line break in a file name is drawn as a blank.
    add(std::string(lines.empty() ? "Included from " : "╰-Included from ").append(report::drawn_text(files[i])));
  }
  std::string note = lines.front();
  // The second line starts at the margin and each later one two blanks further in, so the note
  // steps to the right.
  for (size_t i = 1; i < lines.size(); ++i) note.append("\n").append(2 * (i - 1), ' ').append(lines[i]);
  return note;
}

}  // namespace

Report::Report(ReportKind kind_, const kolva_syntax::Span& span, std::string code_, std::string message_)
    : kind(std::move(kind_)), location(location_of(span)), code(std::move(code_)), message(std::move(message_)) {}

// Steps count down along the chain to the original token. With two links the span itself gets
// "Expanded here 2nd", the first link "Expanded here 1st" and the last link "Original token"; with
// one link they are "Expanded here" and "Original token". Without a chain only the main label is
// added. The report is moved out, so the caller must go on with the returned one.
Report Report::with_label(const kolva_syntax::Span& span, const ReportKind& label_kind, std::string_view message_) && {
  std::vector<const kolva_syntax::Span*> chain;
  for (const kolva_syntax::Span* link = span.expanded_from; link != nullptr; link = link->expanded_from)
    chain.push_back(link);
  const uint64_t links = chain.size();
  if (links > 0) {
    labels.push_back(Label{location_of(span), get_expansion_string(links, true), Colour::bright_green(), 0, 0});
    for (uint64_t i = 1; i < links; ++i)
      labels.push_back(
          Label{location_of(*chain[i - 1]), get_expansion_string(links - i, false), Colour::bright_green(), 0, 0});
    labels.push_back(Label{location_of(*chain.back()), get_expansion_string(0, false), Colour::bright_green(), 0, 0});
  }
  // Priority 1 keeps the main label's colour where it shares its range with the first step.
  labels.push_back(Label{location_of(span), std::string(message_), label_kind.colour(), 0, 1});
  if (span.included_from != nullptr) notes.push_back(include_note(span));
  return std::move(*this);
}

std::string get_expansion_string(uint64_t step, bool own_location) {
  if (step == 0) return "Original token";
  if (step == 1 && own_location) return "Expanded here";
  return "Expanded here " + std::to_string(step) + std::string(ordinal_suffix(step));
}

namespace {

std::string expectation_text(const Expectation& e) {
  switch (e.kind) {
    case Expectation::Kind::Token: return e.token.display();
    case Expectation::Kind::Label: return std::string(e.label);
    case Expectation::Kind::EOI: return "end of input";
  }
  return {};
}

// Equal keys exactly for equal expectations: the variant, then the token kind and its text.
std::string expectation_key(const Expectation& e) {
  // The leading byte keeps variants apart, and a token's kind always fills two bytes, so the text
  // after it cannot be mistaken for part of the kind.
  std::string key(1, static_cast<char>(e.kind));
  if (e.kind == Expectation::Kind::Token) {
    const auto kind = static_cast<uint16_t>(e.token.kind);
    key.push_back(static_cast<char>(kind & 0xff));
    key.push_back(static_cast<char>(kind >> 8));
    if (carries_text(e.token.kind)) key.append(e.token.text());
  } else if (e.kind == Expectation::Kind::Label) {
    key.append(e.label);
  }
  return key;
}

std::string found_text(const std::optional<Token>& found) { return found ? found->display() : "end of input"; }

}  // namespace

// Expectations keep the order of their first appearance. A, B, A gives "A, or B", a single one
// stands alone, and an empty list reads "something else".
std::string parse_error_message(const std::optional<Token>& found, std::span<const Expectation> expected) {
  // Error lists can be long and full of repeats, so seen items are looked up by key.
  std::vector<const Expectation*> kept;
  std::unordered_set<std::string> seen;
  for (const Expectation& e : expected) {
    if (seen.insert(expectation_key(e)).second) kept.push_back(&e);
  }
  std::string message = "found " + found_text(found) + ", expected ";
  if (kept.empty()) return message + "something else";
  for (size_t i = 0; i + 1 < kept.size(); ++i) message += expectation_text(*kept[i]) + ", ";
  if (kept.size() > 1) message += "or ";
  return message + expectation_text(*kept.back());
}

std::string parse_error_label(const std::optional<Token>& found) { return "Didn't expect " + found_text(found); }

}  // namespace kolva_parser

// Diagnostic reports: what the renderer draws, built from spans so that macro expansion and file
// inclusion stay visible, and the texts of the parse-error report.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kolva-parser/src/error.hpp"
#include "kolva-syntax/src/metadata.hpp"

namespace kolva_parser {

// A terminal foreground colour: none, a basic SGR code, or an entry of the 256-colour palette.
struct Colour {
  enum class Kind : uint8_t { None, Basic, Palette };
  Kind kind = Kind::None;
  uint8_t code = 0;

  static constexpr Colour none() { return {}; }
  static constexpr Colour red() { return {Kind::Basic, 31}; }
  static constexpr Colour yellow() { return {Kind::Basic, 33}; }
  static constexpr Colour bright_green() { return {Kind::Basic, 92}; }
  static constexpr Colour palette(uint8_t n) { return {Kind::Palette, n}; }

  bool operator==(const Colour&) const = default;
};

struct ReportKind {
  enum class Tag : uint8_t { Error, Warning, Advice, Custom };
  Tag tag = Tag::Error;
  std::string custom_name;  // Tag::Custom
  Colour custom_colour;     // Tag::Custom

  static ReportKind error() { return {Tag::Error, {}, {}}; }
  static ReportKind warning() { return {Tag::Warning, {}, {}}; }
  static ReportKind advice() { return {Tag::Advice, {}, {}}; }
  static ReportKind custom(std::string name, Colour colour) { return {Tag::Custom, std::move(name), colour}; }

  // The word of the heading: "Error", "Warning", "Advice" or the custom name.
  std::string_view name() const;
  Colour colour() const;
};

// A place in one file; positions are byte offsets into the file's text.
struct Location {
  std::string file;
  kolva_syntax::ByteRange bytes;
};

struct Label {
  Location location;
  std::string message;
  Colour colour;
  int order = 0;
  int priority = 0;
};

class Report {
 public:
  // Report::new: the span's own file and range are the location; its parents play no part.
  Report(ReportKind kind, const kolva_syntax::Span& span, std::string code, std::string message);

  // Adds the labels along the span's expansion chain, the main label, and the note naming the
  // files through which the span's file was included.
  Report with_label(const kolva_syntax::Span& span, const ReportKind& kind, std::string_view message) &&;

  ReportKind kind;
  Location location;
  std::string code;
  std::string message;
  std::vector<Label> labels;
  std::vector<std::string> notes;
};

// The label of one step of an expansion chain: "Original token", "Expanded here", or
// "Expanded here 2nd" and so on.
std::string get_expansion_string(uint64_t step, bool own_location);

// The parse-error texts: "found <token>, expected <list>" and "Didn't expect <token>"; an absent
// token is the end of input.
std::string parse_error_message(const std::optional<Token>& found, std::span<const Expectation> expected);
std::string parse_error_label(const std::optional<Token>& found);

}  // namespace kolva_parser

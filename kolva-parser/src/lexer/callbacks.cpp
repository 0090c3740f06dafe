#include "kolva-parser/src/lexer/callbacks.hpp"

#include <array>
#include <cstring>

namespace kolva_parser {

namespace {

unsigned char byte(std::string_view s, size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0; }

CallbackResult done(std::string_view source, size_t body, size_t closer, size_t closer_length) {
  return CallbackResult{closer + closer_length, true, source.substr(body, closer - body), {}};
}

CallbackResult fail(size_t end, std::string_view message) { return CallbackResult{end, false, {}, message}; }

// The four string kinds differ in their closer and in what a bare line terminator and a
// backslash before a line terminator mean.
enum class Quoting { Plain, Triple, Preprocessor, PreprocessorTriple };

// Bytes the body loop must stop at: the closer's first byte, the backslash, and the first byte
// of every line terminator. Everything else is content.
constexpr std::array<bool, 256> stops(unsigned char closer) {
  std::array<bool, 256> t{};
  t[closer] = t['\\'] = t['\n'] = t['\r'] = t[0xC2] = t[0xE2] = true;
  return t;
}
constexpr std::array<bool, 256> kQuoteStops = stops('"');
constexpr std::array<bool, 256> kBacktickStops = stops('`');

// The closer's length at `pos`, or 0 where none starts.
size_t closer_at(std::string_view s, size_t pos, Quoting q) {
  switch (q) {
    case Quoting::Plain: return byte(s, pos) == '"' ? 1 : 0;
    case Quoting::Triple: return s.substr(pos, 3) == "\"\"\"" ? 3 : 0;
    case Quoting::Preprocessor: return s.substr(pos, 2) == "`\"" ? 2 : 0;
    case Quoting::PreprocessorTriple: return s.substr(pos, 4) == "`\"\"\"" ? 4 : 0;
  }
  return 0;
}

CallbackResult string_body(std::string_view s, size_t body, Quoting q, std::string_view unterminated) {
  const bool triple = q == Quoting::Triple;
  const auto& stop = (q == Quoting::Plain || triple) ? kQuoteStops : kBacktickStops;
  const auto* data = reinterpret_cast<const unsigned char*>(s.data());
  size_t p = body;
  while (p < s.size()) {
    const unsigned char c = data[p];
    if (!stop[c]) {
      ++p;
      continue;
    }
    if (c == '\\') {
      const unsigned char next = byte(s, p + 1);
      if (p + 1 < s.size() && next >= 0x20 && next <= 0x7E) {
        p += 2;  // an escape pair is content and never closes
        continue;
      }
      const size_t terminator = line_terminator(s, p + 1);
      if (terminator == 0 || triple) return fail(p, unterminated);  // resumes at the backslash
      p += 1 + terminator;  // a continuation
      continue;
    }
    if (const size_t terminator = line_terminator(s, p)) {
      if (!triple) return fail(p, unterminated);  // the terminator becomes a Newline
      p += terminator;
      continue;
    }
    if (const size_t closer = closer_at(s, p, q)) return done(s, body, p, closer);
    ++p;
  }
  return fail(s.size(), unterminated);
}

}  // namespace

size_t line_terminator(std::string_view s, size_t pos) {
  switch (byte(s, pos)) {
    case '\n': return 1;
    case '\r': return byte(s, pos + 1) == '\n' ? 2 : 1;
    case 0xC2: return byte(s, pos + 1) == 0x85 ? 2 : 0;
    case 0xE2: return byte(s, pos + 1) == 0x80 && (byte(s, pos + 2) == 0xA8 || byte(s, pos + 2) == 0xA9) ? 3 : 0;
    default: return 0;
  }
}

size_t oneline_comment_end(std::string_view s, size_t body) {
  // Only a line feed or a carriage return ends it; the Unicode terminators are comment text.
  const char* start = s.data() + body;
  size_t length = s.size() - body;
  if (const void* lf = std::memchr(start, '\n', length)) length = static_cast<const char*>(lf) - start;
  if (const void* cr = std::memchr(start, '\r', length)) length = static_cast<const char*>(cr) - start;
  return body + length;
}

CallbackResult block_comment(std::string_view s, size_t body, bool pasted) {
  size_t p = body;
  while (p < s.size()) {
    const void* star = std::memchr(s.data() + p, '*', s.size() - p);
    if (star == nullptr) break;
    p = static_cast<size_t>(static_cast<const char*>(star) - s.data());
    if (byte(s, p + 1) == '/') return done(s, body, p, 2);
    if (pasted && s.substr(p + 1, 3) == "``/") return done(s, body, p, 4);
    ++p;
  }
  return fail(s.size(), "Unterminated block comment");
}

CallbackResult string_literal(std::string_view s, size_t body) {
  return string_body(s, body, Quoting::Plain, "Unterminated string literal");
}

CallbackResult multiline_string_literal(std::string_view s, size_t body) {
  return string_body(s, body, Quoting::Triple, "Unterminated multiline string literal");
}

CallbackResult preprocessor_string_literal(std::string_view s, size_t body) {
  return string_body(s, body, Quoting::Preprocessor, "Unterminated preprocessor string literal");
}

CallbackResult preprocessor_multiline_string_literal(std::string_view s, size_t body) {
  return string_body(s, body, Quoting::PreprocessorTriple, "Unterminated preprocessor multiline string literal");
}

}  // namespace kolva_parser

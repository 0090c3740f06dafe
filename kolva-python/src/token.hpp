// Python classes of tokens: Token with one variant class per kind, SpannedToken, and the
// conversions between the core tokens and their owned records.
#pragma once

#include <string_view>
#include <unordered_map>
#include <vector>

#include "kolva-parser/src/lexer/tokens.hpp"
#include "kolva-python/src/binding.hpp"
#include "kolva-python/src/span_record.hpp"

namespace kolva_python {

// The texts of one result's tokens, each kept once: names and numbers recur all through a file.
class TokenTexts {
 public:
  const SharedText& text(std::string_view text);

 private:
  // The keys view the kept texts themselves, which never move or change.
  std::unordered_map<std::string_view, SharedText> texts_;
};

// The content of a Python Token: a kind and, for the kinds that carry text, that text, which is
// immutable and so shared by the copies of a record.
struct TokenRecord {
  kolva_parser::TokenKind kind = kolva_parser::TokenKind::Error;
  SharedText text;

  static TokenRecord from(const kolva_parser::Token& token);
  static TokenRecord from(const kolva_parser::Token& token, TokenTexts& texts);
  // The core token borrowing this record's text: valid while the record lives unchanged.
  kolva_parser::Token core() const { return kolva_parser::Token{kind, text}; }
  std::string display() const { return core().display(); }

  bool operator==(const TokenRecord& other) const { return core() == other.core(); }
};

// The content of a Python SpannedToken.
struct SpannedTokenRecord {
  TokenRecord token;
  SpanRecord span;

  static SpannedTokenRecord from(const kolva_parser::SpannedToken& token);
  static SpannedTokenRecord from(const kolva_parser::SpannedToken& token, SpanConverter& spans, TokenTexts& texts);

  // The core token, for a token of the caller's list that stands after `before` (null for the
  // first): a simple identifier is marked as touching a number as the lexer marks it, told here
  // by the spans, since the caller's tokens come without the text between them.
  kolva_parser::Token core_after(const SpannedTokenRecord* before) const;

  bool operator==(const SpannedTokenRecord& other) const { return token == other.token && span == other.span; }
};

PyTypeObject* token_type();
PyTypeObject* token_variant_type(kolva_parser::TokenKind kind);
PyTypeObject* spanned_token_type();

// New Python objects owning the records: a Token of the variant class of its kind, a SpannedToken.
PyObject* new_token(TokenRecord record);
PyObject* new_spanned_token(SpannedTokenRecord record);
PyObject* new_spanned_token(const kolva_parser::SpannedToken& token, SpanConverter& spans, TokenTexts& texts);
// A new list of SpannedToken objects, in order.
PyObject* new_spanned_tokens_from_records(const std::vector<SpannedTokenRecord>& tokens);

// Copies the record of a Token (any variant) or SpannedToken object; anything else is refused
// with the TypeError of a refused conversion, without a note (callers attach theirs).
bool read_token(PyObject* obj, TokenRecord& out);
bool read_spanned_token(PyObject* obj, SpannedTokenRecord& out);
// The element reader for arg_sequence over SpannedToken sequences.
bool spanned_token_element(PyObject* item, std::vector<SpannedTokenRecord>& items);

}  // namespace kolva_python

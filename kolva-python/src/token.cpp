/*
 * Carries tokens between the parser and Python: core tokens become owned records, records become
 * Python objects, and objects that Python hands back are read into records again. Class and kind
 * stand for each other, because the variants are built in the order of TokenKind; a position in
 * the enumeration is thus the kind's value, both when Python calls a constructor and when a record
 * is wrapped. One TokenTexts and one SpanConverter passed to a run of conversions let equal texts,
 * file names and parents be stored once. On the way back to the parser, core_after() tells from
 * the spans whether an identifier directly follows a number.
 */
#include "kolva-python/src/token.hpp"

#include "kolva-python/src/node.hpp"

namespace kolva_python {

using kolva_parser::TokenKind;

// The reference stays good while the map lives, later insertions included: a rehash of an
// unordered_map does not move its elements.
const SharedText& TokenTexts::text(std::string_view text) {
  const auto found = texts_.find(text);
  if (found != texts_.end()) return found->second;
  SharedText kept(text);
  // The key has to view the kept block, not the argument, whose characters may go before the map
  // does. Moving `kept` only hands over the pointer to its block, so a view taken before the move
  // still holds after it.
  const std::string_view key = kept.view();
  return texts_.emplace(key, std::move(kept)).first->second;
}

// Gives the record a text block of its own; the overload with TokenTexts shares one block among
// equal texts.
TokenRecord TokenRecord::from(const kolva_parser::Token& token) {
  TokenRecord record{token.kind, {}};
  if (kolva_parser::carries_text(token.kind)) record.text.assign(token.text());
  return record;
}

TokenRecord TokenRecord::from(const kolva_parser::Token& token, TokenTexts& texts) {
  if (!kolva_parser::carries_text(token.kind)) return TokenRecord{token.kind, {}};
  return TokenRecord{token.kind, texts.text(token.text())};
}

SpannedTokenRecord SpannedTokenRecord::from(const kolva_parser::SpannedToken& token) {
  return SpannedTokenRecord{TokenRecord::from(token.token()), SpanRecord::from(token.span)};
}

// Equal to what the one-argument form gives, but the file name, the parents and the text come from
// `spans` and `texts`, so pass the same two for all tokens of one result.
SpannedTokenRecord SpannedTokenRecord::from(const kolva_parser::SpannedToken& token, SpanConverter& spans,
                                            TokenTexts& texts) {
  return SpannedTokenRecord{TokenRecord::from(token.token(), texts), spans.convert(token.span)};
}

namespace {

// Relies on the declared order of TokenKind: a kind inserted between these two counts as a number.
bool is_number(TokenKind kind) { return kind >= TokenKind::UnsignedNumber && kind <= TokenKind::UnbasedUnsizedLiteral; }

// Whether `second` begins where `first` ends in one text. The chains of two tokens of one macro
// body lead through the same uses and part only at their last links, in the body. Every token of
// one actual argument stands at the formal it replaces, so two of them have the same span whatever
// lay between them, and they are taken to touch: a time literal written in an argument ("`D(1ns)")
// reads as one, and so, unlike in parse(), do "`D(1 ns)" and a unit that an argument puts after a
// number of the body ("1a").
bool touching(const SpanRecord& first, const SpanRecord& second) {
  // Both chains are walked in step, outermost use first. Two tokens of one body, used at 10..15
  // and standing at 40..41 and 41..43 there, agree on 10..15 in the first round, leave the loop in
  // the second, and touch because 41 equals 41.
  const SpanRecord* a = &first;
  const SpanRecord* b = &second;
  for (;;) {
    if (!(a->file == b->file) || !equal_parents(a->included_from, b->included_from)) return false;
    if (!a->expanded_from || !b->expanded_from) break;
    // Different ranges with links still to follow are different macro uses, so the tokens cannot
    // be neighbours in one body.
    if (!(a->bytes == b->bytes)) return false;
    a = a->expanded_from.get();
    b = b->expanded_from.get();
  }
  // One chain is longer: one token comes from a macro body and the other stands directly in the
  // text compared.
  if (a->expanded_from || b->expanded_from) return false;
  return a->bytes.end == b->bytes.start || a->bytes == b->bytes;
}

}  // namespace

// The cheap tests come first, so the chains are walked only for an identifier after a number. The
// empty() test also guards back(), which is undefined on an empty view. With "1" at 4..5, an "ns"
// at 5..7 is marked and one at 6..8 is not.
kolva_parser::Token SpannedTokenRecord::core_after(const SpannedTokenRecord* before) const {
  // As in the lexer: the token in front ends in a digit or "_", which only a number does there.
  const bool touches_number = token.kind == TokenKind::SimpleIdentifier && before != nullptr &&
                              is_number(before->token.kind) && !before->token.text.empty() &&
                              std::string_view("0123456789_").find(before->token.text.view().back()) !=
                                  std::string_view::npos &&
                              touching(before->span, span);
  // The core token borrows this record's text, so the record must outlive it unchanged.
  return kolva_parser::Token{token.kind, token.text, touches_number};
}

namespace {

// ---- Token --------------------------------------------------------------------------------------

Enumeration& token_enumeration();

PyObject* token_str(PyObject* self) {
  const std::string text = record_of<TokenRecord>(self).display();
  return PyUnicode_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size()));
}

PyObject* token_richcompare(PyObject* self, PyObject* other, int op) {
  return richcompare_records<TokenRecord>(self, other, op, token_type());
}

PyObject* token_text(PyObject* self, void*) {
  const SharedText& text = record_of<TokenRecord>(self).text;
  return PyUnicode_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size()));
}

// Shared by the variants that carry text. Without a setter the attribute is read-only, and the
// all-null entry ends the table. It must have static storage, since the descriptors CPython makes
// keep pointing into it.
PyGetSetDef token_text_getset[] = {
    {"text", token_text, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

// The constructor of every variant: the class called tells the kind.
PyObject* token_new(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
  // The index converts straight to a kind because token_variants() lists the kinds from 0 up. A
  // negative one means that the class called stands for no kind.
  const ptrdiff_t index = token_enumeration().variant_index(type);
  if (index < 0) return refuse_construction(type, args, kwargs);
  const auto kind = static_cast<TokenKind>(index);
  const std::string display = std::string(kolva_parser::token_kind_name(kind)) + ".__new__()";
  TokenRecord record{kind, {}};
  if (kolva_parser::carries_text(kind)) {
    PyObject* values[1];
    std::string text;
    if (!bind_arguments(display.c_str(), {"text"}, args, kwargs, values)) return nullptr;
    if (!arg_str(values[0], "text", text)) return nullptr;
    record.text.assign(text);
  } else {
    // Nothing is bound, but C++ has no arrays of length zero; the call still checks the arguments
    // against an empty list of names.
    PyObject* values[1];
    if (!bind_arguments(display.c_str(), {}, args, kwargs, values)) return nullptr;
  }
  return wrap(type, std::move(record));
}

// Element i must describe the kind of value i: token_new() and token_variant_type() convert
// between the two by a cast alone.
std::vector<VariantSpec> token_variants() {
  std::vector<VariantSpec> variants;
  variants.reserve(kolva_parser::kTokenKindCount);
  for (size_t i = 0; i < kolva_parser::kTokenKindCount; ++i) {
    const auto kind = static_cast<TokenKind>(i);
    const std::string name(kolva_parser::token_kind_name(kind));
    // Decides the field, the getter and the signature together, so that they agree with what
    // token_new() accepts. The signature ends in the line of two dashes and the blank line by
    // which CPython recognises a text signature.
    const bool text = kolva_parser::carries_text(kind);
    variants.push_back(VariantSpec{
        .name = name,
        .fields = text ? std::vector<std::string>{"text"} : std::vector<std::string>{},
        .signature = name + (text ? "(text)" : "()") + "\n--\n\n",
        .constructor = token_new,
        .slots = {},
        .getset = text ? token_text_getset : nullptr,
    });
  }
  return variants;
}

Enumeration& token_enumeration() {
  // Built on first use and never deleted, so no destructor touches the classes at process exit,
  // when the interpreter may be gone.
  static Enumeration* enumeration = new Enumeration(
      ClassSpec{
          .name = "Token",
          .doc = "A wrapper around [`kolva_parser::Token`]",
          .basicsize = sizeof(Object<TokenRecord>),
          .subclassable = true,
          .slots = {{Py_tp_dealloc, reinterpret_cast<void*>(dealloc_object<TokenRecord>)},
                    {Py_tp_richcompare, reinterpret_cast<void*>(token_richcompare)},
                    {Py_tp_str, reinterpret_cast<void*>(token_str)}},
      },
      token_variants());
  return *enumeration;
}

// ---- SpannedToken -------------------------------------------------------------------------------

PyObject* spanned_token_get_token(PyObject* self, void*) { return new_token(record_of<SpannedTokenRecord>(self).token); }

int spanned_token_set_token(PyObject* self, PyObject* value, void*) {
  if (value == nullptr) return refuse_delete();
  if (!arg_instance(value, "token", token_type())) return -1;
  // Copied before the hold is taken, so under it only a move is left to do. The move swaps the
  // texts: the old one leaves with this local, after the hold has ended.
  TokenRecord token = record_of<TokenRecord>(value);
  const Hold hold = Hold::exclusive<SpannedTokenRecord>(self);
  if (!hold) return -1;
  record_of<SpannedTokenRecord>(self).token = std::move(token);
  return 0;
}

PyObject* spanned_token_get_span(PyObject* self, void*) { return new_span(record_of<SpannedTokenRecord>(self).span); }

// Keeps the order of spanned_token_set_token(): check, copy, hold, move. A failure at any step
// before the move leaves the old span in place.
int spanned_token_set_span(PyObject* self, PyObject* value, void*) {
  if (value == nullptr) return refuse_delete();
  if (!arg_instance(value, "span", span_type())) return -1;
  SpanRecord span = record_of<SpanRecord>(value);
  const Hold hold = Hold::exclusive<SpannedTokenRecord>(self);
  if (!hold) return -1;
  record_of<SpannedTokenRecord>(self).span = std::move(span);
  return 0;
}

PyGetSetDef spanned_token_getset[] = {
    {"token", spanned_token_get_token, spanned_token_set_token, nullptr, nullptr},
    {"span", spanned_token_get_span, spanned_token_set_span, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyObject* spanned_token_str(PyObject* self) {
  const std::string text = record_of<SpannedTokenRecord>(self).token.display();
  return PyUnicode_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size()));
}

// Equality takes in the span with its parents: the same token at 0..1 and at 5..6 gives unequal
// objects.
PyObject* spanned_token_richcompare(PyObject* self, PyObject* other, int op) {
  return richcompare_records<SpannedTokenRecord>(self, other, op, spanned_token_type());
}

ClassSpec spanned_token_spec{
    .name = "SpannedToken",
    .doc = "A source file [`Token`] with an associated [`Span`]",
    .basicsize = sizeof(Object<SpannedTokenRecord>),
    .subclassable = false,
    .slots = {{Py_tp_dealloc, reinterpret_cast<void*>(dealloc_object<SpannedTokenRecord>)},
              {Py_tp_richcompare, reinterpret_cast<void*>(spanned_token_richcompare)},
              {Py_tp_str, reinterpret_cast<void*>(spanned_token_str)}},
    .getset = spanned_token_getset,
};

// An instance check that leaves the note to the caller.
bool check_instance(PyObject* obj, PyTypeObject* type, const char* target) {
  // No error is set here: a null type means that getting the class failed, and that failure has to
  // have reported itself.
  if (type == nullptr) return false;
  // Accepts subclasses too, which is how an object of any variant passes as a Token.
  if (PyObject_TypeCheck(obj, type)) return true;
  set_refused_conversion(obj, target);
  return false;
}

}  // namespace

PyTypeObject* token_type() { return token_enumeration().base_type(); }

PyTypeObject* token_variant_type(TokenKind kind) {
  return token_enumeration().variant_type(static_cast<size_t>(kind));
}

PyTypeObject* spanned_token_type() { return class_type(spanned_token_spec); }

// The class is chosen from the record's own kind, so an object's class and its record cannot
// disagree.
PyObject* new_token(TokenRecord record) {
  PyTypeObject* type = token_variant_type(record.kind);
  return wrap(type, std::move(record));
}

PyObject* new_spanned_token(SpannedTokenRecord record) { return wrap(spanned_token_type(), std::move(record)); }

PyObject* new_spanned_token(const kolva_parser::SpannedToken& token, SpanConverter& spans, TokenTexts& texts) {
  return new_spanned_token(SpannedTokenRecord::from(token, spans, texts));
}

PyObject* new_spanned_tokens_from_records(const std::vector<SpannedTokenRecord>& tokens) {
  // Until filled, the slots are null, which the list's deallocation allows: on an early return
  // `list` drops the list together with the items set so far.
  Ref list = Ref::steal(PyList_New(static_cast<Py_ssize_t>(tokens.size())));
  if (!list) return nullptr;
  for (size_t i = 0; i < tokens.size(); ++i) {
    // Passes a copy of the record, which shares its texts and parents by count; the caller's
    // vector stays as it was.
    PyObject* item = new_spanned_token(tokens[i]);
    if (item == nullptr) return nullptr;
    // Takes over the reference to `item`, so it is not released here.
    PyList_SetItem(list.get(), static_cast<Py_ssize_t>(i), item);
  }
  return list.release();
}

// On refusal `out` is left as it was.
bool read_token(PyObject* obj, TokenRecord& out) {
  if (!check_instance(obj, token_type(), "Token")) return false;
  out = record_of<TokenRecord>(obj);
  return true;
}

bool read_spanned_token(PyObject* obj, SpannedTokenRecord& out) {
  if (!check_instance(obj, spanned_token_type(), "SpannedToken")) return false;
  out = record_of<SpannedTokenRecord>(obj);
  return true;
}

// Reads into a local first, so a refused item adds nothing to `items`.
bool spanned_token_element(PyObject* item, std::vector<SpannedTokenRecord>& items) {
  SpannedTokenRecord record;
  if (!read_spanned_token(item, record)) return false;
  items.push_back(std::move(record));
  return true;
}

}  // namespace kolva_python

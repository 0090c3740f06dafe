// Macro use: looking up a definition, reading the actual arguments, substituting the body and
// placing the expansion in front of the stream with spans that record where it came from.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kolva-parser/src/preprocessor/state.hpp"
#include "kolva-parser/src/preprocessor/stream.hpp"

namespace kolva_parser::preprocessor {

// The argument of one formal for a use: its name and span, and the tokens it stands for.
struct ArgumentBinding {
  SpannedString formal;
  std::span<const SpannedToken> tokens;
};

// One token of an expansion and the body token it replaces, whose span it takes: the token is
// kept as it lies in the body or the argument, so that placing it copies it whole.
struct ExpandedToken {
  SpannedToken token;
  uint32_t body_index;
};

// What one macro use reads and makes, kept from use to use at its level of nesting.
struct MacroUseBuffers {
  std::vector<SpannedToken> actuals;  // the actual arguments' tokens, one argument after another
  std::vector<size_t> actual_ends;    // where each argument's tokens end among them
  std::vector<ArgumentBinding> bindings;
  std::string pasted;  // the texts of the arguments pasted into identifiers, one after another
  std::vector<std::pair<size_t, size_t>> pasted_at;  // each formal's among them, once pasted
  std::vector<ExpandedToken> expansion;
  std::vector<const kolva_syntax::Span*> chain;  // the use's expansion chain, outermost first
};

// The arguments of one use in formal-list order, found by formal name. They lie in the buffers of
// the use.
class MacroArguments {
 public:
  explicit MacroArguments(MacroUseBuffers& buffers);
  void add(ArgumentBinding binding);
  void rebind(size_t formal, std::span<const SpannedToken> tokens) { buffers_.bindings[formal].tokens = tokens; }
  const ArgumentBinding* find(std::string_view name) const;
  const std::vector<ArgumentBinding>& in_order() const { return buffers_.bindings; }
  // Appends the text the argument of `a` stands for in a pasted identifier, worked out at its
  // first paste in the use: bodies paste the same argument into many names.
  Outcome append_pasted(const ArgumentBinding& a, const PreprocessorState& state, std::string& out) const;

 private:
  MacroUseBuffers& buffers_;
  // Long formal lists are also indexed, so that a use costs no more than its body and arguments.
  std::unordered_map<std::string_view, size_t> index_;
};

// Expands the use `use` (a TextMacro token, already taken, which came out of `depth` expansions):
// on success the expansion stands in front of the stream and nothing has been emitted.
Outcome preprocess_macro(TokenIterator& stream, PreprocessorState& state, PreprocessorCache& cache,
                         const SpannedToken& use, uint16_t depth);

// The tokens of a body with the formals replaced, identifiers pasted and macro strings made into
// string literals.
Outcome replace_macro_tokens(const DefineBody& body, const MacroArguments& arguments, const PreprocessorState& state,
                             PreprocessorCache& cache, std::vector<ExpandedToken>& out);

// The text of a macro-body string with the macros it names and the formals replaced.
Outcome get_replacement_string(std::string_view text, const Span& string_span, const PreprocessorState& state,
                               const MacroArguments& arguments, std::string& out);

}  // namespace kolva_parser::preprocessor

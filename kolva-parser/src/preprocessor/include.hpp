// File inclusion: "`include" through the caller's include directories, or of an absolute name.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kolva-parser/src/preprocessor/state.hpp"
#include "kolva-parser/src/preprocessor/stream.hpp"

namespace kolva_parser::preprocessor {

// "`include" (span `directive`): the tokens of the file are preprocessed into `out` in place of
// the directive.
Outcome preprocess_include(TokenIterator& stream, std::vector<SpannedToken>& out, PreprocessorState& state,
                           PreprocessorCache& cache, const Span& directive);

// The first include directory joined with `name` that names an existing entry, or nothing; an
// absolute `name` names itself.
std::optional<std::string> get_file_path(const std::vector<std::string_view>& include_paths, std::string_view name);

struct IncludedFile {
  std::string_view path;
  std::string_view contents;
};

// The path and contents of the included file, read at most once per call, or the Include error.
Outcome retain_include_file(PreprocessorState& state, PreprocessorCache& cache, std::string_view name,
                            const Span& name_span, IncludedFile& out);

}  // namespace kolva_parser::preprocessor

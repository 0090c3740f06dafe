// Python's macro definitions: the Define class and define_empty / define_text.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kolva-parser/src/preprocessor/state.hpp"
#include "kolva-python/src/binding.hpp"
#include "kolva-python/src/token.hpp"

namespace kolva_python {

// The content of a Python Define: a name and, unless it has no replacement text, its tokens.
struct DefineRecord {
  std::string name;
  std::optional<std::vector<SpannedTokenRecord>> body;

  bool operator==(const DefineRecord&) const = default;

  // The core definition for one call: it borrows this record's texts, and the parents of its
  // tokens' spans are kept in `cache`.
  kolva_parser::preprocessor::Define core(kolva_parser::preprocessor::PreprocessorCache& cache) const;
};

PyTypeObject* define_type();

// The element reader for arg_sequence over Define sequences.
bool define_element(PyObject* item, std::vector<DefineRecord>& items);

extern PyMethodDef define_empty_def;
extern PyMethodDef define_text_def;

}  // namespace kolva_python

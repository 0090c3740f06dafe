// The owned form of a span for Python: the file name, the range and complete parent chains.
// Chains can be as long as the input makes them, so copying, comparing and freeing them use
// explicit work lists rather than recursion.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kolva-syntax/src/metadata.hpp"

namespace kolva_parser::preprocessor {
class PreprocessorCache;
}

namespace kolva_python {

struct BytesRecord {
  uint64_t start = 0;
  uint64_t end = 0;

  bool operator==(const BytesRecord&) const = default;
};

struct SpanRecord {
  std::string file;
  BytesRecord bytes;
  std::unique_ptr<SpanRecord> expanded_from;
  std::unique_ptr<SpanRecord> included_from;

  SpanRecord() = default;
  SpanRecord(const SpanRecord& other);
  SpanRecord& operator=(const SpanRecord& other);
  SpanRecord(SpanRecord&&) noexcept = default;
  SpanRecord& operator=(SpanRecord&&) noexcept;
  ~SpanRecord();

  bool operator==(const SpanRecord& other) const;

  // Span::from: the owned copy of a core span with both chains.
  static SpanRecord from(const kolva_syntax::Span& span);

  // Span::to_span_ref: a core copy of this span kept in the cache, after its parents (the whole
  // expansion chain, then the include chain). The copies borrow this record's file names, so the
  // record must outlive the cache's use.
  const kolva_syntax::Span* to_span_ref(kolva_parser::preprocessor::PreprocessorCache& cache) const;
  // The by-value form: only the parents are kept in the cache.
  kolva_syntax::Span to_span(kolva_parser::preprocessor::PreprocessorCache& cache) const;
};

// Span::text: the text the range covers in the named file, or the OSError text.
struct FileText {
  bool ok;
  std::string text;  // the text, or the error's message
};
FileText read_span_text(const SpanRecord& span);

}  // namespace kolva_python

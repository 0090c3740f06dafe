// Draws a report as rows of text: the heading, then per file its header, the labelled lines with
// underlines, arrows and messages, then the notes.
#pragma once

#include <string>
#include <vector>

#include "kolva-parser/src/report.hpp"
#include "kolva-parser/src/report/source.hpp"

namespace kolva_parser::report {

struct Rendering {
  std::string heading;                    // the first row
  std::vector<std::string> fetch_errors;  // one row per label whose file has no text, for standard error
  std::string body;                       // the rows after the heading
};

Rendering render(const Report& report, const SourceMap& sources, bool colour);

}  // namespace kolva_parser::report

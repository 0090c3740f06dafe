// Prints reports the way users see them: in a child process whose stream is a pipe or a
// pseudo-terminal, so that each child takes its own once-per-process colour decision.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "kolva-parser/src/report.hpp"
#include "kolva-parser/src/report/source.hpp"
#include "kolva-parser/src/report/terminal.hpp"

namespace kolva_test {

struct Printed {
  std::string out;  // what the report's stream received
  std::string err;  // standard error, when the report went to standard output
  int status;       // the child's wait status
};

// Environment changes for the child: a value, or unset when absent.
using Environment = std::vector<std::pair<std::string, const char*>>;

// Clears every variable of the colour decision; `changes` then set or unset some.
Printed print_through_pipe(const kolva_parser::Report& report, const kolva_parser::report::SourceMap& sources,
                           kolva_parser::report::Stream stream = kolva_parser::report::Stream::Output,
                           const Environment& changes = {});

// Standard output is a pseudo-terminal; line feeds arrive untranslated.
Printed print_through_terminal(const kolva_parser::Report& report, const kolva_parser::report::SourceMap& sources,
                               const Environment& changes);

}  // namespace kolva_test

// The streams a report is printed to: whether each gets colour, and writing bytes to it whole.
#pragma once

#include <string_view>

#include "kolva-parser/src/report/render.hpp"

namespace kolva_parser::report {

enum class Stream { Output = 1, Error = 2 };

// Decided once per process, at the first call, from the environment and whether each stream is a
// terminal; later changes to either are not seen.
bool colour_enabled(Stream stream);

// Writes all of `bytes` to the stream's file descriptor, through partial writes and interrupted
// calls. Returns 0, or the error number of the write that failed; a closed pipe is EPIPE, never a
// signal.
int write_all(Stream stream, std::string_view bytes);

// Writes a rendering to the stream: the heading, then the fetch errors to standard error, then
// the rest. Returns 0 or the error number of the report stream's failed write.
int write_rendering(const Rendering& rendering, Stream stream);

}  // namespace kolva_parser::report

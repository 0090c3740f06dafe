// Writes the module's type stubs, kolva_python.pyi: the classes and functions by hand below, and
// the Token and PreprocessorError variant classes from the same tables the module builds its
// classes from, so the two cannot drift apart.
//
//     kolva_python_stubs OUTPUT
//
// Inside Token and PreprocessorError, variant classes shadow module names (Token.Final,
// PreprocessorError.VerboseError), so the stubs spell `typing.` in full and use aliases.
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "kolva-parser/src/lexer/tokens.hpp"
#include "kolva-parser/src/preprocessor/error.hpp"

namespace {

// The `pyi` delimiter is needed because docstrings in the text hold a parenthesis followed by a
// quote, as in `(inclusive)"""`, which would end a plain raw string. The text stops inside the
// body of ReportKind, after its last common member, so whatever is appended next at four spaces of
// indent becomes a nested class of ReportKind. The `_Token` and `_VerboseError` aliases must stay
// at module level here, since python_type() hands out those names.
constexpr std::string_view kHead = R"pyi(# The type stubs of kolva_python, written by kolva-python/gen/stubs.cpp at build time.
"""The top-level Python module"""
import os
import typing
from collections.abc import Iterator, Sequence

__all__ = [
    "lex", "Bytes", "Expectation", "Node", "NodeIterator", "Report", "ReportKind", "Span", "SpannedToken", "Token",
    "VerboseError", "Define", "define_empty", "define_text", "ParserResult", "parse", "parse_from_preprocess",
    "PreprocessorError", "PreprocessorResult", "preprocess", "preprocess_from_lex",
]

_Path: typing.TypeAlias = str | os.PathLike[str]

def lex(src: str, file_name: str) -> list[SpannedToken]:
    """Separate a source file into syntactic tokens"""

def define_empty(name: str) -> Define:
    """Create a [`Define`] for a name with no replacement text"""

def define_text(name: str, text: str) -> Define:
    """Create a [`Define`] for a name with some replacement text"""

def parse(src: str, file_name: str, include_paths: Sequence[_Path], defines: Sequence[Define]) -> _ParserOutcome:
    """Parse the token stream into a concrete syntax tree"""

def parse_from_preprocess(tokens: Sequence[SpannedToken]) -> _ParserOutcome:
    """Same as [`parse`], but operates on the output of [`preprocess`]"""

def preprocess(
    src: str, file_name: str, include_paths: Sequence[_Path], defines: Sequence[Define]
) -> _PreprocessorOutcome:
    """Preprocess a token stream, elaborating compiler directives"""

def preprocess_from_lex(
    tokens: Sequence[SpannedToken], include_paths: Sequence[_Path], defines: Sequence[Define]
) -> _PreprocessorOutcome:
    """Same as [`preprocess`], but operates on the output of [`lex`]"""

@typing.final
class Bytes:
    @property
    def start(self) -> int:
        """The start of the byte-span (inclusive)"""
    @start.setter
    def start(self, value: int) -> None: ...
    @property
    def end(self) -> int:
        """The end of the byte-span (exclusive)"""
    @end.setter
    def end(self, value: int) -> None: ...
    def __eq__(self, other: object) -> bool: ...
    def __ne__(self, other: object) -> bool: ...
    __hash__: typing.ClassVar[None]  # type: ignore[assignment]

@typing.final
class Span:
    """A wrapper around [`kolva_syntax::Span`], providing a location in the
    source code where a [`Node`] was found"""
    @property
    def file(self) -> str:
        """The source file"""
    @file.setter
    def file(self, value: str) -> None: ...
    @property
    def bytes(self) -> Bytes:
        """The byte-span within the source file"""
    @bytes.setter
    def bytes(self, value: Bytes) -> None: ...
    @property
    def text(self) -> str: ...
    def __eq__(self, other: object) -> bool: ...
    def __ne__(self, other: object) -> bool: ...
    __hash__: typing.ClassVar[None]  # type: ignore[assignment]

@typing.final
class Node:
    """A wrapper around [`kolva_syntax::Node`], providing a single CST node"""
    @property
    def name(self) -> str:
        """The name of the [`Node`] (see [`kolva_syntax::Node::name`])"""
    @name.setter
    def name(self, value: str) -> None: ...
    @property
    def span(self) -> Span:
        """The span of the [`Node`] (see [`kolva_syntax::Node::span`])"""
    @span.setter
    def span(self, value: Span) -> None: ...
    @property
    def children(self) -> list[Node]:
        """All direct children of the [`Node`] in the CST (see [`kolva_syntax::Node::children`])"""
    @children.setter
    def children(self, value: Sequence[Node]) -> None: ...
    @property
    def text(self) -> str: ...
    def __iter__(self) -> NodeIterator: ...
    def __eq__(self, other: object) -> bool: ...
    def __ne__(self, other: object) -> bool: ...
    __hash__: typing.ClassVar[None]  # type: ignore[assignment]

@typing.final
class NodeIterator(Iterator[Node]):
    """An iterator over [`Node`]s"""
    def __iter__(self) -> NodeIterator: ...
    def __next__(self) -> Node: ...
    def __eq__(self, other: object) -> bool: ...
    def __ne__(self, other: object) -> bool: ...
    __hash__: typing.ClassVar[None]  # type: ignore[assignment]

@typing.final
class SpannedToken:
    """A source file [`Token`] with an associated [`Span`]"""
    @property
    def token(self) -> Token: ...
    @token.setter
    def token(self, value: Token) -> None: ...
    @property
    def span(self) -> Span: ...
    @span.setter
    def span(self, value: Span) -> None: ...
    def __eq__(self, other: object) -> bool: ...
    def __ne__(self, other: object) -> bool: ...
    __hash__: typing.ClassVar[None]  # type: ignore[assignment]

@typing.final
class Define:
    """A wrapper around [`kolva_parser::preprocessor::Define`]"""
    @property
    def name(self) -> str:
        """The name being defined"""
    @name.setter
    def name(self, value: str) -> None: ...
    @property
    def body(self) -> list[SpannedToken] | None:
        """The replacement tokens, if any, to use"""
    @body.setter
    def body(self, value: Sequence[SpannedToken] | None) -> None: ...
    def __eq__(self, other: object) -> bool: ...
    def __ne__(self, other: object) -> bool: ...
    __hash__: typing.ClassVar[None]  # type: ignore[assignment]

_Token: typing.TypeAlias = Token

class Expectation:
    """An expectation instead of what was found"""
    def __eq__(self, other: object) -> bool: ...
    def __ne__(self, other: object) -> bool: ...
    __hash__: typing.ClassVar[None]  # type: ignore[assignment]
    @typing.final
    class Token(Expectation):
        """A specific token"""
        __match_args__: typing.Final = ("token",)
        def __new__(cls, token: _Token) -> Expectation.Token: ...
        @property
        def token(self) -> _Token: ...
    @typing.final
    class Label(Expectation):
        """A verbose human-readable label"""
        __match_args__: typing.Final = ("label",)
        def __new__(cls, label: str) -> Expectation.Label: ...
        @property
        def label(self) -> str: ...
    @typing.final
    class EOI(Expectation):
        """The end of a file"""
        __match_args__: typing.Final = ()
        def __new__(cls) -> Expectation.EOI: ...
        def __len__(self) -> int: ...
        def __getitem__(self, key: int) -> object: ...

@typing.final
class VerboseError:
    """A wrapper around [`kolva_parser::VerboseError`]"""
    @property
    def span(self) -> Span:
        """The [`Span`] that the error occurred at"""
    @span.setter
    def span(self, value: Span) -> None: ...
    @property
    def found(self) -> Token | None:
        """What token was found - [`None`] if the end of the file was reached"""
    @found.setter
    def found(self, value: Token | None) -> None: ...
    @property
    def expected(self) -> list[Expectation]:
        """What was expected instead (listing all possibilities)"""
    @expected.setter
    def expected(self, value: Sequence[Expectation]) -> None: ...
    def report(self) -> Report:
        """Generate an error report for the [`VerboseError`]"""
    def __eq__(self, other: object) -> bool: ...
    def __ne__(self, other: object) -> bool: ...
    __hash__: typing.ClassVar[None]  # type: ignore[assignment]

_VerboseError: typing.TypeAlias = VerboseError

class ReportKind:
    """The type of report being generated, used for coloring output"""
    def __eq__(self, other: object) -> bool: ...
    def __ne__(self, other: object) -> bool: ...
    __hash__: typing.ClassVar[None]  # type: ignore[assignment]
)pyi";

// The four report kinds have one shape; the Report class follows them.
constexpr std::string_view kReportKinds[] = {"Error", "Warning", "Advice", "Note"};

// The literal opens with a line break, which leaves a blank line after the last ReportKind
// variant, and the unindented `@typing.final` then ends that class. Like kHead it stops inside an
// open class, this time Token, so the output of token_variants() has to come straight after it.
constexpr std::string_view kReport = R"pyi(
@typing.final
class Report:
    """A wrapper around [`kolva_parser::report::Report`]

    Here, since we can't pass in a cache from Python, we track which
    files are added in labels, so that we can re-read them in during
    printing"""
    def __new__(cls, kind: ReportKind, span: Span, code: str, msg: str) -> Report:
        """Create a new [`Report`] indicating a particular location with a message

        This does not label/print the location; to do so, use [`Report::label`]"""
    def label(self, span: Span, kind: ReportKind, msg: str) -> None:
        """Adds a label to the [`Report`]

        A label includes a [`Span`] to highlight, as well as a message to
        attach at that location"""
    def include(self, file_name: str, file_content: str) -> None:
        """Include additional sources to use when printing"""
    def print(self) -> None:
        """Print the report to `stdout`"""
    def eprint(self) -> None:
        """Print the report to `stderr`"""
    def __eq__(self, other: object) -> bool: ...
    def __ne__(self, other: object) -> bool: ...
    __hash__: typing.ClassVar[None]  # type: ignore[assignment]

class ParserResult:
    """The result of parsing a SystemVerilog source"""
    def __eq__(self, other: object) -> bool: ...
    def __ne__(self, other: object) -> bool: ...
    __hash__: typing.ClassVar[None]  # type: ignore[assignment]
    @typing.final
    class Ok(ParserResult):
        __match_args__: typing.Final = ("root",)
        def __new__(cls, root: Node) -> ParserResult.Ok: ...
        @property
        def root(self) -> Node: ...
    @typing.final
    class ParserErr(ParserResult):
        __match_args__: typing.Final = ("error",)
        def __new__(cls, error: VerboseError) -> ParserResult.ParserErr: ...
        @property
        def error(self) -> VerboseError: ...
    @typing.final
    class PreprocessorErr(ParserResult):
        __match_args__: typing.Final = ("errors",)
        def __new__(cls, errors: Sequence[PreprocessorError]) -> ParserResult.PreprocessorErr: ...
        @property
        def errors(self) -> list[PreprocessorError]: ...

# What the functions return: a union of the variants, so that a type checker sees a match over
# them as complete and narrows what is left after an isinstance.
_ParserOutcome: typing.TypeAlias = ParserResult.Ok | ParserResult.ParserErr | ParserResult.PreprocessorErr

class PreprocessorResult:
    """The result of preprocessing a SystemVerilog source"""
    def __eq__(self, other: object) -> bool: ...
    def __ne__(self, other: object) -> bool: ...
    __hash__: typing.ClassVar[None]  # type: ignore[assignment]
    @typing.final
    class Ok(PreprocessorResult):
        __match_args__: typing.Final = ("tokens",)
        def __new__(cls, tokens: Sequence[SpannedToken]) -> PreprocessorResult.Ok: ...
        @property
        def tokens(self) -> list[SpannedToken]: ...
    @typing.final
    class Err(PreprocessorResult):
        __match_args__: typing.Final = ("errors",)
        def __new__(cls, errors: Sequence[PreprocessorError]) -> PreprocessorResult.Err: ...
        @property
        def errors(self) -> list[PreprocessorError]: ...

_PreprocessorOutcome: typing.TypeAlias = PreprocessorResult.Ok | PreprocessorResult.Err

class Token:
    """A wrapper around [`kolva_parser::Token`]"""
    def __str__(self) -> str: ...
    def __eq__(self, other: object) -> bool: ...
    def __ne__(self, other: object) -> bool: ...
    __hash__: typing.ClassVar[None]  # type: ignore[assignment]
)pyi";

// Returns to column zero, which ends Token, and leaves PreprocessorError open for
// preprocessor_error_variants(). A member added to this text must come before the closing
// delimiter at four spaces, or the variants that follow would no longer nest in the class.
constexpr std::string_view kPreprocessorError = R"pyi(
class PreprocessorError:
    """A wrapper around [`kolva_parser::PreprocessorError`]

    See its documentation for details on each variant"""
    def report(self) -> Report: ...
    def __eq__(self, other: object) -> bool: ...
    def __ne__(self, other: object) -> bool: ...
    __hash__: typing.ClassVar[None]  # type: ignore[assignment]
)pyi";

// A fieldless variant: an empty positional record.
void fieldless_variant(std::string& out, std::string_view base, std::string_view name) {
  // `base` serves twice, as the superclass and as the enclosing class the caller has left open in
  // `out`. With "ReportKind" and "Error" this gives `class Error(ReportKind):`, indented by four
  // spaces.
  out += "    @typing.final\n    class " + std::string(name) + "(" + std::string(base) + "):\n";
  out += "        __match_args__: typing.Final = ()\n";
  // The return type is qualified because Python class scopes do not nest: a bare `Error` would not
  // be found from inside the variant, while `ReportKind.Error` is looked up from the module.
  out += "        def __new__(cls) -> " + std::string(base) + "." + std::string(name) + ": ...\n";
  // An empty record still behaves as a sequence, so it declares a length and indexing, the same
  // shape that kHead spells by hand for Expectation.EOI.
  out += "        def __len__(self) -> int: ...\n";
  out += "        def __getitem__(self, key: int) -> object: ...\n";
}

// Appends to the Token class that kReport leaves open, one nested class for each kind, in the
// order of the enum's values.
void token_variants(std::string& out) {
  for (size_t i = 0; i < kolva_parser::kTokenKindCount; ++i) {
    // The cast relies on the enumerators being numbered from 0 without gaps up to kTokenKindCount;
    // a gap would ask for the name of a kind that does not exist.
    const auto kind = static_cast<kolva_parser::TokenKind>(i);
    const std::string name(kolva_parser::token_kind_name(kind));
    // carries_text() decides the shape: a kind without text has nothing to construct from or match
    // on, so it takes the fieldless form, and the lines below serve only kinds with a `text`
    // field.
    if (!kolva_parser::carries_text(kind)) {
      fieldless_variant(out, "Token", name);
      continue;
    }
    out += "    @typing.final\n    class " + name + "(Token):\n";
    // The comma after "text" makes this a tuple of one name; without it Python would read the
    // parentheses as grouping and the value as a plain string.
    out += "        __match_args__: typing.Final = (\"text\",)\n";
    out += "        def __new__(cls, text: str) -> Token." + name + ": ...\n";
    // A property with no setter tells type checkers that the text is read-only, unlike the fields
    // of SpannedToken, which declare setters.
    out += "        @property\n        def text(self) -> str: ...\n";
  }
}

// Gives the name by which a field's type can be reached from inside PreprocessorError, used for
// both constructor parameters and properties so that the two agree. Any name returned must be a
// Python builtin or be defined at module level in the fixed texts. The results are string
// literals, so the views stay valid after the call.
std::string_view python_type(kolva_parser::ErrorFieldType type) {
  using T = kolva_parser::ErrorFieldType;
  // There is no default case, so a compiler that warns about unhandled enumerators points here
  // when ErrorFieldType gains one.
  switch (type) {
    case T::Span: return "Span";
    case T::Token: return "_Token";
    // A read error is typed as a string too, so in the stubs it looks the same as ordinary text.
    case T::Text:
    case T::ReadError: return "str";
    case T::Count: return "int";
    case T::Verbose: return "_VerboseError";
  }
  // Reached only for a value with no case above. `object` keeps the stub valid Python, at the
  // price of telling a type checker nothing about the field.
  return "object";
}

// A doc string as the body of a stub, indented under its definition.
std::string doc_string(std::string_view doc, std::string_view indent) {
  std::string out = std::string(indent) + "\"\"\"";
  for (char c : doc) {
    // The stub holds an ordinary string, not a raw one, so a backslash is doubled to read back as
    // itself: the two characters `\n` in a doc are written as `\\n`. Quotes pass through
    // unchanged, so a doc must not end in one or hold three in a row.
    if (c == '\\') out += c;
    out += c;
    // The indent goes after every line break, so later lines of a doc align with its opening
    // quotes; a blank line in the doc becomes a line of indent alone.
    if (c == '\n') out += indent;
  }
  return out + "\"\"\"\n";
}

// Appends to the PreprocessorError class left open by the text before it. Only the first
// kPublicErrorKindCount entries of the table are read, so a kind that is to have a stub must stand
// within that leading range.
void preprocessor_error_variants(std::string& out) {
  for (size_t k = 0; k < kolva_parser::kPublicErrorKindCount; ++k) {
    const auto& info = kolva_parser::kPreprocessorErrorKinds[k];
    const std::string name(info.name);
    // Both lists are filled in one pass over the fields, so the order for positional matching is
    // the order of the constructor's parameters.
    std::string match_args, parameters;
    for (size_t f = 0; f < info.field_count; ++f) {
      const auto& field = info.fields[f];
      // Here the separator is left out before the first name, while every parameter below starts
      // with one because `cls` always precedes it. Fields `a` and `b` give `"a", "b"` here and `,
      // a: Span, b: str` there, if their types are Span and Text.
      match_args += (f == 0 ? "\"" : ", \"") + std::string(field.name) + "\"";
      parameters += ", " + std::string(field.name) + ": " + std::string(python_type(field.type));
    }
    out += "    @typing.final\n    class " + name + "(PreprocessorError):\n";
    // Only a single field needs the extra comma to make a tuple: no fields give `()`, one gives
    // `("a",)`, and two give `("a", "b")`.
    out += "        __match_args__: typing.Final = (" + match_args + (info.field_count == 1 ? ",)\n" : ")\n");
    out += "        def __new__(cls" + parameters + ") -> PreprocessorError." + name + ": ...\n";
    // A second pass is needed because the constructor line above must already name every field
    // before the first property is written.
    for (size_t f = 0; f < info.field_count; ++f) {
      const auto& field = info.fields[f];
      out += "        @property\n        def " + std::string(field.name) + "(self) -> " +
             std::string(python_type(field.type)) + ":\n";
      // The docstring is the whole body of the property, so no `...` is needed. Its twelve spaces
      // are four for the variant, four for the method and four for the body.
      out += doc_string(field.doc, "            ");
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Checked before the output is opened, so a wrong call leaves an existing file untouched; status
  // 2 tells it apart from the 1 of a failed output.
  if (argc != 2) {
    std::fprintf(stderr, "usage: kolva_python_stubs OUTPUT\n");
    return 2;
  }
  // From here the order of the appends is fixed: kHead, kReport and kPreprocessorError each end
  // inside an open class, and the variants added right after each belong to that class.
  std::string out(kHead);
  for (std::string_view kind : kReportKinds) fieldless_variant(out, "ReportKind", kind);
  out += kReport;
  token_variants(out);
  out += kPreprocessorError;
  preprocessor_error_variants(out);
  // Binary mode keeps the line breaks as they are built, so the stubs come out with the same bytes
  // on every platform. Opening also empties a file already there, which is why the whole text is
  // assembled first.
  std::ofstream file(argv[1], std::ios::binary);
  file << out;
  // A failed open sets the stream's fail bit, which stays set through the write, so this one test
  // also covers a path that could not be opened.
  return file.good() ? 0 : 1;
}

"""Helpers of the preprocessor tests: run a source, and show tokens and errors compactly.

Tokens show as their text (identifiers, numbers), strings with their quotes, and every other kind
as its fixed text. A span shows as the source text it covers, prefixed with the file's base name
when it lies outside the main source; errors show as their class name and fields in order.
"""
import os

import kolva_python as kp

MAIN = "main.sv"

QUOTES = {
    "StringLiteral": '"',
    "TripleQuoteStringLiteral": '"""',
}


def run(src, defines=(), include_paths=()):
    return kp.preprocess(src, MAIN, list(include_paths), list(defines))


def show_token(token):
    name = type(token).__name__
    if hasattr(token, "text"):
        if name == "TextMacro":
            return f"`{token.text}"
        quote = QUOTES.get(name, "")
        return f"{quote}{token.text}{quote}"
    if name == "Comma":
        return ","
    return str(token)


class Shower:
    """Renders spans as the text they cover, reading the main source from memory."""

    def __init__(self, src):
        self.src = src.encode()

    def span(self, span):
        start, end = span.bytes.start, span.bytes.end
        if span.file == MAIN:
            return self.src[start:end].decode()
        if span.file == "":
            return f"<{start}..{end}>"
        return f"{os.path.basename(span.file)}:{span.text}"

    def value(self, value):
        if isinstance(value, kp.Span):
            return self.span(value)
        if isinstance(value, kp.Token):
            return show_token(value)
        if isinstance(value, kp.VerboseError):
            found = None if value.found is None else show_token(value.found)
            expected = [show_token(e.token) if isinstance(e, kp.Expectation.Token) else e.label
                        for e in value.expected]
            return (found, expected, self.span(value.span))
        return value

    def error(self, error):
        fields = type(error).__match_args__
        return (type(error).__name__,) + tuple(self.value(getattr(error, f)) for f in fields)


def succeeded(src, defines=(), include_paths=()):
    """The spanned tokens of a source that must succeed."""
    result = run(src, defines, include_paths)
    assert isinstance(result, kp.PreprocessorResult.Ok), errors_of(src, result)
    return result.tokens


def tokens(src, defines=(), include_paths=()):
    """The preprocessed tokens of a source that must succeed, as one string."""
    return " ".join(show_token(t.token) for t in succeeded(src, defines, include_paths))


def errors_of(src, result):
    return [Shower(src).error(e) for e in result.errors] if isinstance(result, kp.PreprocessorResult.Err) else None


def errors(src, defines=(), include_paths=()):
    """The errors of a source that must fail, each as a tuple of its kind and fields."""
    result = run(src, defines, include_paths)
    assert isinstance(result, kp.PreprocessorResult.Err), "expected errors, got tokens"
    return errors_of(src, result)


def spanned(src, defines=(), include_paths=()):
    """The preprocessed tokens with the text their spans cover."""
    shower = Shower(src)
    return [(show_token(t.token), shower.span(t.span)) for t in succeeded(src, defines, include_paths)]


def kinds(src, defines=(), include_paths=()):
    """The kind names of the preprocessed tokens."""
    return [type(t.token).__name__ for t in succeeded(src, defines, include_paths)]

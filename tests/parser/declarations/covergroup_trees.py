"""Helpers of the covergroup tests: the smallest whole files that reach a covergroup, an item, a
bins item or a select expression, and spellings of what was parsed: node names with the nodes of
other subsystems left closed, and select expressions written as the operators they hold."""
import trees
from trees import error, expectation_names, expects, find, find_all, root, text  # noqa: F401  (the tests import them here)

# Nodes whose insides belong to other subsystems: a shape names them and does not open them.
CLOSED = frozenset({
    "AttributeInstance", "ClassScope", "ClockingEvent", "ConstantExpression", "DataType", "Expression",
    "FunctionDeclaration", "HierarchicalIdentifier", "Identifier", "ImplicitDataType", "TfPortList",
})


def shape(node):
    """A node's shape with the nodes of other subsystems closed."""
    return trees.shape(node, CLOSED)


def found(err):
    return type(err.found).__name__ if err.found is not None else None


def package(items):
    return "package p;\n" + items + "\nendpackage\n"


def covergroup_source(body, header=""):
    """A package holding one covergroup cg with the header after its name and the body."""
    return package("covergroup cg" + header + ";\n" + body + "\nendgroup")


def declaration(src):
    """The first covergroup declaration of `src`."""
    return find(root(src), "CovergroupDeclaration")


def body_item(body):
    """The source of a covergroup whose body is `body`, and its first item's spec or option."""
    src = covergroup_source(body)
    return src, find(root(src), "CoverageSpecOrOption").children[-1]


def bins_source(bins):
    return covergroup_source("coverpoint x { " + bins + "; }")


def bins_item(bins):
    """The source of a cover point whose one bins item is `bins`, and that item."""
    src = bins_source(bins)
    return src, find(root(src), "BinsOrOptions")


def select_source(select):
    return covergroup_source("cross a, b { bins s = " + select + "; }")


def select_expression(select):
    """The source of a cross whose one bins selection selects `select`, and its expression."""
    src = select_source(select)
    return src, find(root(src), "SelectExpression")


def starts_at(src, err, where, after=0):
    """The error stands at the first `where` of `src` after byte `after`."""
    assert err.span.bytes.start == src.index(where, after), (err.span.bytes.start, src.index(where, after),
                                                             expectation_names(err))


def fails_at(src, where, kind, after=0):
    """Parsing `src` fails on a token of `kind` at the first `where` after byte `after`; gives the
    names of what was expected there."""
    err = error(src)
    assert found(err) == kind, expectation_names(err)
    starts_at(src, err, where, after)
    return expectation_names(err)


def spell_select(src, node):
    """A select expression written as the operator of each alternative around its operands:
    and(a, b), or(..), not(a), paren(..), with(a, filter, matches 2), name(x), set(x + 1); a
    condition by the cover point (and bin) its binsof names, with the ranges it intersects."""
    children = node.children
    names = [c.name for c in children]
    whole = text(src, node)
    if node.name == "SelectCondition":
        bins = text(src, children[0])
        return bins + (" intersect " + text(src, children[1]) if len(children) > 1 else "")
    if names == ["SelectCondition"]:
        condition = spell_select(src, children[0])
        return "not(" + condition + ")" if whole.startswith("!") else condition
    if names == ["SelectExpression", "SelectExpression"]:
        between = src.encode()[children[0].span.bytes.end:children[1].span.bytes.start].decode().strip()
        op = {"&&": "and", "||": "or"}[between]
        return "%s(%s, %s)" % (op, spell_select(src, children[0]), spell_select(src, children[1]))
    if names == ["SelectExpression"]:
        return "paren(" + spell_select(src, children[0]) + ")"
    if names[:2] == ["SelectExpression", "WithCovergroupExpression"]:
        parts = [spell_select(src, children[0]), text(src, children[1])]
        if len(children) == 3:
            parts.append("matches " + text(src, children[2]))
        return "with(" + ", ".join(parts) + ")"
    if names == ["CrossIdentifier"]:
        return "name(" + whole + ")"
    if names[0] == "CrossSetExpression":
        parts = [text(src, children[0])] + ["matches " + text(src, c) for c in children[1:]]
        return "set(" + ", ".join(parts) + ")"
    raise AssertionError(names)

"""Generate regions, blocks and items, loop generate constructs and the if and case generate
constructs: their trees from a module body, their failures, and how they nest."""
import pytest

from trees import error, expects, find, find_all, parses_on_a_small_stack, root, shape, text

# The subtrees of other subsystems, spelled by their name alone.
OPAQUE = ("ConstantExpression", "GenvarExpression", "AssignmentOperator", "IncOrDecOperator", "ModuleInstantiation",
          "ContinuousAssign", "ExternTfDeclaration", "CheckerOrGenerateItemDeclaration",
          "ModuleOrGenerateItemDeclaration", "Identifier")

MODULE_ITEM = "GenerateItem(ModuleOrGenerateItem(%s))"
INSTANCE = MODULE_ITEM % "ModuleInstantiation"
COMMON = MODULE_ITEM % "ModuleCommonItem(%s)"
IF = COMMON % "ConditionalGenerateConstruct(IfGenerateConstruct(%s))"


def item(body):
    """The first item of a module whose body is `body`, below its NonPortModuleItem."""
    src = "module m; %s endmodule" % body
    return shape(find(root(src), "NonPortModuleItem").children[0], OPAQUE)


def construct(body, name):
    """The first node called `name` in a module whose body is `body`."""
    src = "module m; %s endmodule" % body
    return src, find(root(src), name)


def form(src, block):
    """Which form a generate block takes: a begin-end block spans its `begin`."""
    return "begin-end" if "begin" in text(src, block).split()[:3] else "single"


@pytest.mark.parametrize(
    ("body", "expected"),
    [
        ("generate endgenerate", "GenerateRegion"),
        ("generate assign a = b; endgenerate", "GenerateRegion(%s)" % (COMMON % "ContinuousAssign")),
        ("generate extern function void f(); endgenerate",
         "GenerateRegion(GenerateItem(InterfaceOrGenerateItem(ExternTfDeclaration)))"),
        ("generate rand bit r; endgenerate",
         "GenerateRegion(GenerateItem(CheckerOrGenerateItem(CheckerOrGenerateItemDeclaration)))"),
        ("generate generate endgenerate endgenerate",
         "GenerateRegion(GenerateItem(CheckerOrGenerateItem(CheckerGenerateItem(GenerateRegion))))"),
        ("generate a u1 (); b u2 (.x); endgenerate", "GenerateRegion(%s %s)" % (INSTANCE, INSTANCE)),
    ],
    ids=["empty_region", "module_item", "extern_function", "rand_declaration", "region_in_a_region",
         "two_instances"],
)
def test_generate_regions(body, expected):
    assert item(body) == expected


def test_an_empty_region_spans_both_keywords():
    src, region = construct("generate endgenerate", "GenerateRegion")
    assert region.children == [] and text(src, region) == "generate endgenerate"


@pytest.mark.parametrize(
    ("block", "expected", "kind"),
    [
        ("begin end", "GenerateBlock", "begin-end"),
        ("g : begin : h end : k",
         "GenerateBlock(GenerateBlockIdentifier(Identifier) GenerateBlockIdentifier(Identifier) "
         "GenerateBlockIdentifier(Identifier))", "begin-end"),
        ("begin : g end : h", "GenerateBlock(GenerateBlockIdentifier(Identifier) GenerateBlockIdentifier(Identifier))",
         "begin-end"),
        ("begin a u1 (); assign x = y; end",
         "GenerateBlock(%s %s)" % (INSTANCE, COMMON % "ContinuousAssign"), "begin-end"),
        ("a u1 ();", "GenerateBlock(%s)" % INSTANCE, "single"),
    ],
    ids=["no_labels", "three_labels", "labels_that_differ", "items", "single_item"],
)
def test_generate_blocks(block, expected, kind):
    src, construct_ = construct("if (c) " + block, "IfGenerateConstruct")
    generate_block = construct_.children[1]
    assert (shape(generate_block, OPAQUE), form(src, generate_block)) == (expected, kind)


@pytest.mark.parametrize(
    ("body", "found", "wanted"),
    [
        ("generate (* k *) rand bit r; endgenerate", "Rand", ()),
        ("if (c) g : a u1 ();", "SimpleIdentifier", ("Begin",)),
        ("if (c) begin assign a = b;", "Endmodule", ("End",)),
        ("generate assign a = b;", "Endmodule", ("Endgenerate",)),
    ],
    ids=["attributes_before_rand", "label_without_begin", "block_without_end", "region_without_endgenerate"],
)
def test_generate_region_and_block_failures(body, found, wanted):
    err = error("module m; %s endmodule" % body)
    assert type(err.found).__name__ == found
    expects(err, *wanted)


@pytest.mark.parametrize(
    ("header", "iteration"),
    [
        ("genvar i = 0; i < 4; i = i + 1", "GenvarIteration(GenvarIdentifier(Identifier) AssignmentOperator GenvarExpression)"),
        ("i = 0; i < 4; i++", "GenvarIteration(GenvarIdentifier(Identifier) IncOrDecOperator)"),
        ("i = 8; i > 0; --i", "GenvarIteration(IncOrDecOperator GenvarIdentifier(Identifier))"),
        ("i = 0; i < 4; i += 2", "GenvarIteration(GenvarIdentifier(Identifier) AssignmentOperator GenvarExpression)"),
        ("i = 1; i < 256; i <<<= 1", "GenvarIteration(GenvarIdentifier(Identifier) AssignmentOperator GenvarExpression)"),
    ],
    ids=["genvar_and_assignment", "postfix_increment", "prefix_decrement", "plus_assign", "shift_assign"],
)
def test_loop_generate_constructs(header, iteration):
    src, loop = construct("for (%s) begin : g end" % header, "LoopGenerateConstruct")
    initialization, condition, step, block = loop.children
    assert shape(initialization, OPAQUE) == "GenvarInitialization(GenvarIdentifier(Identifier) ConstantExpression)"
    assert text(src, initialization).startswith("genvar") == header.startswith("genvar")
    assert (condition.name, shape(step, OPAQUE), form(src, block)) == ("GenvarExpression", iteration, "begin-end")


@pytest.mark.parametrize(
    ("iteration", "operator"),
    [("i = j", "="), ("i -= 1", "-="), ("i *= 2", "*="), ("i /= 2", "/="), ("i %= 3", "%="), ("i &= 1", "&="),
     ("i |= 1", "|="), ("i ^= 1", "^="), ("i <<= 1", "<<="), ("i >>= 1", ">>="), ("i >>>= 1", ">>>=")],
)
def test_every_assignment_operator_steps_a_genvar(iteration, operator):
    src, step = construct("for (i = 0; i < 4; %s) ;" % iteration, "GenvarIteration")
    assert text(src, step.children[1]) == operator


def test_a_loop_with_a_single_item_and_a_null_item():
    assert item("for (i = 0; i < 4; i++) a u (x);").endswith("GenerateBlock(%s))))" % INSTANCE)
    assert item("for (i = 0; i < 4; i++);").endswith(
        "GenerateBlock(%s))))" % (COMMON % "ModuleOrGenerateItemDeclaration"))


@pytest.mark.parametrize(
    ("header", "found", "wanted"),
    [
        ("int i = 0; i < 4; i++", "Int", ("Genvar", "an identifier")),
        ("genvar i = 0, j = 0; i < 4; i++", "Comma", ("SColon",)),
        ("i = 0; i < 4; i + 1", "Plus", ("Eq", "PlusPlus", "MinusMinus")),
        ("i = 0 i < 4; i++", "SimpleIdentifier", ("SColon",)),
    ],
    ids=["declared_type", "two_initializations", "iteration_without_operator", "missing_semicolon"],
)
def test_loop_generate_failures(header, found, wanted):
    err = error("module m; for (%s) begin end endmodule" % header)
    assert type(err.found).__name__ == found
    expects(err, *wanted)


@pytest.mark.parametrize(
    ("body", "expected"),
    [
        ("if (W > 8) begin : wide end",
         "ConstantExpression GenerateBlock(GenerateBlockIdentifier(Identifier))"),
        ("if (W > 8) a u1 (); else b u2 ();",
         "ConstantExpression GenerateBlock(%s) GenerateBlock(%s)" % (INSTANCE, INSTANCE)),
        ("if (a) if (b) x u1 (); else y u2 ();",
         "ConstantExpression GenerateBlock(%s)" % (IF % ("ConstantExpression GenerateBlock(%s) GenerateBlock(%s)"
                                                         % (INSTANCE, INSTANCE)))),
        ("if (a) begin if (b) x u1 (); end else y u2 ();",
         "ConstantExpression GenerateBlock(%s) GenerateBlock(%s)"
         % (IF % ("ConstantExpression GenerateBlock(%s)" % INSTANCE), INSTANCE)),
        ("if (a) x u1 (); else if (b) y u2 (); else z u3 ();",
         "ConstantExpression GenerateBlock(%s) GenerateBlock(%s)"
         % (INSTANCE, IF % ("ConstantExpression GenerateBlock(%s) GenerateBlock(%s)" % (INSTANCE, INSTANCE)))),
    ],
    ids=["without_else", "both_branches", "else_of_the_inner_if", "else_of_the_outer_if", "else_if_chain"],
)
def test_if_generate_constructs(body, expected):
    assert item(body) == "ModuleOrGenerateItem(ModuleCommonItem(ConditionalGenerateConstruct(IfGenerateConstruct(%s))))" % expected


def test_an_else_without_a_block_is_left_to_the_module():
    err = error("module m; if (a) x u1 (); else endmodule")
    assert type(err.found).__name__ == "Endmodule"
    expects(err, "Begin", "If", "For")


@pytest.mark.parametrize(
    ("items", "expected"),
    [
        ("0, 1: a u0 (); 2: begin end default b u1 ();",
         "CaseGenerateItem(ConstantExpression ConstantExpression GenerateBlock(%s)) "
         "CaseGenerateItem(ConstantExpression GenerateBlock) CaseGenerateItem(GenerateBlock(%s))" % (INSTANCE, INSTANCE)),
        ("default: b u1 ();", "CaseGenerateItem(GenerateBlock(%s))" % INSTANCE),
        ("default a u0 (); default b u1 ();",
         "CaseGenerateItem(GenerateBlock(%s)) CaseGenerateItem(GenerateBlock(%s))" % (INSTANCE, INSTANCE)),
        ("default begin end 3: ;", "CaseGenerateItem(GenerateBlock) CaseGenerateItem(ConstantExpression GenerateBlock(%s))"
         % (COMMON % "ModuleOrGenerateItemDeclaration")),
    ],
    ids=["expressions_and_default", "default_with_colon", "two_defaults", "default_first"],
)
def test_case_generate_constructs(items, expected):
    assert item("case (SEL) %s endcase" % items) == (
        "ModuleOrGenerateItem(ModuleCommonItem(ConditionalGenerateConstruct(CaseGenerateConstruct("
        "ConstantExpression %s))))" % expected)


def test_the_colon_after_default_is_its_own_token():
    src, items = construct("case (SEL) default: b u1 (); 1: c u2 (); endcase", "CaseGenerateConstruct")
    default, expression = find_all(items, "CaseGenerateItem")
    assert text(src, default).startswith("default:") and text(src, expression).startswith("1:")


@pytest.mark.parametrize(
    ("items", "found", "wanted"),
    [
        ("0,: a u0 ();", "Colon", ()),
        ("", "Endcase", ("Default",)),
        ("0 a u0 ();", "SimpleIdentifier", ("Colon", "Comma")),
    ],
    ids=["comma_without_expression", "no_item", "expression_without_colon"],
)
def test_case_generate_failures(items, found, wanted):
    err = error("module m; case (SEL) %s endcase endmodule" % items)
    assert type(err.found).__name__ == found
    expects(err, *wanted)


@pytest.mark.parametrize(
    ("unit", "expected"),
    [
        ("interface i; generate endgenerate endinterface", "NonPortInterfaceItem(GenerateRegion)"),
        ("interface i; if (W) begin end endinterface",
         "NonPortInterfaceItem(InterfaceOrGenerateItem(ModuleCommonItem(ConditionalGenerateConstruct)))"),
        ("program p; for (genvar i = 0; i < 2; i++) begin end endprogram",
         "NonPortProgramItem(ProgramGenerateItem(LoopGenerateConstruct))"),
        ("program p; generate endgenerate endprogram", "NonPortProgramItem(ProgramGenerateItem(GenerateRegion))"),
        ("checker c; case (W) default: begin end endcase endchecker",
         "CheckerOrGenerateItem(CheckerGenerateItem(ConditionalGenerateConstruct))"),
        ("checker c; generate endgenerate endchecker", "CheckerOrGenerateItem(CheckerGenerateItem(GenerateRegion))"),
    ],
    ids=["region_in_an_interface", "if_in_an_interface", "loop_in_a_program", "region_in_a_program",
         "case_in_a_checker", "region_in_a_checker"],
)
def test_generate_constructs_in_other_units(unit, expected):
    tree = root(unit)
    name = expected.split("(")[0]
    opaque = ("LoopGenerateConstruct", "ConditionalGenerateConstruct", "GenerateRegion")
    assert shape(find(tree, name), opaque) == expected


def nested(opening, middle, closing, depth):
    return "module m;\n" + opening * depth + middle + closing * depth + "endmodule\n"


NESTINGS = [
    ("if (a) begin\n", "assign x = y;\n", "end\n"),
    ("if (a)\n", "assign x = y;\n", ""),
    ("for (genvar i = 0; i < 2; i++) begin : g\n", "assign x = y;\n", "end\n"),
    ("case (a) 0: begin\n", "assign x = y;\n", "end endcase\n"),
    ("generate\n", "", "endgenerate\n"),
]
NESTING_IDS = ["if_blocks", "bare_ifs", "loops", "case_items", "regions"]


@pytest.mark.parametrize(("opening", "middle", "closing"), NESTINGS, ids=NESTING_IDS)
def test_generate_constructs_nest_200_deep_on_a_small_stack(opening, middle, closing):
    assert parses_on_a_small_stack(nested(opening, middle, closing, 200)) == "Ok"


@pytest.mark.parametrize(("opening", "middle", "closing"), NESTINGS, ids=NESTING_IDS)
def test_a_failure_200_deep_is_found_where_it_lies(opening, middle, closing):
    src = nested(opening, "assign x = ;\n" if middle else "1\n", closing, 200)
    err = error(src)
    assert err.span.bytes.start == (src.index("= ;") + 2 if middle else src.index("1\n"))


def test_nesting_beyond_the_guard_ends_the_parse():
    err = error(nested("if (a) begin ", "", "end ", 5000))
    assert expects(err, "less deeply nested code")


def test_an_else_if_chain_of_10000_branches():
    branches = "".join("else if (S == %d) a u%d (x);\n" % (i, i) for i in range(1, 10_000))
    src = "module m;\nif (S == 0) a u0 (x);\n%selse b ub (x);\nendmodule\n" % branches
    constructs = [n for n in root(src) if n.name == "IfGenerateConstruct"]
    assert len(constructs) == 10_000
    # Each construct's else holds the next one, the last the plain else block.
    assert all(len(c.children) == 3 for c in constructs)
    assert text(src, constructs[-1]) == "if (S == 9999) a u9999 (x);\nelse b ub (x);"


def test_an_else_if_chain_fails_where_a_branch_goes_wrong():
    branches = "".join("else if (S == %d) a u%d (x);\n" % (i, i) for i in range(1, 10_000))
    src = "module m;\nif (S == 0) a u0 (x);\n%sendmodule\n" % branches.replace("(S == 5000)", "(S == 5000 +)")
    err = error(src)
    assert err.span.bytes.start == src.index("5000 +)") + 6

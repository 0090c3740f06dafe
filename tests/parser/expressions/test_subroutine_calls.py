"""Task, function, system and method calls with their argument lists, method call roots and the
built-in methods."""
import pytest

from trees import at, brief, root, shape, text, walk
from kolva_python import Expectation, Token
from test_expressions import EXPRESSION, error, expression_source, tree

CALL = EXPRESSION + ("Primary", "FunctionSubroutineCall", "SubroutineCall")
NAME = "PsOrHierarchicalTfIdentifier(HierarchicalTfIdentifier(HierarchicalIdentifier(Identifier)))"


def call(text):
    return tree(expression_source(text), CALL)


@pytest.mark.parametrize(("text", "arguments", "expected"), [
    ("f()", "", "ListOfArguments"),
    ("f(a,,b)", "a,,b", "ListOfArguments(a b)"),
    ("f(,)", ",", "ListOfArguments"),
    ("f(a,)", "a,", "a"),
    ("f(a, .b(w))", "a, .b(w)", "ListOfArguments(a b w)"),
    ("f(.x(), .y(z))", ".x(), .y(z)", "ListOfArguments(x y z)"),
    ("f(a ? b : c, {d})", "a ? b : c, {d}", "ListOfArguments(ConditionalExpression(a b c) d)"),
], ids=["empty", "empty_between", "only_a_comma", "trailing_comma", "positional_then_named", "named",
        "whole_expressions"])
def test_argument_lists(text, arguments, expected):
    src = expression_source(text)
    arguments_node = at(call(text), "TfCall", "ListOfArguments")
    start, end = arguments_node.span.bytes.start, arguments_node.span.bytes.end
    assert src[start:end] == arguments or (arguments == "" and start == end)
    assert (brief(src, arguments_node) if arguments_node.children else arguments_node.name) == expected


@pytest.mark.parametrize(("text", "expected"), [
    ("f()", f"SubroutineCall(TfCall({NAME} ListOfArguments))"),
    ("p::f(1)", "SubroutineCall(TfCall(PsOrHierarchicalTfIdentifier(PackageScope(PackageIdentifier(Identifier)) "
                "TfIdentifier(Identifier)) ListOfArguments(Expression(Primary(PrimaryLiteral(Number(IntegralNumber("
                "DecimalNumber(UnsignedNumber)))))))))"),
    ("f (* a *) (x)", f"SubroutineCall(TfCall({NAME} AttributeInstance(AttrSpec(AttrName(Identifier))) ListOfArguments("
                      "Expression(Primary(ClassQualifierOrPackageScope(ClassQualifier) HierarchicalIdentifier(Identifier) "
                      "Select(BitSelect))))))"),
    ("std::randomize(v)", "SubroutineCall(RandomizeCall(VariableIdentifierListOrNull(VariableIdentifierList("
                          "VariableIdentifier(Identifier)))))"),
    ("randomize(v)", "SubroutineCall(RandomizeCall(VariableIdentifierListOrNull(VariableIdentifierList("
                     "VariableIdentifier(Identifier)))))"),
    ("$display", "SubroutineCall(SystemTfCall(SystemTfIdentifier))"),
    ("$fatal(1)", "SubroutineCall(SystemTfCall(SystemTfIdentifier ListOfArguments(Expression(Primary(PrimaryLiteral("
                  "Number(IntegralNumber(DecimalNumber(UnsignedNumber)))))))))"),
    ("$bits(logic [7:0])", "SubroutineCall(SystemTfCall(SystemTfIdentifier DataType(IntegerVectorType PackedDimension("
                           "ConstantRange(ConstantExpression(ConstantPrimary(PrimaryLiteral(Number(IntegralNumber("
                           "DecimalNumber(UnsignedNumber)))))) ConstantExpression(ConstantPrimary(PrimaryLiteral(Number("
                           "IntegralNumber(DecimalNumber(UnsignedNumber)))))))))))"),
    ("$bits(int, 1)", "SubroutineCall(SystemTfCall(SystemTfIdentifier DataType(IntegerAtomType) Expression(Primary("
                      "PrimaryLiteral(Number(IntegralNumber(DecimalNumber(UnsignedNumber))))))))"),
    ("obj.randomize(null)", "SubroutineCall(MethodCall(MethodCallRoot(Primary(ClassQualifierOrPackageScope(ClassQualifier) "
                            "HierarchicalIdentifier(Identifier) Select(BitSelect))) MethodCallBody(BuiltInMethodCall("
                            "RandomizeCall(VariableIdentifierListOrNull)))))"),
    ("super.m()", "SubroutineCall(MethodCall(MethodCallRoot(ImplicitClassHandle) MethodCallBody(MethodIdentifier("
                  "Identifier) ListOfArguments)))"),
    ("this.m()", "SubroutineCall(MethodCall(MethodCallRoot(Primary) MethodCallBody(MethodIdentifier(Identifier) "
                 "ListOfArguments)))"),
    ("arr.sum()", "SubroutineCall(MethodCall(MethodCallRoot(Primary(ClassQualifierOrPackageScope(ClassQualifier) "
                  "HierarchicalIdentifier(Identifier) Select(BitSelect))) MethodCallBody(MethodIdentifier(Identifier) "
                  "ListOfArguments)))"),
], ids=["empty_arguments", "package_scoped", "attribute_instance", "std_randomize", "randomize", "system_name",
        "severity_task_name", "system_data_type", "system_data_type_and_expression", "randomize_null", "super_root",
        "this_root", "named_method_without_with"])
def test_call_node_names(text, expected):
    assert shape(call(text)) == expected


@pytest.mark.parametrize(("text", "expected"), [
    ("$display(msg, y)", "SystemTfCall($display ListOfArguments(msg y))"),
    ("$bits(x)", "SystemTfCall($bits x)"),
    ("obj.m(1, 2)", "MethodCall(obj MethodCallBody(m ListOfArguments(1 2)))"),
    ("obj.m (* a *) (1)", "MethodCall(obj MethodCallBody(m a 1))"),
    ("a.b.d.m(x)", "MethodCall(HierarchicalIdentifier(a b d) MethodCallBody(m x))"),
    ("a[0].b.m()", "MethodCall(HierarchicalIdentifier(a 0 b) m)"),
    ("a.b[0].m()", "MethodCall(Primary(a Select(b 0)) m)"),
    ("a.b[0].d.m()", "MethodCall(Primary(a Select(b 0 d)) m)"),
    ("(a).m()", "MethodCall(a m)"),
    ("this.m(1)", "MethodCall(this MethodCallBody(m 1))"),
    ("this.q.push_back(x)", "MethodCall(Primary(this q) MethodCallBody(push_back x))"),
    ("this.q[i].push(x)", "MethodCall(Primary(this q i) MethodCallBody(push x))"),
    ("this.a.b.m()", "MethodCall(Primary(this HierarchicalIdentifier(a b)) m)"),
    ("this.super.a.m()", "MethodCall(Primary(this.super a) m)"),
    ("this.q.and", "MethodCall(Primary(this q) and)"),
    ("arr.unique", "MethodCall(arr unique)"),
    ("arr.and", "MethodCall(arr and)"),
    ("arr.unique with (item.x)", "MethodCall(arr ArrayManipulationCall(unique HierarchicalIdentifier(item x)))"),
    ("arr.sum with (item * 2)", "MethodCall(arr ArrayManipulationCall(sum Expression(item * 2)))"),
    ("arr.find(x) with (item > 0)", "MethodCall(arr ArrayManipulationCall(find x Expression(item > 0)))"),
    ("obj.randomize(a, b)", "MethodCall(obj VariableIdentifierList(a b))"),
    ("obj.randomize() with (x) { x < 10; }", "MethodCall(obj RandomizeCall(x Expression(x < 10)))"),
    ("randomize(a) with { a > 0; }", "RandomizeCall(a Expression(a > 0))"),
    ("$past(a, 1, , @(posedge clk))", "SystemTfCall($past a 1 EventExpression(posedge clk))"),
    ("$rose(a, @clk)", "SystemTfCall($rose a clk)"),
], ids=["system_arguments", "system_name_argument", "method_arguments", "method_attribute", "dotted_root",
        "root_with_a_selected_segment", "root_with_a_member_select", "root_with_a_member_chain",
        "parenthesised_root", "method_of_this", "method_of_a_member_of_this", "method_of_a_selected_member_of_this",
        "method_of_a_path_below_this", "method_of_a_member_of_this_super", "reduction_of_a_member_of_this", "unique", "and", "unique_with",
        "named_method_with", "arguments_and_with", "randomize_names", "randomize_with_names", "randomize_without_receiver", "system_call_with_a_clocking_event",
        "clocking_event_of_a_name"])
def test_call_trees(text, expected):
    src = expression_source(text)
    assert brief(src, call(text)) == expected


@pytest.mark.parametrize(("text", "found", "expected"), [
    ("f(.x(1), 2)", Token.UnsignedNumber("2"), Expectation.Token(Token.Period())),
    ("$f(a b)", Token.SimpleIdentifier("b"), Expectation.Token(Token.EParen())),
    ("arr.unique with {x}", Token.Brace(), Expectation.Token(Token.Paren())),
    ("obj.randomize(a, )", Token.EParen(), Expectation.Label("an identifier")),
    ("obj.randomize(null, a)", Token.Comma(), Expectation.Token(Token.EParen())),
    ("obj.randomize() with x", Token.SimpleIdentifier("x"), Expectation.Token(Token.Brace())),
], ids=["positional_after_named", "arguments_without_comma", "with_without_parenthesis", "randomize_trailing_comma",
        "randomize_null_and_a_name", "with_without_constraint_block"])
def test_call_failures(text, found, expected):
    failure = error(expression_source(text))
    assert failure.found == found
    assert expected in failure.expected


@pytest.mark.parametrize("text", ["std::randomize(v)", "p::f(1)"])
def test_a_call_spans_its_scope(text):
    src = expression_source(text)
    node = call(text)
    assert src[node.span.bytes.start:node.span.bytes.end] == text


def test_a_call_is_a_receiver_as_a_let_expression():
    # A call is no primary of the first receiver, but the let expression reads the same name and
    # arguments, and a root may be one.
    assert shape(call("f().m()")) == ("SubroutineCall(MethodCall(MethodCallRoot(Primary(LetExpression(LetIdentifier("
                                      "Identifier) LetListOfArguments(LetListOfPartialIdentifierArguments)))) "
                                      "MethodCallBody(MethodIdentifier(Identifier) ListOfArguments)))")


# A method is called on any primary: on a call's result, the range it takes included; on the
# primaries that come before the call form, which reads a receiver, or that no receiver is; and
# after the bit selects of a receiver's path.
@pytest.mark.parametrize(("text", "expected"), [
    ("q[i].f().g()", "MethodCall(MethodCall(Primary(q i) f) g)"),
    ("f(1).g().h(2)", "MethodCall(MethodCall(LetExpression(f 1) g) MethodCallBody(h 2))"),
    ("q.f()[0].g()", "MethodCall(Primary(MethodCall(q f) 0) g)"),
    ("{a, b}.sum()", "MethodCall(Concatenation(a b) sum)"),
    ('"abc".len()', 'MethodCall("abc" len)'),
    ("'{1, 2}.sum()", "MethodCall(AssignmentPattern(1 2) sum)"),
    ("{2{a}}.sum() with (item * 2)",
     "MethodCall(MultipleConcatenation(2 a) ArrayManipulationCall(sum Expression(item * 2)))"),
    ("{a, b}.sum().f()", "MethodCall(MethodCall(Concatenation(a b) sum) f)"),
    ("int'(y).f()", "MethodCall(Cast(int y) f)"),
    ("$f(x).g()", "MethodCall(SystemTfCall($f x) g)"),
    ("a[0].b[1].randomize() with {x inside {1};}",
     "MethodCall(Primary(HierarchicalIdentifier(a 0 b) 1) InsideExpression(x 1))"),
    ("a[0].b[1].c[2].f()", "MethodCall(Primary(HierarchicalIdentifier(a 0 b 1 c) 2) f)"),
    ("a[0].b[1].c.f()", "MethodCall(HierarchicalIdentifier(a 0 b 1 c) f)"),
], ids=["on_a_result", "on_results_in_turn", "on_a_selected_result", "on_a_concatenation", "on_a_string",
        "on_an_assignment_pattern", "on_a_multiple_concatenation_with", "on_a_concatenation_then_its_result",
        "on_a_cast", "on_a_system_call", "randomize_after_selects", "after_selects_in_turn",
        "after_selects_then_a_member"])
def test_methods_called_on_any_primary(text, expected):
    src = expression_source(text)
    assert brief(src, call(text)) == expected


def test_a_call_on_a_result_holds_that_result_as_its_receiver():
    assert shape(at(call("q.f().g()"), "MethodCall", "MethodCallRoot")) == (
        "MethodCallRoot(Primary(FunctionSubroutineCall(SubroutineCall(MethodCall(MethodCallRoot(Primary("
        "ClassQualifierOrPackageScope(ClassQualifier) HierarchicalIdentifier(Identifier) Select(BitSelect))) "
        "MethodCallBody(MethodIdentifier(Identifier) ListOfArguments))))))")


# The call binds before every operator, also after a unary one, and a call's result keeps its range
# where no method follows it.
@pytest.mark.parametrize(("text", "expected"), [
    ("-{a, b}.sum()", "Expression(- MethodCall(Concatenation(a b) sum))"),
    ("1 + {a}.sum() * 2", "Expression(1 + Expression(MethodCall(a sum) * 2))"),
    ("q[i].f()[1]", "Primary(MethodCall(Primary(q i) f) 1)"),
    ("{a}.sum()[1]", "Primary(MethodCall(a sum) 1)"),
], ids=["after_a_unary_operator", "between_operators", "result_with_a_range", "concatenation_result_with_a_range"])
def test_methods_called_among_operators(text, expected):
    src = expression_source(text)
    assert brief(src, tree(src, EXPRESSION)) == expected


# Where no method body follows the ., the call is undone: the expression ends before it.
@pytest.mark.parametrize("text", ["{a, b}.", "q[i].f().", '"abc".1'], ids=["concatenation", "result", "string"])
def test_a_period_without_a_method_ends_the_expression(text):
    src = expression_source(text)
    failure = error(src)
    assert (failure.found, failure.span.bytes.start) == (Token.Period(), src.index(text) + text.rindex("."))


# A call through a class scope, which Annex A's tf_call leaves out and IEEE 8.23 and 8.25.1 make:
# a static method's name is the class-scoped form of the call's name, its class scope read as
# every class scope is read. These were refused at their ( until the form was added.
@pytest.mark.parametrize(("statement", "class_type", "method"), [
    ("x = C#(int)::f();", "C#(int)", "f"),
    ("x = P::C::f();", "P::C", "f"),
    ('p = t::type_id::create("p", this);', "t::type_id", "create"),
    ('uvm_config_db#(int)::set(null, "*", "v", 1);', "uvm_config_db#(int)", "set"),
    ("C#(1)::f(a);", "C#(1)", "f"),
    ("f(C#(1)::g(), 2);", "C#(1)", "g"),
    ('if (!uvm_config_db#(T)::get(this, "", "cfg", cfg)) x = 1;', "uvm_config_db#(T)", "get"),
    ('assert(uvm_resource_db#(C)::read_by_name("s", "n", c));', "uvm_resource_db#(C)", "read_by_name"),
    ("x = std::process::self();", "std::process", "self"),
    ("x = pkg::cls#(8)::make(1) + 1;", "pkg::cls#(8)", "make"),
    ("void'(C#(1)::f());", "C#(1)", "f"),
    ("C#(1)::f;", "C#(1)", "f"),
], ids=["parameterised_class", "class_in_a_package", "factory_create", "config_db_set", "call_statement",
        "argument_of_a_call", "negated_condition", "immediate_assertion", "class_of_the_built_in_package",
        "operand", "void_cast", "task_without_arguments"])
def test_calls_through_a_class_scope(statement, class_type, method):
    src = f"module m; initial {statement} endmodule"
    name = next(n for n in walk(root(src)) if n.name == "PsOrHierarchicalTfIdentifier" and
                n.children[0].name == "ClassScope")
    scope, tf_identifier = name.children
    assert (text(src, scope.children[0]), text(src, scope), text(src, tf_identifier)) == (
        class_type, class_type + "::", method)


def test_a_call_through_a_class_scope_holds_it_in_its_name():
    assert shape(call("C#(1)::f(a)"), {"ParameterValueAssignment", "ListOfArguments"}) == (
        "SubroutineCall(TfCall(PsOrHierarchicalTfIdentifier(ClassScope(ClassType(PsClassIdentifier(ClassIdentifier("
        "Identifier)) ParameterValueAssignment)) TfIdentifier(Identifier)) ListOfArguments))")


# What stood before the class-scoped form keeps its tree: a package-scoped call, and a name through
# a class scope without arguments, which is a primary's class-qualified name.
@pytest.mark.parametrize(("text", "expected"), [
    ("cls::f()", "PsOrHierarchicalTfIdentifier(cls f)"),
    ("C#(int)::v", "Primary(ClassType(C int) v)"),
    ("P::C::f", "Primary(PsClassIdentifier(P C) f)"),
], ids=["package_scoped_call", "member_of_a_parameterised_class", "member_of_a_class_in_a_package"])
def test_names_read_before_the_class_scoped_form_keep_their_trees(text, expected):
    src = expression_source(text)
    assert brief(src, tree(src, EXPRESSION + ("Primary",))) == expected


# Where the class-scoped form does not read on, the call fails where it failed before it.
@pytest.mark.parametrize(("text", "where", "found", "expected"), [
    ("C#(1)::f(a b)", "b)", Token.SimpleIdentifier("b"), Expectation.Token(Token.EParen())),
    ("C#(1)::f(", "; end", Token.SColon(), Expectation.Token(Token.EParen())),
    ("C#(1)::(a)", "(a)", Token.Paren(), Expectation.Label("an identifier")),
    ("a.b::f()", "::f", Token.ColonColon(), Expectation.Token(Token.Period())),
    ("C#(1 2)::f()", "2)", Token.UnsignedNumber("2"), Expectation.Token(Token.EParen())),
], ids=["arguments_without_comma", "unclosed_arguments", "scope_without_a_name", "path_before_the_scope",
        "parameters_without_comma"])
def test_calls_through_a_class_scope_that_fail(text, where, found, expected):
    src = expression_source(text)
    failure = error(src)
    assert (failure.found, failure.span.bytes.start) == (found, src.index(where))
    assert expected in failure.expected

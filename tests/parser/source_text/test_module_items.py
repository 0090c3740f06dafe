"""Module bodies: the item choices, their try orders and attribute instances, the common items
modules share with interfaces, parameter overrides, bind directives and elaboration severity
tasks."""
import pytest

from trees import error, expects, expects_in_order, find, names, root, shape, shapes

# The subtrees of other subsystems, spelled by their name alone.
OPAQUE = ("PortDeclaration", "ListOfDefparamAssignments", "SpecparamDeclaration", "GenvarDeclaration", "PackageOrGenerateItemDeclaration", "BindDirective", "InterfaceInstantiation",
          "ModuleDeclaration", "ProgramDeclaration", "InterfaceDeclaration", "TimeunitsDeclaration",
          "ExpressionOrDist", "ListOfArguments", "AttributeInstance", "ElaborationSeveritySystemTask")


def items(src):
    unit = find(root(src), "ModuleDeclaration").children[0]
    return [shape(c, OPAQUE) for c in unit.children if c.name in ("ModuleItem", "NonPortModuleItem")]


COMMON = "NonPortModuleItem(ModuleOrGenerateItem(ModuleCommonItem(%s)))"
DECLARATION = COMMON % "ModuleOrGenerateItemDeclaration(%s)"


@pytest.mark.parametrize(
    ("src", "expected"),
    [
        ("module m; endmodule", []),
        ("module m(); endmodule", []),
        ("module m(a); input a; endmodule", ["ModuleItem(PortDeclaration)"]),
        ("module m(); my_type x; endmodule", ["ModuleItem(PortDeclaration)"]),
        ("module m; int x; endmodule", [DECLARATION % "PackageOrGenerateItemDeclaration"]),
        ("module m(input a); int x; endmodule", [DECLARATION % "PackageOrGenerateItemDeclaration"]),
        ("module m(); (* keep *) int w; endmodule",
         ["ModuleItem(NonPortModuleItem(ModuleOrGenerateItem(AttributeInstance ModuleCommonItem("
          "ModuleOrGenerateItemDeclaration(PackageOrGenerateItemDeclaration)))))"]),
        ("module m; (* a *) (* b *) int w; endmodule",
         ["NonPortModuleItem(ModuleOrGenerateItem(AttributeInstance AttributeInstance ModuleCommonItem("
          "ModuleOrGenerateItemDeclaration(PackageOrGenerateItemDeclaration))))"]),
        ("module m; module inner; endmodule endmodule", ["NonPortModuleItem(ModuleDeclaration)"]),
        ("module m; program p; endprogram interface i; endinterface endmodule",
         ["NonPortModuleItem(ProgramDeclaration)", "NonPortModuleItem(InterfaceDeclaration)"]),
        ("module m; int x; timeunit 1ns; endmodule",
         [DECLARATION % "PackageOrGenerateItemDeclaration", "NonPortModuleItem(TimeunitsDeclaration)"]),
        ("module m; genvar i; endmodule", [DECLARATION % "GenvarDeclaration"]),
        ("module m; specparam tRise = 1; endmodule", ["NonPortModuleItem(SpecparamDeclaration)"]),
        ("module m; (* a *) specparam tRise = 1, tFall = 2; endmodule",
         ["NonPortModuleItem(AttributeInstance SpecparamDeclaration)"]),
        ("module m; defparam u.W = 8; endmodule",
         ["NonPortModuleItem(ModuleOrGenerateItem(ParameterOverride(ListOfDefparamAssignments)))"]),
        ("module m; (* a *) (* b *) defparam u.W = 8; endmodule",
         ["NonPortModuleItem(ModuleOrGenerateItem(AttributeInstance AttributeInstance "
          "ParameterOverride(ListOfDefparamAssignments)))"]),
        ("module m; default clocking cb; endmodule",
         [DECLARATION % "ClockingIdentifier(Identifier)"]),
        ("module m; default disable iff (rst); endmodule", [DECLARATION % "ExpressionOrDist"]),
        ("module m; ; endmodule", [DECLARATION % "PackageOrGenerateItemDeclaration"]),
        ("module m; bind m chk u(a); endmodule", [COMMON % "BindDirective"]),
        ("module m; $error(\"bad\"); endmodule", [COMMON % "ElaborationSeveritySystemTask"]),
    ],
    ids=["ansi_empty", "nonansi_empty", "port_declaration", "interface_port_in_nonansi_body",
         "declaration_in_ansi_body", "declaration_after_ansi_ports", "attribute_before_declaration",
         "two_attributes_one_list", "nested_module", "nested_program_and_interface", "timeunit",
         "genvar", "specparam", "attributed_specparam", "defparam", "attributed_defparam", "default_clocking",
         "default_disable", "null_item", "bind", "severity_task"],
)
def test_module_items(src, expected):
    assert items(src) == expected


@pytest.mark.parametrize(
    ("src", "found", "expected"),
    [
        ("module m(a); input a endmodule", "Endmodule", "SColon"),
        ("module m; $error endmodule", "Endmodule", "SColon"),
        ("module m; (* a *) timeunit 1ns; endmodule", "Timeunit", None),
        ("module m; default clocking cb endmodule", "Endmodule", "SColon"),
        # No item that reads attribute instances begins with generate or specify.
        ("module m; (* a *) generate endgenerate endmodule", "Generate", None),
        ("module m; (* a *) specify endspecify endmodule", "Specify", None),
    ],
    ids=["port_declaration_without_semicolon", "severity_task_without_semicolon", "attribute_before_timeunit",
         "default_clocking_without_semicolon", "attribute_before_generate", "attribute_before_specify"],
)
def test_module_item_failures(src, found, expected):
    err = error(src)
    assert type(err.found).__name__ == found
    if expected:
        expects(err, expected)


def test_an_item_no_alternative_takes_expects_what_every_one_begins_with():
    err = error("module m; 1 endmodule")
    assert type(err.found).__name__ == "UnsignedNumber"
    expects(err, "Endmodule", "Bind", "DollarFatal", "DollarError", "DollarWarning", "DollarInfo", "Default", "Program", "Module", "Interface", "Timeunit")


def test_a_common_item_expects_the_assignment_and_the_procedural_blocks_first_and_the_declarations_last():
    # An interface body reaches the common item with no instantiation of its own tried before it.
    err = error("interface i; 1 endinterface")
    expects_in_order(err, "Assign", "Always", "AlwaysComb", "AlwaysLatch", "AlwaysFf", "Initial", "Final", "Assert",
                     "Bind", "Alias", "For", "If", "Case", "DollarFatal", "Wire", "Typedef", "Genvar")


def test_a_parameter_override_lists_its_assignments():
    override = find(root("module m; defparam a.b = 4, d = 5; endmodule"), "ParameterOverride")
    assert names(override) == ["ListOfDefparamAssignments"]


def test_a_parameter_override_needs_its_semicolon():
    err = error("module m; defparam a.b = 4 endmodule")
    assert type(err.found).__name__ == "Endmodule"
    expects(err, "SColon")


def severity(task):
    src = "module m; %s endmodule" % task
    return find(root(src), "SeveritySystemTask").children[0]


@pytest.mark.parametrize(
    ("task", "expected"),
    [
        ("$info;", "InfoSeveritySystemTask"),
        ("$warning(m, n);", "WarningSeveritySystemTask(ListOfArguments)"),
        ("$error();", "ErrorSeveritySystemTask(ListOfArguments)"),
        ("$error;", "ErrorSeveritySystemTask"),
        ("$fatal;", "FatalSeveritySystemTask"),
        ("$fatal(1);", "FatalSeveritySystemTask(FinishNumber)"),
        ("$fatal(0, m, t);", "FatalSeveritySystemTask(FinishNumber ListOfArguments)"),
        ("$fatal(2,);", "FatalSeveritySystemTask(FinishNumber ListOfArguments)"),
    ],
    ids=["info", "warning_arguments", "error_empty_arguments", "error_bare", "fatal_bare", "fatal_number",
         "fatal_arguments", "fatal_trailing_comma"],
)
def test_severity_tasks(task, expected):
    assert shape(severity(task), OPAQUE) == expected


def test_the_finish_number_is_the_digit_read():
    src = "module m; $fatal(2, \"x\"); endmodule"
    number = find(root(src), "FinishNumber")
    assert src[number.span.bytes.start:number.span.bytes.end] == "2"


@pytest.mark.parametrize("task", ["$fatal(3);", "$fatal(00);", "$fatal(1'b1);", "$fatal();", "$fatal(m);"],
                         ids=["three", "two_digits", "based", "empty", "name"])
def test_a_fatal_task_needs_its_finish_number(task):
    src = "module m; %s endmodule" % task
    err = error(src)
    # The group is dropped at its ( and the ; expected there; the failure inside it, with
    # nothing expected, lies further on.
    assert err.span.bytes.start > src.index("(")

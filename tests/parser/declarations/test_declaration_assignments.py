"""Variable declaration assignments with their allocations."""
import pytest

from declaration_frames import find, package, package_item, spell, stops_at


@pytest.mark.parametrize(
    ("items", "expected"),
    [
        ("int a, b = 2, m[3];", ["VariableDeclAssignment(VariableIdentifier(a))",
                                 "VariableDeclAssignment(VariableIdentifier(b) Expression)",
                                 "VariableDeclAssignment(VariableIdentifier(m) VariableDimension(UnpackedDimension("
                                 "ConstantExpression)))"]),
        # Without an allocation an unsized dimension is one of the plain form's dimensions.
        ("int a[];", ["VariableDeclAssignment(VariableIdentifier(a) VariableDimension(UnsizedDimension))"]),
        ("int a[] = new[4];", ["VariableDeclAssignment(DynamicArrayVariableIdentifier(VariableIdentifier(a)) "
                               "UnsizedDimension DynamicArrayNew(Expression))"]),
        ("int a[][2] = new[n](b);", ["VariableDeclAssignment(DynamicArrayVariableIdentifier(VariableIdentifier(a)) "
                                     "UnsizedDimension VariableDimension(UnpackedDimension(ConstantExpression)) "
                                     "DynamicArrayNew(Expression Expression))"]),
        ("var Packet p = new;", ["VariableDeclAssignment(ClassVariableIdentifier(VariableIdentifier(p)) ClassNew)"]),
        ("var Packet p = new(1, 2), q;", ["VariableDeclAssignment(ClassVariableIdentifier(VariableIdentifier(p)) "
                                         "ClassNew(ListOfArguments))",
                                         "VariableDeclAssignment(VariableIdentifier(q))"]),
        # An argument list in parentheses is always an argument list, never a parenthesised copy.
        ("var Packet p = new(a);", ["VariableDeclAssignment(ClassVariableIdentifier(VariableIdentifier(p)) "
                                    "ClassNew(ListOfArguments))"]),
        ("var Packet p = new();", ["VariableDeclAssignment(ClassVariableIdentifier(VariableIdentifier(p)) "
                                   "ClassNew(ListOfArguments))"]),
        ("var Packet p2 = new p1;", ["VariableDeclAssignment(ClassVariableIdentifier(VariableIdentifier(p2)) "
                                     "ClassNew(Expression))"]),
        ("var Packet p = Packet::new;", ["VariableDeclAssignment(ClassVariableIdentifier(VariableIdentifier(p)) "
                                         "ClassNew(ClassScope(ClassType(PsClassIdentifier(ClassIdentifier("
                                         "Packet))))))"]),
        ("var Packet p;", ["VariableDeclAssignment(VariableIdentifier(p))"]),
    ],
    ids=["plain_forms", "unsized_without_allocation", "dynamic_array", "dynamic_array_with_initializer",
         "class_allocation", "constructor_arguments", "one_argument_is_no_copy", "empty_arguments", "shallow_copy", "scoped_allocation", "class_handle_without_allocation"],
)
def test_variable_decl_assignments(items, expected):
    src, item = package_item(items)
    assignments = find(item, "ListOfVariableDeclAssignments")
    assert [spell(src, a) for a in assignments.children] == expected


@pytest.mark.parametrize(
    ("items", "found", "expected"),
    [
        # The plain form gives way at the =, the class form takes a alone, and the declaration
        # fails at =; what was noted after the = lies furthest.
        ("int a = ;", "SColon", "New"),
        ("int a = 1, ;", "SColon", "an identifier"),
        ("int a[] = new[];", "EBracket", "a number"),
    ],
    ids=["no_initializer", "trailing_comma", "dynamic_array_without_size"],
)
def test_variable_decl_assignment_errors(items, found, expected):
    stops_at(package(items), found, expected)

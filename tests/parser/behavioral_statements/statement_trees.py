"""Helpers of the statement tests: the smallest whole files that reach a statement or an item,
and trees spelled with the nodes of other subsystems left closed."""
import trees
from trees import contains_run, error, find, parses_on_a_small_stack, root, text

# Nodes whose insides belong to other subsystems: a shape names them and does not open them.
CLOSED = frozenset({
    "AssertionItemDeclaration", "AttributeInstance", "BlockItemDeclaration", "ClassNew", "ClassScope",
    "ConstantExpression", "DataType", "Delay3", "DelayValue", "DriveStrength", "DynamicArrayNew",
    "Expression", "HierarchicalIdentifier", "Identifier", "IncOrDecExpression", "IntegralNumber",
    "MintypmaxExpression", "NetLvalue", "NonrangeSelect", "NonrangeVariableLvalue", "PackageScope",
    "Pattern", "PsIdentifier", "PsOrHierarchicalArrayIdentifier", "Select", "SequenceInstance",
    "SubroutineCall", "VariableLvalue",
})

# The shapes of the statements the tables use most.
CALL = "StatementOrNull(Statement(StatementItem(SubroutineCallStatement(SubroutineCall))))"
ASSIGN = ("StatementOrNull(Statement(StatementItem(BlockingAssignment(OperatorAssignment("
          "VariableLvalue AssignmentOperator Expression)))))")
NONBLOCKING = "StatementOrNull(Statement(StatementItem(NonblockingAssignment(VariableLvalue Expression))))"
PREDICATE = "CondPredicate(ExpressionOrCondPattern(Expression))"


def shape(node):
    """A node's shape with the nodes of other subsystems closed."""
    return trees.shape(node, CLOSED)


def module(items):
    return "module m;\n" + items + "\nendmodule\n"


def statement_source(statement):
    return module("initial " + statement)


def statement(src):
    """The statement of `initial src`, as the initial construct holds it."""
    return find(root(statement_source(src)), "InitialConstruct").children[0].children[0]


def statement_error(src):
    return error(statement_source(src))


def item(src):
    """The one item of a module whose body is `src`."""
    return find(root(module(src)), "ModuleCommonItem").children[0]

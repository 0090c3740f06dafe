"""Python threads beside kolva's calls: every function lets go of the interpreter lock while the
core works, on copies of its arguments that no other thread can change; calls on many threads at
once give each the result it gives alone; kolva's threads and the calling threads share the CPUs
the process may use; and a child forked while calls are in flight parses normally."""
import gc
import multiprocessing
import os
import subprocess
import sys
import threading

import pytest

import kolva_python as kp
from conftest import SANITIZED

LINE = "module m; assign a = (b + c) * d[3]; always @(posedge clk) q <= {q[6:0], d}; endmodule\n"
WORKER = "kolva-worker"


COUNT_KOLVA_THREADS = f"""
def kolva_threads():
    \"\"\"How many threads of this process kolva started, by their name.\"\"\"
    count = 0
    for task in os.listdir("/proc/self/task"):
        try:
            with open(f"/proc/self/task/{{task}}/comm") as comm:
                count += comm.read().strip() == "{WORKER}"
        except OSError:  # the thread ended
            pass
    return count
"""
exec(COUNT_KOLVA_THREADS)


def unwrapped(function):
    """The module's own function: the session's recording of inputs lets go of the lock to write
    them, before the call."""
    return getattr(function, "__wrapped__", function)


def beside(call, other):
    """call() here and other() on a thread that gets the interpreter lock only where call lets go
    of it: call's result, and whether other ran before call returned."""
    go = threading.Event()
    state = {"returned": False, "error": None}

    def run():
        go.wait()
        state["during"] = not state["returned"]
        try:
            other()
        except BaseException as e:
            state["error"] = e

    thread = threading.Thread(target=run)
    thread.start()
    interval = sys.getswitchinterval()
    # No switch between instructions, and no collection whose finalizers might let go of the
    # lock: the thread waiting for it gets it only when the call lets go of it.
    sys.setswitchinterval(60)
    gc.disable()
    try:
        go.set()
        result = call()
        state["returned"] = True
    finally:
        gc.enable()
        sys.setswitchinterval(interval)
    thread.join()
    if state["error"] is not None:
        raise state["error"]
    return result, state["during"]


TEXT = LINE * 20_000
TOKENS = kp.lex(TEXT, "t.sv")
PREPROCESSED = kp.preprocess(TEXT, "t.sv", [], []).tokens

CALLS = {
    "lex": lambda: kp.lex(TEXT, "t.sv"),
    "preprocess": lambda: kp.preprocess(TEXT, "t.sv", [], []),
    "preprocess_from_lex": lambda: kp.preprocess_from_lex(TOKENS, [], []),
    "parse": lambda: unwrapped(kp.parse)(TEXT, "t.sv", [], []),
    "parse_from_preprocess": lambda: unwrapped(kp.parse_from_preprocess)(PREPROCESSED),
}


@pytest.mark.large
@pytest.mark.parametrize("call", CALLS)
def test_another_thread_runs_while_the_core_works(call):
    _, during = beside(CALLS[call], lambda: None)
    assert during


# ---- arguments ------------------------------------------------------------------------------------

def include_dirs(tmp_path):
    """Two include directories with a file of the same name that declare different modules."""
    dirs = []
    for name in ("first", "second"):
        folder = tmp_path / name
        folder.mkdir()
        (folder / "inc.svh").write_text(f"module {name}; endmodule\n")
        dirs.append(str(folder))
    return dirs


# The include and the macro come after a long run of code, so that the other thread changes the
# arguments before the preprocessor reaches them.
LATE_USES = LINE * 5_000 + '`include "inc.svh"\nmodule `NAME; logic [`WIDTH-1:0] w; endmodule\n'


def defines():
    return [kp.define_text("NAME", "named"), kp.define_text("WIDTH", "8")]


def change(paths, given, tokens, others):
    """What another thread does to a call's arguments: other paths, other defines, other tokens."""
    def run():
        paths[:] = others
        for define in given:
            define.name = "CHANGED"
            define.body = []
        given.clear()
        for token in tokens[:200]:
            token.token = kp.Token.SColon()
        del tokens[:100]
    return run


ARGUMENT_CALLS = {
    "preprocess": lambda paths, given, tokens: kp.preprocess(LATE_USES, "t.sv", paths, given),
    "parse": lambda paths, given, tokens: unwrapped(kp.parse)(LATE_USES, "t.sv", paths, given),
    "preprocess_from_lex": lambda paths, given, tokens: kp.preprocess_from_lex(tokens, paths, given),
    "parse_from_preprocess": lambda paths, given, tokens: unwrapped(kp.parse_from_preprocess)(tokens),
}


@pytest.mark.large
@pytest.mark.parametrize("call", ARGUMENT_CALLS)
def test_changing_the_arguments_during_a_call_changes_nothing(call, tmp_path):
    first, second = include_dirs(tmp_path)

    def arguments():
        tokens = (kp.lex(LATE_USES, "t.sv") if call == "preprocess_from_lex"
                  else kp.preprocess(LATE_USES, "t.sv", [first], defines()).tokens)
        return [first], defines(), tokens

    alone = ARGUMENT_CALLS[call](*arguments())
    paths, given, tokens = arguments()
    result, during = beside(lambda: ARGUMENT_CALLS[call](paths, given, tokens),
                            change(paths, given, tokens, [second]))
    assert during
    assert result == alone


# ---- many calls at once ---------------------------------------------------------------------------

SMALL_STACK = 256 * 1024


def mixed_cases(tmp_path):
    """Calls of every outcome, each with include directories and defines of its own."""
    cases = {}

    def case(name, call, text, header, given):
        folder = tmp_path / name
        folder.mkdir()
        (folder / "inc.svh").write_text(header)
        path = folder / f"{name}.sv"
        path.write_text(text)
        paths = [str(folder)]
        cases[name] = lambda: call(text, str(path), paths, given)

    uses = '`include "inc.svh"\nmodule top; logic [`WIDTH-1:0] w; endmodule\n'
    case("clean", kp.parse, uses, "module clean_inc; endmodule\n", [kp.define_text("WIDTH", "4")])
    case("large", kp.parse, uses + LINE * 4_000, "module large_inc; endmodule\n", [kp.define_text("WIDTH", "16")])
    case("preprocessed", kp.preprocess, uses + "`ifdef ON\nmodule on; endmodule\n`endif\n",
         "`define ON\n", [kp.define_text("WIDTH", "2")])
    case("lexed", lambda text, path, paths, given: kp.lex(text, path), LINE * 50, "", [])
    case("preprocessor_error", kp.parse, uses + "`UNDEFINED\n", "", [kp.define_text("WIDTH", "1")])
    case("parse_error", kp.parse, uses + "module broken; assign = ; endmodule\n", "", [kp.define_text("WIDTH", "3")])
    case("deep_nesting", kp.parse, "module m; localparam p = " + "(" * 5_000 + "1" + ")" * 5_000 + "; endmodule\n",
         "", [])
    case("missing_include", kp.parse, '`include "absent.svh"\n' + LINE, "", [kp.define_empty("ON")])
    return cases


def on_small_stacks(works):
    """Each of `works` on a thread of its own with a small stack, all at once: their results."""
    results = [None] * len(works)
    errors = []

    def run(i):
        try:
            results[i] = works[i]()
        except BaseException as e:
            errors.append(e)

    previous = threading.stack_size(SMALL_STACK)
    try:
        threads = [threading.Thread(target=run, args=(i,)) for i in range(len(works))]
    finally:
        threading.stack_size(previous)
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    if errors:
        raise errors[0]
    return results


@pytest.mark.large
def test_calls_on_eight_threads_give_each_its_result_alone(tmp_path):
    cases = mixed_cases(tmp_path)
    names = list(cases)
    alone = {name: on_small_stacks([cases[name]])[0] for name in names}
    assert isinstance(alone["deep_nesting"], kp.ParserResult.ParserErr)
    assert isinstance(alone["missing_include"], kp.ParserResult.PreprocessorErr)
    # Each thread runs every case, starting at a case of its own.
    def rounds(first):
        return lambda: [(name, cases[name]()) for name in names[first:] + names[:first]]

    for outcomes in on_small_stacks([rounds(i) for i in range(8)]):
        for name, result in outcomes:
            assert result == alone[name], name


# ---- one budget of CPUs -----------------------------------------------------------------------

# A child on `cpus` CPUs starts `callers` threads that each parse `copies` lines at once, and
# counts kolva's threads while every caller is in its call, from `settle` seconds after they began.
BUDGET = COUNT_KOLVA_THREADS + r"""
import sys, threading, time
import kolva_python as kp
cpus, callers, copies = (int(a) for a in sys.argv[1:4])
os.sched_setaffinity(0, sorted(os.sched_getaffinity(0))[:cpus])
text = sys.argv[4] * copies
settle = float(sys.argv[5])
started = threading.Barrier(callers + 1)
finished = []

def call():
    started.wait()
    kp.parse(text, "t.sv", [], [])
    finished.append(time.monotonic())

threads = [threading.Thread(target=call) for _ in range(callers)]
for thread in threads:
    thread.start()
started.wait()
# Every caller has begun, and what a thread took before the last came it gave back.
time.sleep(settle)
samples = []
while not finished:
    samples.append((kolva_threads(), time.monotonic()))
    time.sleep(0.001)
for thread in threads:
    thread.join()
# A caller ends its hold before it returns: samples close to the first return are left out.
counts = [count for count, at in samples if at < min(finished) - settle / 2]
print(len(counts), max(counts, default=0))
"""

CPUS = min(4, len(os.sched_getaffinity(0)))
# A thread that a call took before the last caller came gives it back once its part ends, and a
# part of the scan ahead waits there for its caller to come near: in a sanitized build, on a busy
# machine, that may take some tenths of a second.
SETTLE = 1.0 if SANITIZED else 0.1


def watch_the_calls(callers, copies):
    """The samples of the child's last run and the most kolva threads any run saw: the text is
    doubled, up to sixty-four times, until the calls last long enough to be watched, which depends
    on the build and on how busy the machine is."""
    most = 0
    for _ in range(7):
        child = subprocess.run([sys.executable, "-c", "import os\n" + BUDGET, str(CPUS), str(callers), str(copies),
                                LINE, str(SETTLE)], capture_output=True, text=True, timeout=300)
        assert child.returncode == 0, child.stderr
        samples, seen = (int(n) for n in child.stdout.split())
        most = max(most, seen)
        if samples >= 10:
            break
        copies *= 2
    return samples, most


@pytest.mark.large
@pytest.mark.skipif(CPUS < 2, reason="one CPU: kolva starts no thread")
@pytest.mark.parametrize("callers, copies", [(1, 200_000), (2, 100_000), (CPUS, 50_000), (2 * CPUS, 25_000)])
def test_kolva_threads_and_the_callers_never_exceed_the_cpus(callers, copies):
    # A sanitized build parses several times as slowly, under ThreadSanitizer about twenty: its
    # calls start from a tenth of the text.
    samples, most = watch_the_calls(callers, copies // 10 if SANITIZED else copies)
    assert samples >= 10, "the calls ended too soon to be watched"
    assert most <= max(CPUS - callers, 0)
    if callers == 1:
        assert most == CPUS - 1


# ---- fork ---------------------------------------------------------------------------------------

# Long enough to be scanned ahead and read in stretches.
CHILD_TEXT = LINE * 4_000


def parse_in_child(queue):
    """In a forked child: a call that uses kolva's threads, and whether some ran."""
    seen = []
    done = threading.Event()

    def watch():
        while not done.is_set():
            seen.append(kolva_threads())

    watcher = threading.Thread(target=watch)
    watcher.start()
    result = kp.parse(CHILD_TEXT, "t.sv", [], [])
    done.set()
    watcher.join()
    queue.put((isinstance(result, kp.ParserResult.Ok) and result == kp.parse(CHILD_TEXT, "t.sv", [], []), max(seen)))


@pytest.mark.large
@pytest.mark.skipif(len(os.sched_getaffinity(0)) < 2, reason="one CPU: kolva starts no thread")
# The sanitizers' runtimes do not carry a process of many threads across a fork as the C library
# does: the child may find AddressSanitizer's allocator locked by a thread it does not have, and
# ThreadSanitizer stops the child once a new thread of it reuses the stack of one of those.
@pytest.mark.skipif(SANITIZED, reason="the sanitizers' runtimes do not carry threads across a fork")
def test_a_child_forked_while_calls_are_in_flight_parses_normally():
    # The calls beside the fork hold every CPU of the process, and their threads lock and unlock
    # the memory they share.
    cpus = 2
    affinity = os.sched_getaffinity(0)
    os.sched_setaffinity(0, sorted(affinity)[:cpus])
    stop = threading.Event()

    def keep_parsing():
        while not stop.is_set():
            kp.parse(TEXT, "t.sv", [], [])

    callers = [threading.Thread(target=keep_parsing) for _ in range(2 * cpus)]
    try:
        for caller in callers:
            caller.start()
        context = multiprocessing.get_context("fork")
        for _ in range(5):
            queue = context.Queue()
            child = context.Process(target=parse_in_child, args=(queue,))
            child.start()
            same, most = queue.get(timeout=120)
            child.join(timeout=60)
            assert child.exitcode == 0
            assert same
            assert most >= 1
    finally:
        stop.set()
        for caller in callers:
            caller.join()
        os.sched_setaffinity(0, affinity)

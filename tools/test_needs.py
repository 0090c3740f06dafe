"""Installs what tools/run-tests needs and does not find: the test packages of pyproject.toml into
the active Python environment, CMake and Ninja from the package index where the system's are
missing or too old, and GoogleTest from the system's packages where this user may install them.

Writes the folders to put first on PATH to standard output, one a line, and everything else to
standard error; exits 1 with one line saying what to do where it cannot help.
"""
import importlib.metadata
import os
import re
import shutil
import subprocess
import sys
import sysconfig
import tempfile
import tomllib
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
VENV_HINT = ("where the system Python refuses pip install, make a virtual environment first: "
             "python3 -m venv .venv && . .venv/bin/activate")


def say(message):
    print(f"tools/run-tests: {message}", file=sys.stderr, flush=True)


def fail(message):
    say(message)
    sys.exit(1)


def run_quietly(command, **kwargs):
    """Runs a command with its output on standard error, which keeps standard output ours."""
    return subprocess.run(command, stdout=sys.stderr, check=False, **kwargs).returncode == 0


def pip_install(requirements):
    say(f"installing {', '.join(requirements)} into {sys.prefix}")
    if not run_quietly([sys.executable, "-m", "pip", "install", "--quiet", *requirements]):
        fail(f"pip could not install {' '.join(requirements)} (see above); {VENV_HINT}")


def requirement_class():
    try:
        from packaging.requirements import Requirement
    except ImportError:
        try:
            from pip._vendor.packaging.requirements import Requirement
        except ImportError:
            fail(f"this Python ({sys.executable}) has no pip; {VENV_HINT}")
    return Requirement


def test_packages():
    Requirement = requirement_class()
    with open(ROOT / "pyproject.toml", "rb") as f:
        wanted = tomllib.load(f)["project"]["optional-dependencies"]["test"]
    missing = []
    for text in wanted:
        requirement = Requirement(text)
        try:
            version = importlib.metadata.version(requirement.name)
        except importlib.metadata.PackageNotFoundError:
            version = None
        if version is None or not requirement.specifier.contains(version, prereleases=True):
            missing.append(text)
    if missing:
        pip_install(missing)


def version_of(program):
    try:
        out = subprocess.run([program, "--version"], capture_output=True, text=True, check=False).stdout
    except OSError:
        return None
    found = re.search(r"(\d+)\.(\d+)(?:\.(\d+))?", out)
    return tuple(int(part or 0) for part in found.groups()) if found else None


def script_folders():
    """Where pip puts the commands of the packages it installs: the environment's folder, or the
    user's when it falls back to a user installation."""
    folders = [sysconfig.get_path("scripts")]
    user = sysconfig.get_path("scripts", f"{os.name}_user")
    return folders + [user] if user not in folders else folders


def command(name, minimum, path):
    """The folder to put first on PATH so that `name` is of version `minimum` or later, installing
    it from the package index if neither PATH nor the environment has it; None where PATH serves."""
    requirement = f"{name}>={minimum}" if minimum else name

    def usable(folder):
        found = shutil.which(name, path=folder or path)
        return found is not None and (version_of(found) or (0,)) >= dotted(minimum or "0")

    def installed():
        return next((folder for folder in script_folders() if usable(folder)), None)

    if usable(None):
        return None
    folder = installed()
    if folder is None:
        pip_install([requirement])
        folder = installed()
    if folder is None:
        fail(f"pip installed {requirement}, but it did not turn up in {' or '.join(script_folders())}")
    return folder


def cmake_minimum():
    """The version the project's CMakeLists.txt asks for."""
    text = (ROOT / "CMakeLists.txt").read_text()
    return re.search(r"cmake_minimum_required\(VERSION ([\d.]+)", text)[1]


def dotted(version):
    return tuple(int(part) for part in version.split("."))


PROBE = """\
cmake_minimum_required(VERSION 3.16)
project(probe LANGUAGES CXX)
find_package(GTest)
file(WRITE ${CMAKE_BINARY_DIR}/gtest-found "${GTest_FOUND}")
"""


def gtest_found(env):
    with tempfile.TemporaryDirectory() as folder:
        Path(folder, "CMakeLists.txt").write_text(PROBE)
        configure = subprocess.run(["cmake", "-S", folder, "-B", f"{folder}/build", "-G", "Ninja"], env=env,
                                   capture_output=True, text=True, check=False)
        result = Path(folder, "build", "gtest-found")
        if not result.exists():
            sys.stderr.write(configure.stdout + configure.stderr)
            fail("CMake could not configure a C++ project (see above): kolva needs a C++20 compiler")
        return result.read_text().strip().upper() in ("1", "ON", "TRUE", "YES")


def system_installer():
    """The command prefix that installs Debian packages as this user may, or None."""
    if shutil.which("apt-get") is None:
        return None
    if os.geteuid() == 0:
        return []
    if shutil.which("sudo") and run_quietly(["sudo", "-n", "true"], stderr=subprocess.DEVNULL):
        return ["sudo", "-n"]
    return None


def googletest(env):
    if gtest_found(env):
        return
    prefix = system_installer()
    if prefix is None:
        fail("GoogleTest is missing and this user may not install system packages: install it "
             "(Debian and Ubuntu: sudo apt-get install libgtest-dev; Fedora: sudo dnf install gtest-devel) "
             "and run again")
    say("installing GoogleTest (libgtest-dev) from the system's packages")
    apt = [*prefix, "env", "DEBIAN_FRONTEND=noninteractive", "apt-get"]
    installed = run_quietly([*apt, "install", "-y", "-q", "libgtest-dev"]) or (
        run_quietly([*apt, "update", "-q"]) and run_quietly([*apt, "install", "-y", "-q", "libgtest-dev"]))
    if not installed or not gtest_found(env):
        fail("apt-get could not install GoogleTest (see above): install libgtest-dev and run again")


def main():
    test_packages()
    path = os.environ.get("PATH", os.defpath)
    folders = []
    for name, minimum in [("cmake", cmake_minimum()), ("ninja", None)]:
        folder = command(name, minimum, os.pathsep.join([*folders, path]))
        if folder is not None and folder not in folders:
            folders.append(folder)
    env = dict(os.environ, PATH=os.pathsep.join([*folders, path]))
    googletest(env)
    print("\n".join(folders))


if __name__ == "__main__":
    main()

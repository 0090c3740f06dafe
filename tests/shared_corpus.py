"""Where the shared corpus of real code lies, and the reason the tests over it give for skipping
where it does not."""
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[1]
ABSENT = "the shared corpus is not present beside the project root (../shared/corpus)"


def corpus_directory():
    """The corpus beside the project root (or beside the folder of worktrees), or None."""
    for candidate in (ROOT.parent / "shared" / "corpus", ROOT.parent.parent / "shared" / "corpus"):
        if candidate.is_dir():
            return candidate
    return None


CORPUS = corpus_directory()

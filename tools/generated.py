"""Writes generated scene files, or with --check only compares them with what is on disk.

A check that finds a file differing from its generator's output names it and exits 1, so that
a hand edit of a generated scene (or a generator change not run again) fails the tests.
"""
import json
import sys

CHECK = "--check" in sys.argv[1:]
_stale = []


def emit_json(path, value):
    text = json.dumps(value, indent=1, ensure_ascii=False) + "\n"
    if CHECK:
        try:
            same = path.read_text(encoding="utf-8") == text
        except OSError:
            same = False
        if not same:
            _stale.append(path.name)
        return
    # Write beside and rename, so that a reader never sees half a file.
    tmp = path.with_suffix(".json.tmp")
    tmp.write_text(text, encoding="utf-8")
    tmp.replace(path)


def finish(tool):
    if _stale:
        sys.exit(f"{tool}: {len(_stale)} generated files differ from their generator "
                 f"(run python3 tools/{tool} again): {', '.join(sorted(_stale))}")

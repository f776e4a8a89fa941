"""Writing a generator's committed JSON files, or checking them.

Every content generator in tools/ ends the same way: write each file it
makes, or with --check name the files that differ from what it would write
(a missing file differs too) and exit 1.

    import generated_files
    generated_files.write_or_check({path: content, ...})
"""
import json
import sys


def json_text(content):
    return json.dumps(content, indent=1) + "\n"


def stale_or_written(files, check):
    """Writes every file (or, checking, compares it); returns the stale paths."""
    stale = []
    for path, content in files.items():
        text = json_text(content)
        if check:
            try:
                with open(path) as f:
                    if f.read() != text:
                        stale.append(path)
            except FileNotFoundError:
                stale.append(path)
            continue
        with open(path, "w") as f:
            f.write(text)
        print(f"wrote {path}")
    return stale


def report(stale):
    if stale:
        print("out of date: " + ", ".join(stale))
        sys.exit(1)


def write_or_check(files):
    report(stale_or_written(files, "--check" in sys.argv))

#!/usr/bin/env python3
"""Checks the links of the Markdown pages: every relative link names a file that exists, and a
link to a heading (#anchor) names a heading of that page, as GitHub makes its anchors.
Usage: check_doc_links.py ROOT PAGE..."""
import re
import sys
from pathlib import Path

LINK = re.compile(r"\]\(([^)\s]+)\)")
FENCE = re.compile(r"^(```|~~~)")


def anchors(page):
    """The anchors GitHub gives the page's headings: lower case, punctuation dropped, blanks as -."""
    found, fenced = set(), False
    for line in page.read_text(encoding="utf-8").splitlines():
        if FENCE.match(line):
            fenced = not fenced
        elif not fenced and line.startswith("#"):
            title = line.lstrip("#").strip().lower()
            found.add(re.sub(r"[^\w\- ]", "", title).replace(" ", "-"))
    return found


def problems(root, page):
    fenced = False
    for number, line in enumerate(page.read_text(encoding="utf-8").splitlines(), 1):
        if FENCE.match(line):
            fenced = not fenced
        if fenced:
            continue
        for target in LINK.findall(line):
            if re.match(r"[a-z]+:", target):
                continue
            path, _, anchor = target.partition("#")
            linked = (page.parent / path).resolve() if path else page
            where = f"{page.relative_to(root)}:{number}: {target}"
            if not linked.exists():
                yield f"{where}: no such file"
            elif anchor and linked.suffix == ".md" and anchor not in anchors(linked):
                yield f"{where}: no such heading"


def main():
    root = Path(sys.argv[1]).resolve()
    found = [p for page in sys.argv[2:] for p in problems(root, (root / page).resolve())]
    for problem in found:
        print(f"check_doc_links: {problem}", file=sys.stderr)
    return 1 if found or len(sys.argv) < 3 else 0


if __name__ == "__main__":
    sys.exit(main())

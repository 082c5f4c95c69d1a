#!/usr/bin/env python3
"""Checks that what README.md and docs/*.md name is in the tree: every relative link, every path
in backquotes that starts at a top folder of the tree (or a scene file of the scripted teacher),
the script of every `bash`, `python3` and `node` command, every test and fuzzer named, and every
benchmark program under build/bench/.

check_docs.py SOURCE_DIR. Exits 1 and names every name not found, with its file and line."""

import glob
import os
import re
import sys

SPAN = re.compile(r"`([^`\n]+)`")
LINK = re.compile(r"\]\(([^)\s]+)\)")
BLOCK_LINE = re.compile(r"^    (\S.*)$")
# The first argument of any call (yq_add_test, yq_add_fuzzer, a folder's own helper), or add_test's NAME.
TEST_DECL = re.compile(r"\b[a-z_]+\(\s*([A-Za-z0-9_]+_(?:test|fuzzer))\b|\badd_test\(\s*NAME\s+([A-Za-z0-9_]+)")
BENCH_DECL = re.compile(r"\b(?:yq_add_benchmark|add_executable)\(\s*([A-Za-z0-9_]+)")
TEST_NAME = re.compile(r"^[a-z][a-z0-9]*(?:_[a-z0-9]+)*_(?:test|fuzzer)$")
SCENE_FILE = re.compile(r"^\d\d-[a-z0-9-]+\.json$")
COMMAND = re.compile(r"(?:^|[\s(&|;])(?:bash|python3|node)\s+((?:\./)?[A-Za-z0-9_./-]+\.(?:sh|py|js))")
SETTING_KEY = re.compile(r"^[a-z]+/[a-z]+(?:_[a-z]+)+$")
SCENES = "tests/support/localbackend/teacher/scenes"


def declared(root, folder, pattern):
    names = set()
    for path in glob.glob(os.path.join(root, folder, "**", "CMakeLists.txt"), recursive=True):
        with open(path, encoding="utf-8") as text:
            for match in pattern.finditer(text.read()):
                names.update(group for group in match.groups() if group)
    return names


def main():
    root = os.path.realpath(sys.argv[1])
    tops = {name for name in os.listdir(root) if not name.startswith(".") and name != "build"}
    tests = declared(root, "tests", TEST_DECL)
    benches = declared(root, "bench", BENCH_DECL)
    pages = [os.path.join(root, "README.md")] + sorted(glob.glob(os.path.join(root, "docs", "*.md")))
    faults = []
    checked = 0

    def exists(relative):
        # A class or file named without its suffix counts when a file of that name is there.
        path = os.path.join(root, relative)
        return os.path.exists(path) or bool(glob.glob(glob.escape(path) + ".*"))

    def check_path(page, number, path):
        nonlocal checked
        path = path.rstrip(".,;:")
        # Up to the first placeholder ("<date>", "<id>") or glob.
        cut = re.split(r"[<*{\[$]", path, maxsplit=1)[0]
        if cut != path:
            cut = cut.rsplit("/", 1)[0] if "/" in cut else ""
        if not cut:
            return
        checked += 1
        if not exists(cut):
            faults.append(f"{page}:{number}: {path} is not in the tree")

    for page in pages:
        name = os.path.relpath(page, root)
        folder = os.path.dirname(page)
        with open(page, encoding="utf-8") as text:
            lines = text.read().split("\n")
        for number, line in enumerate(lines, 1):
            for target in LINK.findall(line):
                if "://" in target or target.startswith("#"):
                    continue
                checked += 1
                if not os.path.exists(os.path.join(folder, target.split("#", 1)[0])):
                    faults.append(f"{name}:{number}: the link {target} leads nowhere")
            spans = SPAN.findall(line)
            block = BLOCK_LINE.match(line)
            if block:
                spans.append(block.group(1))
            for span in spans:
                for script in COMMAND.findall(" " + span):
                    checked += 1
                    if not exists(script.lstrip("./")):
                        faults.append(f"{name}:{number}: the command's {script} is not in the tree")
                for word in re.findall(r"[A-Za-z0-9_./<>*-]+", span):
                    word = word.rstrip(".")
                    if TEST_NAME.match(word) and not word.startswith("yq_"):
                        checked += 1
                        if word not in tests:
                            faults.append(f"{name}:{number}: no test or fuzzer {word}")
                    elif SCENE_FILE.match(word):
                        checked += 1
                        if not exists(os.path.join(SCENES, word)):
                            faults.append(f"{name}:{number}: no scene file {word} in {SCENES}")
                    elif word.lstrip("./").startswith("build/bench/"):
                        program = word.rsplit("/", 1)[1]
                        if not program:
                            continue
                        checked += 1
                        if program not in benches:
                            faults.append(f"{name}:{number}: no benchmark {program}")
                    elif SETTING_KEY.match(word):
                        continue  # a settings key such as rtc/default_app_id
                    elif "/" in word and word.split("/", 1)[0] in tops and "://" not in span:
                        check_path(name, number, word)
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print(f"docs: {checked} names of {len(pages)} pages found in the tree")
    return 0


if __name__ == "__main__":
    sys.exit(main())

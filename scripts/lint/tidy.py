#!/usr/bin/env python3
"""Runs clang-tidy (.clang-tidy) over every source file of the program and of its package listed in a build
folder's compile_commands.json, and fails on any finding.

A file is checked again only when the text the compiler sees (the file after preprocessing) or the check
list changed since its last clean run; the record of clean runs is kept in BUILD/tidy-cache."""
import concurrent.futures
import hashlib
import json
import os
import shlex
import subprocess
import sys


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: tidy.py BUILD_DIR")
    build = os.path.abspath(sys.argv[1])
    top = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
    cache = os.path.join(build, "tidy-cache")
    os.makedirs(cache, exist_ok=True)
    with open(os.path.join(top, ".clang-tidy"), "rb") as f:
        checks = f.read()
    with open(os.path.join(build, "compile_commands.json")) as f:
        entries = json.load(f)
    seen, work = set(), []
    for e in entries:
        path = e["file"]
        ours = any(path.startswith(os.path.join(top, d) + os.sep) for d in ("src", "packaging"))
        if ours and path not in seen:
            seen.add(path)
            work.append(e)

    def check(entry):
        args = shlex.split(entry["command"])
        # The same command, preprocessing only, to standard output.
        pre, skip = [], False
        for a in args:
            if skip:
                skip = False
                continue
            if a == "-o":
                skip = True
                continue
            pre.append("-E" if a == "-c" else a)
        pre += ["-o", "-"]
        text = subprocess.run(pre, cwd=entry["directory"], capture_output=True).stdout
        key = hashlib.sha256(text + checks + entry["file"].encode()).hexdigest()[:32]
        stamp = os.path.join(cache, key)
        if text and os.path.exists(stamp):
            return entry["file"], None
        r = subprocess.run(["clang-tidy", "-p", build, "--quiet", entry["file"]], capture_output=True, text=True)
        if r.returncode == 0:
            if text:
                open(stamp, "w").close()
            return entry["file"], None
        return entry["file"], r.stdout + r.stderr

    failed = 0
    jobs = int(os.environ.get("JOBS", os.cpu_count() or 1))
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        for path, out in pool.map(check, work):
            if out is not None:
                failed += 1
                print(out.rstrip())
    if failed:
        print(f"tidy: findings in {failed} of {len(work)} files (.clang-tidy)")
        return 1
    print(f"tidy: {len(work)} files checked, no findings")
    return 0


if __name__ == "__main__":
    sys.exit(main())

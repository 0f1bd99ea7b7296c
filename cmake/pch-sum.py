#!/usr/bin/env python3
"""Compiles a precompiled header with clang and writes its checksum file beside it.

    pch-sum.py <source root> <build root> <compiler> <arguments...>

clang's precompiled header holds the absolute paths of the build, so the same header of
two clones differs byte for byte, and the compiler cache, which hashes the header into
every unit that uses it, would serve a second clone nothing. The cache reads instead the
checksum file `<header>.pch.sum` when it finds one (pch_external_checksum): this one is
made from what the header is made of, with the two roots left out of the paths. These
are the compile's arguments, the compiler itself (path, size, modification time, as the
cache checks it) and the path and contents of every file the compile read (its
dependency file). The header itself is always compiled here, never taken from the
cache: a header of another clone names that clone's files.
"""
import hashlib
import os
import shutil
import subprocess
import sys


def option_value(args, name):
    for i, a in enumerate(args):
        if a == name and i + 1 < len(args):
            return args[i + 1]
    return None


def dependencies(dep_file):
    """The files a make-style dependency file names (its target left out)."""
    with open(dep_file, encoding="utf-8", errors="surrogateescape") as f:
        text = f.read().replace("\\\n", " ")
    _, _, rest = text.partition(": ")
    names, word, escaped = [], "", False
    for ch in rest:
        if escaped:
            word += ch
            escaped = False
        elif ch == "\\":
            escaped = True
        elif ch.isspace():
            if word:
                names.append(word)
            word = ""
        else:
            word += ch
    if word:
        names.append(word)
    return names


def main():
    source, build, compiler, args = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    code = subprocess.call([compiler] + args)
    output = option_value(args, "-o")
    if code != 0 or not output or not output.endswith(".pch"):
        return code
    cwd = os.getcwd()

    def neutral(text):
        # The build root first: it may lie inside the source root.
        return text.replace(build, "@BUILD@").replace(source, "@SOURCE@")

    digest = hashlib.sha256()
    for a in args:
        digest.update(neutral(a).encode("utf-8", "surrogateescape") + b"\0")
    tool = os.path.realpath(shutil.which(compiler) or compiler)
    st = os.stat(tool)
    digest.update(("%s %d %d\0" % (tool, st.st_size, st.st_mtime_ns)).encode())
    dep_file = option_value(args, "-MF")
    if not dep_file:
        print("pch-sum: %s: no dependency file (-MF), so no checksum" % output, file=sys.stderr)
        return 1
    # os.path.join keeps a path that is absolute already.
    for name in dependencies(os.path.join(cwd, dep_file)):
        path = os.path.join(cwd, name)
        digest.update(neutral(os.path.normpath(path)).encode("utf-8", "surrogateescape") + b"\0")
        with open(path, "rb") as f:
            digest.update(hashlib.sha256(f.read()).digest())
    target = os.path.join(cwd, output)
    # Whole or not at all: a half-written sum would be taken for another header.
    with open(target + ".sum.tmp", "w", encoding="ascii") as f:
        f.write(digest.hexdigest() + "\n")
    os.replace(target + ".sum.tmp", target + ".sum")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Checks that every outside thing the project uses comes from a listed package.

    scripts/deps-guard.py [--source DIR] [--build DIR] [--packages FILE]

What it checks, on the machine where it runs (a Debian system with dpkg):
- every system header the sources include (#include <...> that is not one of the
  project's own files nor a file the build generates),
- every outside file the CMake configuration found (the FILEPATH and PATH entries of the
  build folder's CMakeCache.txt: find_package, pkg_check_modules, find_library,
  find_program),
- every program the scripts and the tests start (command words of the shell scripts,
  program names given to QProcess and the tests' tool helpers, absolute paths below /usr
  named in the sources),
- every font face fontconfig offers below /usr (the faces decide what the program's fonts
  become and what the tests see),

must belong to an installed Debian package that is in the install list of
scripts/install-deps.sh (or the file given with --packages), in the dependency closure of
that list (Depends and Pre-Depends, as apt installs them without recommendations), or in
the base every minimal Debian system has (Essential and Priority "required" packages).
Anything else may be on this machine only by chance: the script names the file, what it
uses and the package to add, and ends with exit code 1. A header or program that no
installed package provides is reported the same way.

It reads dpkg's own files (/var/lib/dpkg), so it takes a few seconds and needs nothing
but python3.
"""
import argparse
import glob
import os
import re
import subprocess
import sys

DPKG = os.environ.get("DEPS_GUARD_DPKG_DIR", "/var/lib/dpkg")
SOURCE_EXT = (".c", ".cc", ".cpp", ".cxx", ".h", ".hh", ".hpp", ".hxx", ".in")
# Folders where Debian puts programs; a name found elsewhere on PATH is not a package's.
PROGRAM_DIRS = ("/usr/local/sbin", "/usr/local/bin", "/usr/sbin", "/usr/bin", "/sbin", "/bin")
# Shell words that are syntax or builtins, never programs.
SHELL_WORDS = set("""
if then else elif fi for while until do done case esac in function select time
return exit break continue local export readonly declare typeset unset set shift
source . eval exec trap wait cd pushd popd echo printf read test [ [[ true false
command type hash builtin let alias unalias getopts umask ulimit jobs fg bg kill
mapfile readarray disown suspend shopt enable compgen complete help logout caller
""".split())
# Words on a line that starts a process that are no programs: the verbs of a shell start.
NOT_PROGRAMS = {"open", "print", "edit", "explore", "find", "runas"}
# Cache entries that CMake's find modules fill on their own although nothing of the project
# uses them: FindOpenGL, which Qt's GUI module asks for libGL, also looks for GLU.
OPTIONAL_CACHE = {"OPENGL_glu_LIBRARY", "OPENGL_GLU_INCLUDE_DIR"}


def parse_args():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    here = os.path.dirname(os.path.abspath(__file__))
    p.add_argument("--source", default=os.path.dirname(here), help="the source tree")
    p.add_argument("--build", help="a configured build folder (its CMakeCache.txt)")
    p.add_argument("--packages", help="a file with the install list, one package a line "
                   "(default: scripts/install-deps.sh --list of the source tree)")
    return p.parse_args()


def install_list(args):
    if args.packages:
        with open(args.packages, encoding="utf-8") as f:
            return [l.split("#")[0].strip() for l in f if l.split("#")[0].strip()]
    out = subprocess.run(["bash", os.path.join(args.source, "scripts", "install-deps.sh"),
                          "--list"], check=True, capture_output=True, text=True).stdout
    return out.split()


def read_status():
    """Installed packages: name -> fields (Depends, Pre-Depends, Provides, ...)."""
    pkgs = {}
    with open(os.path.join(DPKG, "status"), encoding="utf-8", errors="replace") as f:
        text = f.read()
    for block in text.split("\n\n"):
        fields, key = {}, None
        for line in block.split("\n"):
            if line.startswith((" ", "\t")) and key:
                fields[key] += " " + line.strip()
            elif ":" in line:
                key, _, value = line.partition(":")
                fields[key] = value.strip()
        name = fields.get("Package")
        if name and "installed" in fields.get("Status", "").split()[-1:]:
            pkgs[name] = fields
    return pkgs


def strip_arch(name):
    return name.split(":")[0]


def alternatives(field):
    """A Depends field as a list of alternative groups of package names."""
    groups = []
    for part in field.split(","):
        names = []
        for alt in part.split("|"):
            alt = re.sub(r"\(.*?\)|\[.*?\]|<.*?>", "", alt).strip()
            if alt:
                names.append(strip_arch(alt))
        if names:
            groups.append(names)
    return groups


def closure(roots, pkgs):
    providers = {}
    for name, fields in pkgs.items():
        for group in alternatives(fields.get("Provides", "")):
            for virtual in group:
                providers.setdefault(virtual, []).append(name)

    def resolve(name):
        if name in pkgs:
            return [name]
        return providers.get(name, [])

    seen, todo = set(), []
    for r in roots:
        for n in resolve(r):
            todo.append(n)
    while todo:
        n = todo.pop()
        if n in seen:
            continue
        seen.add(n)
        fields = pkgs[n]
        for key in ("Depends", "Pre-Depends"):
            for group in alternatives(fields.get(key, "")):
                # apt takes the first alternative that can be had; here the first one
                # that is installed stands for it.
                for alt in group:
                    got = resolve(alt)
                    if got:
                        todo.extend(got)
                        break
    return seen


def file_owners():
    """Path -> installed packages that ship it (from dpkg's file lists)."""
    owners = {}
    for lst in glob.glob(os.path.join(DPKG, "info", "*.list")):
        pkg = strip_arch(os.path.basename(lst)[:-5])
        with open(lst, encoding="utf-8", errors="replace") as f:
            for line in f:
                owners.setdefault(line.rstrip("\n"), set()).add(pkg)
    # dpkg-divert and the usr merge: /bin/x is /usr/bin/x.
    for path in list(owners):
        for a, b in (("/bin/", "/usr/bin/"), ("/sbin/", "/usr/sbin/"), ("/lib/", "/usr/lib/")):
            if path.startswith(a):
                owners.setdefault(b + path[len(a):], set()).update(owners[path])
            elif path.startswith(b):
                owners.setdefault(a + path[len(b):], set()).update(owners[path])
    return owners


def tracked_files(source):
    try:
        out = subprocess.run(["git", "-C", source, "ls-files", "-co", "--exclude-standard"],
                             check=True, capture_output=True, text=True).stdout
        return [f for f in out.split("\n") if f]
    except (subprocess.CalledProcessError, FileNotFoundError):
        files = []
        for root, dirs, names in os.walk(source):
            dirs[:] = [d for d in dirs if not d.startswith((".", "build"))]
            files += [os.path.relpath(os.path.join(root, n), source) for n in names]
        return files


class Guard:
    def __init__(self, args):
        self.source = os.path.abspath(args.source)
        self.build = os.path.abspath(args.build) if args.build else None
        self.listed = install_list(args)
        self.pkgs = read_status()
        base = [n for n, f in self.pkgs.items()
                if f.get("Essential") == "yes" or f.get("Priority") == "required"]
        missing = [p for p in self.listed if p not in self.pkgs and
                   not any(p in g for f in self.pkgs.values()
                           for g in alternatives(f.get("Provides", "")))]
        self.allowed = closure(self.listed + base, self.pkgs)
        self.owners = file_owners()
        self.files = tracked_files(self.source)
        self.faults = []
        for p in missing:
            self.faults.append(("scripts/install-deps.sh", p, "not installed on this machine "
                                "(run scripts/install-deps.sh)"))
        # Suffix index of the system's headers: "fontconfig/fontconfig.h" -> full paths.
        self.headers = {}
        for path in self.owners:
            if "/include/" in path:
                rest = path.split("/include/", 1)[1]
                parts = rest.split("/")
                for i in range(len(parts)):
                    self.headers.setdefault("/".join(parts[i:]), []).append(path)

    def judge(self, where, what, paths):
        """Fault unless one of the packages owning one of the paths is allowed."""
        pkgs = set()
        for path in paths:
            pkgs |= self.owners.get(path, set())
        if not pkgs:
            self.faults.append((where, what, "no installed Debian package provides it"))
        elif not pkgs & self.allowed:
            self.faults.append((where, what, "package %s is not in scripts/install-deps.sh "
                                "(nor needed by a package there): add it" %
                                " or ".join(sorted(pkgs))))

    def own_header(self, header):
        suffix = "/" + header
        return any(f == header or f.endswith(suffix) for f in self.files)

    def generated(self, header):
        if not self.build:
            return False
        for root, dirs, names in os.walk(self.build):
            if os.path.isfile(os.path.join(root, header)):
                return True
            dirs[:] = [d for d in dirs if not d.startswith(".") and d != "Testing"]
        return False

    def check_headers(self):
        include = re.compile(r'^\s*#\s*include\s*<([^>]+)>', re.M)
        seen = {}
        for f in self.files:
            if not f.endswith(SOURCE_EXT):
                continue
            try:
                with open(os.path.join(self.source, f), encoding="utf-8", errors="replace") as h:
                    text = h.read()
            except OSError:
                continue
            for m in include.finditer(text):
                seen.setdefault(m.group(1), f)
        generated_roots = set()
        for header, f in sorted(seen.items()):
            if self.own_header(header):
                continue
            paths = self.headers.get(header)
            if paths:
                self.judge(f, "#include <%s>" % header, paths)
                continue
            root = header.split("/")[0]
            if root in generated_roots or self.generated(header):
                generated_roots.add(root)
                continue
            self.faults.append((f, "#include <%s>" % header,
                                "no installed Debian package provides it"))

    def check_cmake_cache(self):
        if not self.build:
            return
        cache = os.path.join(self.build, "CMakeCache.txt")
        if not os.path.isfile(cache):
            self.faults.append((cache, "CMakeCache.txt", "missing: configure the build first"))
            return
        entry = re.compile(r'^([A-Za-z0-9_.+-]+):(FILEPATH|PATH)=(.*)$')
        with open(cache, encoding="utf-8", errors="replace") as c:
            for line in c:
                m = entry.match(line.rstrip("\n"))
                if not m:
                    continue
                name, kind, value = m.groups()
                if name in OPTIONAL_CACHE:
                    continue
                if name.startswith("CMAKE_") and name not in ("CMAKE_CXX_COMPILER_LAUNCHER",):
                    # CMake's own tool chain (compiler, linker, ar ...): g++ and cmake are
                    # listed; its defaults for the install prefix are no packages.
                    if not value.startswith("/usr/bin/"):
                        continue
                if not value.startswith("/") or value.endswith("-NOTFOUND"):
                    continue
                path = os.path.realpath(value) if os.path.exists(value) else value
                if path.startswith((self.source + "/", self.build + "/")) or \
                        path in (self.source, self.build):
                    continue
                if kind == "PATH" and os.path.isdir(path):
                    # A folder (a package's CMake config folder, an include folder): the
                    # packages of the files directly in it.
                    inside = [os.path.join(path, n) for n in os.listdir(path)]
                    self.judge("CMakeCache.txt", "%s=%s" % (name, value), inside + [path])
                else:
                    self.judge("CMakeCache.txt", "%s=%s" % (name, value), [path, value])

    def program_paths(self, name):
        if name.startswith("/"):
            found = [name] if os.path.exists(name) else []
        else:
            found = [os.path.join(d, name) for d in PROGRAM_DIRS
                     if os.path.isfile(os.path.join(d, name)) and
                     os.access(os.path.join(d, name), os.X_OK)]
        # A program behind the alternatives system (awk, editor ...) is the package of
        # the file the link leads to.
        return found + [os.path.realpath(p) for p in found]

    def judge_program(self, where, name):
        paths = self.program_paths(name)
        if paths:
            self.judge(where, "program %s" % name, paths)

    def shell_scripts(self):
        for f in self.files:
            full = os.path.join(self.source, f)
            if f.endswith(".sh") or f in ("test.sh", "run.sh", ".ci/run"):
                yield f, full
            elif "." not in os.path.basename(f) and os.path.isfile(full):
                try:
                    with open(full, "rb") as h:
                        first = h.readline()
                except OSError:
                    continue
                if first.startswith(b"#!") and (b"sh" in first.split(b"/")[-1]):
                    yield f, full

    def check_scripts(self):
        # The first word of a command: at a line's start or after ; | & ( ` $( && || and
        # the words that start a command (then, do, else, sudo-like wrappers).
        starts = re.compile(r'(?:^|[;&|(`]|\$\(|\bthen\b|\bdo\b|\belse\b|\bexec\b|'
                            r'\bcommand -v\b|\btimeout [0-9.]+[smh]?\b|\bnice\b|'
                            r'\bxvfb-run\b(?: -[a-z]+)*|\btaskset -c [0-9,-]+\b|\benv\b)'
                            r'\s*((?:[A-Za-z_][A-Za-z0-9_]*=(?:"[^"]*"|\S*)\s+)*)'
                            r'([A-Za-z/][A-Za-z0-9._+/-]*)')
        for f, full in self.shell_scripts():
            with open(full, encoding="utf-8", errors="replace") as h:
                lines = h.read().split("\n")
            heredoc = None
            for line in lines:
                if heredoc:
                    if line.strip() == heredoc:
                        heredoc = None
                    continue
                m = re.search(r"<<-?\s*'?\"?([A-Za-z_]+)'?\"?", line)
                code = re.sub(r"(^|\s)#.*$", "", line)
                code = re.sub(r"'[^']*'", "''", code)
                for s in starts.finditer(code):
                    word = s.group(2)
                    if word in SHELL_WORDS or "/" in word and not word.startswith("/usr"):
                        continue
                    self.judge_program(f, word)
                if m:
                    heredoc = m.group(1)

    def check_sources(self):
        # Programs a test or the program starts by name: the literals on a line that
        # starts a process or looks a program up.
        starter = re.compile(r'\b(QProcess|findExecutable|startDetached|setProgram|execute|'
                             r'start|Tool|RunTool|REQUIRE_TOOL|ShellExecute\w*|ProgramBaslat\w*)'
                             r'\s*\(')
        literal = re.compile(r'"([A-Za-z0-9/][A-Za-z0-9._+/-]*)"')
        usr_path = re.compile(r'"(/usr/[A-Za-z0-9._+/-]+)"')
        for f in self.files:
            if not f.endswith(SOURCE_EXT):
                continue
            with open(os.path.join(self.source, f), encoding="utf-8", errors="replace") as h:
                for line in h:
                    for m in usr_path.finditer(line):
                        path = m.group(1)
                        # A path that is not there is a candidate or a test's value.
                        if os.path.exists(path):
                            self.judge(f, path, [path, os.path.realpath(path)])
                    if not starter.search(line):
                        continue
                    for m in literal.finditer(line):
                        name = m.group(1)
                        if "/" not in name and name not in NOT_PROGRAMS and \
                                self.program_paths(name):
                            self.judge_program(f, name)

    def check_fonts(self):
        # The faces fontconfig offers decide which face a control's font becomes (the
        # program asks for "Tahoma" and gets a stand-in): one from a package outside the
        # list makes the tests see a machine that a fresh one is not.
        try:
            out = subprocess.run(["fc-list", "--format", "%{file}\n"], capture_output=True,
                                 text=True, check=True).stdout
        except (OSError, subprocess.CalledProcessError):
            return
        for path in sorted(set(out.split("\n")) - {""}):
            if path.startswith(("/usr/", "/etc/")):
                self.judge("fontconfig (fc-list)", "font %s" % path, [path, os.path.realpath(path)])

    def run(self):
        self.check_headers()
        self.check_fonts()
        self.check_cmake_cache()
        self.check_scripts()
        self.check_sources()
        seen = set()
        for where, what, why in self.faults:
            if (what, why) in seen:
                continue
            seen.add((what, why))
            print("deps-guard: %s: %s: %s" % (where, what, why))
        if self.faults:
            print("deps-guard: %d outside dependencies do not come from the install list "
                  "(scripts/install-deps.sh)" % len(seen))
            return 1
        print("deps-guard: every header, found package and program comes from the install "
              "list (%d packages listed, %d with their dependencies and the base system)" %
              (len(self.listed), len(self.allowed)))
        return 0


if __name__ == "__main__":
    sys.exit(Guard(parse_args()).run())

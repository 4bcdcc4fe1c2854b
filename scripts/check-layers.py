#!/usr/bin/env python3
"""Checks every #include under src/ against the layers (docs/layers.md draws them):

    app/  >  content/  >  core/ movement/ gunship/ enemies/ track/ loot/ hud/  >  platform/

A file may include its own folder and the layers below it, never one above. Inside platform/:
  - base/ (log, time) includes nothing else of the platform;
  - the device back ends sdl/, gl/, openal/ and web/ are reached only from app/ (and tests/, bench/)
    and from one another;
  - the platform's folders include each other without a cycle;
  - only the platform includes the device and file-system headers: SDL and the OpenGL loader in
    their back ends, OpenAL in its back end, Bullet in physics/, <fstream>, <filesystem> and the
    POSIX file headers anywhere in the platform.
tests/, bench/ and fuzz/ sit above everything and are not checked.

Prints each breach as file:line and fails; scripts/check-layers.py [root]
"""
import os
import re
import sys

GAME = ["core", "movement", "gunship", "enemies", "track", "loot", "hud"]
RANK = {"platform": 0, "content": 2, "app": 3}
RANK.update({folder: 1 for folder in GAME})
DEVICES = {"sdl", "gl", "openal", "web"}

# System headers only the platform, or one part of it, may include: (pattern, allowed folders
# under src/, what they are). The file-system headers are open to the whole platform.
SYSTEM_HEADERS = [
    (r"SDL[^/]*\.h|SDL2/.*", {"platform/sdl"}, "SDL"),
    (r"epoxy/.*", {"platform/gl", "platform/sdl"}, "OpenGL"),
    (r"emscripten(\.h|/.*)", {"platform/web"}, "the browser"),
    (r"AL/.*", {"platform/openal"}, "OpenAL"),
    (r"bt[A-Za-z]*\.h|LinearMath/.*|BulletCollision/.*|BulletDynamics/.*", {"platform/physics"}, "Bullet"),
    (r"fstream|filesystem|unistd\.h|fcntl\.h|sys/stat\.h|sys/file\.h|dirent\.h", {"platform"}, "file I/O"),
]
# <cstdio> is also printf's home, so file access through it is found by the call instead.
FILE_CALLS = re.compile(r"\b(std::)?(fopen|freopen|ifstream|ofstream|fstream)\b")

# Work under way: each exception names a file, the rule it may break for now, and who empties it.
# A listed file that no longer breaks its rule is reported, so the line can go.
EXCEPTIONS = set()

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def folder_of(rel):
    """platform/<part> for the platform, the top folder otherwise."""
    parts = rel.split("/")
    return "/".join(parts[:2]) if parts[0] == "platform" else parts[0]


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    src = os.path.join(root, "src")
    breaches = []
    used_exceptions = set()
    edges = {}  # platform folder -> {platform folder: first file:line}

    def breach(where, rule, message):
        rel = where.split(":")[0]
        if (rel, rule) in EXCEPTIONS:
            used_exceptions.add((rel, rule))
            return
        breaches.append(f"src/{where}: {message}")

    for dirpath, _, names in os.walk(src):
        for name in sorted(names):
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            top = rel.split("/")[0]
            here = folder_of(rel)
            with open(path, encoding="utf-8") as f:
                lines = f.read().split("\n")
            for number, line in enumerate(lines, 1):
                where = f"{rel}:{number}"
                m = INCLUDE.match(line)
                if not m:
                    if top != "platform" and FILE_CALLS.search(line.split("//")[0]):
                        breach(where, "file I/O", "opens a file; only the platform touches files")
                    continue
                quote, target = m.groups()
                if quote == "<":
                    for pattern, allowed, what in SYSTEM_HEADERS:
                        if re.fullmatch(pattern, target) and not any(
                            here == a or here.startswith(a + "/") for a in allowed
                        ):
                            breach(where, what, f"includes <{target}>: {what} belongs to {', '.join(sorted(allowed))}/")
                    continue
                ttop = target.split("/")[0]
                if ttop not in RANK:
                    breaches.append(f"src/{where}: includes \"{target}\", which is in no layer")
                    continue
                there = folder_of(target)
                if RANK[ttop] > RANK[top]:
                    breach(where, "layers", f"includes \"{target}\": {top}/ sits below {ttop}/")
                if ttop != "platform" or there == here:
                    continue
                part = there.split("/")[1] if "/" in there else ""
                from_device = top == "platform" and here.split("/")[1] in DEVICES
                if part in DEVICES and top != "app" and not from_device:
                    breach(where, "devices", f"includes \"{target}\": the device back ends are reached only from app/")
                if top == "platform":
                    if here == "platform/base":
                        breach(where, "base", f"includes \"{target}\": base/ sits below the rest of the platform")
                    edges.setdefault(here, {}).setdefault(there, where)

    # Folder cycles inside the platform: a depth-first search over the include graph.
    state = {}
    stack = []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for nxt in sorted(edges.get(node, {})):
            if state.get(nxt) == "open":
                cycle = stack[stack.index(nxt):] + [nxt]
                steps = [f"{a.split('/')[1]} (src/{edges[a][b]})" for a, b in zip(cycle, cycle[1:])]
                breaches.append("platform folders include each other in a cycle: " + " -> ".join(steps)
                                + f" -> {nxt.split('/')[1]}")
            elif nxt not in state:
                visit(nxt)
        stack.pop()
        state[node] = "done"

    for node in sorted(edges):
        if node not in state:
            visit(node)

    for rel, rule in sorted(EXCEPTIONS - used_exceptions):
        print(f"check-layers: src/{rel} no longer breaks the {rule} rule; remove its exception", file=sys.stderr)
    if breaches:
        print("\n".join(breaches))
        print(f"check-layers: {len(breaches)} include(s) against the layers (docs/layers.md)", file=sys.stderr)
        return 1
    print(f"check-layers: src/ keeps to the layers ({len(used_exceptions)} listed exceptions in use)")
    return 0


if __name__ == "__main__":
    sys.exit(main())

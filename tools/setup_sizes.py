#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""What each package list of tools/ adds to a fresh Debian 12 root, by apt's own count.

A fresh root is what `debootstrap --variant=minbase` makes: the packages of priority
`required` (apt among them) and usr-is-merged, with what they depend on. This script
asks apt, with an empty package status, what installing those would install, writes
that set as a package status of its own, and then asks apt, on that status, what each
list would add with --no-install-recommends: the count of new packages, the download
("Need to get", the whole of it even where apt's cache holds some) and the disk
("After this operation", the sum of the packages' Installed-Size). It reads only the
machine's package lists (run `apt-get update` first; for the test list the i386
architecture must be added, as for installing it) and installs nothing.

    /usr/bin/python3 tools/setup_sizes.py [LIST...]   # default: every tools/packages-*.txt
"""
import glob
import os
import re
import subprocess
import sys
import tempfile


def apt(args, status):
    """apt-get's output for `args` with the package status file `status`."""
    command = ["apt-get", "-o", "Dir::State::status=" + status] + args
    result = subprocess.run(command, capture_output=True, text=True, env=dict(os.environ, LC_ALL="C"))
    if result.returncode != 0:
        sys.exit("tools/setup_sizes.py: " + " ".join(command) + " failed:\n" + result.stderr)
    return result.stdout


def required_packages():
    """The packages of priority required for this machine's architecture."""
    available = subprocess.run(["apt-cache", "dumpavail"], capture_output=True, text=True, check=True).stdout
    architecture = subprocess.run(["dpkg", "--print-architecture"], capture_output=True, text=True,
                                  check=True).stdout.strip()
    names = set()
    for stanza in available.split("\n\n"):
        fields = dict(re.findall(r"^(Package|Priority|Architecture): (.*)$", stanza, re.M))
        if fields.get("Priority") == "required" and fields.get("Architecture") in (architecture, "all"):
            names.add(fields["Package"])
    return sorted(names)


def root_status(folder):
    """A package status file of a fresh root, and the number of its packages."""
    empty = os.path.join(folder, "empty")
    open(empty, "w").close()
    plan = apt(["install", "--simulate", "--no-install-recommends"] + required_packages() + ["usr-is-merged"], empty)
    wanted = [f"{name}={version}" if architecture == "all" else f"{name}:{architecture}={version}"
              for name, version, architecture in re.findall(r"^Inst (\S+) \((\S+) .*\[(\S+)\]\)", plan, re.M)]
    shown = subprocess.run(["apt-cache", "show", "--no-all-versions"] + wanted, capture_output=True, text=True,
                           check=True).stdout.strip().split("\n\n")
    stanzas = [re.sub(r"^(Package: .*)$", r"\1\nStatus: install ok installed", stanza, count=1, flags=re.M)
               for stanza in shown]
    status = os.path.join(folder, "status")
    with open(status, "w") as out:
        out.write("\n\n".join(stanzas) + "\n")
    return status, len(stanzas)


def main():
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    lists = sys.argv[1:] or sorted(glob.glob(os.path.join(top, "tools", "packages-*.txt")))
    with tempfile.TemporaryDirectory() as folder:
        status, count = root_status(folder)
        print(f"a fresh root: {count} packages")
        print("| list | packages apt adds | download | disk |")
        print("|---|---|---|---|")
        for path in lists:
            with open(path) as lines:
                packages = [line.strip() for line in lines if line.strip() and not line.startswith("#")]
            report = apt(["install", "--print-uris", "--no-install-recommends"] + packages, status)
            added = re.search(r"(\d+) newly installed", report).group(1)
            download = re.search(r"^Need to get (?:[\d.,]+ [kMG]?B/)?([\d.,]+ [kMG]?B) of archives", report, re.M).group(1)
            disk = re.search(r"^After this operation, (\S+ \S+) of additional disk space", report, re.M).group(1)
            print(f"| {os.path.relpath(path, top)} | {added} | {download} | {disk} |")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Rewrites packages so that the same files give the same bytes.

CPack's archives carry what the sources don't decide. A ZIP holds the owner's
user and group ids, times in the builder's time zone and the members in the order
of the build folder: it is written again with its members sorted by name, each at
SOURCE_DATE_EPOCH (the time of the sources) in UTC, 0644 or 0755, with no extra
fields, deflated at level 9. A .deb's ar members (debian-binary, control.tar.gz,
data.tar.gz) take their modes from the builder's umask: they become 0644, owned by
0:0, at SOURCE_DATE_EPOCH, as dpkg-deb writes them.

Usage: normalise_packages.py PACKAGE...
"""
import os
import sys
import time
import zipfile


def normalise_zip(path, epoch):
    stamp = max(time.gmtime(epoch)[:6], (1980, 1, 1, 0, 0, 0))
    with zipfile.ZipFile(path) as archive:
        members = [(info, archive.read(info)) for info in archive.infolist()]
    members.sort(key=lambda member: member[0].filename)
    temporary = path + ".normalising"
    with zipfile.ZipFile(temporary, "w") as archive:
        for info, data in members:
            directory = info.filename.endswith("/")
            executable = (info.external_attr >> 16) & 0o111
            mode = 0o40755 if directory else (0o100755 if executable else 0o100644)
            member = zipfile.ZipInfo(info.filename, date_time=stamp)
            member.create_system = 3  # Unix, so that the mode is read
            member.external_attr = (mode << 16) | (0x10 if directory else 0)
            member.compress_type = zipfile.ZIP_STORED if directory else zipfile.ZIP_DEFLATED
            archive.writestr(member, data, compresslevel=9)
    os.replace(temporary, path)


def normalise_deb(path, epoch):
    with open(path, "rb") as package:
        data = bytearray(package.read())
    if not data.startswith(b"!<arch>\n"):
        raise SystemExit(f"{path}: not an ar archive")
    at = 8
    while at + 60 <= len(data):
        header = data[at : at + 60]
        size = int(header[48:58].decode().strip())
        # name[16] mtime[12] uid[6] gid[6] mode[8] size[10] "`\n"
        data[at + 16 : at + 48] = b"%-12d%-6d%-6d%-8s" % (epoch, 0, 0, b"100644")
        at += 60 + size + (size & 1)
    with open(path, "wb") as package:
        package.write(data)


def main():
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", "0") or 0)
    for path in sys.argv[1:]:
        if path.endswith(".zip"):
            normalise_zip(path, epoch)
        elif path.endswith(".deb"):
            normalise_deb(path, epoch)


if __name__ == "__main__":
    main()

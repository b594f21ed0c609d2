#!/usr/bin/env python3
"""Prints deb-src entries (one-line format) for every deb entry of this machine's apt sources."""
import glob
import re

SOURCES_LIST = "/etc/apt/sources.list"
SOURCES_PARTS = "/etc/apt/sources.list.d"


def one_line_entries(text):
    """deb [options] URI SUITE [COMPONENT...] lines of the classic format."""
    for line in text.splitlines():
        line = line.split("#", 1)[0].strip()
        m = re.match(r"^deb\s+(\[[^\]]*\]\s+)?(\S+)\s+(\S+)(.*)$", line)
        if m:
            yield (m.group(1) or "").strip(), m.group(2), m.group(3), m.group(4).split()


def deb822_entries(text):
    """Stanzas of the deb822 format (Types, URIs, Suites, Components, Signed-By ...)."""
    for stanza in re.split(r"\n\s*\n", text):
        fields, key = {}, None
        for line in stanza.splitlines():
            if line.startswith("#") or not line.strip():
                continue
            if line[0] in " \t" and key:
                fields[key] += " " + line.strip()
                continue
            key, _, value = line.partition(":")
            key = key.strip().lower()
            fields[key] = value.strip()
        if "deb" not in fields.get("types", "").split():
            continue
        if fields.get("enabled", "yes").lower() == "no":
            continue
        options = []
        if "signed-by" in fields and not fields["signed-by"].startswith("-----"):
            options.append("signed-by=" + fields["signed-by"].split()[0])
        if "trusted" in fields:
            options.append("trusted=" + fields["trusted"])
        opts = "[" + " ".join(options) + "]" if options else ""
        for uri in fields.get("uris", "").split():
            for suite in fields.get("suites", "").split():
                yield opts, uri, suite, fields.get("components", "").split()


def main():
    seen = set()
    entries = []
    try:
        with open(SOURCES_LIST, encoding="utf-8") as f:
            entries += list(one_line_entries(f.read()))
    except OSError:
        pass
    for path in sorted(glob.glob(SOURCES_PARTS + "/*.list")):
        with open(path, encoding="utf-8") as f:
            entries += list(one_line_entries(f.read()))
    for path in sorted(glob.glob(SOURCES_PARTS + "/*.sources")):
        with open(path, encoding="utf-8") as f:
            entries += list(deb822_entries(f.read()))
    for opts, uri, suite, components in entries:
        line = " ".join(x for x in ["deb-src", opts, uri, suite, *components] if x)
        if line not in seen:
            seen.add(line)
            print(line)


if __name__ == "__main__":
    main()

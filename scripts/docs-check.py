#!/usr/bin/env python3
"""Checks a Doxygen run of zel's API reference.

Usage: scripts/docs-check.py DOCS_DIR
Fails (exit 1) when Doxygen wrote any warning (DOCS_DIR/warnings.log) or when
a public class or struct has no description (from DOCS_DIR/xml).
"""
import os
import sys
import xml.etree.ElementTree as ET


def text_of(element):
    return "".join(element.itertext()).strip() if element is not None else ""


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    docs = sys.argv[1]
    problems = []
    log = os.path.join(docs, "warnings.log")
    if os.path.exists(log):
        with open(log, encoding="utf-8", errors="replace") as f:
            problems += [line.rstrip() for line in f if line.strip()]
    xml_dir = os.path.join(docs, "xml")
    index = ET.parse(os.path.join(xml_dir, "index.xml")).getroot()
    classes = 0
    for compound in index.findall("compound"):
        if compound.get("kind") not in ("class", "struct"):
            continue
        classes += 1
        name = text_of(compound.find("name"))
        definition = ET.parse(os.path.join(xml_dir, compound.get("refid") + ".xml")).getroot().find("compounddef")
        if definition.get("prot") == "private":
            continue
        location = definition.find("location")
        if location is None or not location.get("bodyfile"):
            continue  # a class of another library, named as a base (QList<...>)
        if not text_of(definition.find("briefdescription")) and not text_of(definition.find("detaileddescription")):
            problems.append("undocumented class: " + name)
    for problem in problems:
        print(problem)
    if problems:
        print("docs: %d problem(s)" % len(problems), file=sys.stderr)
        return 1
    print("docs: %d classes documented, no warnings" % classes)
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Writes the large documents the side-by-side measurements open, from a fixed
seed, so that no large file is ever committed.

  make-documents.py FOLDER [MiB ...]

For each size (default 0.1, 1, 10 and 100 MiB) it writes:
  doc-<size>.xml   namespaces (a default one, two prefixed, one declared
                   deeper), CDATA sections, comments, processing
                   instructions, about 16 % non-ASCII characters in the text
  doc-<size>.json  objects and arrays of the same records
  dtd-<size>.xml   the XML bound to an external DTD (dtd-<size>.dtd beside it)
  xsd-<size>.xml   the same records bound to an XML Schema by
                   xsi:noNamespaceSchemaLocation (xsd-<size>.xsd beside it)
"""
import json
import os
import random
import sys

WORDS_ASCII = ["alpha", "beta", "gamma", "delta", "record", "value", "index", "river", "stone", "light",
               "number", "market", "window", "garden", "signal", "paper"]
# Each of these words is mostly non-ASCII, so that mixing them in gives the
# share of non-ASCII characters asked for.
WORDS_OTHER = ["Grüße", "élan", "façade", "ñandú", "Straße", "Ωμέγα", "данные", "東京都", "日本語", "ça", "δέλτα",
               "øre", "Ärger", "ūdens", "şehir", "łódź", "доклад", "вода", "記録", "値", "κείμενο", "ξένος"]


def sentence(rng, words):
    out = []
    for _ in range(words):
        out.append(rng.choice(WORDS_OTHER) if rng.random() < 0.8 else rng.choice(WORDS_ASCII))
    return " ".join(out)


def xml_record(rng, i):
    s = sentence(rng, rng.randint(4, 14))
    kind = rng.choice("abc")
    parts = [f'  <r:entry id="e{i}" kind="{kind}" x:lang="{rng.choice(["en", "de", "ja"])}">\n',
             f"    <r:title>{sentence(rng, 3)}</r:title>\n",
             f"    <body>{s} &amp; {sentence(rng, 2)}</body>\n"]
    if i % 5 == 0:
        parts.append(f"    <r:code><![CDATA[if (a < b && c > {i}) {{ {sentence(rng, 2)} }}]]></r:code>\n")
    if i % 7 == 0:
        parts.append(f"    <!-- {sentence(rng, 3)} -->\n")
    if i % 11 == 0:
        parts.append(f'    <m:meta xmlns:m="urn:tavrix:bench:meta" m:rank="{i % 97}"><m:note>{s}</m:note></m:meta>\n')
    if i % 13 == 0:
        parts.append(f"    <?render mode=\"{kind}\"?>\n")
    parts.append("  </r:entry>\n")
    return "".join(parts)


def write_xml(path, size, rng, doctype=None, schema=None):
    with open(path, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n')
        if doctype:
            f.write(f'<!DOCTYPE catalog SYSTEM "{doctype}">\n')
            f.write('<catalog>\n')
        elif schema:
            f.write('<catalog xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" '
                    f'xsi:noNamespaceSchemaLocation="{schema}">\n')
        else:
            f.write('<catalog xmlns="urn:tavrix:bench" xmlns:r="urn:tavrix:bench:record" '
                    'xmlns:x="urn:tavrix:bench:lang">\n')
        i = 0
        written = 0
        while written < size:
            rec = xml_record(rng, i)
            if doctype or schema:
                rec = rec.replace("r:", "").replace(' x:lang="', ' lang="')
                rec = rec.replace(' xmlns:m="urn:tavrix:bench:meta"', "").replace("m:", "")
            f.write(rec)
            written += len(rec.encode("utf-8"))
            i += 1
        f.write("</catalog>\n")


DTD = """<!ELEMENT catalog (entry*)>
<!ELEMENT entry (title, body, code?, meta?)>
<!ATTLIST entry id ID #REQUIRED kind (a|b|c) "a" lang CDATA #IMPLIED>
<!ELEMENT title (#PCDATA)>
<!ELEMENT body (#PCDATA)>
<!ELEMENT code (#PCDATA)>
<!ELEMENT meta (note)>
<!ATTLIST meta rank CDATA #IMPLIED>
<!ELEMENT note (#PCDATA)>
"""


# The DTD's model as an XML Schema, for the records without namespaces.
XSD = """<?xml version="1.0" encoding="UTF-8"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:element name="catalog">
    <xs:complexType>
      <xs:sequence><xs:element ref="entry" minOccurs="0" maxOccurs="unbounded"/></xs:sequence>
    </xs:complexType>
  </xs:element>
  <xs:element name="entry">
    <xs:complexType>
      <xs:sequence>
        <xs:element name="title" type="xs:string"/>
        <xs:element name="body" type="xs:string"/>
        <xs:element name="code" type="xs:string" minOccurs="0"/>
        <xs:element name="meta" minOccurs="0">
          <xs:complexType>
            <xs:sequence><xs:element name="note" type="xs:string"/></xs:sequence>
            <xs:attribute name="rank" type="xs:nonNegativeInteger"/>
          </xs:complexType>
        </xs:element>
      </xs:sequence>
      <xs:attribute name="id" type="xs:ID" use="required"/>
      <xs:attribute name="kind" default="a">
        <xs:simpleType>
          <xs:restriction base="xs:token">
            <xs:enumeration value="a"/><xs:enumeration value="b"/><xs:enumeration value="c"/>
          </xs:restriction>
        </xs:simpleType>
      </xs:attribute>
      <xs:attribute name="lang" type="xs:string"/>
    </xs:complexType>
  </xs:element>
</xs:schema>
"""


def write_json(path, size, rng):
    with open(path, "w", encoding="utf-8") as f:
        f.write('{"catalog": [\n')
        i = 0
        written = 0
        while written < size:
            rec = {"id": f"e{i}", "kind": rng.choice("abc"), "title": sentence(rng, 3),
                   "body": sentence(rng, rng.randint(4, 14)), "rank": i % 97,
                   "tags": [sentence(rng, 1) for _ in range(rng.randint(0, 4))], "ok": i % 3 == 0, "none": None}
            text = ("" if i == 0 else ",\n") + "  " + json.dumps(rec, ensure_ascii=False)
            f.write(text)
            written += len(text.encode("utf-8"))
            i += 1
        f.write("\n]}\n")


def label(mib):
    return f"{mib:g}M".replace(".", "_")


def main():
    folder = sys.argv[1]
    sizes = [float(s) for s in sys.argv[2:]] or [0.1, 1, 10, 100]
    os.makedirs(folder, exist_ok=True)
    for mib in sizes:
        size = int(mib * 1024 * 1024)
        write_xml(os.path.join(folder, f"doc-{label(mib)}.xml"), size, random.Random(1350 + int(mib * 10)))
        write_json(os.path.join(folder, f"doc-{label(mib)}.json"), size, random.Random(2350 + int(mib * 10)))
        dtd = f"dtd-{label(mib)}.dtd"
        with open(os.path.join(folder, dtd), "w", encoding="utf-8") as f:
            f.write(DTD)
        write_xml(os.path.join(folder, f"dtd-{label(mib)}.xml"), size, random.Random(3350 + int(mib * 10)), dtd)
        xsd = f"xsd-{label(mib)}.xsd"
        with open(os.path.join(folder, xsd), "w", encoding="utf-8") as f:
            f.write(XSD)
        write_xml(os.path.join(folder, f"xsd-{label(mib)}.xml"), size, random.Random(4350 + int(mib * 10)),
                  schema=xsd)


if __name__ == "__main__":
    main()

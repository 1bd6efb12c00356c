#!/usr/bin/env python3
"""The story YAML's JSON Schemas (docs/schema/) against every shipped life, the guide's examples
and misspelt fields. Usage: schema_check.py SOURCE_DIR. Exit 1 with the reasons on any mismatch."""
import json
import pathlib
import re
import sys

import jsonschema
import yaml


class Loader(yaml.SafeLoader):
    """Dates stay texts, as an editor's YAML server reads them."""


Loader.yaml_implicit_resolvers = {
    key: [(tag, rx) for tag, rx in resolvers if tag != "tag:yaml.org,2002:timestamp"]
    for key, resolvers in yaml.SafeLoader.yaml_implicit_resolvers.items()
}

root = pathlib.Path(sys.argv[1])
schemas = {kind: json.loads((root / f"docs/schema/{kind}.schema.json").read_text()) for kind in ("profile", "members", "pack")}
for schema in schemas.values():
    jsonschema.Draft7Validator.check_schema(schema)
failures = []


def problems(kind, data):
    return [f"{'/'.join(map(str, e.absolute_path))}: {e.message}"
            for e in jsonschema.Draft7Validator(schemas[kind]).iter_errors(data)]


def accepts(kind, name, text):
    found = problems(kind, yaml.load(text, Loader))
    if found:
        failures.append(f"{name} should pass the {kind} schema:\n  " + "\n  ".join(found[:5]))


def refuses(kind, name, text):
    if not problems(kind, yaml.load(text, Loader)):
        failures.append(f"{name} should fail the {kind} schema")


for life in sorted((root / "content/profiles").glob("*.yaml")):
    accepts("profile", life.name, life.read_text())
accepts("members", "members.yaml", (root / "content/members.yaml").read_text())

# Every whole life and pack.yaml the guide shows.
guide = (root / "docs/writing-stories.md").read_text()
for block in re.findall(r"```yaml\n(.*?)```", guide, re.S):
    data = yaml.load(block, Loader)
    if isinstance(data, dict) and "clusters" in data and "number" in data:
        accepts("profile", "the guide's example life", block)
    elif isinstance(data, dict) and "language" in data and "title" in data:
        accepts("pack", "the guide's pack.yaml", block)

pack = "title: Small Hours\nauthor: A. Writer\nversion: '1.0'\nlanguage: es-US\n"
accepts("pack", "a pack.yaml", pack)
refuses("pack", "pack.yaml with 'autor'", pack.replace("author", "autor"))
refuses("pack", "pack.yaml with a language that is no tag", pack.replace("es-US", "Spanish!"))

# The shipped lives carry story_time on every cluster and story_day on some situations already.
life = (root / "content/profiles/dalia.yaml").read_text()
for wrong, right in [("\nsituations:", "\nsituatons:"), ("        say:", "        sya:"),
                     ("    opening:", "    openning:"), ("      change:", "      chnage:"),
                     ("color: ", "colour: "), ("    story_time:", "    story_tme:"),
                     ("    story_day:", "    storyday:"), (", end: 2025-10-19}", "}"),
                     ("start: 2025-10-01", "start: 1 October")]:
    if wrong not in life:
        failures.append(f"no '{wrong.strip()}' in dalia.yaml to change")
    refuses("profile", f"dalia.yaml with '{wrong.strip()}' as '{right.strip()}'", life.replace(wrong, right, 1))

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)

#!/usr/bin/python3
"""Checks every tool message file of a folder against the tool-message schema, and that the schema
refuses messages no panel may send. Usage: check_schema.py <schema> <folder>. Exit 0 when all hold."""
import json
import os
import sys

try:
    import jsonschema
except ImportError:
    print("python3-jsonschema is missing (Debian package python3-jsonschema, scripts/setup.sh)")
    sys.exit(2)

# Messages the schema must refuse, each with why.
REFUSED = [
    ('{"color":"#ef4c4f","strokeWidth":2,"type":"brush"}', "colour in lower case"),
    ('{"color":"#123456","strokeWidth":2,"type":"brush"}', "colour outside the list"),
    ('{"color":"#EF4C4F","strokeWidth":"2","type":"brush"}', "width as a string"),
    ('{"color":"#EF4C4F","strokeWidth":5,"type":"brush"}', "pen width not offered"),
    ('{"radius":17,"type":"eraser"}', "eraser size not offered"),
    ('{"color":"#EF4C4F","fill":false,"mark":false,"strokeWidth":2,"type":"ellipse"}', "mark on a plain shape"),
    ('{"color":"#EF4C4F","fill":false,"strokeWidth":2,"type":"circle_edit"}', "editable shape without mark"),
    ('{"color":"#EF4C4F","strokeWidth":2,"type":"line_edit"}', "line without mark"),
    ('{"color":"#EF4C4F","type":"eraserrectangle"}', "clear kind with a colour"),
    ('{"type":"pen"}', "unknown tool"),
    ('[]', "not an object"),
]

def main():
    schema_path, folder = sys.argv[1], sys.argv[2]
    with open(schema_path, encoding="utf-8") as f:
        schema = json.load(f)
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)
    failures = 0
    names = sorted(n for n in os.listdir(folder) if n.endswith(".json"))
    if not names:
        print("no messages in " + folder)
        return 1
    for name in names:
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            message = json.load(f)
        errors = list(validator.iter_errors(message))
        if errors:
            failures += 1
            print("%s: %s" % (name, errors[0].message))
    for text, why in REFUSED:
        if validator.is_valid(json.loads(text)):
            failures += 1
            print("accepted, but must be refused (%s): %s" % (why, text))
    print("%d messages checked, %d refusals checked, %d failures" % (len(names), len(REFUSED), failures))
    return 1 if failures else 0

if __name__ == "__main__":
    sys.exit(main())

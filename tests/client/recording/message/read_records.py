#!/usr/bin/env python3
"""Independent reader of recorder-channel records: decodes each file given with struct and
prints one JSON object per record (texts as strings, a null text as None)."""
import json
import struct
import sys


def read_text(data, offset):
    (count,) = struct.unpack_from(">I", data, offset)
    offset += 4
    if count == 0xFFFFFFFF:
        return None, offset
    if count % 2 or offset + count > len(data):
        raise ValueError("bad text length %d" % count)
    text = data[offset:offset + count].decode("utf-16-be")
    return text, offset + count


def read_record(data):
    fields = struct.unpack_from(">?iiiiqiii", data, 0)
    offset = struct.calcsize(">?iiiiqiii")
    text1, offset = read_text(data, offset)
    text2, offset = read_text(data, offset)
    if offset != len(data):
        raise ValueError("%d trailing bytes" % (len(data) - offset))
    names = ["flag", "level", "nType", "spare", "msgId", "time", "value1", "value2", "value3"]
    record = dict(zip(names, fields))
    record.update(text1=text1, text2=text2, size=len(data))
    return record


out = []
for path in sys.argv[1:]:
    with open(path, "rb") as f:
        out.append(read_record(f.read()))
print(json.dumps(out))

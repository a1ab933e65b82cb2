# Prints the first worksheet of a workbook as JSON: per row, per cell the
# value's Python type, its text and the cell's number format.
import json
import sys

import openpyxl

ws = openpyxl.load_workbook(sys.argv[1]).active
rows = []
for row in ws.iter_rows():
    rows.append([[type(c.value).__name__, None if c.value is None else str(c.value), c.number_format, bool(c.font.b)]
                 for c in row])
print(json.dumps(rows))

# Prints the cells of every table row of an HTML page as JSON, and the
# declared character set and the title.
import json
import sys
from html.parser import HTMLParser


class Tablo(HTMLParser):
    def __init__(self):
        super().__init__()
        self.rows, self.cell, self.charset, self.title, self.in_title = [], None, None, "", False

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == "meta" and "charset" in a:
            self.charset = a["charset"]
        elif tag == "title":
            self.in_title = True
        elif tag == "tr":
            self.rows.append([])
        elif tag in ("td", "th"):
            self.cell = ""

    def handle_endtag(self, tag):
        if tag in ("td", "th") and self.cell is not None:
            self.rows[-1].append(self.cell.strip())
            self.cell = None
        elif tag == "title":
            self.in_title = False

    def handle_data(self, data):
        if self.cell is not None:
            self.cell += data
        if self.in_title:
            self.title += data


p = Tablo()
with open(sys.argv[1], encoding="utf-8") as f:
    p.feed(f.read())
print(json.dumps({"charset": p.charset, "title": p.title, "rows": p.rows}))

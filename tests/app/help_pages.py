# Reads every page of the help with Python's HTML parser and checks what a
# reader and a screen reader rely on: every element closed in order, no text
# outside the elements that hold text, no list item inside another, no entity
# left half-written, every link leading to a page and an anchor that exist,
# every key (<kbd>) and every command (<b>) named being one the program has,
# and each window's table of keys listing exactly its keys.
#
# usage: help_pages.py WINDOWS.json HELP_FOLDER [PAGE...]
# WINDOWS.json: {"windows": {NAME: {"keys": [[KEYS, COMMAND], ...],
#                                   "other_keys": [...], "names": [...]}},
#                "shown": [...]}  (other texts the program shows: dialog answers, filters)
import html.parser
import json
import os
import re
import sys
from urllib.parse import urlsplit

VOID = {"meta", "br", "img", "hr", "link", "input", "col", "area", "base", "wbr"}
# Elements whose text is only in their children.
NO_TEXT = {"html", "head", "body", "ul", "ol", "table", "thead", "tbody", "tr"}
HALF_ENTITY = re.compile(r"(^|[^&\w])(nbsp|amp|lt|gt|quot|eacute|egrave|agrave|deg);")


class Page(html.parser.HTMLParser):
    def __init__(self, name):
        super().__init__(convert_charrefs=True)
        self.name = name
        self.faults = []
        self.stack = []
        self.anchors = set()
        self.links = []
        self.kbd = []
        self.bold = []
        self.tables = []  # [window, [[cell texts and kbd lists]]]
        self.capture = None

    def fault(self, message):
        self.faults.append("%s:%d: %s" % (self.name, self.getpos()[0], message))

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "li" and self.stack and self.stack[-1] == "li":
            self.fault("a list item inside another")
        for key in ("id", "name"):
            if key in attrs and (tag == "a" or key == "id"):
                self.anchors.add(attrs[key])
        if tag == "a" and "href" in attrs:
            self.links.append((self.getpos()[0], attrs["href"]))
        if tag == "table":
            self.tables.append([attrs.get("data-fenetre"), []])
        if tag == "tr" and self.tables:
            self.tables[-1][1].append([])
        if tag == "td" and self.tables and self.tables[-1][1]:
            self.tables[-1][1][-1].append({"kbd": [], "b": []})
        if tag in ("kbd", "b"):
            self.capture = [tag, ""]
        if tag not in VOID:
            self.stack.append(tag)

    def handle_startendtag(self, tag, attrs):
        self.handle_starttag(tag, attrs)
        if tag not in VOID:
            self.stack.pop()

    def handle_endtag(self, tag):
        if tag in VOID:
            return
        if not self.stack or self.stack[-1] != tag:
            self.fault("</%s> closes <%s>" % (tag, self.stack[-1] if self.stack else "nothing"))
            if tag in self.stack:
                while self.stack.pop() != tag:
                    pass
            return
        self.stack.pop()
        if self.capture and self.capture[0] == tag:
            text = " ".join(self.capture[1].split())
            (self.kbd if tag == "kbd" else self.bold).append(text)
            if self.tables and self.tables[-1][1] and self.tables[-1][1][-1] and "td" in self.stack:
                self.tables[-1][1][-1][-1][tag if tag == "kbd" else "b"].append(text)
            self.capture = None

    def handle_data(self, data):
        if self.capture:
            self.capture[1] += data
        if not data.strip():
            return
        if not self.stack or self.stack[-1] in NO_TEXT:
            self.fault("text outside the elements that hold text: %r" % data.strip()[:60])
        for match in HALF_ENTITY.finditer(data):
            self.fault("a half-written entity %r" % match.group(0).strip())

    def close(self):
        super().close()
        if self.stack:
            self.fault("unclosed elements %s" % self.stack)


def fold(text):
    return " ".join(text.replace("\u00a0", " ").split()).casefold()


def main():
    with open(sys.argv[1], encoding="utf-8") as file:
        program = json.load(file)
    folder = sys.argv[2]
    names = sorted(p for p in os.listdir(folder) if p.endswith(".html"))
    checked = sys.argv[3:] or names
    windows = program["windows"]
    all_keys = set()
    all_names = {fold(text) for text in program.get("shown", [])}
    for window in windows.values():
        all_keys.update(keys for keys, _ in window["keys"])
        all_keys.update(window["other_keys"])
        all_names.update(fold(name) for name in window["names"])
        all_names.update(fold(command) for _, command in window["keys"])

    pages = {}
    for name in names:
        page = Page(name)
        with open(os.path.join(folder, name), encoding="utf-8") as file:
            page.feed(file.read())
        page.close()
        pages[name] = page

    faults = []
    listed = {window: set() for window in windows}
    for name in checked:
        page = pages[name]
        faults += page.faults
        for line, href in page.links:
            parts = urlsplit(href)
            if parts.scheme in ("http", "https", "mailto"):
                continue
            target = parts.path or name
            if parts.scheme or target not in pages:
                faults.append("%s:%d: a link to %r, which is no page of the help" % (name, line, href))
            elif parts.fragment and parts.fragment not in pages[target].anchors:
                faults.append("%s:%d: a link to %r, whose anchor is not on %s" % (name, line, href, target))
        for keys in page.kbd:
            if keys not in all_keys:
                faults.append("%s: the key %r, which no window has" % (name, keys))
        for command in page.bold:
            if fold(command) not in all_names:
                faults.append("%s: the command %r, which no window has" % (name, command))
        for window, rows in page.tables:
            if window is None:
                continue
            if window not in windows:
                faults.append("%s: a table of keys of %r, which is no window" % (name, window))
                continue
            bound = {keys: command for keys, command in windows[window]["keys"]}
            for row in rows:
                if len(row) < 2 or len(row[0]["kbd"]) != 1:
                    continue
                keys = row[0]["kbd"][0]
                listed[window].add(keys)
                if keys in bound:
                    commands = [fold(text) for text in row[1]["b"]]
                    if fold(bound[keys]) not in commands:
                        faults.append("%s: %s is listed for %r, not for %s" % (name, keys, commands, bound[keys]))
                elif keys not in windows[window]["other_keys"]:
                    faults.append("%s: %s is listed, but %s has no such key" % (name, keys, window))
    if not sys.argv[3:]:
        for window, data in windows.items():
            for keys, command in data["keys"]:
                if keys not in listed[window]:
                    faults.append("the help lists no key %s (%s) of %s" % (keys, command, window))

    for fault in faults:
        print("FAIL: " + fault)
    print("%d page(s) read, %d fault(s)" % (len(checked), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Synthetic source documents for the throughput benchmark.

Every document is made deterministically from a fixed seed, so the same
generator always writes the same bytes and the checksums of the converted
files (bench/checksums) stay comparable from one build to the next.

Kinds (each in the hard and the soft format):
  plain     flowing text, a heading every 40 lines at nested levels 1 to 3
  keywords  a book of 5,000 panels and K keywords and phrases (5,000: each
            defined with .SW under a heading of its own; 500 or 50,000 at 20 MB:
            spread evenly over the panels); most running-text words are keywords
            (some with a configured ending, some capitalised), with phrases
            among them and the endings "s es" configured
  density   the keyword book at 500 keywords and 500 panels per MB, at 1 and
            100 MB (the keyword book of 10 MB has that density)
  lists     nested lists of two levels with continuation lines
  index     index markers (one word, phrase and name forms, about one word in
            thirty) and footnotes

Books whose keywords share their first word, at 1 and 8 MB (hard format only), where the
cost of a keyword must not grow with the number of those that begin alike:
  shared-keywords  .IN lines "alpha beta<n>" (some with a third word), fifty to a panel,
                   and after every fourth a line of running text that uses them
  shared-titles    the titles "Title <n>" of 1-level headings as keywords and index
                   entries, and running text that names other titles
  shared-markers   index markers "^:alpha beta<n>:" in running text, and in every fourth
                   line the names "^:Anna Smith<n>;" and "^:Jo<n> Smith;"
  shared-phrases   .IN lines "alpha beta gamma<n>", fifty to a panel, and after every
                   fourth a line of running text with those phrases and their first two
                   words alone

Twins of two 100 MB books (plain and keywords, hard format) hold the same text saved as
other editors save it, and must give the same IPF file as the book they come from:
  BOOK-lf       the book with LF line ends
  BOOK-cp850    the book with accented letters ("ou" written as the o umlaut, about 3 % of
                the text), in code page 850 with CR LF line ends, its ini file naming the
                letter; not a twin itself, but the book the next two come from
  BOOK-utf8     that book and its ini file in UTF-8
  BOOK-utf8-lf  the same with LF line ends
A twin is made from the file of its book where that is in OUTDIR already.

Usage: benchgen.py OUTDIR [NAME...]   writes the named documents (all when none
is named) with their ini files into OUTDIR; benchgen.py --list prints the names.
"""

import os
import random
import sys

MB = 1_000_000
CRLF = "\r\n"

# The keyword book has this many panels, unless its size sets them (the density books).
KEYWORD_PANELS = 5000
# Keywords and panels per MB of the density books.
DENSITY = 500

# name -> (kind, format, size in bytes, keyword count, panel count of a keyword book)
DOCUMENTS = {}
for _fmt in ("hard", "soft"):
    for _size in (1, 10, 100):
        for _kind in ("plain", "keywords", "lists", "index"):
            DOCUMENTS[f"{_kind}-{_fmt}-{_size}mb"] = (_kind, _fmt, _size * MB, 5000, KEYWORD_PANELS)
    # The same book of 20 MB with 500 and with 50,000 keywords on its 5,000 panels: the cost
    # of a linked word must not grow with the dictionary.
    for _count in (500, 50000):
        DOCUMENTS[f"keywords{_count}-{_fmt}-20mb"] = ("keywords", _fmt, 20 * MB, _count,
                                                     KEYWORD_PANELS)
    # Books of 1 and 100 MB with 500 keywords and 500 panels per MB (50,000 of each at
    # 100 MB), as the keyword book of 10 MB has them: the time per MB must not grow with the
    # book. (The book of 10 MB at that density is the keyword book itself.)
    for _size in (1, 100):
        DOCUMENTS[f"density-{_fmt}-{_size}mb"] = ("keywords", _fmt, _size * MB, DENSITY * _size,
                                                  DENSITY * _size)

for _kind in ("keywords", "titles", "markers", "phrases"):
    for _size in (1, 8):
        DOCUMENTS[f"shared-{_kind}-{_size}mb"] = (f"shared-{_kind}", "hard", _size * MB, 0, 0)

# twin name -> (the book it is made from, how): the same text saved as other editors save it.
TWINS = {}
for _book in ("plain-hard-100mb", "keywords-hard-100mb"):
    TWINS[f"{_book}-lf"] = (_book, "lf")
    TWINS[f"{_book}-cp850"] = (_book, "cp850")
    TWINS[f"{_book}-utf8"] = (f"{_book}-cp850", "utf8")
    TWINS[f"{_book}-utf8-lf"] = (f"{_book}-cp850", "utf8-lf")

# Every document, books before their twins.
NAMES = list(DOCUMENTS) + list(TWINS)

FILLER = ("the of and to in is it for on with as by at from this that be are was or an "
          "not but all can has its one may use when which will each into then them than "
          "also only new more most some such").split()

INI_TEMPLATE = """Quorlix ini file of a benchmark document (this first line is never read)
language = english
source format = {fmt}
list chars = -*
index char = ^
more links = panel
toggle = @~|{{}}[]
ending = s es
link to sub = Topics:
link to next = Next:
Help Subtable Start ID = 100
helptable filename = *.RC
Panel ID filename = *.PAN
letter = 
"""


def make_words(rng, count, min_syl=2, max_syl=4, avoid=()):
    """Distinct pronounceable lower-case words."""
    onsets = "b c d f g h k l m n p r s t v w z br cl dr fl gr pl st tr".split()
    vowels = "a e i o u ai ea ou".split()
    codas = ["", "", "", "n", "r", "s", "t", "l", "m", "x"]
    seen = set(avoid)
    words = []
    while len(words) < count:
        n = rng.randint(min_syl, max_syl)
        w = "".join(rng.choice(onsets) + rng.choice(vowels) for _ in range(n)) + rng.choice(codas)
        if w not in seen:
            seen.add(w)
            words.append(w)
    return words


def wrap_lines(rng, words, long_share=0.03):
    """Joins words into text lines of 50 to 78 characters (a few lines of 220 to 300, so that
    the wrap of long flowing lines is taken); some lines end a sentence."""
    lines = []
    line = []
    length = 0
    limit = rng.randint(50, 78)
    for w in words:
        line.append(w)
        length += len(w) + 1
        if length >= limit:
            text = " ".join(line)
            if rng.random() < 0.4:
                text += "."
            elif rng.random() < 0.1:
                text += ","
            lines.append(text)
            line, length = [], 0
            limit = rng.randint(220, 300) if rng.random() < long_share else rng.randint(50, 78)
    if line:
        lines.append(" ".join(line) + ".")
    return lines


def sprinkle(rng, text):
    """Puts a few IPF special characters into running text."""
    r = rng.random()
    if r < 0.05:
        return text + " (see 3.4: e.g. A&B)"
    if r < 0.08:
        return text + " at 10:30"
    return text


class Levels:
    """Heading levels 1 to 3 that never jump down by more than one level."""

    def __init__(self, rng):
        self.rng = rng
        self.level = 0

    def next(self):
        if self.level == 0:
            self.level = 1
        else:
            choices = [lv for lv in (1, 2, 3) if lv <= self.level + 1]
            weights = [1, 4, 6][: len(choices)]
            self.level = self.rng.choices(choices, weights)[0]
        return self.level


class Writer:
    """The parts of a document and the number of bytes they hold."""

    def __init__(self):
        self.parts = []
        self.size = 0

    def add(self, text):
        self.parts.append(text)
        self.size += len(text)


def heading(out, level, title):
    out.add(f".{level}{CRLF}{title}{CRLF}{CRLF}")


def line_pool(rng, make_words_for_line, count):
    pool = []
    for _ in range(count):
        pool.extend(wrap_lines(rng, make_words_for_line()))
    return pool


def body_lines(rng, pool, end, out, blank_every=(3, 8)):
    """Appends lines from the pool until the document holds `end` bytes, at least one line;
    empty lines between paragraphs."""
    until_blank = rng.randint(*blank_every)
    n = len(pool)
    out.add(pool[rng.randrange(n)] + CRLF)
    while out.size < end:
        out.add(pool[rng.randrange(n)] + CRLF)
        until_blank -= 1
        if until_blank == 0:
            out.add(CRLF)
            until_blank = rng.randint(*blank_every)


def gen_plain(rng, size):
    vocab = make_words(rng, 3000, 1, 3) + FILLER * 20
    pool = line_pool(rng, lambda: [rng.choice(vocab) for _ in range(rng.randint(30, 60))], 3000)
    pool = [sprinkle(rng, t) for t in pool]
    out = Writer()
    levels = Levels(rng)
    panel = 0
    while out.size < size:
        panel += 1
        heading(out, levels.next(), f"Chapter {panel} {rng.choice(vocab).capitalize()}")
        until_blank = rng.randint(3, 8)
        for _ in range(40):
            if out.size >= size:
                break
            out.add(pool[rng.randrange(len(pool))] + CRLF)
            until_blank -= 1
            if until_blank == 0:
                out.add(CRLF)
                until_blank = rng.randint(3, 8)
    return out


def gen_keywords(rng, size, count, panels):
    singles_count = count * 4 // 5
    singles = make_words(rng, singles_count, 2, 4)
    second = make_words(rng, max(200, count // 10), 1, 3, avoid=set(singles))
    keywords = []  # (first word, following words)
    for w in singles:
        keywords.append((w, []))
    while len(keywords) < count:
        first = rng.choice(singles)
        follow = [rng.choice(second) for _ in range(rng.randint(1, 2))]
        keywords.append((first, follow))
    rng.shuffle(keywords)
    phrases = [k for k in keywords if k[1]]

    def text_word():
        r = rng.random()
        if r < 0.55:
            w = rng.choice(singles)
            r2 = rng.random()
            if r2 < 0.15:
                w += "s"
            elif r2 < 0.25:
                w = w.capitalize()
            return w
        if r < 0.65 and phrases:
            first, follow = rng.choice(phrases)
            return " ".join([first] + follow)
        return rng.choice(FILLER)

    pool_size = max(4000, count // 3)
    pool = line_pool(rng, lambda: [text_word() for _ in range(rng.randint(20, 40))], pool_size)
    pool = [sprinkle(rng, t) for t in pool]
    # The keywords are spread evenly over the panels, so that a book with more or fewer
    # keywords differs from the one with 5,000 in nothing else.
    per_panel = [[] for _ in range(panels)]
    for k, keyword in enumerate(keywords):
        per_panel[k * panels // count].append(keyword)
    out = Writer()
    levels = Levels(rng)
    for i, defined in enumerate(per_panel, 1):
        title = f"Topic {i} {defined[0][0].capitalize()}" if defined else f"Topic {i}"
        heading(out, levels.next(), title)
        for first, follow in defined:
            out.add(".SW " + " ".join([first] + follow) + CRLF)
        body_lines(rng, pool, size * i // panels, out)
    return out


def gen_lists(rng, size):
    vocab = make_words(rng, 3000, 1, 3) + FILLER * 20
    pool = [sprinkle(rng, " ".join(rng.choice(vocab) for _ in range(rng.randint(5, 12))))
            for _ in range(6000)]
    out = Writer()
    levels = Levels(rng)
    panel = 0
    while out.size < size:
        panel += 1
        heading(out, levels.next(), f"List {panel} {rng.choice(vocab).capitalize()}")
        for _ in range(rng.randint(2, 4)):
            out.add(pool[rng.randrange(len(pool))] + "." + CRLF + CRLF)
            for _ in range(rng.randint(3, 10)):
                out.add("- " + pool[rng.randrange(len(pool))] + CRLF)
                if rng.random() < 0.3:
                    out.add("  " + pool[rng.randrange(len(pool))] + CRLF)
                if rng.random() < 0.4:
                    for _ in range(rng.randint(1, 4)):
                        out.add("  * " + pool[rng.randrange(len(pool))] + CRLF)
            out.add(CRLF)
    return out


def gen_index(rng, size):
    vocab = make_words(rng, 3000, 1, 3)
    names = make_words(rng, 300, 1, 2, avoid=set(vocab))

    # About one word in thirty is marked, a heavily indexed book; each marker is an entry of
    # its own in the keyword dictionary.
    def marked_word():
        r = rng.random()
        if r < 0.02:
            return "^" + rng.choice(vocab)
        if r < 0.028:
            return "^:" + rng.choice(vocab) + " " + rng.choice(vocab) + ":"
        if r < 0.032:
            return "^:" + rng.choice(names).capitalize() + " " + rng.choice(names).capitalize() + ";"
        if r < 0.6:
            return rng.choice(vocab)
        return rng.choice(FILLER)

    def with_footnote(text):
        if rng.random() < 0.15:
            note = " ".join(rng.choice(vocab) for _ in range(rng.randint(3, 8)))
            return text + "<" + note + ">"
        return text

    pool = line_pool(rng, lambda: [marked_word() for _ in range(rng.randint(20, 40))], 3000)
    pool = [with_footnote(t) for t in pool]
    out = Writer()
    out.add(".FU <>" + CRLF)
    levels = Levels(rng)
    panel = 0
    while out.size < size:
        panel += 1
        heading(out, levels.next(), f"Entry {panel} {rng.choice(vocab).capitalize()}")
        body_lines(rng, pool, min(out.size + 2800, size), out)
    return out


def gen_shared(rng, kind, size):
    """Keywords that share their first word: one piece of the book after the other (the n-th
    of them, from 1) until it holds `size` bytes; running text names keywords from anywhere in
    the book, defined before or after it."""
    out = Writer()
    if kind == "titles":
        out.add(".DP 1 ##" + CRLF)
    n = 0
    while out.size < size:
        n += 1
        other = rng.randint(1, 2 * n)
        filler = " ".join(rng.choice(FILLER) for _ in range(rng.randint(3, 8)))
        if kind == "titles":
            out.add(f".1{CRLF}Title {n}{CRLF}See Title {other} and {filler}, not the title of "
                    f"Title {n}.{CRLF}{CRLF}")
            continue
        if n % 50 == 1:
            heading(out, 1, f"Panel {n}")
        # A line of running text after every fourth keyword line.
        text = n % 4 == 0
        if kind == "keywords":
            third = " delta" if n % 10 == 0 else ""
            out.add(f".IN alpha beta{n}{third}{CRLF}")
            if text:
                out.add(f"the alpha beta{other} {filler} alphas beta{other} delta and alpha{CRLF}")
        elif kind == "markers":
            names = f" ^:Anna Smith{n}; and ^:Jo{n} Smith;" if text else ""
            out.add(f"some ^:alpha beta{n}: {filler}{names} then alpha beta{other} and "
                    f"Smith{other}.{CRLF}")
        else:
            out.add(f".IN alpha beta gamma{n}{CRLF}")
            if text:
                out.add(f"the alpha beta gamma{other} {filler} alpha beta and alpha beta "
                        f"gammas{CRLF}")
    return out


def generate(name, folder):
    text, ini = make_document(name, folder)
    path = os.path.join(folder, name + ".txt")
    with open(path + ".part", "wb") as f:
        f.write(text)
    os.replace(path + ".part", path)
    with open(os.path.join(folder, name + ".INI"), "wb") as f:
        f.write(ini)


def make_document(name, folder):
    """The bytes of the document and of its ini file."""
    if name in TWINS:
        return make_twin(name, folder)
    kind, fmt, size, count, panels = DOCUMENTS[name]
    # The seed depends on the kind, size and counts only: the hard and the soft document hold
    # the same text, read in two formats.
    seed = f"{kind}-{size}-{count}"
    if kind == "keywords" and panels != KEYWORD_PANELS:
        seed += f"-{panels}"
    rng = random.Random(hash_seed(seed))
    if kind == "plain":
        parts = gen_plain(rng, size)
    elif kind == "keywords":
        parts = gen_keywords(rng, size, count, panels)
    elif kind == "lists":
        parts = gen_lists(rng, size)
    elif kind.startswith("shared-"):
        parts = gen_shared(rng, kind[len("shared-"):], size)
    else:
        parts = gen_index(rng, size)
    return ("".join(parts.parts).encode("latin-1"),
            INI_TEMPLATE.format(fmt=fmt).replace("\n", CRLF).encode("latin-1"))


def make_twin(name, folder):
    book, how = TWINS[name]
    path = os.path.join(folder, book + ".txt")
    if os.path.exists(path):
        with open(path, "rb") as f:
            text = f.read()
        with open(os.path.join(folder, book + ".INI"), "rb") as f:
            ini = f.read()
    else:
        text, ini = make_document(book, folder)
    if how == "lf":
        return text.replace(b"\r\n", b"\n"), ini
    if how == "cp850":
        # The o umlaut is 94 in code page 850, and a letter of words.
        return text.replace(b"ou", b"\x94"), ini.replace(b"letter = ", b"letter = \x94")
    text, ini = text.decode("cp850").encode("utf-8"), ini.decode("cp850").encode("utf-8")
    if how == "utf8-lf":
        text, ini = text.replace(b"\r\n", b"\n"), ini.replace(b"\r\n", b"\n")
    return text, ini


def hash_seed(text):
    # A seed that does not depend on Python's per-process string hashing.
    h = 1469598103934665603
    for ch in text.encode():
        h = ((h ^ ch) * 1099511628211) % (1 << 64)
    return h


def main(argv):
    if len(argv) == 2 and argv[1] == "--list":
        print("\n".join(NAMES))
        return 0
    if len(argv) < 2 or argv[1].startswith("-"):
        # (A folder is never named like an option: "--help" would fill one with documents.)
        print(__doc__, file=sys.stderr)
        return 0 if argv[1:2] in (["--help"], ["-h"]) else 2
    folder = argv[1]
    os.makedirs(folder, exist_ok=True)
    for name in argv[2:] or NAMES:
        if name not in DOCUMENTS and name not in TWINS:
            print(f"unknown document {name}", file=sys.stderr)
            return 2
        generate(name, folder)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

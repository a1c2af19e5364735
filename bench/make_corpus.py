#!/usr/bin/env python3
# Makes the texts of the whole-process comparison: Russian-looking Windows-1251, UTF-16 and UTF-8 files.
"""Writes into FOLDER (default: a new folder under /tmp) and prints each file's name and size:

  text-1MB.txt, text-10MB.txt, text-100MB.txt   Windows-1251, CR LF, lines of 40..120 bytes
  line-10MB.txt                                 Windows-1251, one line of 10 MB, no break
  text-10MB-utf16.txt, text-100MB-utf16.txt     the same texts as FF FE + UTF-16LE (CR LF is 0D 00 0A 00)
  text-100MB-utf8.txt                           the 100 MB text as UTF-8, no mark, CR LF

Every text holds the word MARKER exactly once (any case), a few kilobytes before its end, so that
a search for it has to go through nearly the whole text. The generator is Python's Mersenne
Twister with a fixed seed, so every run writes the same bytes.
"""
import os
import random
import sys
import tempfile

MARKER = "ЯБЛОКОКОНЕЦ".encode("cp1251")
SEED = 1251
MB = 1_000_000
# How far before the end the marker goes: far enough to be "inside" the text, near enough that a
# search from the top reads nearly all of it.
MARKER_BEFORE_END = 4096
LOWER = bytes.maketrans(bytes(range(0xC0, 0xE0)) + b"\xa8", bytes(range(0xE0, 0x100)) + b"\xb8")


class Words:
    """A vocabulary drawn once from the seed, then words from it with Zipf-like weights, as in
    real text a few words are frequent and most are rare."""

    def __init__(self, rng):
        self.rng = rng
        vocab = set()
        while len(vocab) < 20000:
            n = rng.choice((1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 10, 11, 12, 13))
            vocab.add(bytes(rng.randrange(0xE0, 0x100) for _ in range(n)))
        self.vocab = sorted(vocab)
        rng.shuffle(self.vocab)
        total = 0.0
        self.cum = []
        for rank in range(len(self.vocab)):
            total += 1.0 / (rank + 1)
            self.cum.append(total)
        self.batch = []

    def next(self):
        # Drawn in batches: one call into the library per thousand words keeps the generator fast.
        if not self.batch:
            self.batch = self.rng.choices(self.vocab, cum_weights=self.cum, k=1000)
        return self.batch.pop()


def capital(word):
    return bytes((word[0] - 0x20,)) + word[1:]


def sentence_stream(words, rng):
    """Yields pieces of running text: words with a space, commas, and capitals after full stops
    (and now and then a capitalised name)."""
    start = True
    while True:
        w = words.next()
        r = rng.random()
        if start or r < 0.03:
            w = capital(w)
        start = False
        if r > 0.93:
            w += b","
        elif r > 0.89:
            w += rng.choice((b".", b".", b".", b"!", b"?"))
            start = True
        yield w + b" "


def text_lines(words, rng, size):
    """The lines of a text of about size bytes (CR LF included), the marker in one of the last."""
    stream = sentence_stream(words, rng)
    total = 0
    marked = False
    while total < size:
        length = rng.randint(40, 120)
        buf = bytearray()
        while len(buf) < length:
            buf += next(stream)
        if not marked and total >= size - MARKER_BEFORE_END:
            # The marker goes in before a word in the middle of the line, where the cut to the
            # line's length below cannot reach it (or at the start when no word begins there).
            at = buf.find(b" ", length // 3, length - len(MARKER) - 1) + 1
            buf[at:at] = MARKER + b" "
            marked = True
        line = bytes(buf[:length])
        # A line ends inside a word or on a space; a space at the end would be invisible, so a
        # letter takes its place.
        if line.endswith(b" "):
            line = line[:-1] + bytes((rng.randrange(0xE0, 0x100),))
        total += len(line) + 2
        yield line


def one_line(words, rng, size):
    """A single line of size bytes, the marker MARKER_BEFORE_END bytes before its end."""
    stream = sentence_stream(words, rng)
    buf = bytearray()
    while len(buf) < size - MARKER_BEFORE_END:
        buf += next(stream)
    buf += MARKER + b" "
    while len(buf) < size:
        buf += next(stream)
    return bytes(buf[:size - 1]) + b"."


def write_text(folder, name, lines, utf16_name=None, utf8_name=None):
    """Writes the lines with CR LF after each, and the UTF-16 and UTF-8 forms too when their names
    are given, in blocks of about a megabyte so that the 100 MB text is never whole in memory."""
    found = 0
    out = open(os.path.join(folder, name), "wb")
    out16 = open(os.path.join(folder, utf16_name), "wb") if utf16_name else None
    out8 = open(os.path.join(folder, utf8_name), "wb") if utf8_name else None
    if out16:
        out16.write(b"\xff\xfe")
    block = []
    block_size = 0

    def flush():
        nonlocal found, block, block_size
        data = b"".join(block)
        # A block ends at a line break, so no match can be split between two blocks.
        found += data.translate(LOWER).count(MARKER.translate(LOWER))
        out.write(data)
        if out16:
            out16.write(data.decode("cp1251").encode("utf-16-le"))
        if out8:
            out8.write(data.decode("cp1251").encode("utf-8"))
        block = []
        block_size = 0

    for line in lines:
        block.append(line + b"\r\n")
        block_size += len(line) + 2
        if block_size >= MB:
            flush()
    flush()
    out.close()
    for other in (out16, out8):
        if other:
            other.close()
    if found != 1:
        sys.exit(f"make_corpus: {name} holds the marker {found} times, not once")


def inside_repository(folder):
    repo = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    path = os.path.realpath(folder)
    return path == repo or path.startswith(repo + os.sep)


def main():
    if len(sys.argv) > 2 or (len(sys.argv) == 2 and sys.argv[1].startswith("-")):
        sys.exit("usage: make_corpus.py [FOLDER]")
    if len(sys.argv) == 2:
        folder = sys.argv[1]
        # Hundreds of megabytes of generated text have no place in the repository.
        if inside_repository(folder):
            sys.exit("make_corpus: the folder must be outside the repository")
        os.makedirs(folder, exist_ok=True)
    else:
        folder = tempfile.mkdtemp(prefix="vestrum-corpus-", dir="/tmp")

    # One generator per file, each with its own seed, so a file does not change when another
    # file's size or order changes.
    for index, (size, name, utf16_name, utf8_name) in enumerate((
            (1 * MB, "text-1MB.txt", None, None),
            (10 * MB, "text-10MB.txt", "text-10MB-utf16.txt", None),
            (100 * MB, "text-100MB.txt", "text-100MB-utf16.txt", "text-100MB-utf8.txt"))):
        rng = random.Random(SEED + index)
        write_text(folder, name, text_lines(Words(rng), rng, size), utf16_name, utf8_name)

    rng = random.Random(SEED + 10)
    line = one_line(Words(rng), rng, 10 * MB)
    if line.translate(LOWER).count(MARKER.translate(LOWER)) != 1:
        sys.exit("make_corpus: line-10MB.txt does not hold the marker exactly once")
    with open(os.path.join(folder, "line-10MB.txt"), "wb") as out:
        out.write(line)

    for name in sorted(os.listdir(folder)):
        print(f"{os.path.join(folder, name)}\t{os.path.getsize(os.path.join(folder, name))}")


if __name__ == "__main__":
    main()

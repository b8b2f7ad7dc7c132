#!/usr/bin/python3
"""Word and sentence counts of the documents in document_reading_test.cpp,
computed apart from the engine by the rules loadtext's help states: run it
and paste its rows into the test's table when a document changes.

A document is the lines of its text column. The lines are joined: the
blanks at a line's end and at the next line's start become one blank, or
nothing where a "-" after a letter or digit ends the line and a letter
begins the next (a word broken at the line's end). The document's leading
blanks are left out. Words are cut by the splitter's rules on characters;
every cut is a record but an empty first one with an empty gap.
"""

# The documents as the test has them: lines of the text column.
DOCUMENTS = [
    ["(Anmerkung) Die Größe der Äpfel; Straße.", "  Übermäßig große Öfen."],
    ["Søster på Ørsted. Ærø er øen."],
    ["Er sagte \"Hallo\" und 'tschüss'. Absatz -", "weiter mit dem Docu-", "ment und Grö-", "ße, dann 2-",
     "3 Äpfel."],
    ["L’élève n’a pas “fini” – 5 € … don’t.", "Œuvre: cœur, ½ × 3 ÷ 4 = 0.75 µm; nº 5, 1ª."],
    ["«\u00a0Bonjour\u00a0», dit-il à 8:30 ; os.path et os.path.join, U.S.A. e.g. 1.5e-3."],
    ["Łódź ist schön 😀 – Ελλάδα, Москва — ﬁn."],
    ["  ... und so weiter"],
    ["!!!"],
]

PUNCTUATION_BLOCKS = [(0x2000, 0x2BFF), (0x2E00, 0x2E7F), (0x3000, 0x303F), (0xFE10, 0xFE1F), (0xFE30, 0xFE6F),
                      (0xFF00, 0xFF0F), (0xFF1A, 0xFF20), (0xFF3B, 0xFF40), (0xFF5B, 0xFF65), (0xFFF0, 0xFFFF),
                      (0x1F000, 0x1FAFF)]


def is_letter(ch):
    c = ord(ch)
    if c < 0x100:
        # The letters of Latin-1 are those Python's str.isalpha() names.
        return ch.isalpha()
    if ch == "\u2019":
        return False
    return not any(a <= c <= b for a, b in PUNCTUATION_BLOCKS)


def is_digit(ch):
    return "0" <= ch <= "9"


def is_word(ch):
    return ch != "" and (is_letter(ch) or is_digit(ch))


def is_blank(ch):
    return ch in (" ", "\t")


def is_punct(ch):
    return ch != "" and not is_word(ch) and not is_blank(ch) and ch not in ("\r", "\n", "\0")


def is_joiner(ch):
    return ch in ("'", "-", ".", ":", "\u2019")


def at(text, i):
    return text[i] if i < len(text) else ""


def dot_ends_word(text, i, state):
    """The "." at i: the run of word characters and "-" after it."""
    q = i + 1
    while is_word(at(text, q)) or at(text, q) == "-":
        ch = at(text, q)
        after = at(text, q + 1)
        if ch > "9" and ch not in ("e", "E") and not is_blank(after) and not is_punct(after):
            state["non_numeric"] = True
        q += 1
    return at(text, q) != "." and state["non_numeric"]


def colon_ends_word(text, i, lower_seen):
    nxt = at(text, i + 1)
    if ("A" <= nxt <= "Z" and lower_seen) or is_digit(nxt):
        return True
    q = i + 1
    while is_letter(at(text, q)):
        q += 1
    return is_digit(at(text, q)) or q - (i + 1) >= 7


def cuts(text, sen):
    """(word, gap, sentence) of every cut; sentence is the counter before it."""
    out = []
    counter = 0
    i = 0
    while True:
        before = counter
        start = i
        state = {"non_numeric": False}
        lower_seen = False
        dot_done = False
        while True:
            ch = at(text, i)
            if not is_word(ch) and not is_joiner(ch):
                break
            if is_joiner(ch) and not is_word(at(text, i + 1)):
                break
            if ch == "." and not dot_done:
                if dot_ends_word(text, i, state):
                    break
                dot_done = True
            if ch == ":" and colon_ends_word(text, i, lower_seen):
                break
            if not is_digit(ch) and ch not in ("-", "e", "E"):
                state["non_numeric"] = True
            if "a" <= ch <= "z":
                lower_seen = True
            i += 1
        word = text[start:i]
        gap_start = i
        counted = False
        while i < len(text) and not is_word(text[i]):
            ch = text[i]
            if not counted and is_punct(ch) and (ch in "!.:;?" or not sen):
                counter += 1
                counted = True
            i += 1
        out.append((word, text[gap_start:i], before))
        if i >= len(text):
            return out


def joined(lines):
    text = ""
    for line in lines:
        rest = line.lstrip(" \t")
        if not rest:
            continue
        if not text:
            text = rest
            continue
        text = text.rstrip(" \t")
        if text.endswith("-") and len(text) >= 2 and is_word(text[-2]) and is_letter(rest[0]):
            text = text[:-1] + rest
        else:
            text += " " + rest
    return text


def records(text, sen):
    """The word table's records of one document: (word, gap, sentence). The
    sentence of a record is the counter after the previous record's gap."""
    return [c for c in cuts(text, sen) if c[0] != "" or c[1] != ""]


def literal(text):
    """A C++ string literal of UTF-8 text; the no-break space written out."""
    text = text.replace("\\", "\\\\").replace('"', '\\"').replace("\u00a0", "\\u00a0")
    return '"' + text + '"'


def main():
    for lines in DOCUMENTS:
        text = joined(lines)
        plain = records(text, False)
        with_sen = records(text, True)
        assert [r[0] for r in plain] == [r[0] for r in with_sen]
        assert "".join(w + g for w, g, _ in plain) == text
        print("    {{%s},\n     %d, %d, %d, %s,\n     %s}," % (", ".join(literal(line) for line in lines), len(plain),
                                                      plain[-1][2], with_sen[-1][2], literal(text),
                                                      literal("|".join(w for w, _, _ in plain))))


if __name__ == "__main__":
    main()

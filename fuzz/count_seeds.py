#!/usr/bin/env python3
"""Writes the seeds of fuzz/corpus/command_counts/: each word of the
toolbox, image, method, graphics, text, data, map, survey and kernel
modules with one of its integer options, or of its text options that it
reads as a number, at 2147483647 and at 99999999999, on a line
built from the word's help example (or its syntax line) with the names of
the fuzz prelude, and the lines that once made memory a typed count asked
for without the request limit. Run from the repository root; it rewrites
the generated seeds (files named gen_*) and leaves the others alone."""
import glob
import os
import re

FOLDERS = ['engine/image', 'engine/methods', 'engine/graphics', 'engine/text', 'engine/data', 'engine/som',
           'engine/survey', 'engine/kernel']
VALUES = {'max': '2147483647', 'over': '99999999999'}
OUT = 'fuzz/corpus/command_counts'

# Names of the prelude (command_prelude.cpp) for the options that name the
# entries a word reads.
PRELUDE_NAMES = {
    '-d': 'survey', '-di': 'survey', '-do': 'survey', '-din': 'survey',
    '-i': 'im', '-n': 'im', '-a': 'im', '-b': 'im', '-im': 'im', '-src': 'im',
    '-in': 'pic', '-img': 'pic',
    '-s': 'm', '-som': 'm', '-imat': 'S', '-f': 'survey.age', '-fin': 'survey.score',
    '-ti': 'survey', '-to': 'survey', '-vi': 'survey', '-vo': 'survey',
}
# The graphic structure of the prelude, for the graphics words' first name.
STRUCTURE = 'g'
# Entries of the prelude: an output of one of these names gets another.
PRELUDE_ENTRIES = {'survey', 'pts', 'm', 'S', 'im', 'pic', 'g'}
OUTPUTS = {'-dout', '-out', '-fout', '-sout', '-cout', '-mout', '-nout'}
# One-letter placeholders of the syntax lines ("-x0 n").
PLACEHOLDERS = {'n', 'm', 'k'}

# Lines that reached memory without the request limit (each answers -2 now,
# or -3 for imcreate's types), or took the square of a count in time.
MENDED = [
    'bp -di survey -do survey -net 2 100000000 3 -nout N -em 1',
    'bp -di survey -do survey -net 2 2147483647 3 -nout N -em 1',
    'lmbp -di survey -do survey -net 2 3000 3 -nout N -em 1',
    'imrandpoints -dout rp -pnts 300000000',
    'imrandpoints -dout rp -pnts 2147483647',
    'imcreate -n a -t 0 -d 0 -w 100000 -h 100000',
    'imcreate -n a -t 5 -d 8 -w 100000 -h 100000',
    'imcreate -n a -t 9 -d 32 -w 100000 -h 100000',
    'imkernel1d -v survey.age -p survey.income -dout kd -pins 2147483647',
    'impointfieldstat -i im -d pts -dout st -pnts 2147483647 -K',
    'imnearestneighbour -d pts -dout nn -k 2147483647',
    'imnearestneighbour -d pts -dout nn -k 20000 -contdist',
    'hough -in pic -out h -r 100000 -t 100000',
    'f2i -d pts -iout img -xsize 100000 -ysize 100000',
    'sammon -d survey -dout sm -dim 2147483647',
    'psl -s m -l 1 -dout grid -dim 2147483647',
    'plan -fac 30 -full -dout p',
    'loccode -f pts.frame -fout lc -l 2147483647',
    'concseq -d survey -dout cs -len 2147483647 -empty',
    'gen -U 0 1 -dout u -s 0 -dim 2147483647',
    'smooth -fin survey.score -dout sm -s 2147483647 -t 0',
    'splitvec -in survey.score -out sv -len 2147483647',
]

# Calls that read a text option as a number: "read_long(a.text("-len"))".
NUMBER_READERS = (r'(?:read_long|read_double|leading_\w+|read_leading_\w+|read_whole_count|read_extent|'
                  r'unchecked_integer|atoi|atol|strtol|strtod)')


def read(path):
    with open(path, encoding='utf-8') as f:
        return f.read()


def text_number_options(text):
    """The text options a source file reads as numbers."""
    return set(re.findall(NUMBER_READERS + r'\(a\.text\("(-\w+)"\)', text))


def table_words(text, handler_text):
    """(word, [options read as numbers]) of every row of a kernel-form word
    table: its integer options, and its text options that have a number as
    their default or that the handler's file reads as a number."""
    arrays = {}
    for m in re.finditer(r'option_spec (\w+)\[\] = \{(.*?)\};', text, re.S):
        body = m.group(2)
        ints = re.findall(r'opt_int\("(-\w+)"', body)
        texts = re.findall(r'opt_text\("(-\w+)"', body)
        defaults = re.findall(r'opt_text\("(-\w+)", *\w+, *"-?[0-9.]+"\)', body)
        arrays[m.group(1)] = (ints, texts, defaults)
    words = []
    for line in text.splitlines():
        m = re.search(r'_row\("([^"]+)"', line)
        if not m:
            continue
        options = re.findall(r'\b(\w+_options)\b', line)
        ints, texts, defaults = arrays.get(options[0], ([], [], [])) if options else ([], [], [])
        handler = re.search(r'\b(cmd_\w+)\b', line)
        read = text_number_options(handler_text(handler.group(1))) if handler else set()
        numbers = ints + sorted(set(defaults) | (set(texts) & read))
        words.append((m.group(1), numbers))
    return words


def method_words(files):
    """(word, [integer options]) of the method family, by handler file."""
    handler_file = {}
    texts = {f: read(f) for f in files}
    for f, text in texts.items():
        for m in re.finditer(r'int (cmd_\w+)\(const method_call', text):
            handler_file[m.group(1)] = f
    words = []
    for text in texts.values():
        for m in re.finditer(r'\{"(\w+)",\s*(cmd_\w+)\}', text):
            source = texts.get(handler_file.get(m.group(2)), '')
            ints = re.findall(r'(?:get_int_option|get_long_option)\([^,]+,\s*"(-\w+)"', source)
            ints += re.findall(r'word_option_int\(\w+,\s*"(-\w+)"', source)
            words.append((m.group(1), sorted(set(ints))))
    return words


def help_lines():
    """The example (or else the syntax line) of each help topic."""
    lines = {}
    topic, section = None, []
    for raw in read('package/help.txt').splitlines():
        if raw.startswith('#topic:'):
            topic, section = raw[7:], []
        elif raw == '#end' and topic:
            example = next((l.strip()[len('Example:'):].strip() for l in section
                            if l.strip().startswith('Example:')), None)
            example = example or next((l.strip() for l in section[1:]
                                       if l.strip().split(' ')[0] == topic), None)
            syntax = re.sub(r'[\[\]]', '', section[0]) if section else topic
            lines[topic] = example or syntax
            topic = None
        elif topic:
            section.append(raw)
    return lines


def with_prelude_names(line, graphics):
    """The line with the prelude's names for what it reads, outputs that do
    not collide with them, the first of each choice "a|b" and 1 for a
    placeholder value ("-x0 n")."""
    words = line.split(' | ')[0].split()
    words = [w.split('|')[0] if '|' in w and len(w) > 1 else w for w in words]
    if graphics and len(words) > 1 and not words[1].startswith('-'):
        words[1] = STRUCTURE
    makes_image = words[0] == 'imcreate'
    for k in range(1, len(words) - 1):
        option, value = words[k], words[k + 1]
        if not re.match(r'-[a-zA-Z]', option) or re.match(r'-[a-zA-Z]', value):
            continue
        if option in OUTPUTS or (makes_image and option == '-n'):
            if value in PRELUDE_ENTRIES:
                words[k + 1] = value + '_out'
        elif value in PLACEHOLDERS:
            words[k + 1] = '1'
        elif option in PRELUDE_NAMES and not re.match(r'[0-9.]', value):
            words[k + 1] = PRELUDE_NAMES[option]
    return ' '.join(words)


def with_value(line, option, value):
    words = line.split()
    if option in words[1:]:
        k = words.index(option, 1)
        if k + 1 < len(words) and not re.match(r'-[a-zA-Z]', words[k + 1]):
            words[k + 1] = value
            return ' '.join(words)
        words.insert(k + 1, value)
        return ' '.join(words)
    return ' '.join(words + [option, value])


def main():
    files = [f for folder in FOLDERS for f in glob.glob(folder + '/**/*.cpp', recursive=True)
             if '/tests/' not in f]
    handler_file = {}
    for f in files:
        for m in re.finditer(r'^int (cmd_\w+)\(const module_call', read(f), re.M):
            handler_file.setdefault(m.group(1), f)

    def handler_text(handler):
        return read(handler_file[handler]) if handler in handler_file else ''

    words = []
    graphics = set()
    for f in files:
        found = table_words(read(f), handler_text)
        words += found
        if f.startswith('engine/graphics/'):
            graphics |= {w for w, _ in found}
    words += method_words([f for f in files if f.startswith('engine/methods/')])
    examples = help_lines()
    for word, line in examples.items():
        # "abp (options of bp) ...": the trainers share bp's line.
        m = re.match(r'\S+ \(options of (\w+)\)(.*)', line)
        if m and m.group(1) in examples:
            examples[word] = word + examples[m.group(1)][len(m.group(1)):] + m.group(2)
    os.makedirs(OUT, exist_ok=True)
    for old in glob.glob(os.path.join(OUT, 'gen_*')):
        os.remove(old)
    seeds = {}
    for word, ints in words:
        base = with_prelude_names(examples.get(word, word), word in graphics)
        for option in ints:
            for tag, value in VALUES.items():
                seeds['gen_%s_%s_%s' % (word, option.lstrip('-'), tag)] = with_value(base, option, value)
    for k, line in enumerate(MENDED):
        seeds['gen_mended_%d' % k] = line
    for name, line in sorted(seeds.items()):
        with open(os.path.join(OUT, name), 'w', encoding='utf-8') as f:
            f.write(line)
    print('%d seeds in %s' % (len(seeds), OUT))


if __name__ == '__main__':
    main()

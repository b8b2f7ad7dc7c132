#!/bin/sh
# The README's lines that read the saved survey (survey_imputed.txt, whose
# records end with a TAB and whose header does not) with pandas or R, run
# on the file the worked job saved: 5000 records of the 8 fields, named by
# the header, id 1 first, no value missing.
#   survey_readers_test.sh pandas|R README SURVEY_FILE SCRATCH
# pandas: the README's line with the first python3 that has pandas; without
# one, the file's shape read with plain Python as that line takes it. R: the
# README's line with Rscript. Exit 77 (skipped) when neither Python nor R,
# as asked, is installed.
set -eu
reader=$1
readme=$(readlink -f "$2")
survey=$(readlink -f "$3")
work=$4
rm -rf "$work"
mkdir -p "$work"
cp "$survey" "$work/survey_imputed.txt"
cd "$work"

fields="id age sex region educ hhsize hours income"
want="5000 8 $fields 1 0"

# readme_line TEXT: the one line of the README's code that holds TEXT.
readme_line() {
    line=$(grep -F -- "$1" "$readme" | sed 's/^ *//')
    if [ -z "$line" ] || [ "$(printf '%s\n' "$line" | wc -l)" -ne 1 ]; then
        echo "the README has no single line with $1" >&2
        exit 1
    fi
    printf '%s\n' "$line"
}

check() {
    if [ "$1" != "$want" ]; then
        printf 'read by %s as:\n  %s\nnot:\n  %s\n' "$2" "$1" "$want"
        exit 1
    fi
}

case $reader in
pandas)
    line=$(readme_line 'pandas.read_csv("survey_imputed.txt"')
    for python in python3 /usr/bin/python3; do
        if command -v "$python" >/dev/null && "$python" -c 'import pandas' 2>/dev/null; then
            got=$("$python" -c "import pandas
$line
print(*survey.shape, *survey.columns, int(survey['id'].iloc[0]), int(survey.isna().sum().sum()))")
            check "$got" "$line"
            exit 0
        fi
    done
    command -v python3 >/dev/null || { echo "no python3: skipped"; exit 77; }
    echo "pandas is not installed: the shape checked with plain Python"
    got=$(python3 -c '
import csv
with open("survey_imputed.txt", newline="") as f:
    rows = list(csv.reader(f, delimiter="\t"))
header, records = rows[0], rows[1:]
# index_col=False: a record has one field more than the header, the empty
# one after its last TAB, which is dropped.
ok = all(len(r) == len(header) + 1 and r[-1] == "" for r in records)
missing = sum(v == "" for r in records for v in r[:-1])
print(len(records), len(header) if ok else -1, *header, int(records[0][0]), missing)')
    check "$got" "plain Python"
    ;;
R)
    line=$(readme_line 'read.delim(')
    command -v Rscript >/dev/null || { echo "R is not installed: skipped"; exit 77; }
    got=$(Rscript -e "$line" -e 'cat(dim(survey), names(survey), survey$id[1], sum(is.na(survey)), "\n")' |
        sed 's/ *$//')
    check "$got" "$line"
    ;;
esac

"""What the side-by-side scripts share: the command line, pinning, the engine
through ctypes, the peers' packages, timing and the printed table.

A script runs both sides in one process on the same input:

    import peerbench
    run = peerbench.start("2-D FFT 1024 x 1024")   # before numpy is imported
    np = peerbench.peer("python3-numpy", "numpy")  # None when not installed
    ril = peerbench.Engine(run)
    ...
    t = peerbench.side_by_side(run, {"RIL": ril_fn, "numpy.fft.fft2": np_fn})
    peerbench.ratio("fft2", t, "RIL", "numpy.fft.fft2", "max rel. diff 3e-7")

start() sets the thread counts of the peers' libraries (OpenMP, BLAS) and of
the engine before anything loads them, so a script imports its peers only
after it.
"""

import argparse
import ctypes
import importlib
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(os.path.dirname(HERE))

# Where a build leaves libril.so, the bench build first.
LIBRARY_PLACES = ("build-bench/engine/libril.so", "build/engine/libril.so", "build/stage/libril.so")

THREAD_VARIABLES = ("OMP_NUM_THREADS", "OPENBLAS_NUM_THREADS", "MKL_NUM_THREADS", "RIL_THREADS")


def start(job, threads=1, argv=None):
    """Reads the common options, pins the process and sets the thread counts.
    Answers the options (an argparse namespace with .job added)."""
    parser = argparse.ArgumentParser(description=job)
    parser.add_argument("--cores", default=None,
                        help="cores to pin to, as taskset takes them: 0 or 0-3 or 0,2 (default: none)")
    parser.add_argument("--threads", type=int, default=threads,
                        help="threads of both sides (default %d)" % threads)
    parser.add_argument("--repeats", type=int, default=3, help="timed runs of each side (default 3)")
    parser.add_argument("--lib", default=os.environ.get("RIL_LIB"),
                        help="libril.so to use (default: $RIL_LIB, else the bench build, else build/)")
    parser.add_argument("--quick", action="store_true", help="a smaller input, to try the script")
    run = parser.parse_args(argv)
    run.job = job
    for name in THREAD_VARIABLES:
        os.environ[name] = str(run.threads)
    if run.cores:
        os.sched_setaffinity(0, parse_cores(run.cores))
    print("job: %s" % job)
    print("cores: %s, threads: %d, repeats: %d, load average: %s" % (
        run.cores or "any", run.threads, run.repeats, load_average()))
    sys.stdout.flush()
    return run


def parse_cores(text):
    cores = set()
    for part in text.split(","):
        first, _, last = part.partition("-")
        cores.update(range(int(first), int(last or first) + 1))
    return cores


def load_average():
    one, five, fifteen = os.getloadavg()
    return "%.1f %.1f %.1f" % (one, five, fifteen)


def debian_package_installed(package):
    try:
        out = subprocess.run(["dpkg-query", "-W", "-f=${Status}", package],
                             capture_output=True, text=True, check=False).stdout
    except OSError:
        return False
    return out.strip().endswith("installed") and "not-installed" not in out


def peer(package, module):
    """The peer's Python module when its Debian package is installed, else None
    (and a line saying so)."""
    if not debian_package_installed(package):
        print("peer %s: not run, Debian package %s is not installed" % (module, package))
        return None
    try:
        return importlib.import_module(module)
    except ImportError as e:
        print("peer %s: not run, %s is installed but does not import (%s); "
              "run the script with /usr/bin/python3" % (module, package, e))
        return None


def r_peer(package, library):
    """The Rscript program when R and the package's Debian package are
    installed, else None (and a line saying so)."""
    rscript = shutil.which("Rscript")
    if not rscript or not debian_package_installed(package):
        print("peer R %s: not run, Debian package %s is not installed" % (library, package))
        return None
    return rscript


def run_r(rscript, code):
    """Runs R code; answers its standard output. The code prints what the
    script needs (its own timings among them)."""
    done = subprocess.run([rscript, "--vanilla", "-e", code], capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError("Rscript failed: " + done.stderr[-2000:])
    return done.stdout


def timed(fn):
    """(seconds, result) of one call."""
    t0 = time.perf_counter()
    result = fn()
    return time.perf_counter() - t0, result


def side_by_side(run, sides, repeats=None):
    """Times each side run.repeats times, the sides taking turns, and answers
    {name: (median seconds, result of the last run)}. A side is a function of
    no arguments; when it has an attribute `prepare` (a function), that runs
    untimed before each timed call. None sides (a peer not installed) are
    skipped."""
    repeats = repeats or run.repeats
    times = {name: [] for name, fn in sides.items() if fn}
    results = {}
    for _ in range(repeats):
        for name in times:
            prepare = getattr(sides[name], "prepare", None)
            if prepare:
                prepare()
            seconds, results[name] = timed(sides[name])
            times[name].append(seconds)
    for name, values in times.items():
        print("  %-34s %s  median %s" % (name, " ".join(milliseconds(v) for v in values),
                                         milliseconds(statistics.median(values))))
    sys.stdout.flush()
    return {name: (statistics.median(values), results[name]) for name, values in times.items()}


def milliseconds(seconds):
    return "%9.3f ms" % (seconds * 1e3)


def ratio(label, medians, ours, theirs, agreement, scale=1.0):
    """Prints one result line: both medians (times scale, e.g. 1/epochs), the
    ratio theirs/ours and the agreement. Nothing when a side was not run."""
    if ours not in medians or theirs not in medians:
        return None
    a = medians[ours][0] * scale
    b = medians[theirs][0] * scale
    print("RESULT %s | %s %s | %s %s | peer/RIL %.2f | agreement: %s" % (
        label, ours, milliseconds(a).strip(), theirs, milliseconds(b).strip(), b / a, agreement))
    sys.stdout.flush()
    return b / a


def max_relative_difference(a, b):
    """max |a - b| over max |b|, for arrays of real or complex numbers."""
    import numpy
    a = numpy.asarray(a)
    b = numpy.asarray(b)
    scale = float(numpy.max(numpy.abs(b))) or 1.0
    return float(numpy.max(numpy.abs(a - b))) / scale


def rms_relative_difference(a, b):
    """rms |a - b| over rms |b|: the typical error, where the maximum is led
    by the largest values."""
    import numpy
    a = numpy.asarray(a)
    b = numpy.asarray(b)
    scale = float(numpy.sqrt(numpy.mean(numpy.abs(b) ** 2))) or 1.0
    return float(numpy.sqrt(numpy.mean(numpy.abs(a - b) ** 2))) / scale


# ---- The engine, through libril.so's exports --------------------------------

def library_path(run):
    if run.lib:
        return run.lib
    for place in LIBRARY_PLACES:
        path = os.path.join(TOP, place)
        if os.path.exists(path):
            return path
    sys.exit("no libril.so: build one (cmake --preset bench && cmake --build build-bench "
             "--target ril) or give --lib")


PRINT_FN = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_char_p)

TYPE_INT, TYPE_FLOAT, TYPE_STRING, TYPE_FRAME = 1, 2, 3, 4
USAGE_MATRIX = 150


class MatrixRecord(ctypes.Structure):
    """The record of a matrix entry, as the engine lays it out."""
    _fields_ = [("value_type", ctypes.c_int32), ("ndims", ctypes.c_int32),
                ("dims", ctypes.POINTER(ctypes.c_int32)), ("values", ctypes.c_void_p),
                ("layout", ctypes.c_int32)]


class EngineError(RuntimeError):
    pass


class Engine:
    """One name space of libril.so. Messages are kept in .messages (printed
    with print_messages=True); run() raises EngineError for a code other than
    0 unless the code is allowed."""

    def __init__(self, run, print_messages=False):
        self.path = library_path(run)
        self.lib = ctypes.CDLL(self.path)
        self.messages = []
        self.print_messages = print_messages
        self._print = PRINT_FN(self._message)  # kept: the engine holds the pointer
        lib = self.lib
        lib.RIL_set_print_gui_message(self._print)
        lib.RIL_set_prog_path(os.path.join(TOP, "package/").encode())
        self.root = ctypes.c_void_p()
        self.handle = ctypes.byref(self.root)
        self._check(lib.RIL_create_rootdir(self.handle), "RIL_create_rootdir")
        self._check(lib.RIL_init_sys_entry(self.handle), "RIL_init_sys_entry")
        lib.RIL_run_command.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_void_p,
                                        ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        lib.RIL_get_item.argtypes = [ctypes.c_void_p, ctypes.c_char_p] + [ctypes.c_void_p] * 4
        lib.RIL_insert_ffield.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_char_p,
                                          ctypes.c_int, ctypes.c_void_p]
        lib.RIL_insert_ifield.argtypes = lib.RIL_insert_ffield.argtypes
        lib.RIL_get_struct.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_void_p, ctypes.c_void_p]
        lib.RIL_get_nfields.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_void_p]
        lib.RIL_create_new_frame.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
        lib.RIL_get_fname.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int, ctypes.c_char_p]
        print("RIL: %s" % self.path)

    def _message(self, text):
        line = text.decode(errors="replace")
        self.messages.append(line)
        if self.print_messages:
            sys.stdout.write(line)
        return 0

    @staticmethod
    def _check(code, what):
        if code != 0:
            raise EngineError("%s answered %d" % (what, code))

    def run(self, line, allow=(0,)):
        """Runs a command line (no echo); answers its code."""
        code = self.lib.RIL_run_command(self.handle, line.encode(), None, None, 0, 0)
        if code not in allow:
            raise EngineError("%r answered %d; messages: %s" % (line, code, "".join(self.messages[-5:])))
        return code

    def drop(self, *paths):
        """Deletes entries that exist (a word's outputs before it runs again)."""
        for path in paths:
            if self.exists(path):
                self.run("rm -r %s" % path)

    def exists(self, path):
        t, u, n, d = (ctypes.c_int(0), ctypes.c_int(0), ctypes.c_int(0), ctypes.c_void_p())
        return self.lib.RIL_get_item(self.handle, path.encode(), ctypes.byref(t), ctypes.byref(u),
                                     ctypes.byref(n), ctypes.byref(d)) == 0

    def word(self, line, outputs=()):
        """A side for side_by_side that runs the line; the outputs of the run
        before are deleted untimed (its prepare step)."""
        def side():
            return self.run(line)
        side.prepare = lambda: self.drop(*outputs)
        return side

    def put_fields(self, frame, columns):
        """Makes the data frame with one field per (name, values) pair, in
        order: float32 arrays become float fields, int32 arrays int fields."""
        import numpy
        self.drop(frame)
        self._check(self.lib.RIL_create_new_frame(self.handle, frame.encode()), "RIL_create_new_frame")
        for name, values in columns:
            values = numpy.ascontiguousarray(values)
            if values.dtype == numpy.int32:
                insert = self.lib.RIL_insert_ifield
            else:
                values = numpy.ascontiguousarray(values, dtype=numpy.float32)
                insert = self.lib.RIL_insert_ffield
            self._check(insert(self.handle, frame.encode(), name.encode(), len(values),
                               values.ctypes.data), "inserting %s.%s" % (frame, name))

    def vector(self, path):
        """A copy of an int or float vector (a field, or a class of record
        numbers) as a numpy array."""
        import numpy
        t, u, n, d = (ctypes.c_int(0), ctypes.c_int(0), ctypes.c_int(0), ctypes.c_void_p())
        self._check(self.lib.RIL_get_item(self.handle, path.encode(), ctypes.byref(t), ctypes.byref(u),
                                          ctypes.byref(n), ctypes.byref(d)), "looking up " + path)
        if t.value not in (TYPE_INT, TYPE_FLOAT):
            raise EngineError("%s holds neither ints nor floats (type %d)" % (path, t.value))
        ctype = ctypes.c_int32 if t.value == TYPE_INT else ctypes.c_float
        if n.value == 0:
            return numpy.zeros(0, dtype=numpy.int32 if t.value == TYPE_INT else numpy.float32)
        block = ctypes.cast(d, ctypes.POINTER(ctype * n.value)).contents
        return numpy.array(block)

    def members(self, frame):
        """The member names of a frame (a data frame or class data), in order."""
        count = ctypes.c_int(0)
        self._check(self.lib.RIL_get_nfields(self.handle, frame.encode(), ctypes.byref(count)),
                    "counting the members of " + frame)
        names = []
        out = ctypes.create_string_buffer(256)
        for i in range(count.value):
            self._check(self.lib.RIL_get_fname(self.handle, frame.encode(), i, out), "naming a member")
            names.append(out.value.decode())
        return names

    def matrix(self, path):
        """A copy of a 2-D matrix entry (int or float, either layout) as a
        numpy array of rows."""
        import numpy
        usage, record = ctypes.c_int(USAGE_MATRIX), ctypes.c_void_p()
        self._check(self.lib.RIL_get_struct(self.handle, path.encode(), ctypes.byref(usage),
                                            ctypes.byref(record)), "looking up " + path)
        m = ctypes.cast(record, ctypes.POINTER(MatrixRecord)).contents
        if m.ndims != 2:
            raise EngineError("%s is not two-dimensional" % path)
        rows, columns = m.dims[0], m.dims[1]
        ctype, dtype = (ctypes.c_int32, numpy.int32) if m.value_type == 1 else (ctypes.c_float, numpy.float32)
        out = numpy.empty((rows, columns), dtype=dtype)
        if m.layout == 1:  # flat: one block in column order
            block = ctypes.cast(m.values, ctypes.POINTER(ctype * (rows * columns))).contents
            out[:] = numpy.array(block).reshape(columns, rows).T
            return out
        row_pointers = ctypes.cast(m.values, ctypes.POINTER(ctypes.c_void_p * rows)).contents
        for i, row in enumerate(row_pointers):
            out[i] = numpy.array(ctypes.cast(row, ctypes.POINTER(ctype * columns)).contents)
        return out

    def load_matrix(self, name, array):
        """Enters a 2-D float32 array as the float matrix name, through a
        matrix file (values written as %.9g: exact for float32)."""
        with tempfile.TemporaryDirectory(prefix="peerbench") as folder:
            path = os.path.join(folder, "m.txt")
            write_matrix_file(path, name, array)
            self.drop(name)
            self.run("loadm -in %s -out %s" % (path, name))


def write_matrix_file(path, name, array):
    """The engine's matrix text file of a 2-D array (float, or int32 as an int
    matrix)."""
    import numpy
    is_int = array.dtype == numpy.int32
    rows, columns = array.shape
    with open(path, "w") as out:
        out.write("ril_matrix\nname: %s\ntype: %d\nndims: 2\ndimensions: %d %d\n"
                  % (name, 1 if is_int else 2, rows, columns))
        form = "%d" if is_int else "%.9g"
        for row in array:
            out.write(" " + " ".join(form % v for v in row.tolist()) + "\n")

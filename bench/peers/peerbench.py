"""What the side-by-side scripts share: the command line, pinning, the engine
through ctypes, the peers' packages, timing and the printed table.

A script runs both sides in one process on the same input:

    import peerbench
    run = peerbench.start("2-D FFT 1024 x 1024")   # before numpy is imported
    np = peerbench.peer("python3-numpy", "numpy")  # None when not installed
    ril = peerbench.Engine(run)
    ...
    rilrun = peerbench.Rilrun(run, ril)              # the same engine as a user runs it
    t = peerbench.side_by_side(run, {"RIL": ril_fn, "RIL (rilrun)": rilrun_fn,
                                     "numpy.fft.fft2": np_fn})
    peerbench.ratio("fft2", t, "RIL", "numpy.fft.fft2", "max rel. diff 3e-7", agrees=True)

start() sets the thread counts of the peers' libraries (OpenMP, BLAS) and of
the engine before anything loads them, so a script imports its peers only
after it; it also puts the peers on OpenBLAS when it is installed (the
process starts itself again with OpenBLAS's folder first on the library
path), as a pip install of numpy would give them.
"""

import argparse
import ctypes
import importlib
import os
import resource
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

# Debian's BLAS builds: OpenBLAS (libopenblas0-pthread) and the reference
# BLAS and LAPACK (libblas3, liblapack3) that numpy and scipy get by default.
OPENBLAS_FOLDER = "/usr/lib/x86_64-linux-gnu/openblas-pthread"
REFERENCE_FOLDERS = ("/usr/lib/x86_64-linux-gnu/blas", "/usr/lib/x86_64-linux-gnu/lapack")
BLAS_CHOSEN = "PEERBENCH_BLAS"


def start(job, threads=1, argv=None):
    """Reads the common options, puts the peers on the BLAS asked for, pins
    the process and sets the thread counts. Answers the options (an argparse
    namespace with .job added)."""
    parser = argparse.ArgumentParser(description=job)
    parser.add_argument("--cores", default=None,
                        help="cores to pin to, as taskset takes them: 0 or 0-3 or 0,2 (default: none)")
    parser.add_argument("--threads", type=int, default=threads,
                        help="threads of both sides (default %d)" % threads)
    parser.add_argument("--repeats", type=int, default=5, help="timed runs of each side (default 5)")
    parser.add_argument("--warmup", type=int, default=2,
                        help="untimed runs of each side before the timed ones (default 2)")
    parser.add_argument("--blas", choices=("openblas", "reference", "system"),
                        default="openblas" if os.path.isdir(OPENBLAS_FOLDER) else "system",
                        help="the peers' BLAS: openblas (the default when libopenblas0-pthread is "
                             "installed), reference (Debian's libblas3), system (as the alternatives say)")
    parser.add_argument("--lib", default=os.environ.get("RIL_LIB"),
                        help="libril.so to use (default: $RIL_LIB, else the bench build, else build/)")
    parser.add_argument("--rilrun", default=os.environ.get("RIL_RUN"),
                        help="rilrun to use (default: $RIL_RUN, else the one of libril.so's build)")
    parser.add_argument("--quick", action="store_true", help="a smaller input, to try the script")
    parser.add_argument("--peers-as-engine", action="store_true",
                        help="the peers on the engine's vector path too, as on a processor that has no wider: "
                             "under RIL_SIMD=avx2 OpenBLAS's Haswell kernels and numpy without its AVX-512 loops, "
                             "under RIL_SIMD=scalar OpenBLAS's Nehalem kernels and numpy without AVX")
    run = parser.parse_args(argv)
    run.job = job
    if run.peers_as_engine:
        narrow_peers(simd_path())
    choose_blas(run.blas, argv, keep_coretype=run.peers_as_engine)
    if run.peers_as_engine:
        print("peers' vector path: %s (OPENBLAS_CORETYPE %s, NPY_DISABLE_CPU_FEATURES %s)" % (
            simd_path(), os.environ.get("OPENBLAS_CORETYPE", "not set"),
            os.environ.get("NPY_DISABLE_CPU_FEATURES", "not set")))
    for name in THREAD_VARIABLES:
        os.environ[name] = str(run.threads)
    if run.cores:
        os.sched_setaffinity(0, parse_cores(run.cores))
    print("job: %s" % job)
    print("cores: %s, threads: %d, warm-up runs: %d, timed runs: %d, load average: %s" % (
        run.cores or "any", run.threads, run.warmup, run.repeats, load_average()))
    print("engine's vector path: %s (RIL_SIMD %s)" % (simd_path(), os.environ.get("RIL_SIMD", "not set")))
    sys.stdout.flush()
    return run


# What the peers leave out on a narrower path: OpenBLAS's kernel for such a
# processor, numpy's loops built for wider instructions.
PEER_NARROWING = {
    "avx2": ("Haswell", "AVX512F AVX512CD AVX512_KNL AVX512_KNM AVX512_SKX AVX512_CLX AVX512_CNL AVX512_ICL"),
    "scalar": ("Nehalem", "AVX F16C FMA3 AVX2 AVX512F AVX512CD AVX512_KNL AVX512_KNM AVX512_SKX AVX512_CLX "
                          "AVX512_CNL AVX512_ICL"),
}


def narrow_peers(path):
    """Sets the environment that keeps OpenBLAS and numpy to the path (before
    either loads)."""
    if path in PEER_NARROWING:
        coretype, numpy_features = PEER_NARROWING[path]
        os.environ["OPENBLAS_CORETYPE"] = coretype
        os.environ["NPY_DISABLE_CPU_FEATURES"] = numpy_features


def choose_blas(blas, argv, keep_coretype=False):
    """Starts the script again with the chosen BLAS's folder first on the
    library path, before numpy loads one (argv None: the script's own
    arguments; a script that passes its own arguments is not started again).
    OPENBLAS_CORETYPE and OPENBLAS_L2_SIZE are dropped together for the
    OpenBLAS runs, so that OpenBLAS picks its kernel for this processor
    (unless keep_coretype: the peers kept to the engine's path); the result
    line names the kernel it picked."""
    if blas == "system" or os.environ.get(BLAS_CHOSEN) == blas or argv is not None:
        return
    folders = (OPENBLAS_FOLDER,) if blas == "openblas" else REFERENCE_FOLDERS
    env = dict(os.environ)
    env[BLAS_CHOSEN] = blas
    env["LD_LIBRARY_PATH"] = ":".join(folders + tuple(p for p in env.get("LD_LIBRARY_PATH", "").split(":") if p))
    if blas == "openblas" and not keep_coretype:
        env.pop("OPENBLAS_CORETYPE", None)
        env.pop("OPENBLAS_L2_SIZE", None)
    sys.stdout.flush()
    os.execve(sys.executable, [sys.executable] + sys.argv, env)


def blas_in_use():
    """The BLAS the process has loaded: OpenBLAS with its version and kernel,
    the reference BLAS, or none."""
    try:
        with open("/proc/self/maps") as maps:
            paths = {line.split()[-1] for line in maps if "blas" in line}
    except OSError:
        paths = set()
    if any("openblas" in p for p in paths):
        try:
            from threadpoolctl import threadpool_info
            for info in threadpool_info():
                if info.get("internal_api") == "openblas":
                    return "OpenBLAS %s (%s kernel, %s threads)" % (
                        info.get("version"), info.get("architecture"), info.get("num_threads"))
        except ImportError:
            pass
        return "OpenBLAS"
    if any("/blas/libblas" in p for p in paths):
        return "reference BLAS (libblas3)"
    return "no BLAS loaded"


SIMD_PATHS = ("scalar", "avx2", "avx512")


def simd_path():
    """The vector path the engine takes here, chosen as it chooses: the
    widest the processor has (avx512: AVX-512F; avx2: AVX2 and FMA; else
    scalar), or the narrower one RIL_SIMD names."""
    try:
        with open("/proc/cpuinfo") as info:
            flags = next((line.split(":", 1)[1].split() for line in info if line.startswith("flags")), [])
    except OSError:
        flags = []
    machine = 0
    if "avx2" in flags and "fma" in flags:
        machine = 2 if "avx512f" in flags else 1
    wanted = os.environ.get("RIL_SIMD", "").strip().lower()
    if wanted in SIMD_PATHS:
        return SIMD_PATHS[min(machine, SIMD_PATHS.index(wanted))]
    return SIMD_PATHS[machine]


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


def timed(fn, clock=time.process_time):
    """(seconds, result) of one call, in the processor seconds the clock
    counts: a busy machine that makes a side wait for the processor does
    not lengthen its time."""
    t0 = clock()
    result = fn()
    return clock() - t0, result


def side_by_side(run, sides, repeats=None, warmup=None):
    """Runs each side run.warmup times untimed, then times it run.repeats
    times, the sides taking turns throughout, and answers {name: (median
    seconds, result of the last run)}: medians of steady runs, after caches,
    page tables and the peers' lazy set-up are warm. Times are processor
    seconds: of this process, or of the process a side's `cpu_clock`
    attribute (a function answering seconds) counts, such as rilrun's. A side
    is a function of no arguments; when it has an attribute `prepare` (a
    function), that runs untimed before each call. None sides (a peer not
    installed) are skipped."""
    repeats = repeats or run.repeats
    warmup = run.warmup if warmup is None else warmup
    times = {name: [] for name, fn in sides.items() if fn}
    first = {}
    results = {}
    for turn in range(warmup + repeats):
        for name in times:
            prepare = getattr(sides[name], "prepare", None)
            if prepare:
                prepare()
            seconds, results[name] = timed(sides[name], getattr(sides[name], "cpu_clock", time.process_time))
            first.setdefault(name, seconds)
            if turn >= warmup:
                times[name].append(seconds)
    for name, values in times.items():
        print("  %-34s %s  median %s  (first run %s)" % (
            name, " ".join(milliseconds(v) for v in values), milliseconds(statistics.median(values)),
            milliseconds(first[name]).strip()))
        faults = getattr(sides[name], "faults", None)
        if faults:
            print("  %-34s page faults a run, first run first: %s" % ("", " ".join(str(f) for f in faults)))
    sys.stdout.flush()
    return {name: (statistics.median(values), results[name]) for name, values in times.items()}


def milliseconds(seconds):
    return "%9.3f ms" % (seconds * 1e3)


def ratio(label, medians, ours, theirs, agreement, agrees, scale=1.0, check="agreement"):
    """Prints one result line: the medians (times scale, e.g. 1/epochs) of
    the engine in this process, of the engine as rilrun runs it (the side
    named ours + " (rilrun)", when there is one) and of the peer, the ratios
    peer/RIL, the peer's BLAS and the agreement (named `check` on the line:
    "accuracy" where two methods are compared by their errors). When the
    results disagree (agrees false) no ratio is printed: a speed compared on
    different results says nothing. Nothing when a side was not run; answers
    the in-process ratio or None."""
    if ours not in medians or theirs not in medians:
        return None
    piped = ours + " (rilrun)"
    a = medians[ours][0] * scale
    b = medians[theirs][0] * scale
    c = medians[piped][0] * scale if piped in medians else None
    figures = "%s %s" % (ours, milliseconds(a).strip())
    if c is not None:
        figures += " | %s %s" % (piped, milliseconds(c).strip())
    figures += " | %s %s" % (theirs, milliseconds(b).strip())
    if agrees:
        ratios = "peer/RIL %.2f" % (b / a)
        if c is not None:
            ratios += ", peer/RIL in rilrun %.2f" % (b / c)
    else:
        ratios = "no ratio: the results disagree"
    print("RESULT %s | %s | %s | BLAS: %s | %s: %s" % (label, figures, ratios, blas_in_use(), check, agreement))
    sys.stdout.flush()
    return b / a if agrees else None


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
        self.inputs = []  # what Rilrun replays: ("frame", name, columns), ("matrix", name, array), ("line", line)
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

    def setup(self, line):
        """Runs a command line that makes an input; Rilrun runs it too."""
        self.inputs.append(("line", line, None))
        return self.run(line)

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
        self.inputs.append(("frame", frame, [(name, numpy.array(values)) for name, values in columns]))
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
        self.inputs.append(("matrix", name, array))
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


def write_tab_file(path, columns):
    """Tab text of (name, values) columns that the engine's `load` reads
    back as they are: ints as digits, floats with %.9g (exact for float32)
    and always with a point or an exponent, so a float column never reads as
    ints."""
    import numpy
    texts = []
    for name, values in columns:
        if values.dtype == numpy.int32:
            texts.append([str(int(v)) for v in values.tolist()])
        else:
            column = []
            for v in numpy.asarray(values, dtype=numpy.float32).tolist():
                t = "%.9g" % v
                column.append(t if ("." in t or "e" in t or "n" in t) else t + ".0")
            texts.append(column)
    with open(path, "w") as out:
        out.write("\t".join(name for name, _ in columns) + "\n")
        for row in zip(*texts):
            out.write("\t".join(row) + "\n")


# ---- Processor seconds of another process -----------------------------------

def process_cpu_seconds(pid):
    """Processor seconds a running process has used so far, all its threads:
    the scheduler's count in nanoseconds for each thread alive (its
    schedstat), plus what the threads that have ended used, which only the
    process's totals in clock ticks still hold (a word's worker threads end
    with the word)."""
    ticks = os.sysconf("SC_CLK_TCK")
    alive_ns = 0
    alive_ticks = 0
    alive = 0
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/schedstat" % (pid, task)) as stat:
                ns = int(stat.read().split()[0])
            used = stat_ticks("/proc/%d/task/%s/stat" % (pid, task))
        except OSError:  # ended while being read: counted in the totals below
            continue
        alive_ns += ns
        alive_ticks += used
        alive += 1
    # The totals and each thread's ticks are rounded apart: up to a tick a
    # thread alive is rounding, not a thread that ended.
    ended_ticks = stat_ticks("/proc/%d/stat" % pid) - alive_ticks
    if ended_ticks <= alive:
        ended_ticks = 0
    return alive_ns / 1e9 + ended_ticks / ticks


def stat_ticks(path):
    """User and system clock ticks in a /proc stat file."""
    with open(path) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def children_cpu_seconds():
    """Processor seconds of this process's children that have ended and been
    waited for, all their threads: a clock for a side that runs a program to
    its end."""
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


# ---- The engine as a user runs it: rilrun through a pipe -------------------

def rilrun_path(run, library):
    if run.rilrun:
        return run.rilrun
    build = os.path.dirname(os.path.dirname(os.path.abspath(library)))
    path = os.path.join(build, "tools", "rilrun", "rilrun")
    return path if os.path.exists(path) else None


class Rilrun:
    """A long-running rilrun fed through a pipe, as a user runs the engine:
    its own process, its own heap and the program's own start-up. It gets the
    inputs the Engine was given (frames through tab text, matrices through
    matrix files, set-up lines as they were run), checked to read back
    identically. A line is timed from writing it to rilrun's answer (an echo
    after it). None sides when there is no rilrun (see .missing)."""

    MARK = "@@peerbench@@"

    def __init__(self, run, engine):
        self.path = rilrun_path(run, engine.path)
        self.process = None
        self.folder = None
        if not self.path:
            print("RIL in rilrun: not run, no rilrun beside %s (give --rilrun)" % engine.path)
            return
        env = dict(os.environ)
        env["LD_LIBRARY_PATH"] = os.path.dirname(os.path.abspath(engine.path)) + (
            ":" + env["LD_LIBRARY_PATH"] if env.get("LD_LIBRARY_PATH") else "")
        self.process = subprocess.Popen([self.path, "-H", os.path.join(TOP, "package")], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, bufsize=1,
                                        env=env)
        self.folder = tempfile.mkdtemp(prefix="peerbench-rilrun")
        same = True
        for number, (kind, name, data) in enumerate(engine.inputs):
            if kind == "line":
                self.run(name)
                continue
            path = os.path.join(self.folder, "input%d.txt" % number)
            if kind == "matrix":
                write_matrix_file(path, name, data)
                self.run("rm -r %s" % name, allow=None)
                self.run("loadm -in %s -out %s" % (path, name))
                continue
            write_tab_file(path, data)
            self.run("rm -r %s" % name, allow=None)
            self.run("load %s -n %s" % (path, name))
            same = same and self._reads_back(engine, path, data)
        print("RIL in rilrun: %s, its inputs read back identically: %s" % (self.path, same))
        if not same:
            raise EngineError("rilrun's inputs differ from the engine's")

    @staticmethod
    def _reads_back(engine, path, columns):
        import numpy
        engine.drop("peerbench_check")
        engine.run("load %s -n peerbench_check" % path)
        same = engine.members("peerbench_check") == [name for name, _ in columns]
        for name, values in columns:
            same = same and numpy.array_equal(engine.vector("peerbench_check." + name),
                                              numpy.asarray(values, dtype=engine.vector("peerbench_check." + name).dtype))
            same = same and (values.dtype == numpy.int32) == (engine.vector("peerbench_check." + name).dtype == numpy.int32)
        engine.drop("peerbench_check")
        return bool(same)

    def run(self, line, allow=(0,)):
        """Runs a line; answers its output lines. Raises EngineError for a
        result code not allowed (allow None: any)."""
        self.process.stdin.write(line + "\necho " + self.MARK + "\n")
        self.process.stdin.flush()
        out = []
        while True:
            text = self.process.stdout.readline()
            if not text:
                raise EngineError("rilrun ended at %r: %s" % (line, "".join(out[-5:])))
            if text.strip() == self.MARK:
                break
            out.append(text)
        # An error shows as "Returned error N: ..." (with its detail line),
        # or as "rc N" for a result not reported that way.
        codes = [int(t.split()[1]) for t in out if t.startswith("rc ") and len(t.split()) == 2]
        codes += [int(t.split()[2].rstrip(":")) for t in out if t.strip().startswith("Returned error ")]
        if allow is not None and any(code not in allow for code in codes):
            raise EngineError("rilrun: %r answered %s: %s" % (line, codes, "".join(out[-5:])))
        return out

    def word(self, line, outputs=()):
        """A side for side_by_side, as Engine.word: the outputs of the run
        before are removed untimed; `line` may be a list of lines, run in
        turn. None when there is no rilrun."""
        if not self.process:
            return None
        lines = [line] if isinstance(line, str) else list(line)

        def side():
            before = self.minor_faults()
            out = [self.run(one) for one in lines]
            side.faults.append(self.minor_faults() - before)
            return out
        side.faults = []
        side.cpu_clock = self.cpu_seconds

        def prepare():
            for path in outputs:
                self.run("rm -r %s" % path, allow=None)
        side.prepare = prepare
        return side

    def cpu_seconds(self):
        """Processor seconds rilrun ran so far, all its threads."""
        return process_cpu_seconds(self.process.pid)

    def minor_faults(self):
        """Page faults rilrun took so far that mapped fresh memory (minor)."""
        with open("/proc/%d/stat" % self.process.pid) as stat:
            return int(stat.read().rsplit(")", 1)[1].split()[7])

    def close(self):
        if self.process:
            self.process.stdin.close()
            self.process.wait()
            self.process = None
        if self.folder:
            shutil.rmtree(self.folder, ignore_errors=True)
            self.folder = None

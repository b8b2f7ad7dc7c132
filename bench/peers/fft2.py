#!/usr/bin/python3
"""2-D Fourier transform of a 1024 x 1024 grey image: `fft2` from the loaded
matrix to its output frame, against numpy.fft.fft2 (complex128) and
scipy.fft.fft2 on complex64 input, each from the same array to its result."""

import peerbench

run = peerbench.start("2-D FFT 1024 x 1024 (fft2)")
np = peerbench.peer("python3-numpy", "numpy")
if np is None:
    raise SystemExit("numpy makes the input; nothing run")
scipy_fft = peerbench.peer("python3-scipy", "scipy.fft")

side = 256 if run.quick else 1024
image = np.random.default_rng(1).integers(0, 256, size=(side, side)).astype(np.float32)

ril = peerbench.Engine(run)
ril.load_matrix("S.real", image)
cells = float(side * side)

sides = {
    "RIL fft2": ril.word("fft2 -in S -out T", ["T"]),
    "numpy.fft.fft2": lambda: np.fft.fft2(image),
    "scipy.fft.fft2 complex64": (lambda: scipy_fft.fft2(image.astype(np.complex64))) if scipy_fft else None,
}
medians = peerbench.side_by_side(run, sides)

# The word divides the forward transform by the number of cells.
ours = (ril.matrix("T.real").astype(np.float64) + 1j * ril.matrix("T.imag")) * cells
reference = medians["numpy.fft.fft2"][1]


def agreement(theirs):
    return "max |diff| / max |X| = %.1e, rms |diff| / rms |X| = %.1e" % (
        peerbench.max_relative_difference(ours, theirs), peerbench.rms_relative_difference(ours, theirs))


peerbench.ratio("fft2", medians, "RIL fft2", "numpy.fft.fft2", agreement(reference))
if scipy_fft:
    peerbench.ratio("fft2", medians, "RIL fft2", "scipy.fft.fft2 complex64",
                    agreement(medians["scipy.fft.fft2 complex64"][1]))

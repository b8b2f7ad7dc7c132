#!/usr/bin/python3
"""2-D Fourier transform of grey images of 256 x 256 to 4096 x 4096:
`fft2` from the loaded matrix to its output frame, in this process (libril.so
through ctypes) and as a user runs it (a long-running rilrun fed through a
pipe, the previous output removed before each call as a user would), against
numpy.fft.fft2 (complex128) and scipy.fft.fft2 (complex64), each called as a
user calls it on the same float32 image, from that array to its result.
The engine's word runs on the frame of the image alone and on the frame the
help's path makes (loadimg, cnvimg -gray, convmatrix: the image and an
imaginary part of zeros). Every side is warmed up before the timed runs."""

import peerbench

run = peerbench.start("2-D FFT 256 x 256 to 4096 x 4096 (fft2)")
np = peerbench.peer("python3-numpy", "numpy")
if np is None:
    raise SystemExit("numpy makes the input; nothing run")
scipy_fft = peerbench.peer("python3-scipy", "scipy.fft")

ril = peerbench.Engine(run)
for side in ((256,) if run.quick else (256, 512, 1024, 2048, 4096)):
    image = np.random.default_rng(side).integers(0, 256, size=(side, side)).astype(np.float32)
    ril.inputs.clear()
    ril.load_matrix("S.real", image)
    ril.load_matrix("Z.real", image)
    ril.load_matrix("Z.imag", np.zeros_like(image))
    rilrun = peerbench.Rilrun(run, ril)
    cells = float(side * side)

    print("%d x %d:" % (side, side))
    medians = peerbench.side_by_side(run, {
        "RIL fft2": ril.word("fft2 -in S -out T", ["T"]),
        "RIL fft2 (rilrun)": rilrun.word("fft2 -in S -out T", ["T"]),
        "RIL fft2, imag of zeros": ril.word("fft2 -in Z -out U", ["U"]),
        "numpy.fft.fft2": lambda: np.fft.fft2(image),
        "scipy.fft.fft2": (lambda: scipy_fft.fft2(image)) if scipy_fft else None,
    })
    rilrun.close()

    # The word divides the forward transform by the number of cells.
    ours = (ril.matrix("T.real").astype(np.float64) + 1j * ril.matrix("T.imag")) * cells
    zeros = (ril.matrix("U.real").astype(np.float64) + 1j * ril.matrix("U.imag")) * cells
    reference = medians["numpy.fft.fft2"][1]

    def agreement(theirs, ours=ours):
        largest = peerbench.max_relative_difference(ours, theirs)
        typical = peerbench.rms_relative_difference(ours, theirs)
        # Float values from double butterflies: a few float roundings of the
        # largest value at most.
        return ("max |diff| / max |X| = %.1e, rms |diff| / rms |X| = %.1e" % (largest, typical),
                largest < 1e-5 and typical < 1e-5)

    label = "fft2 %dx%d" % (side, side)
    text, agrees = agreement(reference)
    peerbench.ratio(label, medians, "RIL fft2", "numpy.fft.fft2", text, agrees)
    if scipy_fft:
        text, agrees = agreement(medians["scipy.fft.fft2"][1])
        peerbench.ratio(label, medians, "RIL fft2", "scipy.fft.fft2", text, agrees)
        text, agrees = agreement(medians["scipy.fft.fft2"][1], zeros)
        peerbench.ratio(label + " imag of zeros", medians, "RIL fft2, imag of zeros", "scipy.fft.fft2", text, agrees)
    ril.drop("S", "T", "Z", "U")

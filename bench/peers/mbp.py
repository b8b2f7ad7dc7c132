#!/usr/bin/python3
"""Perceptron epochs, 20 full-batch epochs of two networks of sigmoid
neurons and one linear output: 1000 records through 10-20-1 and 10^4
records through 50-100-1. `mbp` (batch back-propagation with momentum)
against scikit-learn's MLPRegressor with SGD on the whole set as one batch,
per epoch. The wide network is trained with three steps, -bs 0.1, 0.2 and
0.5: at 0.5 its hidden neurons saturate (net inputs far below 0, outputs
and gradients in the float's subnormal range unless flushed), the same
work, which should take the same time; the last lines give each step's
epoch over the smallest step's.

The same network on both sides: the engine draws the weights (an mbp run
with -bs 0 stores them unchanged), scikit-learn starts from them. mbp's
step D = -bs G + mom D' is applied as W += bs D, which is SGD with momentum
mom and learning rate bs^2; both take the gradient of half the mean squared
error. The agreement is the largest weight difference after the epochs.

The engine's vector path (printed first) is the widest the processor has,
or the narrower one RIL_SIMD names: RIL_SIMD=avx2 bench/peers/mbp.py times
the AVX2 path on a machine with AVX-512, and with --peers-as-engine
scikit-learn's BLAS and numpy keep to AVX2 too, as on a processor without
AVX-512."""

import warnings

import peerbench

run = peerbench.start("perceptron epochs 1000 x 10-20-1 and 10^4 x 50-100-1 (mbp)")
np = peerbench.peer("python3-numpy", "numpy")
if np is None:
    raise SystemExit("numpy makes the input; nothing run")
network = peerbench.peer("python3-sklearn", "sklearn.neural_network")

epochs = 20
mom = 0.9
# (records, inputs, hidden, learning steps bs): the wider net takes smaller
# steps, as its output sums five times the terms; 0.5 saturates it.
cases = [(1000, 10, 20, (0.5,)), (10000, 50, 100, (0.1, 0.2, 0.5))]
if run.quick:
    cases = [(200, 10, 20, (0.5,)), (1000, 50, 100, (0.1, 0.5))]

ril = peerbench.Engine(run)


def make_network(records, inputs, hidden, steps):
    """The records in the engine and the network's first weights; answers
    the functions that time the epochs at each step (rilrun started by
    then)."""
    rng = np.random.default_rng(5)
    x = rng.uniform(-1.0, 1.0, size=(records, inputs)).astype(np.float32)
    y = (np.sin(x[:, 0] * 2.0) + x[:, 1] * x[:, 2] + 0.1 * rng.normal(size=records)).astype(np.float32)
    di, do = "di%d" % inputs, "do%d" % inputs
    ril.put_fields(di, [("x%d" % f, x[:, f]) for f in range(inputs)])
    ril.put_fields(do, [("y", y)])
    shape = "-net 2 %d 1 -types s l" % hidden
    ril.run("srand 7")
    ril.drop("start")
    ril.run("mbp -di %s -do %s %s -nout start -em 1 -bs 0" % (di, do, shape))
    w0 = ril.vector("start.Weights0").reshape(hidden, inputs + 1)
    w1 = ril.vector("start.Weights1").reshape(1, hidden + 1)

    def timing(bs):
        line = "mbp -di %s -do %s %s -nout net -em %d -bs %g -mom %g" % (di, do, shape, epochs, bs, mom)
        return lambda rilrun: time_network(rilrun, records, inputs, hidden, bs, x, y, w0, w1, line)
    return [timing(bs) for bs in steps]


def time_network(rilrun, records, inputs, hidden, bs, x, y, w0, w1, line):
    def ril_mbp():
        ril.drop("net")
        ril.run("srand 7")
        ril.run(line)

    def sklearn_mbp():
        model = network.MLPRegressor(hidden_layer_sizes=(hidden,), activation="logistic", solver="sgd",
                                     batch_size=records, learning_rate_init=bs * bs, momentum=mom,
                                     nesterovs_momentum=False, alpha=0.0, shuffle=False, max_iter=epochs,
                                     tol=0.0, n_iter_no_change=epochs + 1, warm_start=True)
        with warnings.catch_warnings():
            warnings.simplefilter("ignore")
            model.partial_fit(x[:2], y[:2])  # makes the arrays; the engine's start replaces them
            model.coefs_ = [w0[:, :inputs].T.copy(), w1[:, :hidden].T.copy()]
            model.intercepts_ = [w0[:, inputs].copy(), w1[:, hidden].copy()]
            model.fit(x, y)
        return model

    print("%d records, %d-%d-1, %d epochs, -bs %g -mom %g" % (records, inputs, hidden, epochs, bs, mom))
    medians = peerbench.side_by_side(run, {
        "RIL mbp": ril_mbp,
        "RIL mbp (rilrun)": rilrun.word(["srand 7", line], ["net"]),
        "sklearn MLPRegressor sgd": sklearn_mbp if network else None,
    })
    steps_timed.append(((records, inputs, hidden), bs, medians))
    if not network:
        return
    model = medians["sklearn MLPRegressor sgd"][1]
    ours = np.concatenate([ril.vector("net.Weights0"), ril.vector("net.Weights1")])
    theirs = np.concatenate([np.column_stack([model.coefs_[0].T, model.intercepts_[0]]).ravel(),
                             np.column_stack([model.coefs_[1].T, model.intercepts_[1]]).ravel()])
    apart = float(np.max(np.abs(ours - theirs)))
    agreement = "after %d epochs weights max |diff| %.1e (largest |w| %.2f), sklearn epochs %d" % (
        epochs, apart, float(np.max(np.abs(theirs))), model.n_iter_ - 1)
    # Float against double epochs from the same weights: a few float roundings.
    agrees = apart < 1e-4 * max(1.0, float(np.max(np.abs(theirs))))
    peerbench.ratio("mbp epoch %d x %d-%d-1 -bs %g (%s path)" % (records, inputs, hidden, bs, peerbench.simd_path()),
                    medians, "RIL mbp", "sklearn MLPRegressor sgd", agreement, agrees, scale=1.0 / epochs)


def print_step_ratios():
    """Each step's epoch over the smallest step's, side by side."""
    smallest = {}
    for shape, bs, medians in steps_timed:
        if shape not in smallest:
            smallest[shape] = (bs, medians)
            continue
        first_bs, first = smallest[shape]
        parts = ["%s %.2f" % (name, medians[name][0] / first[name][0]) for name in medians if name in first]
        print("STEPS mbp epoch %d x %d-%d-1 (%s path), -bs %g over -bs %g: %s" % (
            shape[0], shape[1], shape[2], peerbench.simd_path(), bs, first_bs, ", ".join(parts)))


steps_timed = []
timings = [time_one for case in cases for time_one in make_network(*case)]
rilrun = peerbench.Rilrun(run, ril)
for time_one in timings:
    time_one(rilrun)
rilrun.close()
print_step_ratios()

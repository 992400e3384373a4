"""The values of a design sweep's rows with numpy, for a whole batch of designs at once:
the cut-offs f3B and f3S of the misc window's search where they are half-power points,
the usable cut-off and the dip below 0 dB above it, the passband ripple above 0 dB,
the largest vent air speed or PR excursion at the drive, the maximum SPL at 40 Hz
limited by PE and by the peak excursion reaching xmax, and the vent length."""

import numpy as np

import box_model as model

MAX_SPL_FREQUENCY = 40.0  # Hz


def squared_magnitude_in_x2(p):
    """|p(jx)|² as coefficients of a polynomial in x² (highest power first)."""
    n = len(p)
    q = []
    for m in range(n):
        total = 0.0
        for k in range(1, m + 1):
            if m + k < n:
                term = p[m - k] * p[m + k]
                total = total - term if k % 2 == 1 else total + term
        q.append(p[m] * p[m] + 2.0 * total)
    return q


def _real_horner(q, u):
    v = 0.0
    for c in q:
        v = v * u + c
    return v


def _half_power(p, with_eq):
    """g(x): positive below the −3 dB frequency, zero at it."""
    D2 = squared_magnitude_in_x2(p["D"])
    E2 = squared_magnitude_in_x2(p["E"])
    N2 = squared_magnitude_in_x2(p["N"][:3])

    def g(x):
        u = x * x
        u3 = u * u * u
        if with_eq:
            return _real_horner(D2, u) * _real_horner(E2, u) - 2.0 * u3 * u3 * _real_horner(N2, u)
        return _real_horner(D2, u) - 2.0 * u3 * _real_horner(N2, u)
    return g


def find_f3(p, with_eq, count):
    """(x, valid) of every design: steps of 0.1 from 0.3 to a sign change or past 8, then
    at most 15 Newton passes; valid when the passes settled on a positive number."""
    g = _half_power(p, with_eq)
    x = np.full(count, 0.3)
    g0 = g(x)
    stepping = np.ones(count, dtype=bool)
    while stepping.any():
        x = np.where(stepping, x + 0.1, x)
        stepping &= ~((g(x) * g0 < 0.0) | (x > 8.0))
    converged = np.zeros(count, dtype=bool)
    for _ in range(15):
        y = g(x)
        converged |= np.abs(y) < 1e-5
        delta = -y / ((g(x + 0.0005) - g(x - 0.0005)) / 0.001)
        x = np.where(converged, x, x + delta)
        converged |= np.abs(delta) < 1e-5
    return x, converged & np.isfinite(x) & (x > 0.0)


def _power_response(p, x, with_eq):
    """|N/D|² at x = f/fS, times |H|² with the equalizer."""
    u = x * x
    u3 = u * u * u
    level = u3 * _real_horner(squared_magnitude_in_x2(p["N"][:3]), u)
    if with_eq:
        level = level * (u3 / _real_horner(squared_magnitude_in_x2(p["E"]), u))
    return level / _real_horner(squared_magnitude_in_x2(p["D"]), u)


def _at_half_power(p, x, with_eq):
    """Whether the response at x is within 0.1 dB of half power: a search that settled
    elsewhere (near x = 0, where its function vanishes too) found no cut-off."""
    level = 10.0 * np.log10(_power_response(p, x, with_eq))
    return np.abs(level - 10.0 * np.log10(0.5)) <= 0.1


def cut_offs(flat):
    """The misc window's (f3B, f3S, valid) of designs given as flat columns."""
    p = model.polynomials(flat)
    fS = flat["fS"]
    count = fS.size
    xB, validB = find_f3(p, False, count)
    has_eq = flat["EqOrder"] != 0
    xS, validS = find_f3(p, True, count)
    f3B = xB * fS
    f3S = np.where(has_eq, xS * fS, f3B)
    valid = np.where(has_eq, validB & validS, validB)
    valid &= np.isfinite(f3B) & np.isfinite(f3S) & (f3B > 0.0) & (f3S > 0.0)
    return f3B, f3S, valid


def usable_cut_offs(flat):
    """The usable cut-off of each design's system response (with the equalizer where it
    has one) and the grid index its band starts at: the lowest grid point from which the
    response stays at or above half power up to 400 Hz, from the top of the grid down,
    then the window's Newton passes from that point, or the bracket below it halved
    where they leave it; the grid's first frequency when the whole grid is above, NaN
    when its top is below."""
    p = model.polynomials(flat)
    fS = flat["fS"]
    count = fS.size
    has_eq = flat["EqOrder"] != 0
    g_box, g_eq = _half_power(p, False), _half_power(p, True)

    def g(x):
        return np.where(has_eq, g_eq(x), g_box(x))

    f = model.grid()
    n = f.size
    first = np.full(count, n)
    scanning = np.ones(count, dtype=bool)
    for k in range(n - 1, -1, -1):
        at_or_above = g(f[k] / fS) <= 0.0
        first = np.where(scanning & at_or_above, k, first)
        scanning &= at_or_above
    refine = (first > 0) & (first < n)
    hi = f[np.minimum(first, n - 1)] / fS
    lo = f[np.clip(first - 1, 0, n - 1)] / fS
    x = hi.copy()
    running = refine.copy()
    converged = np.zeros(count, dtype=bool)
    for _ in range(15):
        y = g(x)
        small = running & (np.abs(y) < 1e-5)
        converged |= small
        running &= ~small
        delta = -y / ((g(x + 0.0005) - g(x - 0.0005)) / 0.001)
        x = np.where(running, x + delta, x)
        settled = running & (np.abs(delta) < 1e-5)
        converged |= settled
        running &= ~settled
    halve = refine & ~(converged & (x >= lo) & (x <= hi))
    below, above = lo.copy(), hi.copy()
    for _ in range(64):
        active = halve & (above - below >= 1e-5)
        if not active.any():
            break
        middle = 0.5 * (below + above)
        at_or_above = g(middle) <= 0.0
        above = np.where(active & at_or_above, middle, above)
        below = np.where(active & ~at_or_above, middle, below)
    x = np.where(halve, above, x)
    usable = np.where(first == 0, f[0], np.where(first == n, np.nan, x * fS))
    return usable, first


def _flat(s):
    return {k: v.ravel() for k, v in s.items()}


def rows(designs, air, watts):
    """The row values of a batch of designs (columns of shape (designs, 1), their tunings
    already following the box window's rule), as arrays of shape (designs,)."""
    with np.errstate(all="ignore"):
        flat = _flat(designs)
        f3B, f3S, valid = cut_offs(flat)
        p = model.polynomials(flat)
        has_eq = flat["EqOrder"] != 0
        valid &= _at_half_power(p, f3B / flat["fS"], False)
        valid &= ~has_eq | _at_half_power(p, f3S / flat["fS"], True)

        # The system level and the vent or PR output on the grid, and both at 40 Hz.
        p = model.polynomials(designs)
        excursion, displacement, pressure = model.per_volt(designs, air)
        f = np.append(model.grid(), MAX_SPL_FREQUENCY)
        x = f / designs["fS"]
        jx = 1j * x
        D = model.horner(p["D"], jx)
        H = np.where(designs["EqOrder"] == 0, 1.0, -1j * x ** 3 / model.horner(p["E"], jx))
        S = np.abs(model.horner(p["N"], jx) / D * H)
        U = 2.0 * np.pi * designs["fS"] * displacement * np.abs(model.horner(p["V"], jx) / D * H)
        vented = designs["BoxType"] == 1
        output = np.where(vented,
                          100.0 * U / (np.pi * designs["VentDiameter"] ** 2 / 40000.0) / air[1],
                          1000.0 * U / (2.0 * np.pi * f * designs["PRArea"] / 10000.0))
        V = np.sqrt(watts * flat["RE"])
        spl = 20.0 * np.log10(S[:, -1] * pressure.ravel() / model.REFERENCE_PRESSURE)
        cone = 1000.0 * excursion.ravel() * np.abs(model.horner(p["X"], jx[:, -1:]) / D[:, -1:]
                                                    * H[:, -1:]).ravel()
        thermal = spl + 20.0 * np.log10(np.sqrt(flat["PE"] * flat["RE"]))
        # xmax is a peak excursion, the cone curve an RMS one: √2 times it is the peak.
        limited = spl + 20.0 * np.log10(flat["xmax"] / (np.sqrt(2.0) * cone))
        radius = flat["VentDiameter"] / 2.0
        c = air[1]
        # The dip: the lowest system level from the usable band's first grid point up.
        usable, first = usable_cut_offs(flat)
        levels = 20.0 * np.log10(S[:, :-1])
        in_band = np.arange(levels.shape[1])[None, :] >= first[:, None]
        lowest = np.where(in_band, levels, np.inf).min(axis=1)
        dip = np.where(first < levels.shape[1], 0.0 - np.minimum(0.0, lowest), np.nan)
        return dict(
            f3B=np.where(valid, f3B, np.nan), f3S=np.where(valid, f3S, np.nan),
            usableF3=usable, dip=dip,
            ripple=np.maximum(0.0, 20.0 * np.log10(S[:, :-1].max(axis=1))),
            output=output[:, :-1].max(axis=1) * V,
            maxSpl=np.minimum(thermal, limited),
            ventLength=np.where(vented.ravel(),
                                5.0 * c * c * radius * radius
                                / (2.0 * np.pi * flat["fB"] ** 2 * flat["VB"]) - 1.463 * radius,
                                np.nan))


# The designs of the sweep benchmark's peer, as `vortamen sweep` options.
VENTED_VB = "10:59.5:0.5"
VENTED_FB = "20:59.6:0.4"


def vented_designs():
    """10 000 vented designs over the ranges of the sweep benchmark's million: the default
    driver and losses, VB from 10 l in steps of 0.5 l and fB from 20 Hz in steps of 0.4 Hz
    (100 values each, VB varying slowest), each value the decimal number the range names."""
    base = model.default_system()
    base["BoxType"] = 1
    vb = (100.0 + 5.0 * np.arange(100)) / 10.0
    fb = (200.0 + 4.0 * np.arange(100)) / 10.0
    VB, FB = np.meshgrid(vb, fb, indexing="ij")
    designs = {k: np.full((VB.size, 1), float(v)) for k, v in base.items()}
    designs["VB"] = VB.reshape(-1, 1)
    designs["fB"] = FB.reshape(-1, 1)
    designs["fP"] = designs["fB"] / np.sqrt(1.0 + designs["VP"] / designs["VB"])
    return designs

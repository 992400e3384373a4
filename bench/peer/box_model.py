"""The closed, vented and passive-radiator box model written with numpy.

The same curves as vortamen's EvaluateSystem (the box, equalizer and system
responses, the impedance, and per volt the SPL, the cone excursion and the
vent air speed or PR excursion) at the 65 grid frequencies, written the way
numpy is at its best: complex128 arrays and whole-array operations. One
code path serves one system (scalar inputs, arrays of 65 points) and a batch
(inputs of shape (systems, 1), arrays of shape (systems, 65)).

The arithmetic is numpy's own (complex division, hypot for magnitudes), so
the curves agree with the program's to rounding, not bit for bit; check.py
measures by how much.
"""

import numpy as np

LOSSLESS = 99999.0
REFERENCE_PRESSURE = 2e-5  # 20 µPa
FIELDS = ("RE", "fS", "VAS", "QES", "QMS", "SD", "PE", "xmax", "BoxType", "QAS", "QLS",
          "QPS", "VB", "fB", "fP", "VP", "PRArea", "VentDiameter", "EqOrder", "Cr1", "Cr2",
          "Dmp")
CURVES = ("box magnitude", "box phase", "equalizer magnitude", "equalizer phase",
          "system magnitude", "system phase", "impedance magnitude", "impedance phase",
          "SPL per volt", "cone excursion per volt", "vent or PR per volt")


def grid():
    """The 65 frequencies: 10 Hz, each point 40^(1/64) times the one before, 400 Hz last."""
    f = np.empty(65)
    step = 40.0 ** (1.0 / 64.0)
    f[0] = 10.0
    for k in range(1, 64):
        f[k] = f[k - 1] * step
    f[64] = 400.0
    return f


def default_system():
    """The program's built-in system: the default driver in a PR box, no equalizer."""
    return dict(RE=6.0, fS=40.0, VAS=28.3, QES=0.399, QMS=9.35, SD=220.0, PE=80.0, xmax=4.0,
                BoxType=0, QAS=28.0, QLS=14.0, QPS=28.0, VB=20.01, fB=40.0, fP=25.74, VP=28.3,
                PRArea=220.0, VentDiameter=7.62, EqOrder=0, Cr1=20.0, Cr2=20.0, Dmp=1.0)


def equalized_system():
    """The benchmark's system: the default PR box with a third-order equalizer."""
    s = default_system()
    s.update(EqOrder=3, Cr1=25.0, Cr2=30.0, Dmp=1.0)
    return s


def default_air():
    """21 °C and 750 mm Hg: (air density kg/m³, speed of sound m/s)."""
    T, P = 21.0, 0.75
    return 352.17 * (P / 0.76) / (T + 273.0), 331.4 * np.sqrt(1.0 + T / 273.0)


def one(system):
    """One system as the model takes it: numpy scalars, so a zero divides as numpy does."""
    return {k: np.float64(system[k]) for k in FIELDS}


def batch(systems):
    """A list of systems as one system of columns, each of shape (len, 1)."""
    return {k: np.array([float(s[k]) for s in systems]).reshape(-1, 1) for k in FIELDS}


def per_volt(s, air):
    """(excursion m/V, displacement m³/V, pressure Pa/V) of the driver."""
    rho, c = air
    omega = 2.0 * np.pi * s["fS"]
    vas = s["VAS"] / 1000.0
    sd = s["SD"] / 10000.0
    cms = vas / (rho * c * c * sd * sd)
    mms = 1.0 / (cms * omega * omega)
    bl = np.sqrt(omega * mms * s["RE"] / s["QES"])
    excursion = cms * bl / s["RE"]
    displacement = cms * bl * sd / s["RE"]
    pressure = rho * sd * bl * cms * omega * omega / (2.0 * np.pi * s["RE"])
    return excursion, displacement, pressure


def _is_scalar(condition):
    return isinstance(condition, (bool, np.bool_))


def pick(condition, if_true, if_false):
    """if_true where the condition holds, else if_false: a plain choice for one system."""
    if _is_scalar(condition):
        return if_true if condition else if_false
    return np.where(condition, if_true, if_false)


def pick_lazily(condition, if_true, if_false):
    """pick() of two computations; one system computes only the one it takes."""
    if _is_scalar(condition):
        return if_true() if condition else if_false()
    return np.where(condition, if_true(), if_false())


def _reciprocal(q):
    return pick(q >= LOSSLESS, 0.0, 1.0 / q)


def polynomials(s):
    """The coefficient lists (highest power first) of D, DM, N, E, X and V."""
    closed = s["BoxType"] >= 2
    pr = s["BoxType"] == 0
    alpha = s["VAS"] / s["VB"]
    h2 = pick(closed, 0.0, s["fB"] / s["fS"]) ** 2
    delta = pick(pr, s["VB"] / s["VP"], 0.0)
    A = _reciprocal(s["QAS"])
    L = _reciprocal(s["QLS"])
    P = pick(closed, 0.0, _reciprocal(s["QPS"]))
    T = 1.0 / s["QES"] + 1.0 / s["QMS"]
    M = 1.0 / s["QMS"]
    X1 = A + P + A * L * P
    X2 = A * L + 1.0
    X3 = L * P + 1.0
    Y = delta * h2

    def denominator(q):
        return [(delta + 1.0) * X2,
                (delta + 1.0) * (A * alpha + L + q * X2) + h2 * X1,
                delta * ((h2 + 1.0) * X2 + alpha + L * q) + alpha + X2 + L * q
                + h2 * (A * alpha * P + X3 + q * X1),
                delta * ((A * alpha + q * X2 + L) * h2 + L) + L + h2 * (P * alpha + q * X3 + X1),
                Y * (L * q + alpha + X2) + h2 * X3,
                Y * L]

    order = s["EqOrder"]
    a = pick((order == 1) | (order >= 3), s["Cr1"] / s["fS"], 0.0)
    b = pick(order >= 2, s["Cr2"] / s["fS"], 0.0)
    d = pick(order >= 2, s["Dmp"], 0.0)
    one = np.ones_like(a)
    zero = np.zeros_like(a)
    return dict(D=denominator(T), DM=denominator(M),
                N=[delta + 1.0, P * h2, delta * h2, zero, zero, zero],
                E=[one, b * d + a, a * d * b + b * b, a * (b * b)],
                X=[(delta + 1.0) * X2, h2 * X1 + (delta + 1.0) * L, (delta * X2 + X3) * h2, Y * L],
                V=[A * h2, h2, zero, zero])


def horner(coefficients, s):
    """p(s) by Horner's rule; the coefficients may be scalars or columns."""
    y = coefficients[0] * np.ones_like(s)
    for c in coefficients[1:]:
        y *= s
        y += c
    return y


def _decibels(z):
    return 20.0 * np.log10(np.abs(z))


def _degrees(z):
    return np.degrees(np.angle(z))


def curves(s, air, frequencies):
    """The eleven curves of `s` at `frequencies` (one dict entry per name in CURVES)."""
    with np.errstate(all="ignore"):
        p = polynomials(s)
        x = frequencies / s["fS"]
        jx = 1j * x
        D = horner(p["D"], jx)
        H = pick_lazily(s["EqOrder"] == 0, lambda: np.ones_like(jx),
                        lambda: -1j * x ** 3 / horner(p["E"], jx))
        G = horner(p["N"], jx) / D
        S = G * H
        Z = s["RE"] * D / horner(p["DM"], jx)
        excursion, displacement, pressure = per_volt(s, air)
        kind = s["BoxType"]

        def vent_or_radiator():
            U = 2.0 * np.pi * s["fS"] * displacement * np.abs(horner(p["V"], jx) / D * H)
            return pick_lazily(
                kind == 1, lambda: 100.0 * U / (np.pi * s["VentDiameter"] ** 2 / 40000.0) / air[1],
                lambda: 1000.0 * U / (2.0 * np.pi * frequencies * s["PRArea"] / 10000.0))

        out = (_decibels(G), _degrees(G), _decibels(H), _degrees(H), _decibels(S), _degrees(S),
               np.abs(Z), _degrees(Z),
               20.0 * np.log10(np.abs(S) * pressure / REFERENCE_PRESSURE),
               1000.0 * excursion * np.abs(horner(p["X"], jx) / D * H),
               pick_lazily(kind >= 2, lambda: np.zeros_like(x), vent_or_radiator))
    return dict(zip(CURVES, out))

#!/usr/bin/python3
"""Checks that the numpy peer computes what vortamen computes, so that the benchmark
compares the same work: the peer's curves and sweep values against `vortamen export
--format=json` of the same systems (the benchmark's equalized PR box and random systems of
every box type and equalizer order, and vented designs of the sweep benchmark).

Prints one line per quantity (the largest difference, how many values are equal to the
last bit) and exits 1 when any value differs by more than the tolerance: 1e-9 dB or degree
for levels and angles, 1e-9 of the value for the others."""

import sys

sys.dont_write_bytecode = True  # run from the checkout: leave no __pycache__ in it

# The rest comes after that setting.
import argparse
import json
import os
import subprocess
import tempfile

import numpy as np

import box_model as model
import session
import sweep_rows

TOLERANCE = 1e-9
ANGLES = ("box phase", "equalizer phase", "system phase", "impedance phase")
LEVELS = ("box magnitude", "equalizer magnitude", "system magnitude", "SPL", "maximum SPL",
          "f3B", "f3S", "ripple", "sweep f3B", "sweep f3S", "sweep usable f3", "sweep dip",
          "sweep ripple", "sweep max SPL at 40 Hz")
# The row values of `vortamen sweep` and the peer's names for them.
SWEEP_COLUMNS = (("VB", "VB"), ("fB", "fB"), ("f3B", "f3B"), ("f3S", "f3S"),
                 ("usable f3", "usableF3"), ("dip", "dip"),
                 ("ripple", "ripple"), ("vent air speed", "output"),
                 ("max SPL at 40 Hz", "maxSpl"), ("vent length", "ventLength"))


def export(vortamen, systems, folder, *options):
    path = os.path.join(folder, "check.ses")
    session.write(path, systems)
    out = subprocess.run([vortamen, "export", "--session=" + path, "--systems=ABCD",
                          "--format=json", *options], check=True, capture_output=True, text=True)
    return json.loads(out.stdout)


def inputs_of(exported):
    """The systems as the program evaluated them (its loader keeps the tuning rule)."""
    return [{k: s["inputs"][k]["value"] for k in model.FIELDS} for s in exported["systems"]]


class Tally:
    """The largest difference and the bit-equal count of each quantity."""

    def __init__(self):
        self.by_name = {}
        self.failures = []

    def add(self, name, peer, program, where):
        peer = np.asarray(peer, dtype=float)
        program = np.array([np.nan if v is None else v for v in np.ravel(program)], dtype=float)
        difference = peer - program
        if name in ANGLES:  # +180 and -180 are the same angle
            difference = difference - 360.0 * np.round(difference / 360.0)
        scale = 1.0 if name in ANGLES or name in LEVELS else np.maximum(np.abs(program), 1e-300)
        relative = np.abs(difference) / scale
        both_nan = np.isnan(peer) & np.isnan(program)
        relative = np.where(both_nan, 0.0, relative)
        worst, equal, count = self.by_name.get(name, (0.0, 0, 0))
        bad = ~(relative <= TOLERANCE)
        if bad.any():
            k = int(np.argmax(np.where(bad, 1, 0)))
            self.failures.append(f"{name} of {where}, value {k}: numpy {peer.ravel()[k]!r}, "
                                 f"vortamen {program[k]!r}")
        self.by_name[name] = (max(worst, float(np.nanmax(np.where(bad, np.inf, relative)))),
                              equal + int(np.sum((peer == program) | both_nan)),
                              count + program.size)

    def report(self):
        for name, (worst, equal, count) in self.by_name.items():
            unit = "" if name in ANGLES or name in LEVELS else " of the value"
            print(f"  {name:24} largest difference {worst:.1e}{unit}, {equal} of {count} "
                  "equal to the last bit")
        for f in self.failures:
            print("  DIFFERS: " + f)
        return not self.failures


def check_curves(vortamen, folder, tally, seed):
    systems = [model.equalized_system()] + session.random_systems(11, seed)
    for first in range(0, len(systems), 4):
        exported = export(vortamen, systems[first:first + 4], folder)
        volts = exported["volts"]
        frequencies = np.array(exported["frequencies"])
        for s, program in zip(inputs_of(exported), exported["systems"]):
            c = model.curves(model.one(s), model.default_air(), frequencies)
            curves = program["curves"]
            where = f"system {first + ord(program['system']) - ord('A')}"
            for name in model.CURVES[:8]:
                tally.add(name, c[name], curves[name]["values"], where)
            tally.add("SPL", c["SPL per volt"] + 20.0 * np.log10(volts), curves["SPL"]["values"],
                      where)
            tally.add("cone excursion", c["cone excursion per volt"] * volts,
                      curves["cone excursion"]["values"], where)
            for name in ("vent air speed", "PR excursion"):
                if name in curves:
                    tally.add(name, c["vent or PR per volt"] * volts, curves[name]["values"],
                              where)


def check_sweep(vortamen, folder, tally):
    """A few of the sweep benchmark's designs, their row values from the program's export:
    the cut-offs and the vent length of its misc values, the ripple and the vent air speed
    from its grid curves, the maximum SPL at 40 Hz from an export that starts there."""
    designs = sweep_rows.vented_designs()
    picks = [0, 5050, 7726, 9999]
    chosen = [{k: float(designs[k][i, 0]) for k in model.FIELDS} for i in picks]
    watts = 80.0
    rows = sweep_rows.rows({k: v[picks] for k, v in designs.items()}, model.default_air(), watts)
    rows["f3B"], rows["f3S"], _ = sweep_rows.cut_offs({k: v[picks, 0] for k, v in designs.items()})
    on_grid = export(vortamen, chosen, folder, f"--watts={watts}")
    at_40 = export(vortamen, chosen, folder, f"--watts={watts}", "--points=2", "--from=40",
                   "--to=400")
    for i, (grid_system, system_40) in enumerate(zip(on_grid["systems"], at_40["systems"])):
        where = f"sweep design {picks[i]}"
        derived = grid_system["derived"]
        for name in ("f3B", "f3S"):
            tally.add(name, rows[name][i:i + 1], [derived[name]["value"]], where)
        tally.add("vent length", rows["ventLength"][i:i + 1], [derived["VL"]["value"]], where)
        curves = grid_system["curves"]
        tally.add("ripple", rows["ripple"][i:i + 1],
                  [max(0.0, max(curves["system magnitude"]["values"]))], where)
        tally.add("largest vent air speed", rows["output"][i:i + 1],
                  [max(curves["vent air speed"]["values"])], where)
        tally.add("maximum SPL", rows["maxSpl"][i:i + 1],
                  [system_40["curves"]["maximum SPL"]["values"][0]], where)


def check_sweep_command(vortamen, folder, tally):
    """All the sweep peer's designs against `vortamen sweep` of the same plan; False when
    the program has no sweep."""
    if subprocess.run([vortamen, "sweep", "--help"], capture_output=True).returncode != 0:
        return False
    designs = sweep_rows.vented_designs()
    rows = sweep_rows.rows(designs, model.default_air(), 80.0)
    rows["VB"] = designs["VB"].ravel()
    rows["fB"] = designs["fB"].ravel()
    # The built-in systems: run where there is no session file.
    empty = os.path.join(folder, "built-in")
    os.makedirs(empty, exist_ok=True)
    out = subprocess.run([vortamen, "sweep", "--type=vented", "--vb=" + sweep_rows.VENTED_VB,
                          "--fb=" + sweep_rows.VENTED_FB, "--watts=80", "--format=json"],
                         check=True, capture_output=True, text=True, cwd=empty)
    program = json.loads(out.stdout)["rows"]
    for column, name in SWEEP_COLUMNS:
        tally.add("sweep " + column, rows[name], [r.get(column) for r in program],
                  "the sweep's rows")
    return True


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--vortamen", required=True, help="the vortamen executable")
    parser.add_argument("--seed", type=int, default=15, help="seed of the random systems")
    args = parser.parse_args()
    tally = Tally()
    with tempfile.TemporaryDirectory() as folder:
        check_curves(args.vortamen, folder, tally, args.seed)
        check_sweep(args.vortamen, folder, tally)
        swept = check_sweep_command(args.vortamen, folder, tally)
    print("numpy peer against " + args.vortamen + ":")
    if not swept:
        print("  (the program has no sweep subcommand: the sweep peer is checked on the export)")
    if tally.report():
        print("numpy peer agrees with vortamen")
        return 0
    return 1


if __name__ == "__main__":
    sys.exit(main())

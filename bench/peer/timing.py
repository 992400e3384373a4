#!/usr/bin/python3
"""Times the numpy peer: the benchmark system's eleven curves one system at a time (the
inputs of bench_vortamen_model's BM_EvaluateSystem), the same curves batched over 10 000
systems, and the row values of 10 000 vented designs batched. Each figure is the median
of five repetitions of the process's CPU time (as the Google Benchmark programs report
theirs), in µs per system; --json prints them for bench/run."""

import sys

sys.dont_write_bytecode = True  # run from the checkout: leave no __pycache__ in it

# The rest comes after that setting.
import argparse
import json
import statistics
import time

import numpy as np

import box_model as model
import sweep_rows

BATCH = 10000


def median_of(repetitions, calls, run):
    """The median over the repetitions of the CPU time of one call, µs."""
    times = []
    for _ in range(repetitions):
        start = time.process_time()
        for _ in range(calls):
            run()
        times.append((time.process_time() - start) / calls * 1e6)
    return statistics.median(times)


def batch_of_benchmark_systems():
    """The benchmark system with VB stepped from 15 l to 25 l over the batch."""
    systems = model.batch([model.equalized_system()])
    columns = {k: np.repeat(v, BATCH, axis=0) for k, v in systems.items()}
    columns["VB"] = np.linspace(15.0, 25.0, BATCH).reshape(-1, 1)
    return columns


def measure(repetitions):
    air = model.default_air()
    f = model.grid()
    one = model.one(model.equalized_system())
    many = batch_of_benchmark_systems()
    designs = sweep_rows.vented_designs()
    watts = 80.0
    model.curves(one, air, f)
    return {
        "one at a time": median_of(repetitions, 2000, lambda: model.curves(one, air, f)),
        "batched": median_of(repetitions, 1, lambda: model.curves(many, air, f)) / BATCH,
        "sweep batched": median_of(repetitions, 1,
                                   lambda: sweep_rows.rows(designs, air, watts)) / BATCH,
        "numpy": np.__version__,
        "python": sys.version.split()[0],
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--repetitions", type=int, default=5)
    parser.add_argument("--json", action="store_true", help="print the figures as JSON")
    args = parser.parse_args()
    figures = measure(args.repetitions)
    if args.json:
        print(json.dumps(figures))
        return 0
    print(f"numpy {figures['numpy']} on Python {figures['python']}, "
          f"median of {args.repetitions}, µs per system:")
    for name in ("one at a time", "batched", "sweep batched"):
        print(f"  {name:14} {figures[name]:8.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

"""vortamen's session file: four 178-byte little-endian system records."""

import struct

import numpy as np

import box_model

# ID (15 bytes), RE fS VAS QES QMS SD PE xmax, BoxType (byte), QAS QLS QPS VB fB fP VP
# PRArea VentDiameter, EqOrder (16 bits), Cr1 Cr2 Dmp.
RECORD = struct.Struct("<15s8dB9dH3d")
assert RECORD.size == 178


def encode(system, name=b"peer"):
    values = [system[k] for k in box_model.FIELDS]
    values[8] = int(values[8])
    values[18] = int(values[18])
    return RECORD.pack(name, *values)


def write(path, systems):
    """A session file of four systems (A to D)."""
    assert len(systems) == 4
    with open(path, "wb") as f:
        for s in systems:
            f.write(encode(s))


def random_systems(count, seed):
    """Systems of every box kind and equalizer order over the ranges the windows take,
    the same for a seed on every run; each Q is lossless (99999) one time in five."""
    rng = np.random.default_rng(seed)

    def real(lo, hi):
        return float(rng.uniform(lo, hi))

    def q(lo, hi):
        return 99999.0 if rng.integers(5) == 0 else real(lo, hi)

    systems = []
    for i in range(count):
        systems.append(dict(
            RE=real(2, 16), fS=real(10, 120), VAS=real(5, 300), QES=real(0.2, 1.5),
            QMS=real(1, 15), SD=real(50, 1000), PE=real(10, 500), xmax=real(1, 15),
            BoxType=(0, 1, 2, 7)[i % 4], QAS=q(2, 100), QLS=q(1, 50), QPS=q(2, 100),
            VB=real(1, 500), fB=real(10, 120), fP=real(10, 120), VP=real(1, 500),
            PRArea=real(20, 1000), VentDiameter=real(1, 20), EqOrder=(0, 1, 2, 3, 5)[i % 5],
            Cr1=real(5, 200), Cr2=real(5, 200), Dmp=real(0.1, 2.5)))
    return systems

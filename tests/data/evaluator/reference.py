#!/usr/bin/env python3
"""Independent reference computation of the engine's output, for the fixtures of the engine tests.

Written from the model descriptions, not from the engine's sources: each model's arithmetic is spelled out
here again in Python (IEEE doubles, operations in the documented order) and printed with Python's own
correctly rounded formatting. The random stream is the C library's srandom/random, reached through ctypes.

Usage: reference.py            rewrites every <name>.out listed in cases.txt
       reference.py ARGS...    prints the output of one run
"""
import ctypes
import math
import os
import sys

libc = ctypes.CDLL("libc.so.6")
libc.random.restype = ctypes.c_long
libc.srandom.argtypes = [ctypes.c_uint]


def seed(s):
    libc.srandom(ctypes.c_uint(s & 0xFFFFFFFF))


def rnd():
    return libc.random()


def random_double():
    return (rnd() % 65536) * 0.0000152587890625


def random_normal():
    while True:
        u = rnd() / 2147483647.0
        v = 1.7156 * (rnd() / 2147483647.0 - 0.5)
        if u == 0.0:
            continue
        x = u - 0.449871
        y = abs(v) + 0.386595
        q = x * x + y * (0.196 * y - 0.25472 * x)
        if q < 0.27597:
            return v / u
        if q > 0.27846:
            continue
        if v * v <= -4.0 * u * u * math.log(u):
            return v / u


def c_round(x):
    """round() of C: halves away from zero."""
    a = abs(x)
    f = math.floor(a)
    if a - f >= 0.5:
        f += 1
    return math.copysign(f, x)


def f6(x):
    return "%.6f" % x


def f12(x):
    return "%.12f" % x


def f2(x):
    return "%.2f" % x


def clamp(v):
    if v < 0:
        return 0.0
    if v > 1e100:
        return 1e100
    return v


def popgen(a, w):
    gens, N = int(a[0]), int(a[1])
    p0, wAA, wAa, waa = map(float, a[2:6])
    ntrials, multiple, drift = int(a[6]), int(a[7]), int(a[8])
    eps = float(a[9])
    seed(int(a[10]))
    if multiple == 0:
        ntrials = 1
    elif ntrials <= 0:
        return

    def wbar(p, q):
        return (p * p * wAA + (p + p) * q * wAa) + q * q * waa

    for _ in range(ntrials):
        p = p0
        w("Genetics-Set\nGenerations\tFrequency1\tFitness1\n")
        g = 0
        while gens >= 0:
            q = 1 - p
            wb = wbar(p, q)
            w("%d\t%s\t%s\n" % (g, f12(p), f12(wb)))
            if p < eps or 1 - p < eps:
                break
            pn = p + ((wAa - waa) * q + (wAA - wAa) * p) * (p * q) / wb
            if drift != 0:
                r = random_double()
                amp = math.sqrt(3 * p * q / (2 * N))
                pn = pn + amp * (2 * r - 1)
            p = pn
            if g < gens:
                g += 1
            else:
                break
        w("Fitness-Set\nFrequency2\tFitness2\n")
        x = 0.0
        while x < 1:
            w("%s\t%s\n" % (f12(x), f12(wbar(x, 1 - x))))
            x = x + 0.01
        w("TRIAL_DONE\n")


def popgrowth(a, w):
    T, N0, r, er = map(float, a[0:4])
    rdist, diffeq = int(a[4]), int(a[5])
    tau, K, eK = map(float, a[6:9])
    kdist, ntrials, timeToK, multiple, model = map(int, a[9:14])
    eps = float(a[14])
    integ = int(a[15])
    h = float(a[16])
    if rdist == 0:
        er = 0.0
    if kdist == 0:
        eK = 0.0
    seed(int(a[17]))
    if multiple == 0:
        ntrials = 1
    if diffeq == 0 and (rdist == 0 or er == 0) and (kdist == 0 or eK == 0) and tau == 0:
        integ = 2
    n = math.ceil(T / h)
    hist = [0.0] * (n + 2)

    def noise(dist, size):
        v = 0.0
        if dist == 2:
            v = random_normal() * size
        elif dist == 1:
            v = (rnd() / 2147483647.0) * size
        if rnd() % 2 == 1:
            v = -v
        return v

    for _ in range(ntrials):
        w("TimeIntervals\tPopulation\n")
        if not (T + h / 2 < 0):
            Nv, t, j, L = N0, 0.0, 0, 0.0
            while j <= n:
                aa = noise(rdist, er)
                bb = noise(kdist, eK)
                hist[j] = Nv
                w("%s\t%s\n" % (f6(t), f6(Nv)))
                if model == 1 and timeToK != 0:
                    if Nv >= K or abs(Nv - K) < eps or Nv < eps:
                        break
                elif Nv < eps:
                    break
                if t >= tau:
                    L = hist[j - int(c_round(tau / h))]
                rr, KK = r + aa, K + bb
                Nn = Nv
                if model in (0, 1) and integ == 2:
                    E = math.exp((t + h) * r)
                    Nn = N0 * E * K / ((E - 1) * N0 + K) if model == 1 else N0 * E
                elif model in (0, 1) and integ == 0:
                    Nn = Nv + rr * h * Nv * (1 - L / KK) if model == 1 else Nv + rr * h * Nv
                elif model == 0 and integ == 1:
                    k1 = rr * Nv
                    k2 = rr * (Nv + h / 2 * k1)
                    k3 = rr * (Nv + h / 2 * k2)
                    k4 = rr * (Nv + h * k3)
                    Nn = Nv + h / 6 * (k1 + 2 * k2 + 2 * k3 + k4)
                elif model == 1 and integ == 1:
                    k1 = rr * Nv * (1 - L / KK)
                    N2 = Nv + h / 2 * k1
                    hist[int(c_round((t + h / 2) / h))] = N2
                    if t + h / 2 >= tau:
                        L = hist[int(c_round((t + h / 2 - tau) / h))]
                    k2 = rr * N2 * (1 - L / KK)
                    k3 = rr * (Nv + h / 2 * k2) * (1 - L / KK)
                    N3 = Nv + h * k3
                    hist[int(c_round((t + h) / h))] = N3
                    if t + h >= tau:
                        L = hist[int(c_round((t + h - tau) / h))]
                    k4 = rr * N3 * (1 - L / KK)
                    Nn = Nv + h / 6 * (k1 + 2 * k2 + 2 * k3 + k4)
                Nv = clamp(Nn)
                t = t + h
                j += 1
                if not (t <= T + h / 2):
                    break
        w("TRIAL_DONE\n")


def lifetable(a, w):
    R, P, stoch, sd = int(a[0]), int(a[1]), int(a[2]), int(a[3])
    w("Number of Rows: INT %d\nTime Periods: INT %d\nStochasticity: INT %d\nIndex of oldest age group: INT %d\n\n"
      % (R, P, stoch, R - 1))
    seed(sd)
    N, l, ep, m, em = [0] * (R + 1), [0.0] * (R + 1), [0.0] * (R + 1), [0.0] * (R + 1), [0.0] * (R + 1)
    k = 4
    for x in range(R):
        if stoch != 0:
            N[x], l[x], ep[x], m[x], em[x] = int(a[k]), float(a[k + 1]), float(a[k + 2]), float(a[k + 3]), float(a[k + 4])
            k += 5
        else:
            N[x], l[x], m[x] = int(a[k]), float(a[k + 1]), float(a[k + 2])
            k += 3
    w("Life Table Matrix: MATRIX\n")
    p = [0.0] * R
    R0 = 0.0
    for x in range(R):
        if l[x] > 0:
            p[x] = l[x + 1] / l[x]
            q = 1 - p[x]
            s = l[x + 1]
            for y in range(x + 2, R):
                s = s + l[y]
            e = s / l[x]
        else:
            p[x], q, e = 0.0, 1.0, 0.0
        d = l[x] - l[x + 1]
        w("%d\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n" % (x, f2(p[x]), f2(q), f2(d), f2(e), f2(l[x]), f2(m[x]), f2(l[x] * m[x])))
        R0 = R0 + l[x] * m[x]
    w("Total\t \t \t \t \t \t \t%s\n" % f2(R0))
    w("END MATRIX\n\n")
    S1, S2 = 0.0, 0.0
    for x in range(R):
        S1 = S1 + l[x] * m[x]
        S2 = S2 + x * l[x] * m[x]
    T = S2 / (S1 / l[0])
    r = math.log(S1 / l[0]) / T
    w("Total Population Comment: T=%s, r ~ %s\n\n" % (f6(T), f6(r)))
    w("BEGIN DATA\nSurvivorship X\tSurvivorship Y\n")
    for x in range(R):
        w("%d\t%s\n" % (x, f6(1000 * l[x])))
    w("END DATA\n\n")
    w("Age Structure Matrix: MATRIX\n")
    n = [float(v) for v in N[:R]]
    totals = []
    for t in range(P + 1):
        tot = 0.0
        for x in range(R):
            w(f2(n[x]) + "\t")
            tot = tot + n[x]
        w(f2(tot) + "\n")
        totals.append(tot)
        nn = [0.0] * R
        for x in range(1, R):
            u1 = random_double()
            u2 = random_double()
            nn[x] = (u1 * ep[x - 1] + p[x - 1] - u2 * ep[x - 1]) * n[x - 1]
        b = 0.0
        for x in range(R):
            u1 = random_double()
            u2 = random_double()
            b = b + (m[x] + u1 * em[x] - u2 * em[x]) * n[x]
        nn[0] = b
        n = nn
    w("END MATRIX\n\n")
    w("BEGIN DATA\nTime Intervals\tTotal Population Size\n")
    for t in range(P + 1):
        w("%d\t%s\n" % (t, f6(totals[t])))
    w("END DATA\n")


def rk4(f, x, y, t, h):
    k1 = f(x, y)
    k2 = f(x + k1[0] * h * 0.5, y + k1[1] * h * 0.5)
    k3 = f(x + k2[0] * h * 0.5, y + k2[1] * h * 0.5)
    k4 = f(x + k3[0] * h, y + k3[1] * h)
    return (x + (h / 6.0) * (((k1[0] + 2 * k2[0]) + 2 * k3[0]) + k4[0]),
            y + (h / 6.0) * (((k1[1] + 2 * k2[1]) + 2 * k3[1]) + k4[1]))


def steps(T, h):
    q = T / h
    if math.isinf(q) or math.isnan(q):
        return 0
    return math.ceil(q)


def competition(a, w):
    T, N1, r1, a21, K1, N2, r2, a12, K2, eps = map(float, a[0:10])
    integ = int(a[10])
    h = float(a[11])
    seed(int(a[12]))

    def f(x, y):
        return ((1 - (x + a12 * y) / K1) * (r1 * x), (1 - (y + a21 * x) / K2) * (r2 * y))

    n = steps(T, h)
    w("Isocline 1 Slope: DBL %s\n" % f6(-1 / a12))
    w("Isocline 1 Intercept: DBL %s\n" % f6(K1 / a12))
    w("Isocline 2 Slope: DBL %s\n" % f6(-a21))
    w("Isocline 2 Intercept: DBL %s\n\n" % f6(K2))
    w("Species 1 Population Max: INT %d\n" % math.ceil(K1))
    w("Species 2 Population Max: INT %d\n" % math.ceil(K2))
    w("Population Max: INT %d\n\n" % math.ceil(K1 if K1 > K2 else K2))
    w("BEGIN DATA\nTime\tSpecies 1\tSpecies 2\n")
    w("%s\t%s\t%s\n" % (f6(0.0), f6(N1), f6(N2)))
    t = 0.0
    for _ in range(n):
        t = t + h
        if integ == 1:
            x, y = rk4(f, N1, N2, t, h)
        elif integ == 0:
            x = (1 - (a12 * N2 + N1) / K1) * (r1 * N1) * h + N1
            y = N2 + (1 - (a21 * x + N2) / K2) * (r2 * N2) * h
        else:
            x, y = N1, N2
        x, y = clamp(x), clamp(y)
        w("%s\t%s\t%s\n" % (f6(t), f6(x), f6(y)))
        if abs(x - N1) / h < eps and abs(y - N2) / h < eps:
            w("END DATA\n")
            w("\ncomment: Stabilized after %s time periods\n" % f6(t))
            return
        N1, N2 = x, y
    w("END DATA\n")


def predatorprey(a, w):
    model = int(a[0])
    T, x, y, alpha, gamma, eff, beta, crit, cap, maxat, half, _eps = map(float, a[1:13])
    integ = int(a[13])
    h = float(a[14])
    seed(int(a[15]))
    delta = beta * eff

    def lv(x, y):
        return ((alpha - beta * y) * x, -((gamma - delta * x) * y))

    def leslie(x, y):
        return ((1 - x / cap) * (alpha * x) - beta * x * y, (1 - y * crit / x) * (gamma * y))

    def holling1(x, y):
        c = maxat * x / (half + x)
        return ((1 - x / cap) * (alpha * x) - c * y, (c * gamma - delta) * y)

    def holling2(x, y):
        c = maxat * x / (half * y + x)
        return ((1 - x / cap) * (alpha * x) - c * y, (c * gamma - delta) * y)

    f = [lv, leslie, holling1, holling2][model]
    n = steps(T, h)
    w("\nalpha: %s\nbeta: %s\ngamma: %s\ndelta: %s\n" % (f6(alpha), f6(beta), f6(gamma), f6(delta)))
    w("\nBEGIN DATA\nTime\tPrey\tPredator\n")
    w("%s\t%s\t%s\n" % (f6(0.0), f6(x), f6(y)))
    t = 0.0
    for _ in range(n):
        t = t + h
        if integ == 1:
            x, y = rk4(f, x, y, t, h)
        elif integ == 0:
            dx, dy = f(x, y)
            x, y = x + dx * h, y + dy * h
        x, y = clamp(x), clamp(y)
        w("%s\t%s\t%s\n" % (f6(t), f6(x), f6(y)))
    w("END DATA\n")


MODELS = {0: popgrowth, 1: predatorprey, 2: popgen, 3: lifetable, 4: competition}


def run(args):
    parts = ["EXPERIMENT_STARTING\n"]
    MODELS[int(args[0])](args[1:], parts.append)
    parts.append("EXPERIMENT_DONE")
    return "".join(parts)


def main():
    if len(sys.argv) > 1:
        sys.stdout.write(run(sys.argv[1:]))
        return
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "cases.txt")) as cases:
        for line in cases:
            if not line.strip() or line.startswith("#"):
                continue
            name, args = line.rstrip("\n").split("\t")
            with open(os.path.join(here, name + ".out"), "w") as out:
                out.write(run(args.split()))


if __name__ == "__main__":
    main()

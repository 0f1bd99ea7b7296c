#!/usr/bin/env bash
# The data-access ratios in one run: builds Release in its own folder, runs the fetch
# benchmarks (bench_fetch) with repetitions and prints one table of ratios, ours over
# the baseline (the bare object API, and the object API keeping its rows in an arena), by median wall time and, when valgrind is there, by instruction count
# (callgrind, counting only the open-and-fetch call). Run by hand; the tests never run it.
#
#   bench/ratios.sh                  build-release, 7 rounds
#   REPS=11 JOBS=2 bench/ratios.sh   more rounds, fewer build jobs
#   CALLGRIND_1M=1 bench/ratios.sh   also count instructions at 1,000,000 rows (slow)
#   BUILD_DIR=/tmp/rel bench/ratios.sh
#
# The benchmark database (1,000,000 rows) is made once in <build folder>/bench-data.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=${BUILD_DIR:-$ROOT/build-release}
REPS=${REPS:-7}
JOBS=${JOBS:-3}
OUT=$BUILD/bench-results
mkdir -p "$OUT"

# 1. The Release build of the benchmark.
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >"$OUT/configure.log"
cmake --build "$BUILD" -j"$JOBS" --target bench_fetch >"$OUT/build.log" || {
  tail -n 30 "$OUT/build.log"
  exit 1
}
BIN=$BUILD/bench/bench_fetch
export MISAFIRA_BENCH_DATA=$BUILD/bench-data
export QT_QPA_PLATFORM=offscreen

# 2. Wall time: the baselines and both queries taken in turn, one process and one
# iteration a run, so that a change of the machine's load falls on all of them alike; the
# iteration timed is each process's second open of its statement (bench_fetch opens it once
# before, untimed; MISAFIRA_BENCH_FIRST_OPEN=1 times the first).
rm -f "$OUT"/wall-*.json
for R in $(seq "$REPS"); do
  echo "wall time: round $R of $REPS ..." >&2
  for N in 10000 100000 1000000; do
    for B in Raw RawKept ADQuery DkAdQuery; do
      MISAFIRA_BENCH_ITERATIONS=1 "$BIN" --benchmark_filter="^BM_$B/$N/" --benchmark_format=json \
        >"$OUT/wall-$B-$N-$R.json" 2>>"$OUT/wall.log"
    done
  done
done

# 3. Memory: a process for each size, so that no earlier fetch lends it pages. The
# connection's engine caches are filled first (the embedded engine keeps a page cache for
# each attachment); the object API's own growth, measured the same way, stands beside.
for N in 10000 100000 1000000; do
  echo "memory: $N rows ..." >&2
  "$BIN" --benchmark_filter="^BM_Memory/$N/" --benchmark_format=json >"$OUT/memory-$N.json" 2>"$OUT/memory-$N.log"
done

# 4. Instructions: one iteration under callgrind, counted inside the open-and-fetch call (the
# benchmark's own, by its whole name: a second call of a matching name inside it would switch
# the count off). Every call of it is counted, so the iteration is the process's first open
# (MISAFIRA_BENCH_FIRST_OPEN=1): the count is of one open.
rm -f "$OUT"/callgrind-*.out
if command -v valgrind >/dev/null 2>&1; then
  SIZES="100000"
  [ "${CALLGRIND_1M:-0}" = 1 ] && SIZES="100000 1000000"
  for N in $SIZES; do
    for B in Raw RawKept ADQuery DkAdQuery; do
      case $B in
        Raw) CALL='*::RawOpenFetch(*' ;;
        RawKept) CALL='*::RawKeptOpenFetch(*' ;;
        *) CALL='*::QueryOpenFetch<*' ;;
      esac
      echo "callgrind: $B, $N rows ..." >&2
      MISAFIRA_BENCH_ITERATIONS=1 MISAFIRA_BENCH_FIRST_OPEN=1 valgrind --tool=callgrind --toggle-collect="$CALL" \
        --callgrind-out-file="$OUT/callgrind-$B-$N.out" \
        "$BIN" --benchmark_filter="^BM_$B/$N/" >"$OUT/callgrind-$B-$N.log" 2>&1
    done
  done
fi

# 5. The table.
python3 - "$OUT" <<'EOF'
import glob, json, os, re, statistics, sys
out = sys.argv[1]

runs = {}
for f in glob.glob(os.path.join(out, "wall-*.json")):
    for b in json.load(open(f))["benchmarks"]:
        runs.setdefault(b["run_name"], []).append(b["real_time"] * {"ms": 1e6, "us": 1e3, "ns": 1}[b["time_unit"]])
wall = {k: statistics.median(v) for k, v in runs.items()}
instr = {}
for f in glob.glob(os.path.join(out, "callgrind-*.out")):
    name, n = re.match(r".*callgrind-(\w+)-(\d+)\.out$", f).groups()
    for line in open(f):
        if line.startswith("summary:") or line.startswith("totals:"):
            instr[(name, int(n))] = int(line.split()[1])
memory = {}
for f in glob.glob(os.path.join(out, "memory-*.json")):
    n = int(re.match(r".*memory-(\d+)\.json$", f).group(1))
    bs = [b for b in json.load(open(f))["benchmarks"] if b.get("run_type") != "aggregate"]
    if bs:
        memory[n] = bs[0]

def w(name, n):
    return next((v for k, v in wall.items() if k.startswith(f"BM_{name}/{n}/")), None)

rows = []
def add(what, ratio, detail, limit):
    if ratio is None:
        return
    rows.append((what, ratio, detail, "yes" if ratio <= limit else "NO", limit))

for n in (10000, 100000, 1000000):
    r, q, d = w("Raw", n), w("ADQuery", n), w("DkAdQuery", n)
    if r and q:
        add(f"TADQuery / raw API, {n:,} rows, wall", q / r, f"{q/n:.0f} / {r/n:.0f} ns a row", 1.05)
    if (("ADQuery", n) in instr) and (("Raw", n) in instr):
        a, b = instr[("ADQuery", n)], instr[("Raw", n)]
        add(f"TADQuery / raw API, {n:,} rows, instructions", a / b, f"{a/n:.0f} / {b/n:.0f} a row", 1.05)
    k = w("RawKept", n)
    if k and q:
        add(f"TADQuery / raw API keeping its rows, {n:,} rows, wall", q / k, f"{q/n:.0f} / {k/n:.0f} ns a row", 1.05)
    if (("ADQuery", n) in instr) and (("RawKept", n) in instr):
        a, b = instr[("ADQuery", n)], instr[("RawKept", n)]
        add(f"TADQuery / raw API keeping its rows, {n:,} rows, instructions", a / b, f"{a/n:.0f} / {b/n:.0f} a row", 1.05)
    if d and q:
        add(f"TDkAdQuery / TADQuery, {n:,} rows, wall", d / q, f"{d/n:.0f} / {q/n:.0f} ns a row", 1.05)
    if (("DkAdQuery", n) in instr) and (("ADQuery", n) in instr):
        a, b = instr[("DkAdQuery", n)], instr[("ADQuery", n)]
        add(f"TDkAdQuery / TADQuery, {n:,} rows, instructions", a / b, f"{a/n:.0f} / {b/n:.0f} a row", 1.05)
q1, q2 = w("ADQuery", 1000000), w("ADQuery", 100000)
if q1 and q2:
    add("TADQuery per row, 1,000,000 / 100,000 rows, wall", (q1 / 1e6) / (q2 / 1e5),
        f"{q1/1e6:.0f} / {q2/1e5:.0f} ns a row", 1.10)
for n in sorted(memory):
    m = memory[n]
    add(f"resident memory / payload, {n:,} rows", m["resident_per_payload"],
        f"{m['resident_bytes_per_row']:.1f} / {m['payload_bytes_per_row']:.1f} B a row "
        f"(store's own figure {m['store_bytes_per_row']:.1f} B, {m['store_per_payload']:.2f}x; "
        f"the object API's own growth {m.get('raw_resident_bytes_per_row', 0):.1f} B)", 1.5)

width = max(len(r[0]) for r in rows) if rows else 10
print(f"{'measure':<{width}}  ratio  limit  met  detail")
for what, ratio, detail, ok, limit in rows:
    print(f"{what:<{width}}  {ratio:5.3f}  {limit:5.2f}  {ok:<3}  {detail}")
EOF

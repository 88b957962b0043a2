#!/usr/bin/env bash
# Every benchmark of the program beside its anchor, in one run on a private Xvfb display, and
# one table at the end: measure, telvio, anchor, ratio, target, met.
#
#   start-up   launch to the window's map in the X server (bench/startup_probe), then resident
#              memory once idle; interleaved runs, medians; English and Spanish; anchors: the
#              program's window without the program (same_controls_frame) and the minimal frame
#   drawing    draw passes in the first two seconds (paint_count / same_controls_frame)
#   pacing     worst of 20 sends through the window against the protocol's pauses plus wire time
#   encoders   worst of 5 sends to 1, 2 and 4 encoders at once against one send's pauses
#   now-playing  file written to first byte on the port, 40 changes (watch; anchor: poll alone)
#   tick       allocations of a poll tick that finds no change
#   skip       one title against one skip expression that makes a backtracking engine give up
#   service    telviod beside the window, each connected to a pseudo-terminal of its own:
#              resident memory, the service's title to first byte on its port (anchor: the
#              window's, from now-playing above), and processor use over an idle minute
#   network    telviod fed from network sources: a line pushed to its UDP listener to the first
#              byte on its port; processor use over an idle minute with a watched file and with
#              a status page polled every 5 s
#
# Usage: bench/run-all.sh [runs]   (default 11 start-up rounds; BUILD_DIR overrides build/)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
runs=${1:-11}

if [ -z "${TELVIO_BENCH_ON_XVFB:-}" ]; then
  command -v xvfb-run > /dev/null || { echo "xvfb-run is missing: run scripts/install-packages.sh" >&2; exit 1; }
  exec env TELVIO_BENCH_ON_XVFB=1 xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$0" "$@"
fi

echo "building..." >&2
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON > /dev/null
cmake --build "$build" -j2 --target telvio help_books translations minimal_frame \
  same_controls_frame paint_count startup_probe send_pacing_bench monitor_tick_bench \
  song_latency_bench several_encoders_bench skip_filter_bench port_in_use_bench language_id \
  telviod service_compare network_source_compare > /dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rows="$work/rows"
: > "$rows"

# A config home with the now-playing host installed; the Spanish one also stores the language.
make_config() {
  mkdir -p "$1/Melvank" "$work/aircue"
  printf 'WorkingDir=%s\n' "$work/aircue" > "$1/Melvank/Aircue.conf"
}
make_config "$work/en"
make_config "$work/es"
printf 'lang=%s\n' "$("$build/tests/language_id")" > "$work/es/Telvio.conf"

median() { sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# row MEASURE TELVIO ANCHOR TARGET_RATIO | row MEASURE TELVIO ANCHOR "" LIMIT (absolute target)
row() {
  awk -v m="$1" -v t="$2" -v a="$3" -v rt="$4" -v lim="${5:-}" 'BEGIN {
    ratio = (a != "-" && a + 0 != 0) ? sprintf("%.3f", t / a) : "-"
    if (t == "") { target = (rt != "" ? "<= " rt "x" : "<= " lim); met = "no" }
    else if (rt != "") { target = "<= " rt "x"; met = (ratio != "-" && ratio + 0 <= rt + 0) ? "yes" : "no" }
    else if (lim != "") { target = "<= " lim; met = (t + 0 <= lim + 0) ? "yes" : "no" }
    else { target = "-"; met = "-" }
    printf "%s|%s|%s|%s|%s|%s\n", m, t, a, ratio, target, met }' >> "$rows"
}

# One launch. The display never resets between launches (-noreset above), so a refused
# connection is a real failure, not the server restarting after the last client left.
probe() {
  "$build/bench/startup_probe" --idle-ms 1000 "$@" 2> "$work/probe.err" && return 0
  cat "$work/probe.err" >&2; return 1
}

# ---- start-up time and memory ----
echo "start-up: warming the display, then $runs interleaved rounds..." >&2
probe "$build/bench/minimal_frame" > /dev/null
XDG_CONFIG_HOME="$work/en" probe "$build/telvio" > /dev/null
# Each round starts with the next program, so none always runs first or after the same one.
launch() {
  case $1 in
    telvio.en) XDG_CONFIG_HOME="$work/en" probe "$build/telvio" ;;
    telvio.es) XDG_CONFIG_HOME="$work/es" probe "$build/telvio" ;;
    same.en) probe "$build/bench/same_controls_frame" ;;
    same.es) probe "$build/bench/same_controls_frame" es ;;
    minimal) probe "$build/bench/minimal_frame" ;;
  esac >> "$work/$1"
}
programs=(telvio.en same.en minimal telvio.es same.es)
for round in $(seq 0 $((runs - 1))); do
  for i in "${!programs[@]}"; do
    launch "${programs[$(( (i + round) % ${#programs[@]} ))]}"
  done
done
col() { awk -v c="$2" '{print $c}' "$work/$1" | median; }
minimal_ms=$(col minimal 1); minimal_kb=$(col minimal 2)
for lang in en es; do
  t_ms=$(col "telvio.$lang" 1); t_kb=$(col "telvio.$lang" 2)
  s_ms=$(col "same.$lang" 1); s_kb=$(col "same.$lang" 2)
  row "start-up ms ($lang) vs same-controls" "$t_ms" "$s_ms" 1.05
  row "start-up ms ($lang) vs minimal" "$t_ms" "$minimal_ms" ""
  row "memory KiB ($lang) vs same-controls" "$t_kb" "$s_kb" 1.10
  row "memory KiB ($lang) vs minimal" "$t_kb" "$minimal_kb" ""
done

# ---- drawing after the window appears ----
echo "drawing..." >&2
for _ in 1 2 3; do
  XDG_CONFIG_HOME="$work/en" "$build/bench/paint_count" 2000 >> "$work/paints.telvio"
  "$build/bench/same_controls_frame" --count-paints >> "$work/paints.same"
done
row "draw passes after shown" "$(col paints.telvio 1)" "$(col paints.same 1)" "" 2
row "paint events after shown" "$(col paints.telvio 2)" "$(col paints.same 2)" "" ""

# ---- pacing ----
echo "pacing: 20 sends of each protocol (about 115 s)..." >&2
"$build/bench/send_pacing_bench" > "$work/pacing"
read -r _ _ pcs_worst pcs_floor < <(grep '^pacing PcsElectronicsSend' "$work/pacing")
read -r _ _ pira_worst pira_floor < <(grep '^pacing FourLinePiraSend' "$work/pacing")
read -r _ _ uecp_worst uecp_floor < <(grep '^pacing UecpSend' "$work/pacing")
row "PCS-Electronics send s, worst of 20 vs pauses and wire" "$pcs_worst" "$pcs_floor" 1.005
row "PIRA send s, worst of 20 vs pauses and wire" "$pira_worst" "$pira_floor" 1.005
row "UECP send s, worst of 20 vs pauses and wire" "$uecp_worst" "$uecp_floor" 1.005

# ---- the in-use check of a port ----
echo "in-use check: 200,000 descriptors held elsewhere (about 20 s)..." >&2
"$build/bench/port_in_use_bench" > "$work/inuse"
read -r _ _ inuse_nobody < <(grep '^inuse HeldByUsersWhoMayNotOpenIt' "$work/inuse")
read -r _ _ inuse_root < <(grep '^inuse HeldByRoot' "$work/inuse")
row "port in-use check ms, 200,000 descriptors of other users" "$inuse_nobody" "-" "" 50
row "port in-use check ms, 200,000 descriptors of root" "$inuse_root" "-" "" ""

# ---- several encoders at once ----
echo "encoders: 5 sends of each protocol to 1, 2 and 4 encoders (about 60 s)..." >&2
"$build/bench/several_encoders_bench" > "$work/encoders"
while read -r _ name count worst floor; do
  row "$name send s to $count encoder(s), worst of 5 vs pauses" "$worst" "$floor" 1.01
done < <(grep '^encoders ' "$work/encoders")

# ---- now-playing file to the port ----
echo "now-playing: 40 changes watched, 40 polled..." >&2
"$build/bench/song_latency_bench" 40 > "$work/song"
read -r _ watch_median watch_worst < <(grep '^watch' "$work/song")
read -r _ poll_median poll_worst < <(grep '^poll' "$work/song")
row "title to port ms, median (anchor: poll)" "$watch_median" "$poll_median" "" 20
row "title to port ms, worst of 40 (anchor: poll)" "$watch_worst" "$poll_worst" "" 50

# ---- a tick without a change ----
"$build/bench/monitor_tick_bench" --benchmark_filter=NoChangeTick > "$work/tick"
row "no-change tick allocations" "$(awk '/no-change tick allocations/ {print $NF}' "$work/tick")" "-" "" 0

# ---- lines kept off the air ----
"$build/bench/skip_filter_bench" > "$work/skip"
while read -r _ name ms _; do
  row "skip filter ms per title, $name" "$ms" "-" "" 1
done < <(grep '^skip ' "$work/skip")

# ---- the service beside the window ----
echo "service: 40 titles through telviod, then an idle minute beside the window..." >&2
"$build/bench/service_compare" "$build" 40 60 > "$work/service"
read -r _ service_kb window_kb < <(grep '^memory' "$work/service")
read -r _ service_median service_worst < <(grep '^latency' "$work/service")
read -r _ service_ticks window_ticks < <(grep '^idle-ticks' "$work/service")
read -r _ service_ns window_ns < <(grep '^idle-ns' "$work/service")
read -r _ service_wakes window_wakes < <(grep '^wakeups-per-second' "$work/service")
row "service memory KiB, connected (anchor: window)" "$service_kb" "$window_kb" 0.25
row "service title to port ms, median (anchor: window)" "$service_median" "$watch_median" "" 20
row "service title to port ms, worst of 40 (anchor: window)" "$service_worst" "$watch_worst" \
  "" 50
row "service idle CPU % of a core, ticks (anchor: window)" "$service_ticks" "$window_ticks" "" 0.1
row "service idle CPU % of a core, ns (anchor: window)" "$service_ns" "$window_ns" "" 0.1
row "service idle wake-ups/s (anchor: window)" "$service_wakes" "$window_wakes" "" ""

# ---- titles from the network ----
echo "network: 40 pushed lines, then an idle minute with a file and one with a status page..." >&2
"$build/bench/network_source_compare" "$build" "$top" 40 60 > "$work/network"
read -r _ pushed_median pushed_worst < <(grep '^pushed ' "$work/network")
read -r _ pushed_udp_median pushed_udp_worst < <(grep '^pushed-udp ' "$work/network")
read -r _ idle_file_cpu idle_file_wakes < <(grep '^idle-file' "$work/network")
read -r _ idle_web_cpu idle_web_wakes < <(grep '^idle-web' "$work/network")
row "service pushed line to serial port ms, median" "$pushed_median" "-" "" 5
row "service pushed line to serial port ms, worst of 40" "$pushed_worst" "-" "" ""
row "service pushed line to UDP encoder ms, median" "$pushed_udp_median" "-" "" 5
row "service pushed line to UDP encoder ms, worst of 40" "$pushed_udp_worst" "-" "" ""
row "service idle CPU % of a core, watched file" "$idle_file_cpu" "-" "" 0.02
row "service idle wake-ups/s, watched file" "$idle_file_wakes" "-" "" ""
row "service idle CPU % of a core, status page every 5 s" "$idle_web_cpu" "-" "" 0.02
row "service idle wake-ups/s, status page every 5 s" "$idle_web_wakes" "-" "" ""

{
  echo "measure|telvio|anchor|ratio|target|met"
  cat "$rows"
} | awk -F'|' '{ for (i = 1; i <= NF; ++i) { cell[NR, i] = $i; if (length($i) > w[i]) w[i] = length($i) } }
  END { for (r = 1; r <= NR; ++r) { line = ""
          for (i = 1; i <= 6; ++i) line = line sprintf("%-" w[i] "s", cell[r, i]) (i < 6 ? "  " : "")
          print line } }'

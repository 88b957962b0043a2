#!/usr/bin/env bash
# Installs what is missing, builds the program and the simulator (no tests), and starts Telvio.
#
# With a host configuration of your own (Melvank/Aircue.conf in $XDG_CONFIG_HOME or
# $XDG_CONFIG_DIRS) Telvio starts as it is. Without one it starts in a demo of its own under
# build/demo: its own configuration folder, a now-playing file whose accented title changes
# every 20 seconds, sent in the RDS character set, and the simulated encoder on a pseudo-terminal,
# which prints what a radio would show. Your own files are never touched.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-packages.sh" build
"$top/scripts/build.sh" program

build="$top/build"
config_home=${XDG_CONFIG_HOME:-$HOME/.config}
IFS=: read -r -a config_dirs <<< "${XDG_CONFIG_DIRS:-/etc/xdg}"
for folder in "$config_home" "${config_dirs[@]}"; do
  if [ -f "$folder/Melvank/Aircue.conf" ]; then
    exec "$build/telvio"
  fi
done

demo="$build/demo"
mkdir -p "$demo/config/Melvank" "$demo/aircue"
printf 'WorkingDir=%s\n' "$demo/aircue" > "$demo/config/Melvank/Aircue.conf"
if [ ! -f "$demo/config/Telvio.conf" ]; then
  cat > "$demo/config/Telvio.conf" <<CONF
ps=TELVIO
rt=Welcome to the Telvio demo
staticText=Telvio demo radio
delay=3
split=1
sendCurrent=1
sendToPs=0
comPort=$demo/encoder
protocol=0
charset=rds
CONF
fi
# A demo folder from before the Character set menu: its titles are accented.
grep -q '^charset=' "$demo/config/Telvio.conf" || echo 'charset=rds' >> "$demo/config/Telvio.conf"

# Accented titles, written as UTF-8 as Linux playout programs write them; the program sends
# them in the RDS character set, so the simulated encoder shows them as a radio would.
titles=("Ana Ortega - Canción de la Noche" "Müller & Söhne - Été à Paris" "Ñandú - Corazón Añil"
        "Zoë Quiñones - Façade" "Sigur Rós - Hoppípolla")
printf '%s\n' "${titles[0]}" > "$demo/aircue/CurrentSong.txt"

pids=()
cleanup() { kill "${pids[@]}" 2>/dev/null || true; }
trap cleanup EXIT

"$build/tools/encoder-sim/telvio-encoder-sim" --link "$demo/encoder" &
pids+=($!)

# Stands in for the playout program: a new song every 20 seconds.
(
  i=0
  while sleep 20; do
    i=$(( (i + 1) % ${#titles[@]} ))
    printf '%s\n' "${titles[$i]}" > "$demo/aircue/CurrentSong.txt"
  done
) &
pids+=($!)

echo "Demo: press \"Connect\", then \"Send\"; the simulated encoder prints what radios show."
XDG_CONFIG_HOME="$demo/config" "$build/telvio"

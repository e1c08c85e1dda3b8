# Shared start of the benchmark scripts: a private Xvfb at 1024x768, a throw-away home and settings, the
# xgrab client built in $tmp, and median(). Sets here, build, tmp and pids; everything ends on exit.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${WH_BUILD_DIR:-$here/build}
[[ "$build" = /* ]] || build="$here/$build"
tmp=$(mktemp -d)
pids=()
cleanup() { for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done; rm -rf "$tmp"; }
trap cleanup EXIT

cc -O2 -o "$tmp/xgrab" "$here/scripts/e2e/xgrab.c" -lX11 -lXext
exec {fd}>"$tmp/display"
Xvfb -displayfd "$fd" -screen 0 1024x768x24 -dpi 96 -nolisten tcp -noreset >"$tmp/xvfb.log" 2>&1 &
pids+=($!)
exec {fd}>&-
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$tmp/display")"
export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/share"
mkdir -p "$HOME"

median() { sort -n | awk '{a[NR]=$1} END{ if (NR == 0) print "n/a"; else if (NR % 2) print a[(NR+1)/2]; else printf "%.1f\n", (a[NR/2]+a[NR/2+1])/2 }'; }

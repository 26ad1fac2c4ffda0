# Sourced by the tests that start the real program.

# start_xvfb DIR: starts a private X server (its log in DIR), exports DISPLAY
# and sets xvfb_pid.
start_xvfb() {
  local dir=$1 display=
  exec 3<>"$dir/displayfd" || true
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$dir/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do
    display=$(head -n1 "$dir/displayfd" 2>/dev/null || true)
    [ -n "$display" ] && break
    sleep 0.1
  done
  [ -n "$display" ] || { echo "Xvfb did not start"; cat "$dir/xvfb.log"; return 1; }
  export DISPLAY=":$display"
}

# fake_xdg_open DIR: puts an xdg-open into DIR/bin that records what the
# program opens in DIR/opened instead of starting a browser.
fake_xdg_open() {
  local dir=$1
  mkdir -p "$dir/bin"
  printf '#!/bin/sh\necho "$@" >> "%s/opened"\n' "$dir" >"$dir/bin/xdg-open"
  chmod +x "$dir/bin/xdg-open"
}

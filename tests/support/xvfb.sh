# Sourced by the tests that start the real program.

# make_work: sets work to a new temporary folder; when the script ends, the
# program ($app) and the X server are stopped and the folder is removed.
make_work() {
  work=$(mktemp -d)
  trap _end_work EXIT
}
_end_work() {
  [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}

# start_xvfb DIR: starts a private X server (its log in DIR), exports DISPLAY
# and sets xvfb_pid. Tests run side by side: a server of another test that is
# still shutting down can remove the socket of the display number ours just
# took, so a server that takes no connection is replaced by a new one.
start_xvfb() {
  local dir=$1 display= attempt
  for attempt in 1 2 3 4 5; do
    : >"$dir/displayfd"
    exec 3<>"$dir/displayfd"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$dir/xvfb.log" 2>&1 &
    xvfb_pid=$!
    exec 3>&-
    display=
    for _ in $(seq 50); do
      display=$(head -n1 "$dir/displayfd" 2>/dev/null || true)
      [ -n "$display" ] && break
      sleep 0.1
    done
    if [ -n "$display" ]; then
      export DISPLAY=":$display"
      for _ in $(seq 20); do
        xdotool getmouselocation >/dev/null 2>&1 && return 0
        sleep 0.1
      done
    fi
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    echo "Xvfb attempt $attempt gave no usable display${display:+ (:$display)}"
  done
  echo "Xvfb did not start"
  cat "$dir/xvfb.log"
  return 1
}

# fake_xdg_open DIR: puts an xdg-open into DIR/bin that records what the
# program opens in DIR/opened instead of starting a browser.
fake_xdg_open() {
  local dir=$1
  mkdir -p "$dir/bin"
  printf '#!/bin/sh\necho "$@" >> "%s/opened"\n' "$dir" >"$dir/bin/xdg-open"
  chmod +x "$dir/bin/xdg-open"
}

# start_portable_program BINARY DATA: copies the program and DATA/sprav into a
# portable folder $work/portable (with an empty usr/), starts it under a
# private X server with the fake xdg-open, and sets app to its process and
# main to its main window. The program's output goes to $work/app.log.
start_portable_program() {
  local binary=$1 data=$2
  mkdir -p "$work/portable/usr"
  cp "$binary" "$work/portable/tarvela"
  cp -r "$data/sprav" "$work/portable/"
  fake_xdg_open "$work"
  start_xvfb "$work"
  env -u QT_QPA_PLATFORM PATH="$work/bin:$PATH" XDG_RUNTIME_DIR="$work" "$work/portable/tarvela" \
    >"$work/app.log" 2>&1 &
  app=$!
  main=$(timeout 30 xdotool search --sync --name 'Velmora :: "Тарвела"' | head -n1) || {
    echo "main window did not appear"; cat "$work/app.log"; return 1; }
}

# add_ingredient_unsaved NAME: opens the ingredient window from the main window
# and adds NAME by Enter in its name field, unsaved; sets ingred to the window.
# "Справочник ингредиентов" is Button1 at (8,56), 169 x 25; the name field lies
# right of "Наименование".
add_ingredient_unsaved() {
  xdotool mousemove --window "$main" 92 68 click 1
  ingred=$(timeout 10 xdotool search --sync --name '^Справочник ингредиентов' | head -n1)
  sleep 0.5
  xdotool mousemove --window "$ingred" 480 45 click 1
  xdotool type "$1"
  xdotool key Return
}

#!/usr/bin/env bash
# The real-window test: starts a virtual X server, runs the test program on it, opens its
# menu and chooses items with xdotool, and compares a screenshot of the client area with
# the program's own readback of it, pixel for pixel. Exits 77 (skipped) only when the X
# server cannot start.
#
# run_real_window_test.sh <real_window_app> <work directory>
set -u

app=$1
work=$2
rm -rf "$work"
mkdir -p "$work"

skip() {
    echo "SKIPPED: $*"
    exit 77
}
fail() {
    echo "FAILED: $*"
    [[ -f "$work/app.log" ]] && sed 's/^/  app: /' "$work/app.log"
    exit 1
}

for tool in Xvfb xdpyinfo xdotool import compare convert; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/bootstrap installs it)"
done

# Xvfb picks a free display number itself and writes it to the file given as fd 3, so
# that tests running side by side never ask for the same one.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
app_pid=""
cleanup() {
    [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null
    kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
}
trap cleanup EXIT

display=""
for _ in $(seq 1 100); do
    if ! kill -0 "$xvfb" 2>/dev/null; then
        skip "Xvfb cannot start here: $(tr '\n' ' ' <"$work/xvfb.log")"
    fi
    number=$(tr -dc '0-9' <"$work/display")
    if [[ -n "$number" ]] && DISPLAY=":$number" xdpyinfo >/dev/null 2>&1; then
        display=":$number"
        break
    fi
    sleep 0.1
done
[[ -n "$display" ]] || skip "Xvfb did not answer: $(tr '\n' ' ' <"$work/xvfb.log")"
export DISPLAY=$display

unset FENWIN_BACKEND
# The display libraries that SDL loads keep some blocks until exit; fenwin's own leaks are
# checked by the headless tests, so a sanitizer build looks for none here.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$app" "$work" >"$work/app.log" 2>&1 &
app_pid=$!

wait_for() {
    for _ in $(seq 1 100); do
        [[ -e "$work/$1" ]] && return 0
        kill -0 "$app_pid" 2>/dev/null || fail "the program ended early"
        sleep 0.1
    done
    fail "timed out waiting for $1"
}

wait_for geometry.txt
{
    read -r backend
    read -r cx cy cw ch
    read -r bar_x bar_y
    read -r red_x red_y
    read -r stripes_x stripes_y
    read -r box_x box_y
} <"$work/geometry.txt"
[[ "$backend" == sdl ]] || fail "the program runs on the $backend backend, not on the display"
# The display backend came from its module beside libfenwin.
fenwin_folder=$(grep -o '/[^ ]*/libfenwin\.so[.0-9]*$' "/proc/$app_pid/maps" | head -n 1 | xargs dirname)
grep -q " $fenwin_folder/libfenwin-sdl.so$" "/proc/$app_pid/maps" ||
    fail "the display module was not loaded from $fenwin_folder"

click() {
    xdotool mousemove "$1" "$2"
    sleep 0.15
    xdotool click 1
    sleep 0.3
}

compare_client() {
    local command=$1
    wait_for "done-$command"
    sleep 0.3
    import -window root "$work/screen-$command.png" || fail "import failed"
    convert "$work/screen-$command.png" -crop "${cw}x${ch}+${cx}+${cy}" +repage \
        "$work/client-$command.png"
    local differ
    differ=$(compare -metric AE "$work/client-$command.png" "$work/readback-$command.png" \
        "$work/diff-$command.png" 2>&1 >/dev/null)
    [[ "$differ" == 0 ]] || fail "command $command: $differ pixels differ (see $work/diff-$command.png)"
    echo "command $command: the screen matches the readback ($cw x $ch pixels)"
}

# Open the pop-up (kept as a picture), choose "Red square", compare.
click "$bar_x" "$bar_y"
import -window root "$work/menu-open.png"
click "$red_x" "$red_y"
compare_client 101

# The same through the keyboard: Alt+D, then S for "Stripes".
xdotool key alt+d
sleep 0.3
xdotool key s
compare_client 102

# An animation of 30 frames shown one per display refresh: it takes its time on screen.
xdotool key alt+d
sleep 0.3
xdotool key n
compare_client 104
elapsed=$(cat "$work/elapsed-104")
(( elapsed >= 300 )) || fail "30 frames took $elapsed ms: presents did not wait for the display"
echo "30 presented frames took $elapsed ms"

# A message box on screen, answered with Enter.
click "$bar_x" "$bar_y"
click "$box_x" "$box_y"
wait_for box-open
sleep 0.5
import -window root "$work/message-box.png"
xdotool key Return
wait_for done-103
[[ "$(cat "$work/done-103")" == 1 ]] || fail "the message box gave $(cat "$work/done-103"), not OK"
# Closing the window ends the program.
for _ in $(seq 1 50); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$app_pid" 2>/dev/null && fail "the program did not end when its window closed"
wait "$app_pid"
status=$?
app_pid=""
[[ $status == 0 ]] || fail "the program ended with status $status"
echo "PASSED"
exit 0

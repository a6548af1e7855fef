#!/usr/bin/env bash
# Runs one way of ending a program against a real window under a virtual X server and
# headless, each also under valgrind when the build is not sanitized: every run must end
# with the status expected and report nothing (no sanitizer or valgrind report, nothing
# on stderr).
#
# run_endings.sh WORK SANITIZED(0|1) STATUS COMMAND...
#   STATUS: the exit status expected. The special commands "close-by-user" and "signal
#   SIG" run COMMAND (a run-wait program) and close its window with xdotool (headless: the
#   case is left out, nothing can close it) or send it the signal.
set -u

work=$1
sanitized=$2
expected=$3
shift 3
action=plain
signal=""
if [[ $1 == close-by-user ]]; then
    action=close
    shift
elif [[ $1 == signal ]]; then
    action=signal
    signal=$2
    shift 2
fi
rm -rf "$work"
mkdir -p "$work"

fail() {
    echo "FAILED: $*"
    for log in "$work"/*.err; do
        [[ -s $log ]] && sed "s|^|  $(basename "$log"): |" "$log" | head -40
    done
    exit 1
}

for tool in Xvfb xdpyinfo xdotool; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/bootstrap installs it)"
done
if [[ $sanitized == 0 ]]; then
    command -v valgrind >/dev/null || fail "valgrind is missing (scripts/bootstrap installs it)"
fi

Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait 2>/dev/null' EXIT
display=""
for _ in $(seq 1 100); do
    kill -0 "$xvfb" 2>/dev/null || fail "Xvfb cannot start: $(tr '\n' ' ' <"$work/xvfb.log")"
    number=$(tr -dc '0-9' <"$work/display")
    if [[ -n "$number" ]] && DISPLAY=":$number" xdpyinfo >/dev/null 2>&1; then
        display=":$number"
        break
    fi
    sleep 0.1
done
[[ -n "$display" ]] || fail "Xvfb did not answer"

# Waits for the program's window, clicks the close box in its caption (fenwin draws the
# frame: 4 pixels of border, the close box 2 pixels in from the right, 16 pixels high).
close_window() {
    local id=""
    for _ in $(seq 1 1200); do
        id=$(DISPLAY=$display xdotool search --name "fenplot ending" 2>/dev/null | head -1)
        [[ -n "$id" ]] && break
        sleep 0.05
    done
    [[ -n "$id" ]] || return 1
    eval "$(DISPLAY=$display xdotool getwindowgeometry --shell "$id")"
    DISPLAY=$display xdotool mousemove $((X + WIDTH - 4 - 2 - 8)) $((Y + 4 + 2 + 8)) click 1
}

# run NAME BACKEND VALGRIND COMMAND...: one run, checked.
run() {
    local name=$1 backend=$2 under_valgrind=$3
    shift 3
    local err="$work/$name.err" out="$work/$name.out"
    local prefix=()
    # A background job starts with SIGINT ignored; the program gets the defaults a terminal
    # gives it.
    local environment=(env --default-signal=INT,TERM -u FENWIN_BACKEND)
    if [[ $backend == headless ]]; then
        environment+=(FENWIN_BACKEND=headless)
    else
        environment+=(DISPLAY="$display")
        # The display libraries keep blocks until exit; fenwin's own are checked headless.
        environment+=(ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0")
    fi
    if [[ $under_valgrind == 1 ]]; then
        prefix=(valgrind -q --error-exitcode=99 --log-file="$work/$name.valgrind"
            --suppressions="$(dirname "$0")/valgrind.supp")
        [[ $backend == headless ]] &&
            prefix+=(--leak-check=full --show-leak-kinds=definite,indirect
                --errors-for-leak-kinds=definite,indirect)
    fi
    "${environment[@]}" "${prefix[@]}" "$@" >"$out" 2>"$err" &
    local pid=$!
    if [[ $action != plain ]]; then
        # The program says when its loop is about to run.
        for _ in $(seq 1 1200); do
            grep -q waiting "$out" 2>/dev/null && break
            sleep 0.05
        done
        sleep 0.5
    fi
    case $action in
    close)
        close_window || { kill -9 $pid; fail "$name: no window to close"; } ;;
    signal)
        kill -s "$signal" $pid ;;
    esac
    local waited=0
    while kill -0 $pid 2>/dev/null; do
        sleep 0.1
        waited=$((waited + 1))
        if ((waited > 600)); then
            kill -9 $pid
            fail "$name: did not end within 60 s"
        fi
    done
    wait $pid
    local status=$?
    if [[ -s "$work/$name.valgrind" ]]; then
        cat "$work/$name.valgrind" >>"$err"
    fi
    [[ $status == "$expected" ]] || fail "$name: exit status $status, expected $expected"
    [[ -s $err ]] && fail "$name: reported something"
    echo "ok: $name"
}

backends=(display headless)
# Only a display waits for a person or a signal; headless, fenwin_run returns at once.
[[ $action != plain ]] && backends=(display)
for backend in "${backends[@]}"; do
    run "$backend" "$backend" 0 "$@"
    if [[ $sanitized == 0 ]]; then
        run "$backend-valgrind" "$backend" 1 "$@"
    fi
done

#!/usr/bin/env bash
# scripts/bootstrap waits while another install holds the package manager's lock, then
# installs; it still fails on any other apt failure, and when the lock stays taken.
# Runs against stand-ins for dpkg-query, apt-get and sudo. Usage: bootstrap_test.sh BOOTSTRAP
set -euo pipefail
bootstrap=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
cat >"$work/bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
# Every package is installed but cmake.
[[ "${*: -1}" == cmake ]] && exit 1
printf 'install ok installed'
STUB
cat >"$work/bin/apt-get" <<'STUB'
#!/usr/bin/env bash
# Busy for the first $BUSY calls, then does what $THEN says.
count=$(cat "$CALLS" 2>/dev/null || echo 0)
echo $((count + 1)) >"$CALLS"
echo "apt-get $*" >>"$LOG"
if ((count < BUSY)); then
    echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 42 (apt-get)" >&2
    exit 100
fi
[[ "$THEN" == ok ]] || { echo "E: Unable to locate package cmake" >&2; exit 100; }
STUB
printf '#!/usr/bin/env bash\nshift; exec "$@"\n' >"$work/bin/sudo"
chmod +x "$work/bin/"*

run() { # busy-count then-what expected-status
    rm -f "$work/calls" "$work/log"
    local status=0
    PATH="$work/bin:$PATH" CALLS="$work/calls" LOG="$work/log" BUSY=$1 THEN=$2 \
        BOOTSTRAP_LOCK_POLL=0 BOOTSTRAP_LOCK_WAIT=${4:-60} "$bootstrap" >"$work/out" 2>&1 ||
        status=$?
    if [[ $status -ne $3 ]]; then
        echo "FAIL: busy $1, then $2: status $status, expected $3"
        cat "$work/out" "$work/log"
        exit 1
    fi
}

run 3 ok 0
grep -q 'waiting' "$work/out"
grep -q 'apt-get .*install .*cmake' "$work/log"
run 0 fail 100
grep -q 'Unable to locate package' "$work/out"
if grep -q 'waiting' "$work/out"; then echo "FAIL: waited on a failure that is not the lock"; exit 1; fi
run 1000000 ok 100 0
grep -q 'Could not get lock' "$work/out"
echo "bootstrap waits for the lock and fails on anything else"

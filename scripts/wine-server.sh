#!/bin/sh
# start PREFIX: makes the prefix once (null graphics driver, no crash dialog),
#               then starts a persistent server and Wine's helper processes
#               with every stream detached, so no test's pipe is held open.
# stop PREFIX:  stops that prefix's server and everything it started, once the
#               last of the test runs sharing the prefix has ended.
set -u
cmd="$1"; export WINEPREFIX="$2"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Count of test runs using the prefix (runs may overlap in one build tree).
users() {
    (
        flock 9
        n=$(cat "$WINEPREFIX/.users" 2>/dev/null || echo 0)
        n=$((n + $1)); [ "$n" -lt 0 ] && n=0
        echo "$n" >"$WINEPREFIX/.users"
        echo "$n"
    ) 9>"$WINEPREFIX/.lock"
}

case "$cmd" in
start)
    if [ ! -f "$WINEPREFIX/.ready" ]; then
        rm -rf "$WINEPREFIX"
        wineboot -i </dev/null >/dev/null 2>&1
        wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f </dev/null >/dev/null 2>&1
        wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f </dev/null >/dev/null 2>&1
        wineserver -w
        touch "$WINEPREFIX/.ready"
    fi
    users 1
    wineserver -p </dev/null >/dev/null 2>&1
    wine cmd /c exit 0 </dev/null >/dev/null 2>&1
    ;;
stop)
    [ "$(users -1)" -gt 0 ] || wineserver -k </dev/null >/dev/null 2>&1
    ;;
esac
exit 0

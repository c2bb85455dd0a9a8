#!/usr/bin/env bash
# The window opens with its title at the configured size, and closing it the way a
# window manager does (WM_DELETE_WINDOW) ends the process with status 0.
set -euo pipefail
tolvara=$1
if [ -z "${DISPLAY:-}" ]; then
    echo "no display: skipped (run the suite through ./run.sh tests)"
    exit 77
fi
dir=$(mktemp -d)
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    rm -rf "$dir"
}
trap cleanup EXIT

# Xvfb has no window manager, so the close request is sent by hand.
cat >"$dir/close.c" <<'C'
#include <X11/Xlib.h>
#include <stdlib.h>
int main(int argc, char** argv)
{
    Display* display = XOpenDisplay(NULL);
    if (!display || argc < 2)
        return 2;
    Window window = (Window)strtoul(argv[1], NULL, 0);
    XEvent event = {0};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XCloseDisplay(display);
    return 0;
}
C
cc -o "$dir/close" "$dir/close.c" -lX11

"$tolvara" >"$dir/out" 2>&1 &
pid=$!
id=
for _ in $(seq 1 100); do
    id=$(xdotool search --all --pid "$pid" --name '^Tolvara by Brassmoor$' 2>/dev/null | head -1 || true)
    [ -n "$id" ] && break
    sleep 0.1
done
[ -n "$id" ] || { echo "no window titled 'Tolvara by Brassmoor'"; cat "$dir/out"; exit 1; }

geometry=$(xwininfo -id "$id")
grep -q "Width: 1280" <<<"$geometry" && grep -q "Height: 720" <<<"$geometry" || {
    echo "window is not 1280 x 720:"
    echo "$geometry"
    exit 1
}

"$dir/close" "$id"
status=0
wait "$pid" || status=$?
pid=
if [ "$status" -ne 0 ]; then
    echo "tolvara exited with status $status after the close request"
    cat "$dir/out"
    exit 1
fi

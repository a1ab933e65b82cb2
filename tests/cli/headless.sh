#!/usr/bin/env bash
# velkora-cli must run where there is no display: it may load no Qt Widgets.
# Qt Gui (and the client libraries it pulls in) is allowed for drawing
# reports on the offscreen platform; no command may ask for a display.
set -u
cli=$1
fail=0
libs=$(ldd "$cli") || { echo "ldd failed on $cli"; exit 1; }
for lib in libQt6Widgets libQt6PrintSupport; do
  if grep -q "$lib[.-]" <<<"$libs"; then
    echo "velkora-cli links $lib:"; grep "$lib[.-]" <<<"$libs"
    fail=1
  fi
done

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
    "$cli" --home "$home" --institution Okul --date 31.01.2024 "$@"
}
if ! out=$(run open 2>&1) || ! grep -q "Okul / 2024 hazır (31.01.2024)" <<<"$out"; then
  echo "open without a display failed: $out"; fail=1
fi
if ! out=$(run settings 2>&1) || ! grep -q "^AyGunSayisi=" <<<"$out"; then
  echo "settings without a display failed: $out"; fail=1
fi
# A report of an empty year is an empty payroll: a PDF all the same.
if ! out=$(run report 3 --out "$home/bordro.pdf" 2>&1) || ! head -c 5 "$home/bordro.pdf" | grep -q "%PDF-"; then
  echo "report without a display failed: $out"; fail=1
fi
[ "$fail" -eq 0 ] && echo "velkora-cli runs without a display"
exit "$fail"

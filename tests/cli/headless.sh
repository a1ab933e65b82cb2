#!/usr/bin/env bash
# velkora-cli must run where there is no display and no X client library:
# it may load no Qt Gui or Widgets and nothing they pull in.
set -u
cli=$1
fail=0
libs=$(ldd "$cli") || { echo "ldd failed on $cli"; exit 1; }
for lib in libQt6Gui libQt6Widgets libX11 libxcb libEGL libGL; do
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
[ "$fail" -eq 0 ] && echo "velkora-cli runs without a display"
exit "$fail"

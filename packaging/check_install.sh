#!/usr/bin/env bash
# Installs a build into a scratch prefix and checks what a user gets there:
# exactly the files the install should give (install_layout.sh), the icon a
# PNG of each size the build draws it at, the manual pages as Debian keeps
# them, run paths that stay inside the prefix, every project library found
# in its own folder there, a valid desktop entry (in three languages) that
# names the program's window class, valid AppStream metainfo, the manual
# where the program looks for it with all it names, the installed demo
# painting its first frame offscreen with nothing from the build folder and
# writing its samples into the user's data folder, not under the prefix, and
# the removal the README gives leaving nothing behind. The build folder's own
# install_manifest.txt (a real install's) is left as it was.
# Usage: packaging/check_install.sh <build folder> <cmake> <icon size>...
# (the icon's sizes in pixels: KORVANE_ICON_SIZES)
set -euo pipefail

[ $# -ge 3 ] || { echo "usage: $0 <build folder> <cmake> <icon size>..." >&2; exit 2; }
build=$(realpath "$1")
cmake=$2
icon_sizes=("${@:3}")
scratch=$(realpath "$(mktemp -d /tmp/korvane-install-check.XXXXXX)")
prefix=$scratch/prefix
manifest=$build/install_manifest.txt
restore_manifest() {
  if [ -f "$scratch/manifest.saved" ]; then
    cp -p "$scratch/manifest.saved" "$manifest"
  else
    rm -f "$manifest"
  fi
}
trap 'restore_manifest; rm -rf "$scratch"' EXIT
fail() {
  echo "install check: $*" >&2
  exit 1
}
source "$(dirname "$0")/install_layout.sh"
# The installed programs, in bin/.
mapfile -t programs < <(korvane_programs)

[ -f "$manifest" ] && cp -p "$manifest" "$scratch/manifest.saved"
"$cmake" --install "$build" --prefix "$prefix" >"$scratch/install.log" || {
  cat "$scratch/install.log" >&2
  fail "cmake --install failed"
}
cp "$manifest" "$scratch/manifest"
restore_manifest

# -- The files, and nothing else.
korvane_installed_files "${icon_sizes[@]}" | sort >"$scratch/expected"
mapfile -t icons < <(grep '^share/icons/' "$scratch/expected")
(cd "$prefix" && find . ! -type d | sed 's|^\./||' | sort) >"$scratch/installed"
diff "$scratch/expected" "$scratch/installed" >&2 || fail "installed files differ from the list (< list, > installed)"
sed "s|^$prefix/||" "$scratch/manifest" | sort >"$scratch/listed"
diff "$scratch/expected" "$scratch/listed" >&2 || fail "install_manifest.txt differs from the list (< list, > manifest)"

# -- Each icon a PNG (its signature, then the header chunk with the width
# and height) of the size its folder names.
for icon in "${icons[@]}"; do
  header=$(od -An -tx1 -N16 "$prefix/$icon" | tr -d ' \n')
  [ "$header" = 89504e470d0a1a0a0000000d49484452 ] || fail "$icon is not a PNG"
  size=$(od -An -tu4 --endian=big -j16 -N8 "$prefix/$icon" | awk '{print $1 "x" $2}')
  [[ $icon == */${size}/apps/* ]] || fail "$icon is $size pixels"
done

# -- The manual pages.
for page in "$prefix"/share/man/man1/*; do
  problem=$(korvane_check_man_page "$page") || fail "$problem"
done

# -- Run paths: the libraries' own folder through \$ORIGIN, never the build
# folder.
for file in "$prefix"/bin/* "$prefix"/lib/korvane/*.so; do
  paths=$(readelf -d "$file" | sed -n 's/.*(R\(UN\)\{0,1\}PATH).*\[\(.*\)\]$/\2/p')
  want=$(korvane_run_path "${file#"$prefix"/}")
  [ "$paths" = "$want" ] || fail "${file#"$prefix"/} has run path '$paths', not '$want'"
done
for program in "${programs[@]}"; do
  libraries=$(env -u LD_LIBRARY_PATH ldd "$prefix/bin/$program")
  if grep -q "not found" <<<"$libraries"; then
    fail "$program misses libraries: $(grep "not found" <<<"$libraries" | tr -s ' \t\n' ' ')"
  fi
  while read -r name _ path _; do
    [ "$(realpath "$(dirname "$path")")" = "$prefix/lib/korvane" ] || fail "$program takes $name from $path, not from the prefix's lib/korvane/"
  done < <(grep 'libkorvane_' <<<"$libraries")
done

# -- The desktop entry, the software centres' metainfo and the manual.
entry=$prefix/share/applications/korvane.desktop
command -v desktop-file-validate >/dev/null || fail "desktop-file-validate is missing (scripts/setup.sh installs desktop-file-utils)"
why=$(korvane_check_desktop_files "" "$prefix") || fail "$why"
for line in "Exec=\"$prefix/bin/korvane\" %f" "Icon=korvane"; do
  grep -qxF "$line" "$entry" || fail "the desktop entry lacks '$line'"
done

# -- The installed demo to its first frame, from a folder of its own, with
# the user's data folder in the scratch folder. The prefix takes files, as
# ~/.local does.
data=$scratch/data
why=$(korvane_demo_to_first_frame "$prefix/bin/korvane-demo" "$scratch" "installed demo") || fail "$why"

# -- Its samples in the user's data folder, nothing in bin/ (on the user's
# PATH) but the programs.
for sample in "VF1-MT_V1.06.bin" "VF1-MT_V1.06 damaged.bin"; do
  [ -f "$data/korvane/demo-firmware/$sample" ] || fail "the installed demo wrote no '$sample' into \$XDG_DATA_HOME/korvane/demo-firmware/"
done
not_a_program=()
for program in "${programs[@]}"; do not_a_program+=(! -path "./$program"); done
written=$(cd "$prefix/bin" && find . -mindepth 1 "${not_a_program[@]}")
[ -z "$written" ] || fail "the installed demo wrote into bin/: $written"

# -- Removal as the README gives it.
xargs -d '\n' rm -f <"$scratch/manifest"
left=$(cd "$prefix" && find . ! -type d)
[ -z "$left" ] || fail "removal left: $left"
echo "install check: passed"

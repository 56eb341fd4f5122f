#!/usr/bin/env bash
# Builds the Debian package from a build folder into a scratch folder, as the
# README gives it (CPack), and checks what apt would install, without
# installing it: its name and control fields, Depends as dpkg-shlibdeps
# computes it (every package owning a library the programs need), Recommends
# naming Qt's translations and its Wayland platform, exactly
# the files the install gives (install_layout.sh) under /usr, nothing naming
# the build or source folder, run paths only $ORIGIN-relative, the desktop
# entry starting /usr/bin/korvane with the file it is given (%f), the
# AppStream metainfo and the manual valid, the profiles' MIME type taken by
# the MIME database and named by the desktop entry and the metainfo, the
# manual pages as Debian keeps them, the maintainer scripts leaving udev
# alone where it does not run and the MIME and desktop databases to the
# triggers, lintian with no error, and the
# demo, started from the package's files, painting its first frame.
# Usage: packaging/check_package.sh <build folder> <source folder> <cpack> <version> <icon size>...
set -euo pipefail

[ $# -ge 5 ] || { echo "usage: $0 <build folder> <source folder> <cpack> <version> <icon size>..." >&2; exit 2; }
build=$(realpath "$1")
source_dir=$(realpath "$2")
cpack=$3
version=$4
icon_sizes=("${@:5}")
scratch=$(realpath "$(mktemp -d /tmp/korvane-package-check.XXXXXX)")
manifest=$build/install_manifest.txt
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "package check: $*" >&2
  exit 1
}
source "$(dirname "$0")/install_layout.sh"
for tool in dpkg-deb dpkg-shlibdeps lintian desktop-file-validate appstreamcli file update-mime-database; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
done

# -- The package, built as the README builds it, leaving alone the list
# of files by which the README removes a `cmake --install`.
manifest_before=$(cat "$manifest" 2>/dev/null || echo "(none)")
"$cpack" --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 || {
  cat "$scratch/cpack.log" >&2
  fail "cpack failed"
}
[ "$(cat "$manifest" 2>/dev/null || echo "(none)")" = "$manifest_before" ] ||
  fail "building the package changed $manifest"
arch=$(dpkg --print-architecture)
deb=$scratch/out/korvane_${version}_${arch}.deb
[ -f "$deb" ] || fail "no korvane_${version}_${arch}.deb; CPack made: $(cd "$scratch/out" && ls -- *.deb 2>/dev/null)"

# -- Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = korvane ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)', not $arch"
[[ $(field Maintainer) =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer '$(field Maintainer)' is no 'Name <address>'"
[ -n "$(field Section)" ] || fail "no Section"
description=$(field Description)
[ "$(wc -l <<<"$description")" -gt 1 ] || fail "Description has no long description"
[ "$(head -1 <<<"$description" | wc -c)" -le 81 ] || fail "Description's first line is over 80 characters"
# Depends: each package owning a library that a program or one of the
# package's own libraries needs directly (as dpkg-shlibdeps reads them),
# found where the package's files find it.
root=$scratch/root
dpkg-deb -x "$deb" "$root"
depends=$(field Depends)
[ -n "$depends" ] || fail "no Depends"
declare -A owner_of=()  # a library's path outside the package: its package
while read -r elf; do
  libraries=$(env -u LD_LIBRARY_PATH ldd "$elf")
  while read -r soname; do
    path=$(awk -v n="$soname" '$1 == n {print $3}' <<<"$libraries")
    [ -n "$path" ] || fail "${elf#"$root"/} does not find $soname"
    [[ $(realpath "$path") == "$root"/* ]] && continue  # the package's own
    [ -z "${owner_of[$path]:-}" ] || continue
    owner=$(dpkg -S "$path" 2>/dev/null || dpkg -S "/usr$path" 2>/dev/null) || fail "no package owns $path"
    owner_of[$path]=${owner%%:*}
  done < <(readelf -d "$elf" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p')
done < <(find "$root/usr/bin" "$root/usr/lib/korvane" -type f)
depended=$(sed 's/ *([^)]*)//g; s/ *[,|] */\n/g' <<<"$depends")
for package in $(printf '%s\n' "${owner_of[@]}" | sort -u); do
  grep -qxF "$package" <<<"$depended" || fail "Depends lacks $package: $depends"
done

# A build that uses the toolkit's private platform interface (the Wayland
# client part) holds to the toolkit's build it was made against.
if readelf -d "$root"/usr/lib/korvane/*.so* 2>/dev/null | grep -q 'NEEDED.*\[libwayland-client'; then
  [[ $depends =~ qt6-base-abi\ \(=\ [0-9.]+\) ]] || fail "Depends lacks qt6-base-abi (= version): $depends"
fi

# Recommends: Qt's translations and its Wayland platform, each a package of
# its own there (no alternative), so that apt installs them by default and a
# minimal install goes without.
recommended=$(sed 's/ *([^)]*)//g; s/ *, */\n/g' <<<"$(field Recommends)")
for package in qt6-translations-l10n qt6-wayland; do
  grep -qxF "$package" <<<"$recommended" || fail "Recommends lacks $package: '$(field Recommends)'"
done

# -- The files, and nothing else, all under /usr but none under /usr/local.
korvane_installed_files "${icon_sizes[@]}" | sed 's|^|usr/|' | sort >"$scratch/expected"
(cd "$root" && find . ! -type d | sed 's|^\./||' | sort) >"$scratch/packaged"
diff "$scratch/expected" "$scratch/packaged" >&2 || fail "packaged files differ from the list (< list, > package)"
grep -v '^usr/' "$scratch/packaged" >&2 && fail "files outside /usr"
grep '^usr/local/' "$scratch/packaged" >&2 && fail "files under /usr/local"

# -- No file names the build or the source folder (the build folder lies
# in the source folder here); a sanitizer build's programs name their
# sources for the sanitizers' reports.
if [ "${KORVANE_PACKAGE_OF_SANITIZED_BUILD:-0}" != 1 ]; then
  for folder in "$build" "$source_dir"; do
    named=$(grep -rlF -- "$folder" "$root" || true)
    [ -z "$named" ] || fail "files naming $folder: ${named//"$root"\//}"
  done
fi
while read -r elf; do
  relative=${elf#"$root"/usr/}
  paths=$(readelf -d "$elf" | sed -n 's/.*(R\(UN\)\{0,1\}PATH).*\[\(.*\)\]$/\2/p')
  want=$(korvane_run_path "$relative") || fail "$relative: an ELF file where none is expected"
  [ "$paths" = "$want" ] || fail "$relative has run path '$paths', not '$want'"
done < <(cd "$root" && find "$root" -type f -exec file {} + | sed -n 's/^\(.*\): *ELF .*/\1/p')

# -- The desktop entry starts the installed program; it, the metainfo and
# the manual are valid.
entry=$root/usr/share/applications/korvane.desktop
why=$(korvane_check_desktop_files "$root" /usr) || fail "$why"
grep -qxF 'Exec="/usr/bin/korvane" %f' "$entry" ||
  fail "the desktop entry's $(grep '^Exec=' "$entry") is not /usr/bin/korvane taking a file"

# -- The changelog's latest entry is this version's.
latest=$(gzip -dc "$root/usr/share/doc/korvane/changelog.gz" | head -1)
[[ $latest == "korvane ($version) "* ]] || fail "the changelog's latest entry is '$latest', not version $version"

# -- Manual pages, one for each program.
while read -r program; do
  page=$root/usr/share/man/man1/$program.1.gz
  problem=$(korvane_check_man_page "$page") || fail "$problem"
done < <(korvane_programs)

# -- The maintainer scripts: with udev running (its control socket there,
# outside a chroot), postinst and postrm reload its rules and trigger the
# hidraw devices; elsewhere they do nothing and say nothing. The udevadm
# they find is a stand-in that records its calls. Run here as they are (udev
# running here or not), and, where the machine allows a mount and process
# namespace of their own (for root, or for anyone inside a user namespace
# where they are root), once more with a udev control socket made up there,
# outside a chroot as its process 1 is their own.
control=$scratch/control
dpkg-deb -e "$deb" "$control"
# The MIME and desktop databases are Debian's triggers' to update.
for database in update-mime-database update-desktop-database; do
  ! grep -lF "$database" "$control"/* >&2 || fail "a maintainer script calls $database: the triggers do that"
done
mkdir -p "$scratch/stub"
cat >"$scratch/stub/udevadm" <<EOF
#!/bin/sh
echo "\$*" >>"$scratch/udevadm.calls"
EOF
chmod +x "$scratch/stub/udevadm"
reload=$'control --reload-rules\ntrigger --subsystem-match=hidraw --action=change'
# Runs a maintainer script ($1, with the action $2) and fails unless it
# ends well, says nothing and calls udevadm as $3 gives ("" for no call).
# With $4, inside namespaces of its own and an empty /run: with a made-up
# socket (fake-udev) or none (no-udev).
check_script() {
  local script=$1 action=$2 want=$3 said calls
  [ -x "$control/$script" ] || fail "no executable $script"
  rm -f "$scratch/udevadm.calls"
  if [ -n "${4:-}" ]; then
    said=$(PATH="$scratch/stub:$PATH" unshare "${namespaces[@]}" sh -c '
      mount -t tmpfs tmpfs /run && mkdir /run/udev &&
      if [ "$2" = fake-udev ]; then
        python3 -c "import socket; socket.socket(socket.AF_UNIX).bind(\"/run/udev/control\")"
      fi &&
      "$0" "$1"' "$control/$script" "$action" "$4" 2>&1) || fail "$script $action ($4) failed: $said"
  else
    said=$(PATH="$scratch/stub:$PATH" "$control/$script" "$action" 2>&1) || fail "$script $action failed: $said"
  fi
  [ -z "$said" ] || fail "$script $action said: $said"
  calls=$(cat "$scratch/udevadm.calls" 2>/dev/null || true)
  [ "$calls" = "$want" ] || fail "$script $action ${4:-} called udevadm as '$calls', not '$want'"
}
here=""
if [ -S /run/udev/control ] && [ "$(stat -c %d/%i /)" = "$(stat -Lc %d/%i /proc/1/root 2>/dev/null)" ]; then
  here=$reload
fi
check_script postinst configure "$here"
check_script postrm remove "$here"
# The namespaces, and an empty /run mounted in them, as root has them; for
# anyone else in a user namespace of their own as well.
namespaces=()
for tried in "" "--user --map-root-user"; do
  # shellcheck disable=SC2206  # the options split at their spaces
  options=($tried --mount --pid --fork --mount-proc)
  if unshare "${options[@]}" sh -c 'mount -t tmpfs tmpfs /run' 2>/dev/null; then
    namespaces=("${options[@]}")
    break
  fi
done
if [ ${#namespaces[@]} -gt 0 ]; then
  check_script postinst configure "$reload" fake-udev
  check_script postrm remove "$reload" fake-udev
  check_script postinst abort-upgrade "" fake-udev
  check_script postrm upgrade "" fake-udev
  check_script postinst configure "" no-udev
  check_script postrm remove "" no-udev
else
  echo "package check: neither a mount and process namespace nor a user namespace to hold them can be had here" \
    "(unshare refused them); the maintainer scripts are not tried with udev running" >&2
fi

# -- Lintian: no error.
lintian --fail-on error "$deb" >"$scratch/lintian.log" 2>&1 || {
  cat "$scratch/lintian.log" >&2
  fail "lintian reports errors"
}

# -- The packaged demo to its first frame, from the package's files, with
# its samples in the user's data folder.
data=$scratch/data
why=$(korvane_demo_to_first_frame "$root/usr/bin/korvane-demo" "$scratch" "packaged demo") || fail "$why"
[ -f "$data/korvane/demo-firmware/VF1-MT_V1.06.bin" ] || fail "the packaged demo wrote no samples into \$XDG_DATA_HOME"
echo "package check: passed"

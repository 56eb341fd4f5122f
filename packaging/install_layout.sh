# Sourced by the install and package checks: what an install puts under its
# prefix, written once. The programs are those with a manual page in
# packaging/man/ (each installed program has one, and each page's program is
# installed), so a new program comes in with its page.

# The installed programs' names, one a line.
korvane_programs() {
  local page
  for page in "$(dirname "${BASH_SOURCE[0]}")"/man/*.1; do
    basename "$page" .1
  done
}

# Every file an install puts under its prefix, relative to it, one a line
# (unsorted). Arguments: the icon's sizes in pixels (KORVANE_ICON_SIZES).
korvane_installed_files() {
  local program pixels library
  while read -r program; do
    echo "bin/$program"
    echo "share/man/man1/$program.1.gz"
  done < <(korvane_programs)
  for library in hwi platform platform_core platform_hid platform_services platform_services_qt sim; do
    echo "lib/korvane/libkorvane_$library.so"
  done
  echo "share/korvane/Korvane RES.res"
  echo share/applications/korvane.desktop
  for pixels in "$@"; do echo "share/icons/hicolor/${pixels}x${pixels}/apps/korvane.png"; done
  echo lib/udev/rules.d/70-korvane.rules
  echo share/doc/korvane/copyright
  echo share/doc/korvane/changelog.gz
}

# The run path each installed ELF file must have: its path relative to the
# prefix in, the run path out ($ORIGIN-relative: the prefix can move).
korvane_run_path() {
  case $1 in
    bin/*) echo '$ORIGIN/../lib/korvane' ;;
    lib/korvane/*) echo '$ORIGIN' ;;
    *) return 1 ;;
  esac
}

# A manual page compressed as Debian wants it (gzip -9n): gzip's magic and
# deflate, no file name stored (flags 0), no time stamp, the flag of the
# best compression (extra flags 2). Fails with the reason.
korvane_check_man_page() {
  local header
  header=$(od -An -tx1 -N9 "$1" | tr -d ' \n')
  [ "$header" = 1f8b08000000000002 ] || { echo "$1 is not gzip -9n (header $header)"; return 1; }
  gzip -t "$1" 2>/dev/null || { echo "$1 is no whole gzip stream"; return 1; }
}

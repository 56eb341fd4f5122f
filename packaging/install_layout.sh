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
  echo share/mime/packages/korvane.xml
  for pixels in "$@"; do echo "share/icons/hicolor/${pixels}x${pixels}/apps/korvane.png"; done
  echo lib/udev/rules.d/70-korvane.rules
  echo share/doc/korvane/copyright
  echo share/doc/korvane/changelog.gz
  korvane_manual_files | sed 's|^|share/doc/korvane/manual/|'
  echo share/metainfo/korvane.metainfo.xml
}

# The manual's files (doc/manual/), relative to its folder, one a line: a
# page or picture comes in by being there.
korvane_manual_files() {
  (cd "$(dirname "${BASH_SOURCE[0]}")/../doc/manual" && find . -type f | sed 's|^\./||')
}

# Checks what an install gives the desktop and the software centres under
# the root $1 with the prefix $2 (/usr for the package): the desktop entry,
# the AppStream metainfo naming it, and the manual's folder the program
# names in its --help, with every file each language's page names. Fails
# with the reason.
korvane_check_desktop_files() {
  local root=$1 prefix=$2 entry metainfo mime said manual page target
  entry=$root$prefix/share/applications/korvane.desktop
  metainfo=$root$prefix/share/metainfo/korvane.metainfo.xml
  said=$(desktop-file-validate "$entry" 2>&1) || { echo "the desktop entry is not valid: $said"; return 1; }
  # The launcher's feedback (a busy pointer, a startup id for the program to
  # take the focus with) ends when a window of the program's class shows.
  # A profile the file manager opens comes as the program's one argument,
  # of the type the install gives.
  for line in StartupNotify=true StartupWMClass=korvane "MimeType=application/x-korvane-profile;"; do
    grep -qxF "$line" "$entry" || { echo "the desktop entry lacks '$line'"; return 1; }
  done
  grep -q '^Exec=.* %f$' "$entry" || { echo "the desktop entry's $(grep '^Exec=' "$entry") takes no file (%f)"; return 1; }
  mime=$root$prefix/share/mime/packages/korvane.xml
  grep -qF '<mime-type type="application/x-korvane-profile">' "$mime" 2>/dev/null ||
    { echo "the install holds no type for profiles ($mime)"; return 1; }
  # The MIME database takes it as the desktop's would: in a scratch copy.
  local database
  database=$(mktemp -d /tmp/korvane-mime-check.XXXXXX)
  mkdir -p "$database/mime/packages" && cp "$mime" "$database/mime/packages/"
  said=$(update-mime-database "$database/mime" 2>&1 >/dev/null) || true
  if [ ! -f "$database/mime/application/x-korvane-profile.xml" ] || grep -qi 'error\|warning' <<<"$said"; then
    rm -rf "$database"
    echo "the MIME database does not take the profiles' type: $said"
    return 1
  fi
  rm -rf "$database"
  for key in Name GenericName Comment Keywords; do
    for language in ko zh_CN; do
      grep -q "^$key\[$language\]=" "$entry" || { echo "the desktop entry has no $key[$language]"; return 1; }
    done
  done
  # Errors fail; warnings are shown (the id is the desktop entry's, not a
  # reverse domain name: the project has no domain).
  command -v appstreamcli >/dev/null || { echo "appstreamcli is missing (scripts/setup.sh installs appstream)"; return 1; }
  said=$(appstreamcli validate --no-net --no-color "$metainfo" 2>&1) || true
  if grep -q '^E:' <<<"$said" || ! grep -q 'Validation' <<<"$said"; then
    echo "the metainfo is not valid: $said"
    return 1
  fi
  grep -qF '<launchable type="desktop-id">korvane.desktop</launchable>' "$metainfo" ||
    { echo "the metainfo names no korvane.desktop"; return 1; }
  grep -qF '<id>korvane</id>' "$metainfo" || { echo "the metainfo's id is not the desktop entry's"; return 1; }
  grep -qF '<mediatype>application/x-korvane-profile</mediatype>' "$metainfo" ||
    { echo "the metainfo provides no profile type"; return 1; }
  grep -q '<modalias>usb:v0483p[0-9A-F]\{4\}d\*</modalias>' "$metainfo" || { echo "the metainfo offers no keyboard"; return 1; }
  manual=$(env -u LD_LIBRARY_PATH "$root$prefix/bin/korvane" --help | sed -n 's/^Manual: //p')
  [ "$manual" = "$root$prefix/share/doc/korvane/manual/" ] ||
    { echo "korvane --help names the manual '$manual', not the installed one's folder"; return 1; }
  # Each language's page, with every file it names.
  while read -r page; do
    [ -f "$manual$page" ] || { echo "the manual's $page is not there"; return 1; }
    while read -r target; do
      [ -f "$(dirname "$manual$page")/$target" ] || { echo "the manual's $page names $target, which is not there"; return 1; }
    done < <(grep -o '\(src\|href\)="[^"#:]\+' "$manual$page" | sed 's/^[a-z]*="//')
  done < <(korvane_manual_files | grep '\.html$')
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

# Starts an installed demo (its path in $1) to its first frame, as a user
# would, from a home folder of its own in the scratch folder $2, with the
# user's data folder $2/data; names in $3 what was started. Fails with the
# reason.
korvane_demo_to_first_frame() {
  local demo=$1 scratch=$2 what=$3 status=0
  # A sanitizer build starts slowly on a busy machine.
  local seconds=60
  mkdir -p "$scratch/home"
  (cd "$scratch/home" &&
    env -u LD_LIBRARY_PATH XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" HOME="$scratch/home" \
      QT_QPA_PLATFORM=offscreen \
      KORVANE_DEMO_EXIT_AFTER_FIRST_FRAME=1 timeout "$seconds" "$demo" >&2) || status=$?
  case $status in
    0) return 0 ;;
    124) echo "the $what painted no first frame within $seconds s (a box waiting? the pictures not found?)" ;;
    *) echo "the $what ended with status $status: no first frame, or a sanitizer's report above" ;;
  esac
  return 1
}

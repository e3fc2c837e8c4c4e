#!/usr/bin/env bash
# Installs and uninstalls Tessel's installer for one architecture under
# Wine, in a Wine prefix of its own (installing changes a prefix):
#   installer-under-wine.sh PREFIX ARCH MSI BIN ICON [OTHER_MSI]
# PREFIX is made anew (a folder named wine-prefix) and removed after a
# run that passed, BIN is the build's bin folder that the package was made
# from, ICON the project's icon, and OTHER_MSI, when it exists, the package
# of the other architecture, which must refuse to install beside this one.
# The install puts the files under the architecture's Program Files, the
# Start menu's shortcut and the two types' registry keys, and its
# tessel-cli.exe packs and unpacks; the uninstall leaves no file, folder,
# shortcut or registry key of it. A type that another program holds stays
# with it through both. Exits 77, which the tests take as skipped, when
# Wine (or for x86, its 32-bit half) is missing.
set -euo pipefail
prefix=$1 arch=$2 msi=$3 bin=$4 icon=$5 other_msi=${6:-}
case $prefix in
  /*/wine-prefix) ;;
  *) echo "installer-under-wine.sh: the prefix must be a folder named wine-prefix: $prefix" >&2; exit 2 ;;
esac
skip() {
  echo "skipped: $1 (scripts/deps.sh windows installs it)"
  exit 77
}
command -v wine >/dev/null || skip "Wine is not installed"
command -v msiinfo >/dev/null || skip "msiinfo (Debian package msitools) is not installed"
# msiexec and reg as 64-bit Windows runs them, the 64-bit ones, for both
# packages: the x86 one goes through WoW64 as it does there.
wine64=$(command -v wine64 || echo /usr/lib/wine/wine64)
[ -x "$wine64" ] || skip "the 64-bit Wine is not installed"
if [ "$arch" = x86 ] && [ ! -e /usr/lib/wine/wine ] && ! command -v wine32 >/dev/null; then
  skip "the 32-bit Wine (Debian package wine32:i386) is not installed"
fi

# No Mono or Gecko installer dialogs, and no winemenubuilder, which would
# copy the shortcut and the file types into the desktop's menus and types
# of the user running the tests.
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY
export HOME=${HOME:-$WINEPREFIX}
work=$(dirname "$prefix")/work
export XDG_DATA_HOME=$work/xdg-data XDG_CONFIG_HOME=$work/xdg-config
stop() { wineserver --kill >/dev/null 2>&1 || true; }
trap stop EXIT
stop
rm -rf "$prefix" "$work"
mkdir -p "$prefix" "$work"
wine wineboot --init </dev/null
wineserver --wait

if [ "$arch" = x64 ]; then
  program_files="Program Files" view=64
else
  program_files="Program Files (x86)" view=32
fi
folder=$prefix/drive_c/$program_files/Tessel
windows_folder="C:\\$program_files\\Tessel"
classes='HKLM\Software\Classes'

failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}
win() { timeout 300 "$wine64" "$@" </dev/null | tr -d '\r'; }
msiexec() { timeout 300 "$wine64" msiexec "$@" </dev/null; }
# The value NAME (empty: the default value) of KEY, in the package's view.
reg_value() {
  local key=$1 name=$2 out
  if [ -z "$name" ]; then
    out=$(win reg query "$key" /ve /reg:$view 2>/dev/null) || return 1
  else
    out=$(win reg query "$key" /v "$name" /reg:$view 2>/dev/null) || return 1
  fi
  printf '%s\n' "$out" | sed -n 's/^    .*    REG_[A-Z_]*    \{0,1\}//p' | head -n 1
}
expect_value() {
  local key=$1 name=$2 want=$3 got
  if ! got=$(reg_value "$key" "$name"); then
    fail "no ${name:-default} value in $key"
  elif [ "$got" != "$want" ]; then
    fail "$key ${name:-(default)} is \"$got\", not \"$want\""
  fi
}
expect_no_key() {
  if win reg query "$1" /reg:$view >/dev/null 2>&1; then
    fail "$1 is left"
  fi
}
# Every key and value of the software hives, where a package writes: the
# machine's, in both views, and the user's, as text. (Wine rewrites parts
# of HKLM\System on its own as it starts.)
registry() {
  local part
  for part in "HKLM\\Software 64" "HKLM\\Software 32" "HKCU\\Software 64"; do
    timeout 300 "$wine64" reg export "${part% *}" 'C:\registry.reg' "/reg:${part#* }" /y </dev/null >/dev/null
    iconv -f UTF-16 -t UTF-8 "$prefix/drive_c/registry.reg" | tr -d '\r'
  done
  rm -f "$prefix/drive_c/registry.reg"
}
# Left out of the comparison: the empty keys and the folder
# C:\windows\Installer that Windows Installer makes for its own records on
# its first run, which every Windows has, and the settings Wine keeps for
# the session under Temporary System Parameters.
comparable() {
  awk '/^\[/ { wine = ($0 ~ /^\[HKEY_CURRENT_USER\\Software\\Wine\\Temporary System Parameters/) }
       wine { next }
       /^\[/ && /\\(Classes|CurrentVersion)\\Installer(\\|\])/ { held = $0; next }
       held != "" { if ($0 != "") print held; held = ""; if ($0 == "") next }
       { print }' "$1"
}
files() {
  (cd "$prefix/drive_c" && find . -path ./windows/temp -prune -o -path './users/*/Temp' -prune \
     -o -path ./windows/Installer -o -print | sort)
}
shortcuts() {
  find "$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs" \
       "$prefix/drive_c/users"/*/AppData/Roaming/Microsoft/Windows/"Start Menu"/Programs \
       -maxdepth 1 -name Tessel.lnk 2>/dev/null
}

# The entry in Programs and Features is the product's.
property() { msiinfo export "$msi" Property | tr -d '\r' | sed -n "s/^$1\t//p"; }
product=$(property ProductCode)
version=$(property ProductVersion)

registry >"$work/registry-before.txt"
files >"$work/files-before.txt"

# One install and uninstall on a clean system, and one where another
# program holds .LZS.
for round in clean other-holder; do
  echo "== $round"
  lzs_holder=Tessel.PackedFile
  if [ $round = other-holder ]; then
    lzs_holder=Other.Packer
    win reg add "$classes\\.LZS" /ve /d Other.Packer /f /reg:$view >/dev/null
  fi

  if ! msiexec /i "$msi" /qn /l*v 'C:\install.log'; then
    fail "msiexec /i $msi"
    iconv -f UTF-16 -t UTF-8 "$prefix/drive_c/install.log" 2>/dev/null | tail -n 40 || true
    break
  fi

  for name in Tessel.exe tessel-cli.exe LZSS.DLL; do
    cmp "$bin/$name" "$folder/$name" || fail "$folder/$name is not the build's"
  done
  for name in TESSEL-CLI.txt LICENCE-NOTES.txt licences/mingw-w64-runtime.txt licences/gcc-runtime-library.txt; do
    [ -s "$folder/$name" ] || fail "no $folder/$name"
  done
  # Wine's msiexec puts a shortcut of a per-machine install into the
  # user's Start menu, Windows into the one of all users: either is taken.
  link=$(shortcuts)
  if [ -z "$link" ]; then
    fail "no Tessel.lnk in the Start menu"
  elif ! grep -aqF "$windows_folder\\Tessel.exe" "$link"; then
    fail "$link does not lead to $windows_folder\\Tessel.exe"
  else
    echo "shortcut: ${link#"$prefix"/}"
  fi

  expect_value "$classes\\.LZS" "" $lzs_holder
  expect_value "$classes\\.lmf" "" Tessel.MergedFile
  expect_value "$classes\\.LZS\\OpenWithProgids" Tessel.PackedFile ""
  expect_value "$classes\\.lmf\\OpenWithProgids" Tessel.MergedFile ""
  for progid in Tessel.PackedFile Tessel.MergedFile; do
    expect_value "$classes\\$progid\\shell\\open\\command" "" "\"$windows_folder\\Tessel.exe\" --unpack \"%1\""
    expect_value "$classes\\$progid\\DefaultIcon" "" "\"$windows_folder\\Tessel.exe\",0"
  done
  uninstall="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$product"
  expect_value "$uninstall" DisplayName "Tessel ($arch)"
  expect_value "$uninstall" DisplayVersion "$version"
  expect_value "$uninstall" Publisher "Tessel developers"
  cmp "$icon" "$prefix/drive_c/windows/Installer/$product/tessel.ico" || fail "the entry's icon is not the project's"

  # The installed tessel-cli.exe, with the LZSS.DLL beside it.
  head -c 100000 /dev/urandom | base64 >"$work/sample.txt"
  cp "$work/sample.txt" "$work/original.txt"
  (cd "$work" && timeout 300 wine "$folder/tessel-cli.exe" encode sample.txt </dev/null) || fail "tessel-cli.exe encode"
  rm -f "$work/sample.txt"
  (cd "$work" && timeout 300 wine "$folder/tessel-cli.exe" decode sample.LZS </dev/null) || fail "tessel-cli.exe decode"
  cmp "$work/original.txt" "$work/sample.txt" || fail "the unpacked file differs from the packed one"
  rm -f "$work"/sample.* "$work/original.txt"

  # Both would register the same types, which 64-bit Windows keeps once.
  if [ $round = clean ] && [ -e "$other_msi" ]; then
    if msiexec /i "$other_msi" /qn; then
      fail "$other_msi installed beside $msi"
      msiexec /x "$other_msi" /qn || true
    else
      echo "the other architecture's package refused to install beside this one"
    fi
  fi

  if ! msiexec /x "$msi" /qn; then
    fail "msiexec /x $msi"
    break
  fi
  [ ! -e "$folder" ] || fail "$folder is left"
  [ -z "$(shortcuts)" ] || fail "$(shortcuts) is left"
  for progid in Tessel.PackedFile Tessel.MergedFile; do
    expect_no_key "$classes\\$progid"
  done
  expect_no_key "$classes\\.lmf"
  if [ $round = other-holder ]; then
    expect_value "$classes\\.LZS" "" Other.Packer
    expect_no_key "$classes\\.LZS\\OpenWithProgids"
    win reg delete "$classes\\.LZS" /f /reg:$view >/dev/null
  else
    expect_no_key "$classes\\.LZS"
  fi
done
rm -f "$prefix/drive_c/install.log"

# Nothing of the package left anywhere: the registry and the files as
# they were before.
registry >"$work/registry-after.txt"
files >"$work/files-after.txt"
if ! diff <(comparable "$work/registry-before.txt") <(comparable "$work/registry-after.txt") >"$work/registry.diff"; then
  fail "the registry differs from before the install:"
  head -n 60 "$work/registry.diff"
fi
if ! diff "$work/files-before.txt" "$work/files-after.txt" >"$work/files.diff"; then
  fail "the files differ from before the install:"
  head -n 60 "$work/files.diff"
fi

if [ $failures -ne 0 ]; then
  echo "$failures checks failed; the prefix is kept for a look: $prefix"
  exit 1
fi
# The prefix takes more than a gigabyte.
stop
rm -rf "$prefix" "$work"
echo "Tessel ($arch): installed, used and uninstalled cleanly"

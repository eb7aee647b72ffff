#!/usr/bin/env bash
# The Debian package, tried as a user meets it: made with cpack from the default build,
# checked by lintian, installed on this machine with apt as the README says, the programs run
# as an ordinary user with a fresh home (the desktop program started from its desktop entry
# under Xvfb with openbox), then purged with apt, leaving nothing behind. Needs root; CI runs
# it when it runs as root.
set -euo pipefail
cd "$(dirname "$0")/.."

[[ $(id -u) -eq 0 ]] || { echo "test-package: needs root, to install the package"; exit 1; }
# Each check reads a command's whole answer before matching it: a reader that stops early
# ends the writer with SIGPIPE, which pipefail takes for a failure.
# What dpkg knows of the package: installed, unpacked, config-files, ..., or nothing.
package_state() { dpkg-query -W -f='${db:Status-Status}' orlimo 2>/dev/null || true; }
known() { [[ ! $(package_state) =~ ^(not-installed)?$ ]]; }

# A run that was cut short leaves its package behind: that one goes first.
if known; then
    echo "test-package: purging the orlimo package that an earlier run left $(package_state)"
    dpkg --purge orlimo >/dev/null
fi

fail() { echo "FAIL: $*"; exit 1; }
source scripts/x-display.sh

bash scripts/build.sh default
rm -f build/default/orlimo_*.deb
(cd build/default && cpack -G DEB >/dev/null)
deb=$(ls build/default/orlimo_*.deb)
version=$(dpkg-deb -f "$deb" Version)
[[ $version == $(sed -n 's/^project(Orlimo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt) ]] ||
    fail "the package's version $version is not the project's"

expected=(
    /usr/bin/orlimo /usr/bin/orlimo-cli
    /usr/share/applications/orlimo.desktop
    /usr/share/icons/hicolor/{16x16,32x32,48x48,64x64,128x128,256x256}/apps/orlimo.png
    /usr/share/icons/hicolor/scalable/apps/orlimo.svg
    /usr/share/doc/orlimo/changelog.gz /usr/share/doc/orlimo/copyright
    /usr/share/man/man1/orlimo-cli.1.gz /usr/share/man/man1/orlimo.1.gz
    /usr/share/metainfo/org.example.orlimo.metainfo.xml /usr/share/mime/packages/orlimo.xml
    /usr/share/orlimo/orlimo.hlp
)
diff <(printf '%s\n' "${expected[@]}" | sort) <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print substr($6, 2)}' | sort) ||
    fail "the package holds other files than the install layout (< expected, > in the package)"
for field in Maintainer Description; do
    [[ -n $(dpkg-deb -f "$deb" $field) ]] || fail "the package has no $field"
done
for library in libqt6widgets6 libedit2 'libstdc\+\+6'; do
    grep -Eq "(^|, )$library( |,|$)" <<<"$(dpkg-deb -f "$deb" Depends)" || fail "the package does not depend on $library"
done

work=$(mktemp -d)
chmod 755 "$work"
xvfb_pid= openbox_pid=
cleanup() {
    [[ -n $openbox_pid ]] && kill "$openbox_pid" 2>/dev/null
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
    if known; then
        dpkg --purge orlimo >/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT
# A copy that apt's own user may read.
package=$work/${deb##*/}
cp "$deb" "$package"
chmod 644 "$package"

# An ordinary user, as who the programs run: nobody, with a fresh home of its own.
home=$work/home
runtime=$work/runtime
mkdir -m 700 "$home" "$runtime"
chown nobody:nogroup "$home" "$runtime"
# From its home: the source may sit in a home that others cannot enter (Debian 13's are 0700).
as_user() {
    (cd "$home" && setpriv --reuid=nobody --regid=nogroup --clear-groups \
        env -i HOME="$home" XDG_RUNTIME_DIR="$runtime" PATH=/usr/bin:/bin ${DISPLAY:+DISPLAY=$DISPLAY} "$@")
}

# Debian's package checker, every tag shown (pedantic and informational ones too), finds
# nothing to say; run as the ordinary user, as it asks to be.
lint=$(as_user lintian --pedantic --display-info "$package" 2>&1) || true
[[ -z $lint ]] || fail "lintian finds fault with the package:"$'\n'"$lint"

# The README's install line.
apt_get() { DEBIAN_FRONTEND=noninteractive apt-get -y -qq "$@" >/dev/null; }
apt_get install "$package"
[[ $(package_state) == installed ]] || fail "apt did not install the package: $(package_state)"

# The desktop knows a worksheet, in any case of its extension, and opens it with Orlimo.
printf 'x = 1\r\n' >"$work/Sheet.OLM"
type=$(as_user gio info -a standard::content-type "$work/Sheet.OLM")
grep -q 'application/x-orlimo-worksheet' <<<"$type" || fail "the desktop does not take Sheet.OLM for a worksheet: $type"
handler=$(as_user gio mime application/x-orlimo-worksheet 2>&1)
grep -q "^Default application.*: orlimo.desktop$" <<<"$handler" || fail "a worksheet does not open with Orlimo: $handler"

[[ $(as_user orlimo-cli --version) == "orlimo-cli (Orlimo) $version" ]] || fail "orlimo-cli --version does not say $version"
[[ $(printf '1+1\n' | as_user orlimo-cli) == "ans = 2" ]] || fail "orlimo-cli does not answer 1+1"

start_xvfb "$work" 1024x768x24
start_openbox "$work"
as_user dex /usr/share/applications/orlimo.desktop &
windows=$(timeout 20 xdotool search --sync --onlyvisible --name '^Orlimo$') || fail "the desktop entry started no Orlimo window"
window=${windows%%$'\n'*}
xdotool windowactivate --sync "$window"
sleep 1
xdotool type --delay 20 'r = 2'
xdotool key Return
# Help Contents finds the help file in /usr/share/orlimo: its viewer opens, not a complaint.
xdotool key alt+h c
timeout 10 xdotool search --sync --onlyvisible --name '^Orlimo Help$' >/dev/null ||
    fail "Help Contents did not open the installed help file"
xdotool windowactivate --sync "$window"
sleep 0.5
xdotool type --delay 20 'exit'
xdotool key Return
for _ in $(seq 50); do
    xdotool search --name '^Orlimo$' >/dev/null 2>&1 || break # a window going away may answer an X error
    sleep 0.2
done
! xdotool search --name '^Orlimo$' >/dev/null || fail "orlimo did not end on exit"

# Opened as a file manager opens a file: the worksheet's type names Orlimo, which gets the
# file as %f and shows its name.
chmod 644 "$work/Sheet.OLM"
as_user gio open "$work/Sheet.OLM"
sheets=$(timeout 20 xdotool search --sync --onlyvisible --name '^Orlimo - Sheet.OLM$') ||
    fail "opening Sheet.OLM did not start Orlimo with it"
sheet=${sheets%%$'\n'*}
xdotool windowactivate --sync "$sheet"
sleep 0.5
xdotool type --delay 20 'exit'
xdotool key Return
for _ in $(seq 50); do
    xdotool search --name '^Orlimo' >/dev/null 2>&1 || break
    sleep 0.2
done

settings=$home/.config/orlimo/orlimo.ini
[[ -f $settings ]] || fail "the settings did not go to ~/.config/orlimo/orlimo.ini"
grep -qx 'SaveLayout=8' "$settings" && grep -qx '\[Window\]' "$settings" || fail "the exit save is not in $settings"
[[ ! -e /usr/bin/orlimo.ini ]] || fail "a settings file was left beside the installed program"
# orlimo-cli reads the same file: with Case=0 a name matches in any case.
sed -i 's/^\[Config\]$/&\nCase=0/' "$settings"
[[ $(printf 'Abc = 1\nabc\n' | as_user orlimo-cli) == $'Abc = 1\nans = 1' ]] ||
    fail "orlimo-cli does not read the settings in ~/.config/orlimo"

# The README's removal line.
apt_get purge orlimo
! known || fail "the package is still known to dpkg: $(package_state)"
for file in "${expected[@]}" /usr/share/orlimo /usr/share/doc/orlimo /usr/bin/orlimo.ini; do
    [[ ! -e $file ]] || fail "$file stayed behind after the package was removed"
done
echo "test-package: $(basename "$deb") installed, run as a user, and removed cleanly"

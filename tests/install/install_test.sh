#!/usr/bin/env bash
# One check of the installed files: install_test.sh CHECK BUILD_FOLDER gui|cli. The build is
# installed into a fresh prefix first, as `cmake --install` puts it for a user.
set -euo pipefail
check=$1 build=$2 flavour=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*"; exit 1; }

expected_files() {
    echo bin/orlimo-cli
    echo share/doc/orlimo/changelog.gz
    echo share/doc/orlimo/copyright
    echo share/man/man1/orlimo-cli.1.gz
    [[ $flavour == gui ]] || return 0
    echo bin/orlimo
    echo share/applications/orlimo.desktop
    for size in 16 32 48 64 128 256; do
        echo share/icons/hicolor/${size}x$size/apps/orlimo.png
    done
    echo share/icons/hicolor/scalable/apps/orlimo.svg
    echo share/man/man1/orlimo.1.gz
    echo share/metainfo/org.example.orlimo.metainfo.xml
    echo share/mime/packages/orlimo.xml
    echo share/orlimo/orlimo.hlp
}

# What the install builds from its files for the desktop under the prefix: the file types'
# database beside their packages/ folder, and the applications' list of what they open.
installed_files() {
    find "$1" -type f ! \( -path "$1/share/mime/*" ! -path "$1/share/mime/packages/*" \) \
        ! -path "$1/share/applications/mimeinfo.cache" -printf "%P\n"
}

case $check in
Layout)
    diff <(expected_files | sort) <(installed_files "$prefix" | sort) ||
        fail "the installed files differ from the layout (< expected, > installed)"
    for program in orlimo-cli $([[ $flavour == gui ]] && echo orlimo); do
        [[ -x $prefix/bin/$program ]] || fail "bin/$program is not executable"
    done
    [[ $(printf '1+1\n' | "$prefix/bin/orlimo-cli") == "ans = 2" ]] || fail "the installed orlimo-cli does not answer 1+1"
    # Staged for a package as cpack stages it, stripped: the same files and nothing built from
    # them (the caches are the installed system's), the programs without debugging
    # information or the compiler's notes.
    DESTDIR=$prefix/staged cmake --install "$build" --prefix /usr --strip >/dev/null
    diff <(expected_files | sort) <(cd "$prefix/staged/usr" && find . -type f -printf '%P\n' | sort) ||
        fail "the staged files differ from the layout (< expected, > staged)"
    for program in "$prefix"/staged/usr/bin/*; do
        sections=$(readelf -SW "$program")
        ! grep -Eq ' \.(debug_[a-z]+|comment|note) ' <<<"$sections" || fail "${program##*/} is not stripped: $sections"
    done
    ;;
DesktopEntry)
    entry=$prefix/share/applications/orlimo.desktop
    desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry"
    grep -qx 'Exec=orlimo %f' "$entry" || fail "the entry does not start orlimo with the file"
    grep -qx 'MimeType=application/x-orlimo-worksheet;' "$entry" || fail "the entry does not take worksheets"
    grep -qx 'Icon=orlimo' "$entry" || fail "the entry has not the program's icon"
    ;;
FileType)
    types=$prefix/share/mime/packages/orlimo.xml
    xmllint --noout "$types" || fail "xmllint rejects the file type"
    # The desktop's own database, which the install built under the prefix.
    grep -qx 'application/x-orlimo-worksheet text/plain' "$prefix/share/mime/subclasses" ||
        fail "a worksheet is not a kind of plain text"
    grep -q '^50:application/x-orlimo-worksheet:\*\.olm$' "$prefix/share/mime/globs2" ||
        fail "*.olm does not name a worksheet"
    grep -q 'application/x-orlimo-worksheet:\*\.olm:cs' "$prefix/share/mime/globs2" &&
        fail "*.olm matches only in lower case"
    # A desktop whose own data folder is the prefix's share/ (as ~/.local/share is a user's)
    # knows a worksheet at once and opens it with Orlimo.
    printf 'x = 1\r\n' >"$prefix/Sheet.OLM"
    desktop=(env -i HOME="$prefix" XDG_DATA_HOME="$prefix/share" XDG_DATA_DIRS=/usr/share PATH="$prefix/bin:/usr/bin:/bin")
    type=$("${desktop[@]}" gio info -a standard::content-type "$prefix/Sheet.OLM")
    grep -q 'standard::content-type: application/x-orlimo-worksheet$' <<<"$type" ||
        fail "the desktop does not take Sheet.OLM for a worksheet: $type"
    handler=$("${desktop[@]}" gio mime application/x-orlimo-worksheet 2>&1)
    grep -q "^Default application.*: orlimo.desktop$" <<<"$handler" || fail "a worksheet does not open with Orlimo: $handler"
    grep -qx 'application/x-orlimo-worksheet=orlimo.desktop;' "$prefix/share/applications/mimeinfo.cache" ||
        fail "the applications' list does not name Orlimo for worksheets"
    ;;
ManPages)
    for page in "$prefix"/share/man/man1/*.1.gz; do
        [[ $(file -b "$page") == "gzip compressed data, max compression, from Unix"* ]] ||
            fail "$page is not compressed as the system keeps manual pages: $(file -b "$page")"
        warnings=$(zcat "$page" | groff -ww -z -man 2>&1)
        [[ -z $warnings ]] || fail "groff warns on $page: $warnings"
        warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
        [[ -z $warnings ]] || fail "man warns on $page: $warnings"
        text=$(MANWIDTH=1000 man -l "$page" 2>/dev/null)
        for section in SYNOPSIS OPTIONS FILES "EXIT STATUS" EXAMPLES; do
            grep -qx "$section" <<<"$text" || fail "$page has no $section section"
        done
        grep -q 'orlimo/orlimo.ini' <<<"$text" || fail "$page does not say where the settings file is"
        grep -q 'share/orlimo/orlimo.hlp' <<<"$text" || fail "$page does not say where the help file is"
    done
    ;;
SoftwareCentre)
    # The tree's check reads the metadata beside the desktop entry it names.
    # Its verdict is the remarks, one of them allowed: AppStream before 1.0 does not know
    # the <developer> tag that 1.0 asks for.
    report=$(appstreamcli validate-tree --pedantic --no-net "$prefix" 2>&1 || true)
    grep -q 'Validation was successful' <<<"$report" || fail "appstreamcli rejects the metadata: $report"
    remarks=$(grep -E '^ *[EWIP]: ' <<<"$report" | grep -Ev ': unknown-tag developer$' || true)
    [[ -z $remarks ]] || fail "appstreamcli has remarks on the metadata: $report"
    metainfo=$prefix/share/metainfo/org.example.orlimo.metainfo.xml
    newest=$(xmllint --xpath 'string(//releases/release[1]/@version)' "$metainfo")
    [[ $("$prefix/bin/orlimo-cli" --version) == "orlimo-cli (Orlimo) $newest" ]] ||
        fail "the metadata's newest release, $newest, is not the programs' version"
    ;;
Documents)
    docs=$prefix/share/doc/orlimo
    changes=$(zcat "$docs/changelog.gz")
    newest=$(dpkg-parsechangelog -l - -S Version <<<"$changes")
    [[ $("$prefix/bin/orlimo-cli" --version) == "orlimo-cli (Orlimo) $newest" ]] ||
        fail "the changelog's newest entry, $newest, is not the programs' version"
    [[ $(head -n 1 "$docs/copyright") == "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ]] ||
        fail "the copyright file is not in the machine-readable format"
    ;;
Icons)
    for size in 16 32 48 64 128 256; do
        kind=$(file -b "$prefix/share/icons/hicolor/${size}x$size/apps/orlimo.png")
        [[ $kind == "PNG image data, $size x $size, 8-bit/color RGBA, non-interlaced" ]] ||
            fail "the ${size}x$size icon is $kind"
    done
    scalable=$prefix/share/icons/hicolor/scalable/apps/orlimo.svg
    xmllint --noout "$scalable" || fail "xmllint rejects the scalable icon"
    [[ $(file -b "$scalable") == "SVG Scalable Vector Graphics image"* ]] || fail "the scalable icon is $(file -b "$scalable")"
    ;;
*)
    fail "no check $check"
    ;;
esac
echo "install: $check passed"

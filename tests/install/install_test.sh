#!/usr/bin/env bash
# One check of the installed files: install_test.sh CHECK BUILD_FOLDER gui|cli. The build is
# installed into a fresh prefix first, as `cmake --install` puts it for a user or a packager.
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
    echo share/icons/hicolor/32x32/apps/orlimo.png
    echo share/icons/hicolor/64x64/apps/orlimo.png
    echo share/man/man1/orlimo.1.gz
    echo share/metainfo/org.example.orlimo.metainfo.xml
    echo share/mime/packages/orlimo.xml
    echo share/orlimo/orlimo.hlp
}

case $check in
Layout)
    diff <(expected_files | sort) <(cd "$prefix" && find . -type f -printf '%P\n' | sort) ||
        fail "the installed files differ from the layout (< expected, > installed)"
    for program in orlimo-cli $([[ $flavour == gui ]] && echo orlimo); do
        [[ -x $prefix/bin/$program ]] || fail "bin/$program is not executable"
    done
    [[ $(printf '1+1\n' | "$prefix/bin/orlimo-cli") == "ans = 2" ]] || fail "the installed orlimo-cli does not answer 1+1"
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
    # The desktop's own database, built from the file alone in a scratch data folder.
    mkdir -p "$prefix/scratch/mime/packages"
    cp "$types" "$prefix/scratch/mime/packages/"
    update-mime-database "$prefix/scratch/mime" 2>/dev/null # it notes that the folder is not searched
    grep -qx 'application/x-orlimo-worksheet text/plain' "$prefix/scratch/mime/subclasses" ||
        fail "a worksheet is not a kind of plain text"
    grep -q '^50:application/x-orlimo-worksheet:\*\.olm$' "$prefix/scratch/mime/globs2" ||
        fail "*.olm does not name a worksheet"
    grep -q 'application/x-orlimo-worksheet:\*\.olm:cs' "$prefix/scratch/mime/globs2" &&
        fail "*.olm matches only in lower case"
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
    report=$(appstreamcli validate-tree --pedantic --no-net "$prefix" 2>&1) || fail "appstreamcli rejects the metadata: $report"
    ! grep -Eq '^ *[EWIP]: ' <<<"$report" || fail "appstreamcli has remarks on the metadata: $report"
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
    for size in 32 64; do
        kind=$(file -b "$prefix/share/icons/hicolor/${size}x$size/apps/orlimo.png")
        [[ $kind == "PNG image data, $size x $size, 8-bit/color RGBA, non-interlaced" ]] ||
            fail "the ${size}x$size icon is $kind"
    done
    ;;
*)
    fail "no check $check"
    ;;
esac
echo "install: $check passed"

#!/usr/bin/env bash
# Runs the tests of the default build (already built) once more as the unprivileged user
# "nobody", so that a test that holds only for root fails. Needs root: the build folder is
# handed to that user for the run (a copy would still point at this folder's paths) and
# handed back after; the user gets a fresh HOME, runtime folder and temporary folder.
set -euo pipefail
cd "$(dirname "$0")/.."
user=nobody
group=$(id -gn "$user")
build=build/default

[[ $(id -u) -eq 0 ]] || { echo "test-unprivileged.sh: needs root, to run as $user" >&2; exit 1; }
[[ -d $build ]] || { echo "test-unprivileged.sh: build $build first" >&2; exit 1; }

as_user() {
    setpriv --reuid="$user" --regid="$group" --clear-groups \
        env -i PATH="$PATH" LANG="${LANG:-C.UTF-8}" USER="$user" LOGNAME="$user" \
        HOME="$home" XDG_RUNTIME_DIR="$runtime" TMPDIR="$temporary" "$@"
}

# The tests read the source tree by its full path, so the user must reach it; its tracked
# files are then made readable to others, in case the clone was made with a strict umask.
if ! setpriv --reuid="$user" --regid="$group" --clear-groups test -x "$PWD"; then
    echo "test-unprivileged.sh: $user cannot enter $PWD; open its parent folders to others" >&2
    exit 1
fi
git ls-files -z | xargs -0 -r chmod o+r
git ls-files | awk -F/ '{ path = $1; for (i = 2; i <= NF; ++i) { print path; path = path "/" $i } }' |
    sort -u | xargs -r -d '\n' chmod o+rx

owner=$(stat -c %u:%g "$build")
home=$(mktemp -d)
runtime=$(mktemp -d)
temporary=$(mktemp -d)
hand_back() {
    chown -R "$owner" "$build"
    rm -rf "$home" "$runtime" "$temporary"
}
trap hand_back EXIT
chmod 0700 "$home" "$runtime" "$temporary"
chown "$user:$group" "$home" "$runtime" "$temporary"
chown -R "$user:$group" "$build"

echo "Running the default tests as $user"
as_user ctest --preset default -j "$(nproc)"

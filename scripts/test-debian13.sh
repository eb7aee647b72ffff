#!/usr/bin/env bash
# The README's test command on a fresh Debian 13, run by an ordinary user who has sudo, then
# the Debian package installed, started and removed there: in a root made with debootstrap
# from the package source this machine's apt uses, in build/debian13/. Needs root; every
# mount made for the root is undone and the root removed however the script ends.
set -euo pipefail
cd "$(dirname "$0")/.."

[[ $(id -u) -eq 0 ]] || { echo "test-debian13.sh: needs root, to make and enter the root" >&2; exit 1; }
bash scripts/install-deps.sh debootstrap

root=$PWD/build/debian13
user=tester
home=/home/$user
source=$home/orlimo

# The machine's own Debian source: the address its apt takes its release's packages from.
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
mirror=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Created-By: Packages' |
    awk -v release="$codename" '$2 == release && !found { print $1; found = 1 }')
[[ -n $mirror ]] || { echo "test-debian13.sh: no Debian source for $codename in apt's lists" >&2; exit 1; }

mounts_in_root() { findmnt -rn -o TARGET | grep -F "$root/" || true; }
remove_root() {
    mounts_in_root | sort -r | while read -r target; do umount -l "$target"; done
    if [[ -n $(mounts_in_root) ]]; then
        echo "test-debian13.sh: mounts under $root remain; the root is kept" >&2
        return 1
    fi
    rm -rf --one-file-system "$root"
}
remove_root # what a run that was killed left behind
trap remove_root EXIT
trap 'exit 1' INT TERM HUP

echo "Making a Debian 13 root from $mirror"
mkdir -p "$root"
debootstrap --variant=minbase --include=sudo trixie "$root" "$mirror" >"$root.log" 2>&1 ||
    { tail -n 20 "$root.log" >&2; exit 1; }
cp /etc/resolv.conf "$root/etc/resolv.conf"
echo "127.0.0.1 localhost $(hostname)" >"$root/etc/hosts" # sudo looks its host up
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
mount --make-rslave "$root/dev"
mount -t tmpfs tmpfs "$root/tmp"

chroot "$root" useradd --create-home --shell /bin/bash "$user"
echo "$user ALL=(ALL) NOPASSWD: ALL" >"$root/etc/sudoers.d/$user"
chmod 440 "$root/etc/sudoers.d/$user"
mkdir "$root$source"
git ls-files -z --cached --others --exclude-standard | tar -c --null -T - | tar -x -C "$root$source"
chroot "$root" chown -R "$user:$user" "$source"

in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"; }
echo "Debian 13: the test command, as $user"
in_root setpriv --reuid="$user" --regid="$user" --init-groups \
    env HOME="$home" USER="$user" LOGNAME="$user" bash -c "cd $source && bash scripts/test.sh"
echo "Debian 13: the package"
in_root bash -c "cd $source && bash scripts/test-package.sh"

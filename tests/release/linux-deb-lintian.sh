#!/usr/bin/env bash
# Debian's package checker on a package: no error and no warning that is not overridden, and every
# override in the package says why. Its informational and pedantic notes are shown, not judged.
#
#   linux-deb-lintian.sh <deb> <amd64|arm64> <scratch folder>
source "$(dirname "${BASH_SOURCE[0]}")/linux-common.sh"

[ $# -eq 3 ] || fail "usage: $0 <deb> <amd64|arm64> <scratch folder>"
deb=$1
set_architecture "$2"
require_artefact "$deb"
command -v lintian > /dev/null || fail "lintian is missing (scripts/install-deps.sh installs it)"
fresh_scratch "$3"

status=0
lintian --fail-on error,warning --display-info --pedantic --show-overrides "$deb" > "$scratch/lintian.log" 2>&1 || status=$?
grep -v '^running with root privileges' "$scratch/lintian.log" || true
[ "$status" -eq 0 ] || fail "lintian reports errors or warnings (exit $status)"

# An override is a decision: the comment above it gives the reason.
root="$scratch/root"
unpack "$deb" "$root"
overrides="$root/usr/share/lintian/overrides/vireldo-tz7351"
if [ -f "$overrides" ]; then
    awk '/^[[:space:]]*$/ { next } /^#/ { reason = 1; next } { if (!reason) { print; bad = 1 } reason = 0 } END { exit bad }' \
        "$overrides" || fail "the overrides above have no comment giving their reason"
fi
echo "ok: lintian $(lintian --version | sed 's/^Lintian v//'): no error, no warning"

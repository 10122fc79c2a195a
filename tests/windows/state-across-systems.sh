#!/usr/bin/env bash
# A project moves between systems: a state saved by the Windows VST3 (under Wine) restores in the
# Linux VST3 to the same values, names and program, and one saved by the Linux VST3 restores in the
# Windows VST3 the same way. Both sides report the whole of what a host sees (vireldo-host info),
# which must agree line for line. The VST2's own chunk is checked the same way, Windows to Windows.
#
#   state-across-systems.sh <work folder> <Linux build folder> <wine-run.sh> <wine prefix>
#                           <vireldo-host.exe> <Windows VST3 bundle> <Windows VST2 DLL>
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/windows-common.sh"

[ $# -eq 7 ] || fail "usage: $0 <work> <linux build> <wine-run.sh> <prefix> <host.exe> <vst3> <vst2>"
work=$1 linux_build=$2 wine_run=$3 wine_prefix=$4 host=$5 vst3=$6 vst2=$7

linux_host="$linux_build/tools/plugin-host/vireldo-host"
linux_vst3="$linux_build/VireldoTZ7351_artefacts/Release/VST3/Vireldo TZ7351.vst3"
need_programs "$linux_host" "$linux_vst3" "$host" "$vst3" "$vst2"

rm -rf "$work"
mkdir -p "$work"
cd "$work"

# Settings away from every default, and a second set away from the first.
first=(chorusType=1 rate=0.8 depth=0.25 mix=0.9 level=0.3 stereo=1 sync=1 rateSync=0.7 onBypass=0)
second=(chorusType=0.5 rate=0.1 depth=0.95 mix=0.15 level=0.65 stereo=0 sync=0 rateSync=0.2 onBypass=1)

# What a host sees, without the line naming the file it came from.
seen() {
    without_cr | grep -v '^file:'
}

# Windows saves, Linux restores.
win "$host" info "$vst3" --state-out windows.state "${first[@]}" | seen > windows-saved.txt
"$linux_host" info "$linux_vst3" --state-in windows.state | seen > linux-restored.txt
diff -u windows-saved.txt linux-restored.txt || fail "the Linux VST3 restored a Windows state differently"
grep -q 'chorusType = 1 "Type 3"' linux-restored.txt || fail "the restored settings are not the saved ones (not Type 3)"
echo "ok: a Windows VST3 state restores in the Linux VST3 with every value"

# Linux saves, Windows restores.
"$linux_host" info "$linux_vst3" --state-out linux.state "${second[@]}" | seen > linux-saved.txt
win "$host" info "$vst3" --state-in linux.state | seen > windows-restored.txt
diff -u linux-saved.txt windows-restored.txt || fail "the Windows VST3 restored a Linux state differently"
cmp -s windows-saved.txt windows-restored.txt && fail "the two settings were not told apart"
echo "ok: a Linux VST3 state restores in the Windows VST3 with every value"

# The VST2 keeps its settings in its chunk: saved and restored by two Windows instances.
win "$host" info "$vst2" --state-out vst2.state "${first[@]}" | seen > vst2-saved.txt
win "$host" info "$vst2" --state-in vst2.state | seen > vst2-restored.txt
diff -u vst2-saved.txt vst2-restored.txt || fail "the VST2 restored its own state differently"
echo "ok: the Windows VST2 restores its own state with every value"

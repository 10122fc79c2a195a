# Debian's archive through an apt set-up of the build's own, for what the system's apt is not set up
# to give: source packages (deb-src) and binary packages of another processor. Sourced by the build
# scripts. The system's apt is only read (its mirror list and proxy settings): lists, downloads, locks
# and an empty package status all live in one folder of the build, so nothing is installed, no
# architecture is added, and it runs beside the system's apt, as root or not. apt checks every file
# against the archive's signed index.
#
#   private_apt_init FOLDER TYPE [ARCHITECTURE]   deb (binary packages of ARCHITECTURE) or deb-src
#   private_apt_update                            the lists, when older than a day or set up otherwise
#   private_apt_get ARGUMENTS...                  apt-get with this set-up
#   private_apt_download PACKAGES...              the packages and all they depend on, as .debs
#
# Every function returns non-zero with apt's own message on stderr when something fails, and hands
# nothing back through its output: a caller's `$(...)` cannot swallow a failure.

private_apt_dir=
# The release the lists are of (bookworm on Debian 12).
private_apt_codename=

private_apt_init() {
    local folder=$1 type=$2 architecture=${3:-}
    private_apt_dir=$folder
    mkdir -p "$folder/etc/apt.conf.d" "$folder/etc/preferences.d" "$folder/etc/sources.list.d" \
             "$folder/lists/partial" "$folder/archives/partial" || return 1
    : > "$folder/status" || return 1
    private_apt_codename=$(. /etc/os-release && echo "${VERSION_CODENAME:?}") \
        || { echo "private apt: no release name (VERSION_CODENAME) in /etc/os-release" >&2; return 1; }

    # The system's own Debian mirrors (apt reads its sources in either format; --no-release-info
    # needs no lists), for the release, its updates and its security suite; deb.debian.org if none.
    apt-get indextargets --no-release-info --format '$(REPO_URI) $(RELEASE)' > "$folder/system-targets" \
        || { echo "private apt: cannot read the system's apt sources" >&2; return 1; }
    local uri release suites=("$private_apt_codename" "$private_apt_codename-updates" "$private_apt_codename-security")
    local mirrors=()
    while read -r uri release; do
        if [[ " ${suites[*]} " == *" $release "* && " ${mirrors[*]} " != *" ${uri%/} $release "* ]]; then
            mirrors+=("${uri%/} $release")
        fi
    done < <(sort -u "$folder/system-targets")
    if [ ${#mirrors[@]} -eq 0 ]; then
        mirrors=("http://deb.debian.org/debian $private_apt_codename" "http://deb.debian.org/debian $private_apt_codename-updates"
                 "http://deb.debian.org/debian-security $private_apt_codename-security")
    fi
    local options=()
    [ "$type" = deb ] && options+=("arch=$architecture")
    [ -f /usr/share/keyrings/debian-archive-keyring.gpg ] && options+=(signed-by=/usr/share/keyrings/debian-archive-keyring.gpg)
    local entry
    for entry in "${mirrors[@]}"; do
        echo "$type ${options:+[${options[*]}]} $entry main"
    done > "$folder/etc/sources.list" || return 1

    # The system's apt.conf.d stays out (its hooks act on the system's own cache); only a proxy and the
    # date checks a local mirror may need are taken over.
    apt-config dump > "$folder/system-config" \
        || { echo "private apt: cannot read the system's apt configuration" >&2; return 1; }
    {
        echo "Dir::Etc::SourceList \"$folder/etc/sources.list\"; Dir::Etc::SourceParts \"$folder/etc/sources.list.d\";"
        echo "Dir::Etc::Parts \"$folder/etc/apt.conf.d\"; Dir::Etc::Preferences \"$folder/etc/preferences\";"
        echo "Dir::Etc::PreferencesParts \"$folder/etc/preferences.d\";"
        echo "Dir::State \"$folder\"; Dir::State::Lists \"$folder/lists\"; Dir::State::status \"$folder/status\";"
        echo "Dir::Cache \"$folder\"; Dir::Cache::Archives \"$folder/archives\"; Dir::Log \"$folder\";"
        # No cache files (70 MB): apt builds the cache in memory from the lists, in about a second.
        echo "Dir::Cache::pkgcache \"\"; Dir::Cache::srcpkgcache \"\";"
        echo "APT::Install-Recommends \"false\"; Acquire::Languages \"none\";"
        # A mirror that answers for only part of the lists is a failure too, not a warning.
        echo "APT::Update::Error-Mode \"any\";"
        if [ -n "$architecture" ]; then
            echo "APT::Architecture \"$architecture\"; APT::Architectures \"$architecture\";"
        fi
        # As root apt downloads as the user _apt, who may not reach a build folder in a home.
        [ "$(id -u)" -eq 0 ] && echo "APT::Sandbox::User \"root\";"
        grep -E '^Acquire::([a-z]+::Proxy|Check-Valid-Until|Check-Date)' "$folder/system-config" || true
    } > "$folder/apt.conf" || return 1
}

# The stamp holds the set-up the lists were fetched with, and is written only once they all were.
private_apt_update() {
    local stamp="$private_apt_dir/updated"
    if cat "$private_apt_dir/apt.conf" "$private_apt_dir/etc/sources.list" | cmp -s - "$stamp" \
        && [ -n "$(find "$stamp" -mmin -1440)" ]; then
        return 0
    fi
    rm -f "$stamp"
    echo "Fetching Debian's package lists into $private_apt_dir"
    private_apt_get update || return 1
    cat "$private_apt_dir/apt.conf" "$private_apt_dir/etc/sources.list" > "$stamp.new" && mv "$stamp.new" "$stamp"
}

# apt's output goes to apt.log in the folder, and to stderr when it fails.
private_apt_get() {
    [ -f "$private_apt_dir/apt.conf" ] || { echo "private apt: private_apt_init first" >&2; return 1; }
    APT_CONFIG="$private_apt_dir/apt.conf" apt-get -q "$@" > "$private_apt_dir/apt.log" 2>&1 && return 0
    local status=$?
    cat "$private_apt_dir/apt.log" >&2
    echo "private apt: 'apt-get $*' failed (exit $status; apt set-up in $private_apt_dir)" >&2
    return "$status"
}

# Leaves exactly the .debs of the packages named and of everything they depend on in
# $private_apt_dir/archives (with the empty status apt takes nothing as installed already).
private_apt_download() {
    rm -f "$private_apt_dir"/archives/*.deb || return 1
    private_apt_get -y install --download-only "$@"
}

#!/usr/bin/env bash
# Whom install.sh builds for and which ~/.vst3 it installs into, for each way of running it. Stand-ins
# for `id` and `getent` play the user and the user database; nothing is built, installed or raised.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/install.sh"

fake_uid=""
fake_user=""
id()
{
    case "${1:-}" in
        -u) echo "$fake_uid" ;;
        -un) echo "$fake_user" ;;
        *) return 2 ;;
    esac
}
getent()
{
    [ "$1" = passwd ] || return 2
    case "$2" in
        alice) echo "alice:x:1000:1000:Alice:/home/alice:/bin/bash" ;;
        root) echo "root:x:0:0:root:/root:/bin/bash" ;;
        *) return 2 ;;
    esac
}

failures=0

# expect <case> <uid> <user> <SUDO_USER, "-" for unset> <HOME> <expected user> <expected folder, "-" for a refusal>
expect()
{
    local name="$1" user folder
    fake_uid="$2"
    fake_user="$3"
    if [ "$4" = "-" ]; then unset SUDO_USER; else export SUDO_USER="$4"; fi
    export HOME="$5"

    user=$(install_user)
    folder=$(install_folder 2>/dev/null) || folder="-"
    if [ "$user" != "$6" ] || [ "$folder" != "$7" ]; then
        echo "FAIL $name: user '$user', folder '$folder'; expected '$6', '$7'"
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}

expect "a user runs it"                    1000 alice -     /home/alice    alice /home/alice/.vst3
expect "a user whose HOME is elsewhere"    1000 alice -     /srv/alice     alice /srv/alice/.vst3
expect "a user run by sudo -u from bob"    1000 alice bob   /home/alice    alice /home/alice/.vst3
expect "root through sudo from alice"      0    root  alice /root          alice /home/alice/.vst3
expect "root through sudo from root"       0    root  root  /root          root  /root/.vst3
expect "plain root"                        0    root  -     /root          root  /root/.vst3
expect "root through sudo, no such user"   0    root  ghost /root          ghost -

exit $((failures > 0))

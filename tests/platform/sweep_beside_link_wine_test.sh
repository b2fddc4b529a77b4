#!/usr/bin/env bash
# Under Wine, the sweep of what killed runs left beside a symbolic link of
# Linux's named like one of our temporary files: Wine shows such a link as a
# plain file, and opening it opens what it points to; that file is another
# name's, and stays, as does the link, while a real leftover beside it goes.
# So does a file that a link leads to in another folder under the very name
# the link has, which only its folder tells apart from a leftover.
#   sweep_beside_link_wine_test.sh WINDOWS_CLI WINE_RUN
set -euo pipefail
cli="$1" wine_run="$2"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
echo precious >precious.txt
echo "the plan" >a.txt
echo "口令 pass" >pw
mkdir sw2
ln -s ../precious.txt sw2/.morvane-99995-0.tmp
mkdir elsewhere
echo "kept elsewhere" >elsewhere/.morvane-99991-0.tmp
ln -s ../elsewhere/.morvane-99991-0.tmp sw2/.morvane-99991-0.tmp
# What a run of a process that has ended left: Wine's process ids are
# multiples of four.
echo "left over" >sw2/.morvane-99993-0.tmp

shown="$(LANG=C.UTF-8 "$wine_run" "$cli" encrypt a.txt -o sw2/x.enc --password-file pw 2>&1 | tr -d '\r')"

problems=""
[ "$shown" = "created the encrypted file “sw2/x.enc”" ] || problems+=" shown: $shown;"
[ "$(cat precious.txt 2>/dev/null)" = precious ] || problems+=" precious.txt is gone or changed;"
[ -L sw2/.morvane-99995-0.tmp ] || problems+=" the link was removed;"
[ "$(cat elsewhere/.morvane-99991-0.tmp 2>/dev/null)" = "kept elsewhere" ] ||
    problems+=" the file of the same name in another folder is gone or changed;"
[ -L sw2/.morvane-99991-0.tmp ] || problems+=" the link to it was removed;"
[ ! -e sw2/.morvane-99993-0.tmp ] || problems+=" the leftover stayed;"
[ -s sw2/x.enc ] || problems+=" no output;"
if [ -n "$problems" ]; then
    echo "FAIL:$problems"
    exit 1
fi
echo "ok   the sweep kept what the links point to, and the links"

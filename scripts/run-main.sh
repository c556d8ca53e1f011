#!/usr/bin/env bash
# The main job: installs what is missing, builds, and runs the farthest
# end-to-end flow built so far.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
scripts/install-deps.sh
scripts/build.sh

export TORVA_WINEPREFIX="$root/build/wineprefix"
# A persistent server for the whole run; one that already runs serves as well.
WINEPREFIX="$TORVA_WINEPREFIX" wineserver -p 2>/dev/null || true
# The server may have ended before the job does: its stop is cleanup, not a
# step, and never decides the job's status.
source "$root/scripts/exit-cleanup.sh"
on_exit_cleanup 'WINEPREFIX="$TORVA_WINEPREFIX" wineserver -k'

cat <<'TXT'
Main job, first the main road in the browser, unattended under Xvfb:
Quorvel.dll is registered with regsvr32; iexplore.exe opens a log-in page; a
script types a user name and password and submits; the add-in asks
"登録確認" (yes); in the registration dialog auto-input and auto-send are
ticked and OK pressed; the PIN dialog of the save is answered as a user would
(the script types the PIN); the page is opened again and comes up filled in
and sent by itself. Then what was stored is printed (page, form, controls from
the database, the password as stored: its cipher bytes). Pictures of the road
go to build/main-shots.
TXT
addin/ui/capture-shots.sh "$root/build/main-shots"
echo

cat <<'TXT'
Then the manager: the log-in entry of the main road is stored again (the
road deletes its own at the end) and Mablix.exe is started as the toolbar
starts it; its PIN question is answered as the user would (the test PIN
typed), the entry is selected in the tree, so that its form shows in the
preview (the password filled in after the page loaded), a screenshot goes
to build/manager-demo.png, and the manager is closed with Cancel.
TXT
manager/screenshots.sh --stored "$root/build/manager-demo.png"
echo

cat <<'TXT'
Then the earlier steps: a 32-bit program stores a web-form page (page, form and two fields,
the password encrypted with Corvane) in the user's database through Brisbel,
then starts a second process that has the user authenticated by Peltrix's PIN
dialog (the first process types the test PIN into it, as the user would),
reads the page back from the database file, decrypts the password and prints
what was stored. Then a 64-bit client, as the
browser add-in does, starts the 32-bit relay Zentrip on a named pipe, reads
the page and decrypts its password through relay exchanges, and ends the relay.
Last, the add-in's store: a 64-bit program opens a page with frames in the
browser layer, finds the frame with the log-in form by its URL, captures the
form, stores it through CExpData and the relay, loads it back by its URL and
deletes it again.
(Each 32-bit process needs about a minute to start on a machine without native
32-bit support.)
TXT
scripts/wine-run.sh build/win32/bin/torva_demo.exe
echo "Database files: $(ls build/install/Storage 2>/dev/null | tr '\n' ' ')"
echo
scripts/wine-run.sh build/win64/bin/relay_demo.exe
echo
scripts/wine-run.sh build/win64/bin/store_demo.exe
echo
cat <<'TXT'
Last, the add-in in the browser: Quorvel.dll is registered with regsvr32,
a login entry (text, password, radio, check box, select) is stored, and
iexplore.exe opens the page with a script: the TORVA toolbar lists the
entry, the add-in fills the form in (the password after the PIN dialog of
the relay, answered as the user would), the click submits what it filled.
Then the entry is deleted and Quorvel.dll unregistered.
TXT
scripts/wine-run.sh build/win64/bin/browser_demo.exe
echo
"$(dirname "${BASH_SOURCE[0]}")/vantrel-demo.sh"
echo
"$(dirname "${BASH_SOURCE[0]}")/ostravo-demo.sh"

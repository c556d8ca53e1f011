# Sourced by the scripts that take screenshots. The project's Wine prefix
# draws nothing (null graphics driver); pictures are taken in a copy of it
# that draws on a virtual display, made on first use and brought up to date
# (fonts, install folder) on every use.
#
# No folder of the machine that takes the pictures shows in them: the copy
# reaches the install folder as "C:\Program Files (x86)\Kobel\TORVA" (its
# "Location") and the folder of the programs that take the pictures, with
# their pages, as "C:\demo", each a link on its drive C.
#
#   prefix=$(shot_prefix "$root/build/shot-prefix")
#   bin=$(shot_bin "$prefix" "$root/build/win64/bin")    # prints C:\demo
shot_prefix() {
    local dir=$1 root
    root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
    if [ ! -d "$dir" ]; then
        cp -a "$root/build/wineprefix" "$dir" || return 1
        TORVA_WINEPREFIX=$dir "$root/scripts/wine-run.sh" reg delete 'HKCU\Software\Wine\Drivers' /v Graphics /f >/dev/null 2>&1 || true
        WINEPREFIX=$dir wineserver -w 2>/dev/null || true
    fi
    dir=$(cd "$dir" && pwd)
    local install="$dir/drive_c/Program Files (x86)/Kobel/TORVA"
    mkdir -p "$(dirname "$install")"
    ln -sfn "$root/build/install" "$install"
    TORVA_WINEPREFIX=$dir "$root/scripts/make-prefix.sh" "$install" >/dev/null
    WINEPREFIX=$dir wineserver -k 2>/dev/null || true
    printf '%s\n' "$dir"
}

# Links C:\demo of the prefix copy to the folder bin and prints that path.
shot_bin() {
    ln -sfn "$2" "$1/drive_c/demo"
    printf '%s' 'C:\demo'
}

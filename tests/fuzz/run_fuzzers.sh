#!/bin/sh
# run_fuzzers.sh -- runs each reader's fuzz target for a while, seeded with the game's own files.
# Usage: run_fuzzers.sh FUZZ_BUILD_DIR GAME_DIR SECONDS
# Builds nothing. Seeds: the themes (*.gtz) and songs (*.xm) of GAME_DIR, GAME_DIR/gm.dat and
# the fonts, selector animation, sounds and songs inside it (extracted with the library's dat
# tool when it is there), and one file each target writes itself, so a run works even when
# GAME_DIR is empty.
# Exits non-zero when any target finds a fault; the failing input is kept and named.
set -u

if [ $# -ne 3 ]; then
    echo "usage: $0 FUZZ_BUILD_DIR GAME_DIR SECONDS" >&2
    exit 2
fi
build=$1
game=$2
seconds=$3
targets=$build/tests/fuzz
work=$(mktemp -d /tmp/gm_fuzz_XXXXXX)
status=0

fonts="menu_font menu_font_big menu_ufont_big menu_rfont_big menu_gfont_big menu_urfont_big menu_ugfont_big"
sounds="menu_sound menu_change_sound menu_swoosh_sound menu_back_sound menu_type_sound
        game_stop_sound game_go_sound game_fade_in_sound game_fade_out_sound menu_enter_sound"

# extract DIR OBJECT...: copies the named objects of gm.dat into DIR, quietly skipping any
# that are missing.
extract() {
    dir=$1
    shift
    [ -f "$game/gm.dat" ] && command -v dat >/dev/null 2>&1 || return 0
    for object in "$@"; do
        dat "$game/gm.dat" -e "$object" -o "$dir/$object" >/dev/null 2>&1 || true
    done
}

for reader in font animation wav theme music scores config data replay packet; do
    target=$targets/${reader}_fuzz
    if [ ! -x "$target" ]; then
        echo "missing fuzz target $target" >&2
        status=1
        continue
    fi
    corpus=$work/$reader
    mkdir -p "$corpus" "$work/found_$reader"
    GM_FUZZ_WRITE_SEED=$corpus "$target" >/dev/null 2>&1
    case $reader in
        font) extract "$corpus" $fonts ;;
        animation) extract "$corpus" menu_selector ;;
        wav) extract "$corpus" $sounds ;;
        theme) find "$game" -maxdepth 1 -type f -iname '*.gtz' -exec cp {} "$corpus/" \; 2>/dev/null ;;
        data) [ ! -f "$game/gm.dat" ] || cp "$game/gm.dat" "$corpus/" ;;
        music)
            extract "$corpus" menu_music highs_music
            find "$game" -maxdepth 1 -type f -iname '*.xm' -exec cp {} "$corpus/" \; 2>/dev/null ;;
    esac
    echo "fuzzing the $reader reader for $seconds s with $(ls "$corpus" | wc -l) seed(s)"
    if "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
        -artifact_prefix="$work/found_$reader/" "$corpus" >"$work/$reader.log" 2>&1; then
        grep -E '^Done' "$work/$reader.log" || true
    else
        echo "FAULT in the $reader reader: see $work/$reader.log and $work/found_$reader/" >&2
        tail -n 30 "$work/$reader.log" >&2
        status=1
    fi
done

[ $status -eq 0 ] && rm -rf "$work"
exit $status

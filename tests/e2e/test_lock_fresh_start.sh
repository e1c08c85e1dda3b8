#!/usr/bin/env bash
# A first start on a fresh profile: every default is written, the run is marked as running, the lock
# screen covers the screen with the keyboard and pointer grabbed, shows the default gradient (blue at the
# top fading to black) and the title centred near the top, and "Accessed" is logged.
source "${WH_SOURCE_DIR:-$(dirname "$0")/../..}/scripts/e2e/lib.sh"
e2e_setup
e2e_start_xvfb 1024x768x24
e2e_start_wh

win=$(e2e_window "Wardenhouse 2001 - Main Screen") || e2e_die "the lock screen did not appear"
e2e_wait_grab || e2e_die "the keyboard was not grabbed"
e2e_assert_eq "pointer grab" AlreadyGrabbed "$(e2e_pointer_grab_status)"
e2e_assert_eq "lock screen geometry" "0 0 1024 768" "$(e2e_geometry "$win")"
e2e_wait_for 10 test -s "$E2E_INI" || e2e_die "no settings file"
# The load is over once the run is marked.
e2e_wait_setting Settings CurrentlyRunning True || e2e_fail "CurrentlyRunning is not True"

defaults=(
  Settings:AdminButton=0 Settings:BackgroundType=1 Settings:ButtonFontBold=False Settings:ButtonFontItalic=False
  "Settings:ButtonFontName=MS Sans Serif" Settings:ButtonFontSize=10 Settings:ButtonFontStrikeThru=False
  Settings:ButtonFontUnderline=False Settings:EnableUsers=False Settings:FECreateFolder=1 Settings:FEDeleteFolder=1
  Settings:FECopyFile=1 Settings:FEDeleteFile=1 Settings:FERenameFile=1 Settings:FEMoveFile=1 Settings:GradientEndB=0
  Settings:GradientEndG=0 Settings:GradientEndR=0 Settings:GradientIniB=255 Settings:GradientIniG=0
  Settings:GradientIniR=0 Settings:RecordLog=1 Settings:ScreenSaverDelay=300 Settings:StretchPicture=0
  "TitleSettings:Caption=Wardenhouse 2001 By Rowan Tillery" TitleSettings:Color=16777215 TitleSettings:FontBold=True
  TitleSettings:FontItalic=False "TitleSettings:FontName=MS Sans Serif" TitleSettings:FontSize=24
  TitleSettings:FontStrikeThru=False TitleSettings:FontUnderline=False
)
for d in "${defaults[@]}"; do
    section=${d%%:*} rest=${d#*:}
    e2e_assert_eq "$section/${rest%%=*}" "${rest#*=}" "$(e2e_setting "$section" "${rest%%=*}")"
done
for missing in PicturePath ScreenSaverPath Password; do
    e2e_assert_eq "Settings/$missing (no default)" "" "$(e2e_setting Settings "$missing")"
done
grep -q '"Accessed"' "$E2E_DATA/usage.log" || e2e_fail "no Accessed entry in usage.log"
# The .whd file type is registered for the user, with the program's icon.
grep -q '<glob pattern="\*.whd"' "$XDG_DATA_HOME/mime/packages/Wardenhouse.AutoLoad.xml" ||
    e2e_fail "no .whd file type"
# One icon, in the folder of the size its picture has (a PNG's width and height follow its 16-byte header).
icons=("$XDG_DATA_HOME"/icons/hicolor/*/mimetypes/application-x-wardenhouse-autoload.*)
[ "${#icons[@]}" -eq 1 ] && [ -s "${icons[0]}" ] || e2e_fail "not one icon for the .whd file type: ${icons[*]}"
size=$(od -An -tu1 -j16 -N8 "${icons[0]}" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }')
case "${icons[0]}" in
*/"$size"/mimetypes/*.png) ;;
*) e2e_fail "icon ${icons[0]} is $size" ;;
esac

# The background: blue on the top row fading to black on the bottom row.
e2e_wait_pixels 600,0=0000FF 600,383=000080 600,767=000000 20,200=0000BD || e2e_fail "default gradient"
shot="$E2E_TMP/poll.png" # the screenshot the wait ended with

# The title: white text whose extent is centred horizontally within the top 60 rows (right of the default
# admin button, which takes the top-left corner).
read -r left right top < <(/usr/bin/convert "$shot" -crop 874x60+150+0 +repage -fill black -fuzz 10% \
    +opaque white -trim -format '%X %Y %w' info: | tr -d '+' | awk '{print $1 + 150, $1 + 150 + $3, $2}')
centre=$(((left + right) / 2))
[ "$centre" -ge 505 ] && [ "$centre" -le 519 ] || e2e_fail "title not centred: spans $left..$right"
[ "$top" -le 20 ] || e2e_fail "title not near the top: first row $top"

e2e_wh_running || e2e_fail "the program ended"
e2e_finish

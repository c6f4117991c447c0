#!/usr/bin/env bash
# Drives the real program with xdotool and takes screenshots.
# usage: screenshots-drive.sh APP OUTDIR SCALE
# (inside an X server of 1024*SCALE x 768*SCALE, no window manager)
set -u
app=$1; out=$2; S=$3
export QT_SCALE_FACTOR=$S
"$app" &
pid=$!
sleep 5
ox=149; oy=104   # the builder's client origin on the screen, logical pixels
p() { echo $(( ($1) * S )) $(( ($2) * S )); }
click() { xdotool mousemove $(p $1 $2) click 1; sleep 0.4; }
drag() { xdotool mousemove $(p $1 $2) mousedown 1; sleep 0.2; xdotool mousemove $(p $3 $4); sleep 0.2; xdotool mouseup 1; sleep 0.4; }
colx=$((ox + 755 - 50 + 10)); coly=$((oy + 20))
# C, O, H, H
click 130 121; click 130 177; click 130 149; click 130 149
drag $colx $coly $((ox+300)) $((oy+200))
drag $colx $coly $((ox+295)) $((oy+195))
drag $colx $coly $((ox+295)) $((oy+195))
drag $colx $coly $((ox+295)) $((oy+195))
xdotool mousemove $(p $((ox+280)) $((oy+195))) click 3; sleep 0.6
import -window root $out/builder-message.png
xdotool key Return; sleep 0.5
xdotool mousemove $(p 700 600); sleep 0.3
import -window root $out/builder.png
xdotool key End; sleep 0.6
xdotool key Left; sleep 0.2; xdotool key Left; sleep 0.2; xdotool key Up; sleep 0.4
import -window root $out/view3d.png
xdotool key Home; sleep 0.5
click 295 93; sleep 0.3
import -window root $out/menu-practice.png
click 320 112; sleep 0.6
import -window root $out/save-question.png
xdotool key n; sleep 0.6
xdotool mousemove $(p 700 600); sleep 0.3
import -window root $out/lab.png
kill $pid
# Keep the frame only: it stands at (screen / 9) with 7/9 of the screen.
for f in "$out"/*.png; do
  convert "$f" -crop $((791 * S))x$((595 * S))+$((113 * S))+$((85 * S)) +repage "$f"
done

#!/usr/bin/env bash
# Times gnuplot drawing the benchmark scenes of surface_plots.cpp to 600 x 400 PNG files,
# from the data files that the benchmark wrote into DIR: once per process (a fresh gnuplot
# for every picture) and inside one gnuplot process that loops the plot. Prints one line
# per scene: "<scene> <seconds per picture, per process> <seconds per picture, looped>".
# TERMINAL pngcairo draws the PNG files anti-aliased through cairo. With TERMINAL svg or
# pdfcairo it writes those files instead (the same size: 600 x 400 pixels at 96 per inch)
# and adds the file's size in bytes to each line.
# Usage: gnuplot_peer.sh DIR [REPEATS [TERMINAL]]
set -euo pipefail
dir=$1
repeats=${2:-20}
kind=${3:-png}
command -v gnuplot >/dev/null || { echo "gnuplot_peer: gnuplot is not installed" >&2; exit 2; }

case $kind in
png) terminal="set terminal png size 600,400" ext=png ;;
pngcairo) terminal="set terminal pngcairo size 600,400" ext=png ;;
svg) terminal="set terminal svg size 600,400" ext=svg ;;
pdfcairo) terminal="set terminal pdfcairo size 6.25in,4.1667in" ext=pdf ;;
*) echo "gnuplot_peer: unknown terminal $kind" >&2; exit 2 ;;
esac

# The plot commands of each scene, without terminal and output.
scene_contour() {
    cat <<GP
set view map
unset surface
set contour base
set cntrparam levels incremental $(awk 'BEGIN { printf "%.17g,%.17g,%.17g", 20/21, 20/21, 20 - 20/21 + 1e-9 }')
set xrange [-2:2]
set yrange [-1:3]
unset key
splot '$dir/contour.dat' with lines lc rgb 'cyan'
GP
}
scene_mesh() {
    cat <<GP
set view 60, 345
set xrange [-pi:pi]
set yrange [-1:1]
set zrange [0:2]
unset key
splot '$dir/surface.dat' with lines lc rgb 'cyan'
GP
}
scene_curve() {
    cat <<GP
set xrange [0:20]
set yrange [-1:1]
unset key
plot '$dir/curve.dat' with lines lc rgb 'cyan'
GP
}
scene_hidden() {
    echo "set hidden3d"
    scene_mesh
}

now() { date +%s.%N; }

for scene in contour hidden mesh curve; do
    {
        echo "$terminal"
        echo "set output '$dir/gnuplot_${kind}_$scene.$ext'"
        "scene_$scene"
    } >"$dir/$kind-$scene.gp"
    {
        echo "$terminal"
        echo "do for [i=1:$repeats] {"
        echo "set output sprintf('$dir/gnuplot_${kind}_${scene}_loop.$ext')"
        "scene_$scene"
        echo "}"
    } >"$dir/$kind-${scene}_loop.gp"

    gnuplot "$dir/$kind-$scene.gp" # warm the caches once
    start=$(now)
    for ((i = 0; i < repeats; i++)); do gnuplot "$dir/$kind-$scene.gp"; done
    per_process=$(awk -v a="$start" -v b="$(now)" -v n="$repeats" 'BEGIN { print (b - a) / n }')
    start=$(now)
    gnuplot "$dir/$kind-${scene}_loop.gp"
    looped=$(awk -v a="$start" -v b="$(now)" -v n="$repeats" 'BEGIN { print (b - a) / n }')
    if [[ $ext == png ]]; then
        echo "$scene $per_process $looped"
    else
        echo "$scene $per_process $looped $(stat -c %s "$dir/gnuplot_${kind}_$scene.$ext")"
    fi
done

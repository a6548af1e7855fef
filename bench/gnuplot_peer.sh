#!/usr/bin/env bash
# Times gnuplot drawing the benchmark scenes of surface_plots.cpp to 600 x 400 PNG files,
# from the data files that the benchmark wrote into DIR: once per process (a fresh gnuplot
# for every picture) and inside one gnuplot process that loops the plot. Prints one line
# per scene: "<scene> <seconds per picture, per process> <seconds per picture, looped>".
# Usage: gnuplot_peer.sh DIR [REPEATS]
set -euo pipefail
dir=$1
repeats=${2:-20}
command -v gnuplot >/dev/null || { echo "gnuplot_peer: gnuplot is not installed" >&2; exit 2; }

terminal="set terminal png size 600,400"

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
scene_hidden() {
    echo "set hidden3d"
    scene_mesh
}

now() { date +%s.%N; }

for scene in contour hidden mesh; do
    {
        echo "$terminal"
        echo "set output '$dir/gnuplot_$scene.png'"
        "scene_$scene"
    } >"$dir/$scene.gp"
    {
        echo "$terminal"
        echo "do for [i=1:$repeats] {"
        echo "set output sprintf('$dir/gnuplot_${scene}_loop.png')"
        "scene_$scene"
        echo "}"
    } >"$dir/${scene}_loop.gp"

    gnuplot "$dir/$scene.gp" # warm the caches once
    start=$(now)
    for ((i = 0; i < repeats; i++)); do gnuplot "$dir/$scene.gp"; done
    per_process=$(awk -v a="$start" -v b="$(now)" -v n="$repeats" 'BEGIN { print (b - a) / n }')
    start=$(now)
    gnuplot "$dir/${scene}_loop.gp"
    looped=$(awk -v a="$start" -v b="$(now)" -v n="$repeats" 'BEGIN { print (b - a) / n }')
    echo "$scene $per_process $looped"
done

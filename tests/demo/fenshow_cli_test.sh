#!/usr/bin/env bash
# The command line of fenshow: --list, --render, --gallery, refused arguments, and the
# start without a display. Usage: fenshow_cli_test.sh path/to/fenshow
set -euo pipefail
fenshow=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

# --list: every item once, with its number.
"$fenshow" --list >list.txt
[[ $(grep -cE '^  [0-9]+  ' list.txt) -eq 49 ]] || fail "--list does not show 49 commands"
grep -qxF '  211  Lines' list.txt || fail "--list lacks 211 Lines"
grep -qxF 'VzPrim' list.txt || fail "--list lacks the VzPrim pop-up"

# --render: the graph of a 600 x 400 main window by default, another size on request.
"$fenshow" --render 201,211 --out lines.png >/dev/null
[[ -s lines.png ]] || fail "--render wrote no file"
size=$(identify -format '%wx%h' lines.png)
"$fenshow" --render 211 --size 800x500 --out big.png >/dev/null
big=$(identify -format '%wx%h' big.png)
[[ "$size" != "$big" ]] || fail "--size did not change the picture size ($size)"
"$fenshow" --render 211 >/dev/null
[[ -s 211-lines.png ]] || fail "--render without --out did not write 211-lines.png"
# The same commands give the same picture.
"$fenshow" --render 211 --out again.png >/dev/null
[[ $(compare -metric AE 211-lines.png again.png null: 2>&1) == 0 ]] || fail "renders differ"
# A style before the commands: the light style has a white background.
"$fenshow" --render 201 --style 1 --out light.png >/dev/null
[[ $(convert light.png -format '%[pixel:p{0,0}]' info:) == "white" ]] ||
    [[ $(convert light.png -format '%[pixel:p{0,0}]' info:) == "srgb(255,255,255)" ]] ||
    fail "--style 1 did not give a white background"

# Vector and smooth pictures: the format from the extension, --scale sizes them.
"$fenshow" --render 213 --out font.svg >/dev/null
head -c 5 font.svg | grep -qF '<?xml' || fail "--out font.svg is not SVG"
grep -qF 'Roman Italic 12 points in Green' <(sed -e 's/<[^>]*>//g' font.svg | tr -d '\n') ||
    fail "the SVG lacks the scene's text"
"$fenshow" --render 213 --out font.pdf >/dev/null
pdftotext font.pdf - | grep -qF 'Roman Italic 12 points in Green' || fail "the PDF lacks the text"
"$fenshow" --render 211 --out smooth.png --antialias --scale 2 >/dev/null
[[ $(identify -format '%wx%h' smooth.png) == "1184x704" ]] || fail "--scale 2 gave $(identify -format '%wx%h' smooth.png)"
# The screen scale of the environment, as a window there would take it.
FENWIN_SCALE=2 "$fenshow" --render 211 --out screen.png --antialias >/dev/null
cmp -s smooth.png screen.png || fail "FENWIN_SCALE=2 did not render as --scale 2"
FENWIN_SCALE=2 "$fenshow" --render 211 --out screen.png --antialias --scale 1 >/dev/null
[[ $(identify -format '%w' screen.png) == "592" ]] || fail "--scale 1 did not win over FENWIN_SCALE"

# Refused arguments: exit code 2 and a reason, no file.
for args in "--render 999" "--render" "--render 211 --size 5x5" "--bogus" \
    "--render 211 --style 9" "--render 211 --out x.gif" "--render 211 --scale 0"; do
    if "$fenshow" $args >out.txt 2>err.txt; then fail "fenshow $args succeeded"; fi
    grep -q "fenshow:" err.txt || fail "fenshow $args gave no reason"
done
set +e
"$fenshow" --render 999 >/dev/null 2>&1
[[ $? -eq 2 ]] || fail "a refused argument does not exit with 2"
set -e

# --gallery: one picture per command and an index naming them.
"$fenshow" --gallery pictures >gallery.txt
[[ $(ls pictures/*.png | wc -l) -eq 48 ]] || fail "gallery does not hold 48 pictures"
[[ -s pictures/index.html ]] || fail "gallery has no index.html"
for png in pictures/*.png; do
    grep -qF "src=\"$(basename "$png")\"" pictures/index.html || fail "index lacks $png"
done
grep -qF '211 Lines' pictures/index.html || fail "index lacks the menu text"
# Under each picture, the calls of the scene's source that draw it.
grep -qF 'VZDRAWCONTOURS(m_graph, &quot;10 * (y - x^2)^2 + (1 - x)^2&quot;' pictures/index.html ||
    fail "index lacks the contour scene's calls"
grep -qF 'VZDRAWSURFACE(m_graph,' pictures/index.html || fail "index lacks the surface scene's calls"
grep -q "wrote 48 pictures" gallery.txt || fail "gallery did not say what it wrote"

# --gallery --format: SVG files, shown by the index.
"$fenshow" --gallery vectors --format svg >/dev/null
[[ $(ls vectors/*.svg | wc -l) -eq 48 ]] || fail "SVG gallery does not hold 48 files"
grep -qF 'src="211-lines.svg"' vectors/index.html || fail "SVG index lacks 211-lines.svg"
"$fenshow" --gallery pages --format pdf >/dev/null
[[ $(ls pages/*.pdf | wc -l) -eq 48 ]] || fail "PDF gallery does not hold 48 files"

# No display: says so and renders the gallery into gallery/.
mkdir nodisplay && cd nodisplay
env -u DISPLAY -u WAYLAND_DISPLAY "$fenshow" >out.txt
grep -q "no display" out.txt || fail "no-display start did not say so"
[[ $(ls gallery/*.png | wc -l) -eq 48 ]] || fail "no-display start did not render gallery/"
grep -q "$(pwd)/gallery" out.txt || fail "no-display start did not say where the files went"
echo "fenshow command line: all good"

#!/bin/sh
# Makes the manual: the pictures with the application of the build folder given (default: build/ at the
# top of the repository), then manual.pdf from manual.ms. Needs groff and poppler-utils.
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../build}"
cd "$here"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
# A new user's settings, on no display.
HOME="$home" QT_QPA_PLATFORM=offscreen "$build/bin/manual-pictures" pictures 2>/dev/null
# -U: the pictures' sizes are read with pdfinfo.
groff -U -ms -mpdf -e -Tpdf -P-pletter manual.ms > manual.pdf.new
mv manual.pdf.new manual.pdf
pdfinfo manual.pdf | grep Pages

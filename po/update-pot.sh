#!/bin/sh
# Extracts every text the sources pass through the translation functions into the template,
# po/messages.pot, or into the file named by the first argument (the tests compare such a
# fresh extraction with the template). Afterwards merge the template into each catalog:
#   msgmerge --update --backup=none po/es.po po/messages.pot
set -e
output=$(realpath -m "${1:-$(dirname "$0")/messages.pot}")
cd "$(dirname "$0")/.."
xgettext -k_ -kwxGetTranslation -kwxTRANSLATE --from-code=UTF-8 \
    --package-name=Telvio --package-version=1.1 \
    -o "$output" src/*/*.cpp src/engine/*/*.cpp

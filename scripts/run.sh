#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it. Without
# arguments it opens the sample document (a copy in the build tree, so that
# saving it leaves the repository alone); arguments are passed on as they
# are (files to open, options such as -help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh release
if [ "$#" -eq 0 ]; then
  set -- "$PWD/build/release/bin/Samples/Sample.xml"
fi
exec build/release/bin/tavrix "$@"

#!/usr/bin/env bash
# Every module in the given folder exports mexFunction and nothing else.
set -euo pipefail
for module in "$1"/*.mex; do
  exported=$(nm --dynamic --defined-only --format=just-symbols "$module")
  [[ $exported == mexFunction ]] || { echo "$module exports: $exported" >&2; exit 1; }
done

#!/usr/bin/env bash
# Measures every budget of bench/README.md on a private X server (Xvfb), one benchmark process
# at a time. Run from the repository after a build: bench/budgets.sh [BUILD_DIR]
set -euo pipefail
build=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build}
run() {
    echo "== $*" >&2
    xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" env QT_QPA_PLATFORM=xcb "$@" \
        --benchmark_report_aggregates_only=true --benchmark_color=false 2>/dev/null | grep -E '_median|_max'
}
run "$build/bench/app/startup_bench"
run "$build/bench/diagram/diagram_bench" --benchmark_repetitions=5 \
    --benchmark_filter='AcceptToDiagramShown|WalkToNextDiagramShown|CentralWindowDrag150Lines/hooked:1'
run "$build/bench/app/picker_bench" --benchmark_filter=PickerListsCatalog

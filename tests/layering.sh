#!/usr/bin/env bash
# The program calls the platform through platform/*.h and platform/core/: only the
# presentation itself and the one place that starts it include platform/qt/ headers.
cd "$(dirname "$0")/.."
offenders=$(grep -rln '#include "platform/qt/' engine panes shell resources cli platform/core platform/*.h |
    grep -vx 'shell/main.cpp')
if [[ -n "$offenders" ]]; then
    echo "platform/qt/ headers included outside the presentation:" $offenders
    exit 1
fi
echo "layering: no platform/qt/ header outside the presentation"

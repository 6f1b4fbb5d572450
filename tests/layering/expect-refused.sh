#!/bin/bash
# expect-refused.sh <repository root> <work folder>
# The build refuses an include that runs back up: a library of the example
# builds with its include of the folder below it, and fails with one of the
# folder above; the view's check passes the real tree's arrangement and
# refuses a visual that includes the view's root.
set -u
root=$1
work=$2
rm -rf "$work" && mkdir -p "$work" || exit 1
here=$(dirname "$0")

build() {
    cmake -S "$here/example" -B "$work/$1" -G Ninja -DVORLIX_ROOT="$root" -DREACH_UP=$2 >"$work/$1.log" 2>&1 &&
        cmake --build "$work/$1" >>"$work/$1.log" 2>&1
}
if ! build down OFF; then
    echo "the downward include did not build:"; cat "$work/down.log"; exit 1
fi
if build up ON; then
    echo "an include of the folder above built"; exit 1
fi
if ! grep -q 'high/High.h' "$work/up.log"; then
    echo "the build failed, but not at the include:"; cat "$work/up.log"; exit 1
fi

mkdir -p "$work/tree/view/visuals" "$work/tree/editor"
printf '#pragma once\n' >"$work/tree/view/Root.h"
printf '#include "view/Root.h"\n' >"$work/tree/editor/Editor.h"
printf '#pragma once\n' >"$work/tree/view/visuals/Pad.h"
if ! cmake -DROOT="$work/tree" -P "$root/cmake/CheckViewLayering.cmake"; then
    echo "the view's check refused allowed includes"; exit 1
fi
printf '#pragma once\n#include "view/Root.h"\n' >"$work/tree/view/visuals/Pad.h"
if cmake -DROOT="$work/tree" -P "$root/cmake/CheckViewLayering.cmake" >"$work/check.log" 2>&1; then
    echo "the view's check let a visual include the view's root"; exit 1
fi
grep -q 'view/visuals/Pad.h includes view/Root.h' "$work/check.log" || { cat "$work/check.log"; exit 1; }
echo "refused as it should be"

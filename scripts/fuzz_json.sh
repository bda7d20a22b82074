#!/usr/bin/env bash
# Builds the JSON reader's libFuzzer target with clang (AddressSanitizer and UBSan) and runs
# it for the given number of seconds (default 60), starting from a few seed documents.
set -euo pipefail
seconds=${1:-60}
cd "$(dirname "$0")/.."
build=build/fuzz
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="$flags" -DXQ_BUILD_BENCH=OFF -DXQ_JSON_FUZZ=ON >/dev/null
cmake --build "$build" --target json_fuzz -j "${XQ_JOBS:-4}"
corpus="$build/json_corpus"
mkdir -p "$corpus"
printf '%s' '{"a":1,"b":[1,2],"c":{}}' >"$corpus/seed_object"
printf '%s' "[0.1, 3.14159265358979, 1e40, 2147483648, -5, 'q', \"\\uD83D\\uDE00\\u4e2d\"]" >"$corpus/seed_array"
printf '%s' '// c
{ /* c */ "k": [true, false, null, {"x": "y"}] }' >"$corpus/seed_comments"
"$build/tests/json/json_fuzz" -max_total_time="$seconds" -max_len=4096 "$corpus"

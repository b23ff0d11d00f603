#!/usr/bin/env bash
# scripts/check-layers must refuse an include or a link against the order
# and a circle wherever one is planted: each row below plants one line in a copy
# of the sources, and the check of that copy must fail with the row's
# message. The copy without a plant must pass.
#
#   tests/layering/plant_faults.sh SOURCE_DIR
set -euo pipefail
source_dir=$(cd "${1:?usage: plant_faults.sh SOURCE_DIR}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Only what the check reads.
(cd "$source_dir" && find src support bench fuzz tools tests web include \
  \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print0 | tar --null -T - -cf -) | tar -xf - -C "$work"
cp "$source_dir/CMakeLists.txt" "$work/"
cp "$source_dir/tools/CMakeLists.txt" "$work/tools/"
check=$source_dir/scripts/check-layers

"$check" "$work" >/dev/null || { echo "plant_faults: the unplanted copy fails the check" >&2; exit 1; }

# file | the line planted | what the check must say
plants=(
  'tools/calls/filter_calls.cpp|#include "styles/style_fields.h"|tools/calls may include only nothing'
  'tools/preview/preview.cpp|#include "cli/commands.h"|tools/preview may include only'
  'tools/text/value_text.cpp|#include "parser/css_parser.h"|tools/text may include only'
  'tools/cli/commands.cpp|#include "export/export_styles.h"|tools/cli may include only'
  'tools/explain/explain.cpp|#include "parser/css_parser.h"|tools/explain may include only'
  'tools/styles/documents.cpp|#include "hostformat/byte_io.h"|tools/styles may include only'
  'tools/CMakeLists.txt|rv12css_room(preview SOURCES preview/x.cpp LINKS rv12_parser)|room preview links rv12_parser, which is not below it'
  'tools/styles/style_fields.cpp|#include "nowhere/thing.h"|neither beside it, public, nor in a folder of the order'
  'support/document_builder.cpp|#include "export/drop_inherited.h"|support may include only'
  'bench/host.cpp|#include "import/import_sheet.h"|bench may include only'
  'fuzz/color_fuzzer.cpp|#include "filter/export_job.h"|fuzz may include only'
  'tests/base/ascii_test.cpp|#include "hostformat/byte_io.h"|tests/base may include only'
  'tests/support/block_dump.cpp|#include "import/import_sheet.h"|tests/support may include only'
  'tests/tool/files_test.cpp|#include "filter/export_job.h"|tests/tool may include only'
  'web/module/web_api.cpp|#include "filter/export_job.h"|web may include only'
  'tests/web/platform_probes.cpp|#include "units/length.h"|tests/web may include only'
  'src/units/length.cpp|#include "parser/css_parser.h"|units may include only'
  'tools/text/value_text.h|#include "text_input.h"|the includes go round in a circle'
  'src/hostformat/byte_io.h|#include "hostformat/style_record.h"|the includes go round in a circle'
  'CMakeLists.txt|rv12_subsystem(units rv12_parser)|rv12_units links rv12_parser, which is not below it'
  'tools/CMakeLists.txt|rv12css_room(calls SOURCES calls/x.cpp LINKS rv12css_styles)|room calls links rv12css_styles, which is not below it'
  'tools/CMakeLists.txt|rv12css_room(text SOURCES text/x.cpp LINKS rv12_import)|room text links rv12_import, which is not below it'
)

failed=0
for row in "${plants[@]}"; do
  IFS='|' read -r file line message <<<"$row"
  target=$work/$file
  [ -f "$target" ] || { echo "plant_faults: $file is not in the tree: mend the table" >&2; failed=1; continue; }
  cp "$target" "$target.kept"
  echo "$line" >>"$target"
  status=0
  output=$("$check" "$work" 2>&1) || status=$?
  mv "$target.kept" "$target"
  if [ $status -eq 0 ]; then
    echo "plant_faults: $file with $line passes the check" >&2
    failed=1
  elif [[ $output != *"$message"* ]]; then
    echo "plant_faults: $file with $line: the check does not say \"$message\":" >&2
    echo "$output" | sed 's/^/  /' >&2
    failed=1
  fi
done
[ $failed -eq 0 ] || exit 1
echo "plant_faults: every planted fault refused"

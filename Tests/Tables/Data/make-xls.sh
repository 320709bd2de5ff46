#!/usr/bin/env bash
# Makes the ".xls" fixtures of the workbook tests from the ".xlsx" workbook
# that the tests' own writer produces (Tests/Tables/XlsxWriter.h,
# SampleWorkbook and DatesWorkbook in WorkbookTest.cpp), with Gnumeric's converter:
#   apt-get install gnumeric; bash Tests/Tables/Data/make-xls.sh build/release
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-build/release}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
TAVRIX_WRITE_SAMPLE_XLSX="$tmp/sample.xlsx" TAVRIX_WRITE_DATES_XLSX="$tmp/dates.xlsx" \
  "$build/tests/test_Tables" --gtest_filter=WorkbookFixtures.WriteSample
for name in sample dates; do
  ssconvert --export-type=Gnumeric_Excel:excel_biff8 "$tmp/$name.xlsx" "$here/$name.xls"
done

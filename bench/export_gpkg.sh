#!/usr/bin/env bash
# Times an export to GeoPackage against ogr2ogr writing the same features:
# a lines file of SEGMENTS segments (default 10000) of 100 points each,
# exported by `vornel export`, and the same segments as a CSV of WKT
# LineStrings written to GeoPackage by ogr2ogr (gdal-bin), in the same run,
# RUNS times each (default 3), interleaved. For each it gives the median
# wall time and the largest resident memory; the ratio is the export's
# median over ogr2ogr's. A second export of four times the segments shows
# that the memory follows the longest segment, not the file. Needs a build
# in build/.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
segments=${1:-10000}
runs=${2:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
vornel=$root/build/vornel

# The same points in both files, as a lines run writes them (CR LF, the
# default precision) and as WKT.
make_files() {
  awk -v n="$1" -v lines="$2" -v csv="$3" 'BEGIN {
    printf "WKT,line\r\n" > csv
    line = 1
    for (s = 0; s < n; s++) {
      wkt = "LINESTRING ("
      for (i = 0; i < 100; i++) {
        x = sprintf("%.2f", 500000 + s * 3.25 + i * 0.75); y = sprintf("%.2f", 4100000 + i * 1.5 + s * 0.5)
        printf "%10s  %10s\r\n", x, y > lines
        wkt = wkt (i ? "," : "") x " " y
      }
      printf "ENDLINE\r\n" > lines
      printf "\"%s)\",%d\r\n", wkt, line > csv
      line += 101
    }
  }'
}

# Wall seconds and largest resident kilobytes of one command.
measure() {
  /usr/bin/time -o "$work/time" -f '%e %M' "$@" >/dev/null 2>&1
  tail -1 "$work/time"
}

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

make_files "$segments" "$work/lines.dat" "$work/lines.csv"
vt=() ot=() vm=() om=() gt=()
for r in $(seq "$runs"); do
  rm -f "$work/v.gpkg" "$work/o.gpkg"
  read -r t m < <(measure "$vornel" export "$work/lines.dat" "$work/v.gpkg" --kind lines --crs EPSG:32633)
  vt+=("$t"); vm+=("$m")
  rm -f "$work/g.gpkg"
  read -r t m < <(measure "$vornel" export "$work/lines.dat" "$work/g.gpkg" --crs EPSG:32633)
  gt+=("$t")
  read -r t m < <(measure ogr2ogr -f GPKG -a_srs EPSG:32633 -nln lines -nlt LINESTRING "$work/o.gpkg" "$work/lines.csv")
  ot+=("$t"); om+=("$m")
done
vmed=$(printf '%s\n' "${vt[@]}" | median)
omed=$(printf '%s\n' "${ot[@]}" | median)
features=$(ogrinfo -so -al "$work/v.gpkg" | awk -F': ' '/Feature Count/ { print $2 }')
theirs=$(ogrinfo -so -al "$work/o.gpkg" | awk -F': ' '/Feature Count/ { print $2 }')
echo "segments of 100 points: $segments, runs: $runs, load average: $(cut -d' ' -f1 /proc/loadavg)"
printf '| writer | features | median s | runs s | max RSS MB |\n|---|---|---|---|---|\n'
printf '| vornel export | %s | %s | %s | %s |\n' "$features" "$vmed" "${vt[*]}" \
  "$(printf '%s\n' "${vm[@]}" | sort -n | tail -1 | awk '{ printf "%.1f", $1 / 1024 }')"
printf '| ogr2ogr from CSV (WKT) | %s | %s | %s | %s |\n' "$theirs" "$omed" "${ot[*]}" \
  "$(printf '%s\n' "${om[@]}" | sort -n | tail -1 | awk '{ printf "%.1f", $1 / 1024 }')"
gmed=$(printf '%s\n' "${gt[@]}" | median)
awk -v a="$vmed" -v b="$omed" 'BEGIN { printf "ratio (vornel / ogr2ogr): %.2f\n", (b > 0 ? a / b : 0) }'
awk -v a="$gmed" -v b="$omed" -v r="${gt[*]}" \
  'BEGIN { printf "without --kind (the kind guessed first): median %s s (%s), ratio %.2f\n", a, r, (b > 0 ? a / b : 0) }'

# Four times the segments: the memory stays that of one segment.
make_files $((segments * 4)) "$work/big.dat" "$work/big.csv"
rm -f "$work/b.gpkg"
read -r t m < <(measure "$vornel" export "$work/big.dat" "$work/b.gpkg" --kind lines)
echo "vornel export of $((segments * 4)) segments: $t s, max RSS $(awk -v m="$m" 'BEGIN { printf "%.1f", m / 1024 }') MB"

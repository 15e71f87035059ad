#!/usr/bin/env bash
# The built Gravcol.dll, read with the cross toolchain's binutils:
#  - its export table: exactly the seven plain names, with their ordinals;
#  - the ret of each export: every way out of it (following tail jumps into the
#    engine) removes the export's argument bytes;
#  - its imports: the system's own DLLs only;
#  - its version resource: the fixed version numbers and the strings;
#  - its import library: the names that C code compiled against gravcol.h
#    links to (stdcall's decorated ones on 32-bit Windows).
# Usage: check_dll.sh Gravcol.dll libGravcol.dll.a BINUTILS_PREFIX "1, 0, 0, 1" [x86|x64]
# On x64 (a PE32+ file) there is one calling convention, in which the caller
# removes the arguments: every export ends in a plain ret.
set -euo pipefail
dll=$1 implib=$2 tools=$3 version_text=$4 arch=${5:-x86}
objdump=${tools}objdump nm=${tools}nm objcopy=${tools}objcopy strings=${tools}strings

failures=0
fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

# name, ordinal, bytes removed
exports="setStone 1 12
isSetStone 2 8
initBord 3 0
getBordState 4 8
isEndGame 5 12
Think 6 4
setRndPer 7 4"
system_dlls="KERNEL32.dll msvcrt.dll"

headers=$("$objdump" -p "$dll")

echo "== export table ($arch)"
# The file's kind: PE32 for 32-bit Windows, PE32+ for x64.
magic=$(awk '/^Magic/ {print $2; exit}' <<<"$headers")
if [ "$arch" = x64 ]; then want_magic=020b; else want_magic=010b; fi
[ "$magic" = "$want_magic" ] || fail "the optional header's magic is $magic, not $want_magic"
sed -n '/^Name[[:space:]]/p; /^Ordinal Base/p' <<<"$headers"
sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$headers"
grep -q "^Name[[:space:]].* Gravcol.dll$" <<<"$headers" || fail "the export table does not name Gravcol.dll"
base=$(awk '/^Ordinal Base/ {print $3}' <<<"$headers")
# "[   5] Think": the index into the address table, ordinal minus base.
found=$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$headers" |
  awk -v base="$base" -F'[][]' '$2 ~ /^ *[0-9]+$/ {sub(/^ +/, "", $3); print $3, $2 + base}' | sort)
wanted=$(awk '{print $1, $2}' <<<"$exports" | sort)
[ "$found" = "$wanted" ] || fail "exports are
$found
instead of
$wanted"

echo "== ret of each export"
image_base=$(awk '/^ImageBase/ {print $2}' <<<"$headers")
# "[   0] +base[   1] 14b0 Export RVA": ordinal and address.
rvas=$(sed -n '/^Export Address Table -- Ordinal Base/,/^$/p' <<<"$headers" |
  awk -F'[][]' '$4 ~ /^ *[0-9]+$/ {split($5, f, " "); print $4 + 0, f[1]}')
disassembly=$("$objdump" -d --no-show-raw-insn -j .text "$dll")
while read -r name ordinal bytes; do
  rva=$(awk -v o="$ordinal" '$1 == o {print $2}' <<<"$rvas")
  if [ -z "$rva" ]; then
    fail "no address for ordinal $ordinal"
    continue
  fi
  start=$(printf '%x' $((0x$image_base + 0x$rva)))
  # Walk the function at $start and every function it leaves by a jump, and
  # print each ret on the way exactly as objdump shows it.
  rets=$(awk -v start="$start" '
    /^[0-9a-f]+ <.*>:$/ { fn = $1; sub(/^0+/, "", fn); order[++n] = fn; name[fn] = substr($2, 2, length($2) - 3); next }
    /^ *[0-9a-f]+:\t/ {
      a = $1; sub(/:$/, "", a); text[fn] = text[fn] a "|" substr($0, index($0, "\t") + 1) "\n"
    }
    END {
      queue[1] = start; seen[start] = 1; head = 1; tail = 1
      while (head <= tail) {
        f = queue[head++]
        if (!(f in text)) { print "? " f " is no function start"; continue }
        path = path (path == "" ? "" : " -> ") name[f]
        k = split(text[f], lines, "\n")
        for (i = 1; i < k; i++) {
          split(lines[i], part, "|"); insn = part[2]
          if (insn ~ /^ret/) print part[1] ":\t" insn
          # A direct jump to another function: a tail call, which returns for the export.
          if (insn ~ /^j[a-z]+ +[0-9a-f]+ </) {
            split(insn, w, " "); t = w[2]; sub(/^0+/, "", t)
            if ((t in text) && !(t in seen)) { seen[t] = 1; queue[++tail] = t }
          }
        }
      }
      print "path " path
    }' <<<"$disassembly")
  immediates=$(grep -v '^path ' <<<"$rets" | awk -F'\t' '{print $2}' | sed 's/^retq/ret/' | sort -u)
  printf '%-12s @%s  %s\n' "$name" "$ordinal" "$(grep '^path ' <<<"$rets" | cut -c6-)"
  grep -v '^path ' <<<"$rets" | sed 's/^/    /'
  if [ "$bytes" -eq 0 ] || [ "$arch" = x64 ]; then want="ret"; else want=$(printf 'ret    $0x%x' "$bytes"); fi
  if [ -z "$immediates" ] || [ "$(sed 's/ *$//' <<<"$immediates")" != "$want" ]; then
    fail "$name must end in '$want' on every path"
  fi
done <<<"$exports"

echo "== imports"
dlls=$(awk '/DLL Name:/ {print $3}' <<<"$headers")
sed 's/^/    DLL Name: /' <<<"$dlls"
for d in $dlls; do
  ok=0
  for s in $system_dlls; do [ "${d,,}" = "${s,,}" ] && ok=1; done
  [ "$ok" -eq 1 ] || fail "imports $d, which is no system DLL"
done

echo "== version resource"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$objcopy" -O binary -j .rsrc "$dll" "$work/rsrc.bin"
"$strings" -el "$work/rsrc.bin" >"$work/strings.txt"
sed 's/^/    /' "$work/strings.txt"
while IFS='|' read -r key value; do
  got=$(awk -v k="$key" 'prev == k {print; exit} {prev = $0}' "$work/strings.txt")
  [ "$got" = "$value" ] || fail "$key is '$got', not '$value'"
done <<EOF
FileDescription|Gravcol DLL
FileVersion|$version_text
InternalName|Gravcol
OriginalFilename|Gravcol.DLL
ProductVersion|$version_text
EOF
# The fixed part starts with its signature FEEF04BD, then the structure's
# version, then file and product version, each as two 32-bit words (major << 16 |
# minor, patch << 16 | tweak), little-endian.
hex=$(od -An -tx1 -v "$work/rsrc.bin" | tr -d ' \n')
sig=${hex%%bd04effe*}
if [ "$sig" = "$hex" ]; then
  fail "no fixed version information"
else
  fixed=${hex:$((${#sig} + 16)):32}
  word() { # the 16-bit little-endian number at byte $1 of $fixed
    echo $((0x${fixed:$(($1 * 2 + 2)):2}${fixed:$(($1 * 2)):2}))
  }
  file_version="$(word 2).$(word 0).$(word 6).$(word 4)"
  product_version="$(word 10).$(word 8).$(word 14).$(word 12)"
  echo "    FILEVERSION $file_version  PRODUCTVERSION $product_version"
  dotted=${version_text//, /.}
  [ "$file_version" = "$dotted" ] || fail "FILEVERSION is $file_version, not $dotted"
  [ "$product_version" = "$dotted" ] || fail "PRODUCTVERSION is $product_version, not $dotted"
fi

echo "== import library"
symbols=$("$nm" "$implib")
while read -r name ordinal bytes; do
  if [ "$arch" = x64 ]; then symbol=$name; else symbol=_$name@$bytes; fi
  grep -q " T $symbol$" <<<"$symbols" || fail "the import library lacks $symbol"
done <<<"$exports"
grep ' T ' <<<"$symbols" | sed 's/^/    /'

if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "all checks passed"

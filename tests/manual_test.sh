#!/usr/bin/env bash
# Checks the manual pages: both linters find nothing, and every option a
# program's --help lists is described in its page, with the same choices and
# default, under the version the program reports.
#   tests/manual_test.sh MAN_DIR MURAVA_CONVERT [MURAVA]
set -euo pipefail
man_dir=$1
convert=$2
painter=${3:-}
faults=0
fault() { echo "manual_test: $*" >&2; faults=1; }

lint() {  # page
  local out
  out=$(mandoc -T lint "$1" 2>&1) || fault "mandoc -T lint $1: ${out:-exit status $?}"
  [ -z "$out" ] || fault "mandoc -T lint $1:
$out"
  out=$(LC_ALL=C.UTF-8 groff -ww -man -Tutf8 -z "$1" 2>&1)
  [ -z "$out" ] || fault "groff -ww $1:
$out"
  out=$(MANWIDTH=80 man -l "$1" 2>&1 > /dev/null)
  [ -z "$out" ] || fault "man -l $1:
$out"
}

# The page's text with font changes and escaped dashes made plain.
plain() { sed -e 's/\\f[BIRP]//g' -e 's/\\-/-/g' -e 's/\\(mu/x/g' "$1"; }

# The lines of the .TP entry whose tag line names --OPTION, up to the next
# .TP, .PP or .SH.
entry() {  # page, option name
  plain "$1" | awk -v option="--$2" '
    started && /^\.(TP|PP|SH)/ { done = 1 }
    done { next }
    started { print }
    tag {
      for (k = 2; k <= NF; ++k) if ($k == option || $k == option ",") { started = 1; print }
      tag = 0
    }
    /^\.TP/ { tag = 1 }
  '
}

# Options in a --help text: "  --name VALUES   help (default X)" or
# "  -h, --name   help"; a long option column leaves a single space.
check_options() {  # page, help text
  local page=$1 help=$2 line name values default given text choice found=0
  local option_line='^ +(-[a-zA-Z], )?--([a-z][a-z-]*)( ([^ ]+))?( |$)' default_note='\(default ([^:)]+)\)'
  while IFS= read -r line; do
    [[ "$line" =~ ^\ +-- || "$line" =~ ^\ +-[a-zA-Z], ]] || continue
    [[ "$line" =~ $option_line ]] || { fault "cannot read the help line '$line'"; continue; }
    found=$((found + 1))
    name=${BASH_REMATCH[2]}
    values=${BASH_REMATCH[4]}
    text=$(entry "$page" "$name")
    if [ -z "$text" ]; then fault "$page has no entry for --$name"; continue; fi
    if [[ "$values" == *"|"* ]]; then
      for choice in ${values//|/ }; do
        head -n 1 <<< "$text" | grep -E "(^| |\|)$choice(\||\"| |$)" > /dev/null ||
          fault "$page: --$name does not list the value $choice"
      done
    fi
    if [[ "$line" =~ $default_note ]]; then
      default=${BASH_REMATCH[1]}
      given=$(sed -e 's/^\.[A-Z]* *//' -e 's/"//g' <<< "$text" | tr '\n' ' ' |
              sed -n 's/.*Default \([^ ]*[^ .]\).*/\1/p')
      # Numbers may be written differently: 1 and 1.0 are the same default.
      [ "$given" = "$default" ] ||
        awk -v a="$given" -v b="$default" 'BEGIN { n = "^[0-9]+(\\.[0-9]+)?$"; exit !(a ~ n && b ~ n && a + 0 == b + 0) }' ||
        fault "$page: --$name gives the default '${given}', --help says $default"
    fi
  done <<< "$help"
  [ "$found" -gt 0 ] || fault "no options found in the --help text"
}

check_page() {  # page, program's --version output
  local page=$1 version=${2##* }
  [ -f "$page" ] || { fault "no page $page"; return; }
  lint "$page"
  head -n 1 "$page" | grep -F "\"Murava painter $version\"" > /dev/null || fault "$page is not headed with version $version"
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES "EXIT STATUS" EXAMPLES "SEE ALSO"; do
    grep -qx "\.SH \"\?$section\"\?" "$page" || fault "$page has no $section section"
  done
}

page=$man_dir/murava-convert.1
check_page "$page" "$("$convert" --version)"
check_options "$page" "$("$convert" --help)"
for status in 0 1 2; do
  plain "$page" | awk '/^\.SH EXIT STATUS/ { on = 1; next } /^\.SH/ { on = 0 } on' | grep -x "\.B $status" > /dev/null ||
    fault "$page does not explain exit status $status"
done
# Every form the converter reads or writes has its entry under FILES.
for form in mrv atr scr tap bmp png jpg jpeg gif webp tif tiff asm h; do
  plain "$page" | awk '/^\.SH FILES/ { on = 1; next } /^\.SH/ { on = 0 } on' |
    grep -E "^\.BR? (.* )?$form(,|\$| )" > /dev/null || fault "$page has no FILES entry for .$form"
done

if [ -n "$painter" ]; then
  page=$man_dir/murava.1
  check_page "$page" "$(QT_QPA_PLATFORM=offscreen "$painter" --version)"
  check_options "$page" "$(QT_QPA_PLATFORM=offscreen "$painter" --help)"
fi

[ "$faults" = 0 ] && echo "manual pages ok"
exit "$faults"

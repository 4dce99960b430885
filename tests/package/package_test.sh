#!/usr/bin/env bash
# The Debian package as a user gets it: built with CPack from the build tree, unpacked into a temporary
# root (no root rights, nothing installed), its velmora-cli and velmora run as a user whose folders are
# temporary. Arguments: the build tree and the source tree.
set -euo pipefail
build=$(realpath "$1")
source=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FEHLER: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/cpack" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack"; }
debs=("$work"/cpack/velmora_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "kein Paket velmora_*.deb"
deb=${debs[0]}
[[ $(basename "$deb") =~ ^velmora_[0-9.]+_$(dpkg --print-architecture)\.deb$ ]] || fail "Paketname $(basename "$deb")"

# What the package holds, and what it needs.
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/contents"
for f in /usr/bin/velmora /usr/bin/velmora-cli /usr/share/velmora/SETTING.INI \
         /usr/share/velmora/Daten/Default/schema.sql /usr/share/velmora/Daten/Default/Leistungsparameter.json \
         /usr/share/velmora/Daten/Templates/ /usr/share/velmora/Daten/Tooltips/1001.htm \
         /usr/share/velmora/Daten/Bilder/start.png /usr/share/velmora/Formulare/ \
         /usr/share/applications/velmora.desktop /usr/share/icons/hicolor/scalable/apps/velmora.svg \
         /usr/share/metainfo/velmora.metainfo.xml /usr/share/man/man1/velmora-cli.1.gz; do
  grep -qxF "$f" "$work/contents" || fail "$f fehlt im Paket"
done
! grep -E 'REDIR\.sqlite|\.lock$' "$work/contents" || fail "das Paket enthält eine Datenbank oder Sperre"
depends=$(dpkg-deb -f "$deb" Depends)
for d in libqt6core6 libqt6sql6 libqt6sql6-sqlite libqt6widgets6 libsodium23 fonts-dejavu-core; do
  grep -qE "(^|, )$d( |,|$)" <<<"$depends" || fail "Abhängigkeit $d fehlt: $depends"
done

root="$work/root"
dpkg-deb -x "$deb" "$root"
command -v desktop-file-validate >/dev/null && desktop-file-validate "$root/usr/share/applications/velmora.desktop"
command -v appstreamcli >/dev/null && appstreamcli validate --no-net "$root/usr/share/metainfo/velmora.metainfo.xml" >/dev/null
snapshot() { (cd "$root" && find . -printf '%p %s %m %T@\n' | sort); }
snapshot >"$work/before"

# A user with nothing of Velmora yet, working in an unrelated folder.
mkdir -p "$work/home" "$work/elsewhere" "$work/out"
cd "$work/elsewhere"
as_user() {
  env -i PATH="$root/usr/bin:/usr/bin:/bin" HOME="$work/home" XDG_DATA_HOME="$work/data" LC_ALL=C.UTF-8 \
    XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen "$@"
}
mkdir -m 0700 "$work/runtime"
user="$work/data/velmora"
as_user velmora-cli init
[ "$(stat -c %a "$user")" = 700 ] || fail "Ordner der Antragsdaten hat $(stat -c %a "$user")"
[ "$(stat -c %a "$user/Daten/Default/REDIR.sqlite")" = 600 ] || fail "Datenbank nicht 0600"
[ ! -e "$user/Daten/Templates" ] || fail "Vorlagen in den Ordner der Antragsdaten kopiert"
as_user velmora-cli import "$source/tests/fixtures/print-family.json"
name="Familie O'Neill"
[ "$(as_user velmora-cli list)" = "$name" ] || fail "list"
as_user velmora-cli print "$name" --complete --pdf "$work/out/antrag.pdf"
grep -q "O'Neill, Jürgen" <<<"$(pdftotext "$work/out/antrag.pdf" -)" || fail "die gedruckte PDF enthält den Antrag nicht"
as_user velmora-cli forms "$name" --dir "$work/out/forms"
[ -s "$work/out/forms/HA.pdf" ] || fail "forms schrieb kein HA.pdf"

# The manual page describes every command the usage text lists, and every exit code.
manpage="$root/usr/share/man/man1/velmora-cli.1.gz"
commands=$(as_user velmora-cli 2>&1 | sed -nE 's/^  ([a-z]+) .*/\1/p' || true)
grep -qx forms <<<"$commands" || fail "der Aufruf ohne Angaben listet die Befehle nicht: $commands"
for c in $commands; do
  zgrep -qE "^\.BI? $c( |\$)" "$manpage" || fail "die Handbuchseite beschreibt den Befehl $c nicht"
done
for code in 0 1 2 3 4; do
  zgrep -qx "\.B $code" "$manpage" || fail "die Handbuchseite nennt den Rückgabewert $code nicht"
done
if command -v man >/dev/null; then
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$manpage" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "die Handbuchseite: $warnings"
fi

# The desktop program's first start lays out a new user's folder before the first window; it is ended
# while its start screen waits.
rc=0
env -i PATH="$root/usr/bin:/usr/bin:/bin" HOME="$work/home2" LC_ALL=C.UTF-8 XDG_RUNTIME_DIR="$work/runtime" \
  QT_QPA_PLATFORM=offscreen timeout 10 velmora >/dev/null 2>&1 || rc=$?
[ $rc -eq 124 ] || fail "velmora endete mit $rc statt zu warten"
[ "$(stat -c %a "$work/home2/.local/share/velmora/Daten/Default/REDIR.sqlite")" = 600 ] ||
  fail "der erste Start legte keine Datenbank an"

snapshot >"$work/after"
diff "$work/before" "$work/after" >&2 || fail "unter /usr des ausgepackten Pakets wurde geschrieben"
echo "Paket $(basename "$deb") geprüft."

#!/bin/sh
# Zymatron: Temperaturmessung mit DigiTemp (digitemp_DS9097 aus dem Debian-Paket
# "digitemp") an einem seriellen 1-Wire-Adapter DS9097 mit Sensor DS18B20/DS18S20.
#
# Aufruf: Digitemp.bat [SCHNITTSTELLE SENSOR INTERVALL]
# Ohne Angaben gelten die Werte aus Digitemp_Einstellungen.txt.
#
# Beim ersten Start (oder wenn sich die Schnittstelle geändert hat) wird die
# Sensorliste digitemp.cfg angelegt; danach hängt digitemp endlos jede Messung
# als "TT-MM-JJJJ hh:mm:ss;Temperatur" an die Sensordatei an, deren Name in
# Zeile 37 von ../Setup/Setup.txt steht. Ein zweiter Start beendet die laufende
# Messung und beginnt neu, damit nie zwei Programme den Adapter teilen.
# Fehler stehen in Digitemp_Fehler.log; die Schnittstelle braucht die Gruppe
# "dialout" (sudo adduser BENUTZER dialout, danach neu anmelden).

cd "$(dirname "$0")" || exit 1
exec 2>>Digitemp_Fehler.log
export LC_ALL=C  # '.' als Dezimaltrenner

fail() {
  printf '%s Digitemp.bat: %s\n' "$(date '+%d-%m-%Y %H:%M:%S')" "$*" >&2
  exit 1
}

setting() {
  sed -n "s/^[[:space:]]*$1[[:space:]]*=[[:space:]]*//p" Digitemp_Einstellungen.txt 2>/dev/null |
    tr -d '\r' | tail -n 1
}

if [ $# -ge 3 ]; then
  adapter=$1 sensor=$2 interval=$3
else
  adapter=$(setting ADAPTER) sensor=$(setting SENSOR) interval=$(setting INTERVALL)
fi
adapter=${adapter:-/dev/ttyUSB0} sensor=${sensor:-0} interval=${interval:-1}
case $sensor in '' | *[!0-9]*) fail "Sensor \"$sensor\" ist keine ganze Zahl" ;; esac
case $interval in '' | *[!0-9]*) fail "Intervall \"$interval\" ist keine ganze Zahl" ;; esac

# Zeile 37 der Einstellungen: "Temperatur-Textdatei;NAME", Leerzeichen darin als
# die drei Bytes 0x80 gespeichert.
name=$(sed -n '37{s/^[^;]*;//;s/\r$//;s/\x80\x80\x80/ /g;p;q}' ../Setup/Setup.txt | tr '\\' '/')
[ -n "$name" ] || fail "kein Name der Sensordatei in Zeile 37 von ../Setup/Setup.txt"
sensorfile=../Temperatur/$name

command -v digitemp_DS9097 >/dev/null || fail "digitemp_DS9097 fehlt (Paket digitemp)"

# Die laufende Messung hält die Sperre; ihr Prozess steht in der Datei. Eine nach
# einem Absturz liegengebliebene Datei sperrt nichts mehr.
exec 9<>digitemp.lock || fail "digitemp.lock kann nicht geöffnet werden"
if ! flock -n 9; then
  old=$(cat digitemp.lock)
  lock=$(readlink -f digitemp.lock)
  case $old in
    '' | *[!0-9]*) ;;
    *) [ "$(readlink "/proc/$old/fd/9")" = "$lock" ] && kill "$old" ;;
  esac
  flock -w 10 9 || fail "die laufende Messung lässt sich nicht beenden"
fi
echo $$ >digitemp.lock

if ! grep -qx "TTY $adapter" digitemp.cfg 2>/dev/null; then
  digitemp_DS9097 -q -s "$adapter" -i -c digitemp.cfg >/dev/null ||
    fail "keine Sensoren an $adapter gefunden"
fi

exec digitemp_DS9097 -q -c digitemp.cfg -t "$sensor" -d "$interval" -n 0 -l "$sensorfile" \
  -o "%d-%m-%Y %H:%M:%S;%.1C" >/dev/null

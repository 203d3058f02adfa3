#!/bin/sh
# Zymatron: wie Digitemp.bat, fragt aber Schnittstelle, Sensor und Intervall ab.
# Zymatron startet sie in einem Terminalfenster (x-terminal-emulator).

cd "$(dirname "$0")" || exit 1

setting() {
  sed -n "s/^[[:space:]]*$1[[:space:]]*=[[:space:]]*//p" Digitemp_Einstellungen.txt 2>/dev/null |
    tr -d '\r' | tail -n 1
}

# ask FRAGE VORGABE PRÜFUNG: fragt, bis die Antwort (leer: die Vorgabe) die Prüfung besteht.
ask() {
  while :; do
    printf '%s [%s]: ' "$1" "$2" >&2
    IFS= read -r answer || exit 1
    [ -n "$answer" ] || answer=$2
    if "$3" "$answer"; then
      printf '%s\n' "$answer"
      return
    fi
    printf 'Unerlaubte Eingabe: %s\n' "$answer" >&2
  done
}

is_tty() {
  case $1 in /dev/tty*) [ -c "$1" ] ;; *) false ;; esac
}
is_number() {
  case $1 in '' | *[!0-9]*) false ;; *) true ;; esac
}
is_interval() {
  is_number "$1" && [ "$1" -ge 1 ]
}

default=$(setting ADAPTER)
adapter=$(ask "Schnittstelle des Adapters" "${default:-/dev/ttyUSB0}" is_tty) || exit 1
default=$(setting SENSOR)
sensor=$(ask "Nummer des Sensors" "${default:-0}" is_number) || exit 1
default=$(setting INTERVALL)
interval=$(ask "Sekunden zwischen zwei Messungen" "${default:-1}" is_interval) || exit 1

exec ./Digitemp.bat "$adapter" "$sensor" "$interval"

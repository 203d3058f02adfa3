#!/bin/sh
# Zymatron: Vorlage für eine andere Sensorsoftware.
#
# Zymatron startet diese Datei im Ordner "Digitemp" und liest jede Sekunde die
# letzte Zeile der Sensordatei. Die Software muss Zeilen dieser Form anhängen
# (Datum, Zeit; Temperatur in °C mit Punkt als Dezimaltrenner), die Datei für
# jede Zeile zum Anhängen öffnen und nicht neu anlegen, denn Zymatron kürzt sie:
#     01-01-2000 00:00:00;21.0
#
# Der Name der Sensordatei steht in Zeile 37 von ../Setup/Setup.txt
# ("Temperatur-Textdatei;log.txt"); Leerzeichen sind dort als die drei Bytes
# 0x80 gespeichert.

cd "$(dirname "$0")" || exit 1
export LC_ALL=C
name=$(sed -n '37{s/^[^;]*;//;s/\r$//;s/\x80\x80\x80/ /g;p;q}' ../Setup/Setup.txt | tr '\\' '/')
sensorfile=../Temperatur/$name

# Beispiel: ein Programm, das die Temperatur auf die Standardausgabe schreibt.
#   while :; do
#     printf '%s;%s\r\n' "$(date '+%d-%m-%Y %H:%M:%S')" "$(mein_sensor --celsius)" >>"$sensorfile"
#     sleep 1
#   done

echo "Externe_Sensorsoftware.bat: keine Sensorsoftware eingetragen ($sensorfile)" >&2
exit 1

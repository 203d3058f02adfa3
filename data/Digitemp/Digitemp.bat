@echo off
REM Zymatron - Start der Temperaturmessung mit DigiTemp (1-Wire-Sensor DS18B20
REM an einem seriellen oder USB-Adapter). Zymatron startet diese Datei minimiert
REM im Ordner "Digitemp" und liest jede Sekunde die letzte Zeile von
REM ..\Temperatur\log.txt. Jede Zeile muss so aussehen:
REM     01-01-2000 00:00:00;21.0
REM (Datum Zeit;Temperatur in °C mit Punkt als Dezimaltrenner)
REM
REM Anpassen:
REM   PROG  - Pfad zum DigiTemp-Programm
REM   PORT  - Schnittstelle des Adapters (COM1, COM3, ...)
REM   LOG   - Sensordatei; nur ändern, wenn in den Einstellungen ein anderer
REM           Dateiname als log.txt eingetragen ist
REM   CFG   - Konfigurationsdatei, wird beim ersten Start angelegt (-i)

set PROG=digitemp_DS9097.exe
set PORT=COM1
set LOG=..\Temperatur\log.txt
set CFG=digitemp.cfg

if not exist %CFG% %PROG% -s %PORT% -i -q -c %CFG%

REM Alle Sensoren jede Sekunde lesen, endlos (-n 0), an LOG anhängen.
%PROG% -c %CFG% -a -q -d 1 -n 0 -l %LOG% -o "%%d-%%m-%%Y %%H:%%M:%%S;%%.1C"

@echo off
REM Zymatron - DigiTemp mit Abfrage von Schnittstelle, Sensor und Intervall.
REM Zymatron startet diese Datei in einem normalen Fenster, damit die Eingaben
REM gemacht werden können. Die Messwerte werden als "Datum Zeit;Temperatur"
REM an ..\Temperatur\log.txt angehängt (Punkt als Dezimaltrenner).
REM
REM Anpassen: PROG (Pfad zum DigiTemp-Programm) und LOG (nur wenn in den
REM Einstellungen ein anderer Dateiname als log.txt eingetragen ist).

set PROG=digitemp_DS9097.exe
set LOG=..\Temperatur\log.txt

set PORT=COM1
set /p PORT=Schnittstelle [%PORT%]: 
set SENSOR=0
set /p SENSOR=Sensornummer [%SENSOR%]: 
set DELAY=1
set /p DELAY=Messintervall in Sekunden [%DELAY%]: 

%PROG% -s %PORT% -i -q -c digitemp_variabel.cfg
%PROG% -c digitemp_variabel.cfg -t %SENSOR% -q -d %DELAY% -n 0 -l %LOG% -o "%%d-%%m-%%Y %%H:%%M:%%S;%%.1C"
pause

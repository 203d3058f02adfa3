@echo off
REM Zymatron - Start einer beliebigen anderen Sensorsoftware.
REM Zymatron startet diese Datei minimiert im Ordner "Digitemp". Die Software
REM muss für jede Messung eine Zeile an ..\Temperatur\log.txt anhängen:
REM     01-01-2000 00:00:00;21.0
REM Zymatron verwendet nur das letzte Feld der letzten Zeile (Temperatur in °C,
REM Punkt als Dezimaltrenner) und kürzt die Datei selbst.
REM
REM Anpassen: Pfad und Aufrufparameter des Programms; LOG nur ändern, wenn in
REM den Einstellungen ein anderer Dateiname als log.txt eingetragen ist.

set LOG=..\Temperatur\log.txt

start "" /min "C:\Programme\Sensorsoftware\sensor.exe" "%LOG%"

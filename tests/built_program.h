#pragma once
// The built program, run from a program folder of its own in real time on the offscreen
// platform; tests poll its files with bounded waits.
#include <QProcess>
#include <QString>
#include <chrono>
#include <functional>

// The build's program put into a program folder, hard-linked where the file system allows
// it, so that many folders cost no copies.
void AddProgramTo(const QString& folder);
// A fresh program folder (MakeProgramFolder) that holds the program.
QString MakeFolderWithProgram(const QString& into);
// Replaces the value of line `n` (from 1) of a program folder's setup file.
void SetSetupLine(const QString& folder, int n, const QByteArray& value);
// The environment the program runs in: the offscreen platform.
QProcessEnvironment ProgramEnvironment();
// Until `done` holds, the program ends or the limit passes; false for the latter two.
bool WaitUntil(QProcess& program, const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(30));
// A signal to the program itself, never to its process group.
bool SendSignal(QProcess& program, int signal);

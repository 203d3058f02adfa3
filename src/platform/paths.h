#pragma once
// The program keeps its data paths as AppDir (with a trailing separator) plus a
// relative path written with '\'. These helpers turn them into real paths.

#include <QString>

// AppDir + relative, with every '\' turned into '/' on Linux.
QString RealPath(const QString& appDir, const QString& relative);

// The folder of the executable with a trailing '/'.
QString ProgramDir();

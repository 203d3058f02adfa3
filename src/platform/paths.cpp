/*
 * Builds real paths from the program's folder and stored relative names, converting backslashes
 * except on Windows.
 */
#include "platform/paths.h"

#include <QCoreApplication>

QString RealPath(const QString& appDir, const QString& relative) {
  QString path = appDir + relative;
#ifndef _WIN32
  path.replace(QLatin1Char('\\'), QLatin1Char('/'));
#endif
  return path;
}

QString ProgramDir() { return QCoreApplication::applicationDirPath() + QLatin1Char('/'); }

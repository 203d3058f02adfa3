#pragma once
#include <QString>

class ProcessLauncher {
public:
  virtual ~ProcessLauncher() = default;
  enum ShowMode { Hide, Minimize, ShowNormal };
  virtual bool Run(const QString& file, const QString& workingDir, ShowMode mode) = 0;
};

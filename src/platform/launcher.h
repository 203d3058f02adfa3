#pragma once
#include <QString>

// Starts a script or batch file without waiting for it; the result says only whether it
// could be started. What the file does afterwards is not followed.
class ProcessLauncher {
public:
  enum ShowMode { Hide, Minimize, ShowNormal };
  virtual ~ProcessLauncher() = default;
  // An empty workingDir keeps the program's own working folder.
  virtual bool Run(const QString& file, const QString& workingDir, ShowMode mode) = 0;
};

// Runs the file itself as a program, with no shell between, so that nothing in the path
// is read as a command. Fails when the file does not exist or cannot be executed. Hidden and
// minimised starts run without a window and without input; a normal-window start runs the
// file in a terminal window (x-terminal-emulator -e FILE) and fails when there is none.
class SystemProcessLauncher : public ProcessLauncher {
public:
  bool Run(const QString& file, const QString& workingDir, ShowMode mode) override;
};

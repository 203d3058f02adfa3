#pragma once
#include <QString>
#include <cstdint>

class Clock;
class Scheduler;
class DialogService;
class PortOutput;
class FileDialogs;
class ProcessLauncher;
class Ftdi;
class SerialPort;

// The services a test replaces; main.cpp wires the real ones.
struct Platform {
  Clock* clock = nullptr;
  Scheduler* scheduler = nullptr;
  DialogService* dialogs = nullptr;
  PortOutput* port = nullptr;
  QString appDir;                       // the program's own folder, with a trailing separator
  FileDialogs* fileDialogs = nullptr;   // open, save and print dialogs
  ProcessLauncher* launcher = nullptr;  // batch files and sensor scripts
  Ftdi* ftdi = nullptr;                 // the Denkovi board's chip
  SerialPort* serial = nullptr;         // the KMTronic board's port
};

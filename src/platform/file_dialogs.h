#pragma once
// The open, save and print dialogs of the old window library over a replaceable service.
// The Qt service uses Qt's own dialogs, not the desktop's native ones, so that the program
// can place them next to its window once they are open.
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QPrinter;

class FileDialogs {
public:
  enum Kind { Open, Save, Print };
  struct Request {
    Kind kind = Open;
    QString filter;               // "Rezept-Datei|*.rzt|Alle Dateien|*.*"
    QString initialDir;           // a real path
    QString fileName;             // offered name, empty for none
    QString defaultExt;           // added to a name typed without extension, without the dot
    QPrinter* printer = nullptr;  // the print dialog configures it
  };
  virtual ~FileDialogs() = default;
  // Modal; onShow runs once the dialog's window is shown, and timers keep firing while it is
  // open. Returns the chosen path (for the print dialog an empty text), nothing when cancelled.
  virtual std::optional<QString> Execute(const Request& request, const std::function<void()>& onShow) = 0;
  // Moves the open dialog of this kind to a screen position, keeping its size, on top of the
  // other windows; nothing when none is open.
  virtual void Move(Kind kind, int x, int y) = 0;
};

class QtFileDialogs : public FileDialogs {
public:
  std::optional<QString> Execute(const Request& request, const std::function<void()>& onShow) override;
  void Move(Kind kind, int x, int y) override;
  // The dialog of this kind while it is open.
  QDialog* OpenDialog(Kind kind) const { return open_[kind]; }

private:
  QPointer<QDialog> open_[3];
};

// The old filter text, pairs of description and pattern separated by '|', as Qt name
// filters: "Rezept-Datei|*.rzt|Alle Dateien|*.*" gives "Rezept-Datei (*.rzt)", "Alle Dateien (*.*)".
// Several patterns of one pair are separated by ';'.
QStringList QtNameFilters(const QString& filter);

// A dialog component of the main window.
class TCommonDialog {
public:
  TCommonDialog(FileDialogs* service, FileDialogs::Kind kind) : service_(service), kind_(kind) {}
  std::function<void()> OnShow;
  // The window's top-left corner to a screen position while the dialog is open.
  void MoveTo(int x, int y);

protected:
  std::optional<QString> Run(const FileDialogs::Request& request);
  FileDialogs* service_;
  FileDialogs::Kind kind_;
};

class TOpenDialog : public TCommonDialog {
public:
  explicit TOpenDialog(FileDialogs* service, FileDialogs::Kind kind = FileDialogs::Open)
      : TCommonDialog(service, kind) {}
  QString FileName, Filter, InitialDir, DefaultExt;  // InitialDir a real path
  // True when a file was chosen; FileName then holds its path.
  bool Execute();
};

class TSaveDialog : public TOpenDialog {
public:
  explicit TSaveDialog(FileDialogs* service) : TOpenDialog(service, FileDialogs::Save) {}
};

class TPrintDialog : public TCommonDialog {
public:
  explicit TPrintDialog(FileDialogs* service) : TCommonDialog(service, FileDialogs::Print) {}
  QPrinter* Printer = nullptr;
  bool Execute();
};

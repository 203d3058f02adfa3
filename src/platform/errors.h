#pragma once
// The error classes of the runtime. Their texts are the ones the operator
// sees in the error box, so they stay German and byte-exact.

#include <QByteArray>
#include <QString>
#include <exception>

class Exception : public std::exception {
public:
  explicit Exception(QString msg) : message_(std::move(msg)), utf8_(message_.toUtf8()) {}
  const QString& Message() const { return message_; }
  const char* what() const noexcept override { return utf8_.constData(); }

private:
  QString message_;
  QByteArray utf8_;
};

// An I/O error by its system code (Windows numbering).
class EInOutError : public Exception {
public:
  explicit EInOutError(int code) : Exception(TextFor(code)), ErrorCode(code) {}
  int ErrorCode;

  static QString TextFor(int code) {
    switch (code) {
      case 2:
        return QStringLiteral("Datei nicht gefunden");
      case 3:
        return QStringLiteral("Ungültiger Dateiname");
      case 4:
        return QStringLiteral("Zu viele geöffnete Dateien");
      case 5:
        return QStringLiteral("Dateizugriff verweigert");
      case 100:
        return QStringLiteral("Versuch hinter dem Dateiende zu lesen");
      case 101:
        return QStringLiteral("Zu wenig Speicherplatz");
      case 106:
        return QStringLiteral("Ungültige numerische Eingabe");
      default:
        return QStringLiteral("E/A-Fehler %1").arg(code);
    }
  }
};

class EConvertError : public Exception {
public:
  using Exception::Exception;
};

class EListError : public Exception {
public:
  using Exception::Exception;
  static EListError IndexTooLarge(int index) {
    return EListError(QStringLiteral("Listenindex überschreitet das Maximum (%1)").arg(index));
  }
};

// Thrown by a modal dialog that returns after the program's end was decided, and where a data
// folder is another running program's: the handler stops there, silently, so that nothing it
// would do next reaches a relay or a file.
// Not an Exception, so that no handler's own error handling takes it for a failure to report.
struct EAbort {};

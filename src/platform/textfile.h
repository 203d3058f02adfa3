#pragma once
// A text file in the manner of the old Pascal runtime: assign a name, open it
// for writing (Rewrite), appending (Append) or reading (Reset), read and write
// lines, close. Content is Windows-1252; lines are written with CR LF and read
// up to LF, with or without CR before it. Failures raise EInOutError with the
// Windows error codes the operator's messages are keyed by.

#include <QByteArray>
#include <QString>

QByteArray ToCp1252(const QString& text);  // characters outside the codepage become '?'
QString FromCp1252(const QByteArray& bytes);

// Renames `from` to `to`, replacing a file of that name in one step; false on failure.
bool RenameReplacing(const QString& from, const QString& to);

// The whole content of a file, as the old string list loads it; failures raise
// EInOutError with the same codes as opening a TTextFile for input.
QByteArray LoadFileBytes(const QString& realPath);

class TTextFile {
public:
    TTextFile() = default;
    ~TTextFile();  // an open file is flushed and closed, errors ignored
    TTextFile(const TTextFile&) = delete;
    TTextFile& operator=(const TTextFile&) = delete;

    void AssignFile(const QString& realPath);  // closes an open file quietly first
    const QString& FileName() const { return path_; }

    // Each closes the file first if it is open.
    void Rewrite();  // create or truncate, open for output
    void Append();   // open for output at the end; missing file -> 2
    void Reset();    // open for input; missing file -> 2, missing folder -> 3

    QString ReadLn();  // behind the end: an empty line, no error
    QByteArray ReadAll();  // the bytes not read yet, undecoded
    bool Eof();
    void Write(const QString& text);
    void WriteLn(const QString& text = QString());

    // Writes what is still buffered and closes. The file is closed afterwards
    // even when that write fails (101 for a full disk). Closed file -> 103.
    void CloseFile();
    bool IsOpen() const { return mode_ != Mode::Closed; }

private:
    enum class Mode { Closed, Input, Output };
    void Open(int flags, Mode mode);
    void RequireMode(Mode mode) const;
    void FlushBuffer();
    bool FillBuffer();
    void CloseQuietly() noexcept;

    QString path_;
    Mode mode_ = Mode::Closed;
    int fd_ = -1;
    QByteArray buffer_;  // output waiting to be written, or input not yet consumed
    qsizetype readPos_ = 0;
};

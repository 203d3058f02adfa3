#include "platform/textfile.h"

#include "platform/errors.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Like the old runtime's text buffer: output reaches the file every 128 bytes,
// so a file kept open for a long run can be copied with most of its lines.
constexpr qsizetype kBufferSize = 128;
constexpr qsizetype kReadChunk = 4096;

const char* const kCodepage = "windows-1252";

// errno to the Windows code of the same failure.
int IoCode(int err, const QString& path) {
    switch (err) {
    case ENOENT: {
        // A missing folder is "path not found" on Windows, a missing file "file not found".
        if (path.isEmpty()) return 2;
        return QFileInfo(QFileInfo(path).absolutePath()).isDir() ? 2 : 3;
    }
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY: return 5;
    case ENOSPC:
    case EDQUOT: return 101;
    default: return err;
    }
}

}  // namespace

QByteArray ToCp1252(const QString& text) {
    QStringEncoder encoder(kCodepage);
    QByteArray bytes = encoder.encode(text);
    if (!encoder.hasError()) return bytes;
    // Rare path: find the characters the codepage lacks one by one.
    bytes.clear();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype len = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        QStringEncoder single(kCodepage);
        const QByteArray one = single.encode(QStringView(text).mid(i, len));
        bytes += single.hasError() ? QByteArray("?") : one;
        i += len - 1;
    }
    return bytes;
}

QString FromCp1252(const QByteArray& bytes) {
    QStringDecoder decoder(kCodepage);
    return decoder.decode(bytes);
}

bool RenameReplacing(const QString& from, const QString& to) {
#ifdef _WIN32
    return MoveFileExW(reinterpret_cast<const wchar_t*>(from.utf16()), reinterpret_cast<const wchar_t*>(to.utf16()),
                       MOVEFILE_REPLACE_EXISTING) != 0;
#else
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#endif
}

QByteArray LoadFileBytes(const QString& realPath) {
    TTextFile file;
    file.AssignFile(realPath);
    file.Reset();
    return file.ReadAll();
}

TTextFile::~TTextFile() { CloseQuietly(); }

void TTextFile::AssignFile(const QString& realPath) {
    CloseQuietly();
    path_ = realPath;
}

void TTextFile::Rewrite() { Open(O_WRONLY | O_CREAT | O_TRUNC, Mode::Output); }
void TTextFile::Append() { Open(O_WRONLY | O_APPEND, Mode::Output); }
void TTextFile::Reset() { Open(O_RDONLY, Mode::Input); }

void TTextFile::Open(int flags, Mode mode) {
    if (IsOpen()) CloseFile();
    const QByteArray name = QFile::encodeName(path_);
    const int fd = ::open(name.constData(), flags | O_CLOEXEC, 0666);
    if (fd < 0) throw EInOutError(IoCode(errno, path_));
    struct stat st {};
    if (mode == Mode::Input && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        throw EInOutError(5);
    }
    fd_ = fd;
    mode_ = mode;
    buffer_.clear();
    readPos_ = 0;
}

void TTextFile::RequireMode(Mode mode) const {
    if (mode_ == Mode::Closed) throw EInOutError(103);
    if (mode_ != mode) throw EInOutError(mode == Mode::Input ? 104 : 105);
}

bool TTextFile::FillBuffer() {
    buffer_.remove(0, readPos_);
    readPos_ = 0;
    char chunk[kReadChunk];
    ssize_t got;
    do {
        got = ::read(fd_, chunk, sizeof chunk);
    } while (got < 0 && errno == EINTR);
    if (got < 0) throw EInOutError(IoCode(errno, path_));
    buffer_.append(chunk, got);
    return got > 0;
}

QByteArray TTextFile::ReadAll() {
    RequireMode(Mode::Input);
    while (FillBuffer()) {
    }
    QByteArray rest = buffer_.mid(readPos_);
    readPos_ = buffer_.size();
    return rest;
}

bool TTextFile::Eof() {
    RequireMode(Mode::Input);
    return readPos_ >= buffer_.size() && !FillBuffer();
}

QString TTextFile::ReadLn() {
    RequireMode(Mode::Input);
    qsizetype lf;
    while ((lf = buffer_.indexOf('\n', readPos_)) < 0)
        if (!FillBuffer()) break;
    const qsizetype end = lf < 0 ? buffer_.size() : lf;
    QByteArray line = buffer_.mid(readPos_, end - readPos_);
    readPos_ = lf < 0 ? buffer_.size() : lf + 1;
    if (lf >= 0 && line.endsWith('\r')) line.chop(1);
    return FromCp1252(line);
}

void TTextFile::Write(const QString& text) {
    RequireMode(Mode::Output);
    buffer_ += ToCp1252(text);
    if (buffer_.size() >= kBufferSize) FlushBuffer();
}

void TTextFile::WriteLn(const QString& text) { Write(text + QStringLiteral("\r\n")); }

// What a failing write could not take stays buffered, so that a full disk that frees up again
// loses nothing of a file kept open: the next write or the close tries it again.
void TTextFile::FlushBuffer() {
    qsizetype done = 0;
    while (done < buffer_.size()) {
        const ssize_t n = ::write(fd_, buffer_.constData() + done, buffer_.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int err = errno;
            buffer_.remove(0, done);
            throw EInOutError(IoCode(err, path_));
        }
        done += n;
    }
    buffer_.clear();
}

void TTextFile::CloseFile() {
    if (mode_ == Mode::Closed) throw EInOutError(103);
    int code = 0;
    if (mode_ == Mode::Output) {
        try {
            FlushBuffer();
        } catch (const EInOutError& e) {
            code = e.ErrorCode;
        }
    }
    if (::close(fd_) != 0 && code == 0) code = IoCode(errno, path_);
    fd_ = -1;
    mode_ = Mode::Closed;
    buffer_.clear();
    readPos_ = 0;
    if (code != 0) throw EInOutError(code);
}

void TTextFile::CloseQuietly() noexcept {
    if (!IsOpen()) return;
    try {
        CloseFile();
    } catch (...) {
    }
}

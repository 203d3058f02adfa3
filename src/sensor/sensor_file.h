#pragma once
// The sensor file. Outside sensor software appends one line per measurement, such as
// "01-01-2000 00:00:00;21.0"; only the last field of the last line counts.
#include <QString>
#include <QStringList>
#include <optional>

// Written when the file is missing, and by the reset at start-up.
inline constexpr char kSensorPlaceholderLine[] = "01-01-2000 00:00:00;21.0";

// More lines than this and the file is cut down to its last line.
inline constexpr int kSensorFileMaxLines = 100;

// A reading line is a few dozen bytes: the tick looks at no more than this much of the end
// of the file, whatever the sensor software left before it.
inline constexpr qsizetype kSensorTailBytes = 16 * 1024;

struct SensorFileTail {
  int lines = 0;                    // lines of the file, counted up to the limit asked for
  std::optional<QString> lastLine;  // none for an empty file
};

// The end of the file: its last line and its lines counted up to `limit`, from no more than
// the last `bound` bytes, so a huge file costs no more than a short one. A line ends at LF,
// a CR before it dropped; a run of NUL bytes (left where a writer that does not append went
// on past a shortening) ends a line as well, and after a line end starts none. A last line
// without its end (still being written) counts; a final line end starts no empty line.
// A file that reaches further back than the bound counts as `limit` lines, and a last line
// that begins before it is no reading: it is given as "…" and the last characters of its last
// field, which no conversion takes for a number.
// Throws EInOutError when the file cannot be opened or read.
SensorFileTail ReadSensorFileTail(const QString& realPath, int limit = kSensorFileMaxLines + 1,
                                  qsizetype bound = kSensorTailBytes);

// Replaces the file's content by one line, in place: it stays the same file, so a writer
// that holds it open for appending goes on reaching it. Creates a missing file.
// Throws EInOutError.
void RewriteSensorFile(const QString& realPath, const QString& line);

// A file that the shortening would free more than this much of at once is cut down from its
// end by this much per shortening instead, its last line put back after what is left: no
// tick waits on the disk freeing hundreds of megabytes, and the ticks that follow finish.
inline constexpr qint64 kSensorShrinkBytes = 4 * 1024 * 1024;

// Cuts the file down to its last line, in place as RewriteSensorFile does, a huge file by
// kSensorShrinkBytes at a time. Throws EInOutError.
void ShortenSensorFile(const QString& realPath, const QString& lastLine);

// The fields of a line: split at ';' and at blanks and control characters, a field in
// double quotes taken without them ("" inside stands for one quote).
QStringList SplitSensorFields(const QString& line);

// The last field of the line as a number. Throws EListError for a line without fields and
// EConvertError for a field that is not a number (a ',' decimal, an empty field).
long double SensorTemperature(const QString& line);

// The thermometer picture showing a temperature: rounded half to even, within 0..100.
int ThermometerPictureNumber(long double temperature);

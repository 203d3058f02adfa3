#pragma once
// Text rules of the setup file, free of any control: how the file falls into lines and a
// line into fields, the blank escape of path values, relay numbers, Denkovi bit weights,
// the rest-start mode texts, and which sensor file names stay inside "Temperatur\".
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

inline constexpr int kSetupLineCount = 47;

// CR LF, a lone LF and a lone CR each end a line; a last line without an end counts;
// a NUL ends the text.
QStringList SplitSetupLines(const QString& text);

// Fields as the old string list splits delimited text with ';' and '"': characters with
// codes 1 to 32 separate like ';' does, a quoted field may hold them (a doubled quote
// stands for one), and a ';' at the very end adds an empty field.
QStringList SplitSetupFields(const QString& line);

// The value of a line is its last field; none when the line has no field at all.
std::optional<QString> SetupValue(const QString& line);

// The reader splits at blanks, so blanks inside paths travel as three euro signs
// (0x80 0x80 0x80 in the file).
QString EscapeBlanks(const QString& value);
QString UnescapeBlanks(const QString& value);

// The code of the first character (Windows-1252) minus that of '0', kept in 8 bits
// without a range check; none for an empty text.
std::optional<uint8_t> RelayDigit(const QString& text);

// The Denkovi board's data bit for a relay number: 1 -> 2, 2 -> 8, 3 -> 32, others 128.
int DenkoviBit(uint8_t relay);

// The rest-start mode the selector's text stands for (0 for any unknown text), and the
// text the reader shows for a stored mode ("Temperaturunabhängig" for any unknown mode).
int RestStartModeOf(const QString& text);
QString RestStartModeText(int mode);

// The sensor file lies under "Temperatur\", which start-up clears and the tick rewrites:
// a plain name or a subfolder path is fine, an absolute name or a ".." component is not.
bool IsSensorFileNameInside(const QString& name);

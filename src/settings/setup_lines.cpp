/*
 * Cuts the setup file's text into lines and values and translates between the stored forms and
 * what the controls and relay logic use. The load splits once, takes each value by position, then
 * unescapes, converts or checks it by its kind; the save escapes path texts on the way out. No
 * function keeps state, but a path has to be unescaped before IsSensorFileNameInside judges it.
 */
#include "settings/setup_lines.h"

#include "platform/delimited.h"
#include "platform/textfile.h"

namespace {
const QString kEscapedBlank = QStringLiteral("€€€");
}  // namespace

QStringList SplitSetupLines(const QString& text) {
  const qsizetype nul = text.indexOf(QChar(0));
  const QStringView t = QStringView(text).left(nul < 0 ? text.size() : nul);
  QStringList lines;
  qsizetype i = 0;
  while (i < t.size()) {
    const qsizetype start = i;
    while (i < t.size() && t[i] != u'\r' && t[i] != u'\n') ++i;
    lines << t.mid(start, i - start).toString();
    // A CR and the LF after it go in one step, so "a" CR LF CR LF "b" gives "a", "" and "b". The
    // empty line stays in the list, since the load finds settings by position.
    if (i < t.size() && t[i] == u'\r') ++i;
    if (i < t.size() && t[i] == u'\n') ++i;
  }
  return lines;
}

QStringList SplitSetupFields(const QString& text) {
  const qsizetype nul = text.indexOf(QChar(0));
  return SplitDelimitedText(QStringView(text).left(nul < 0 ? text.size() : nul));
}

std::optional<QString> SetupValue(const QString& line) {
  const QStringList fields = SplitSetupFields(line);
  if (fields.isEmpty()) return std::nullopt;
  return fields.last();
}

QString EscapeBlanks(const QString& value) {
  QString v = value;
  return v.replace(u' ', kEscapedBlank);
}

QString UnescapeBlanks(const QString& value) {
  QString v = value;
  return v.replace(kEscapedBlank, QStringLiteral(" "));
}

std::optional<uint8_t> RelayDigit(const QString& text) {
  if (text.isEmpty()) return std::nullopt;
  // A character beyond the basic plane takes two UTF-16 units, which must reach the conversion
  // together.
  const qsizetype len = text[0].isHighSurrogate() && text.size() > 1 ? 2 : 1;
  const QByteArray first = ToCp1252(text.left(len));
  // "4" gives 52 - 48 = 4; a blank gives 32 - 48 = -16, which wraps to 240, and DenkoviBit then
  // takes its default.
  return static_cast<uint8_t>(static_cast<unsigned char>(first[0]) - '0');
}

int DenkoviBit(uint8_t relay) {
  switch (relay) {
    case 1:
      return 2;
    case 2:
      return 8;
    case 3:
      return 32;
    default:
      return 128;
  }
}

int RestStartModeOf(const QString& text) {
  for (int mode = 1; mode <= 3; ++mode)
    if (text == RestStartModeText(mode)) return mode;
  return 0;
}

QString RestStartModeText(int mode) {
  switch (mode) {
    case 1:
      return QStringLiteral("Bei Rasttemperaturüberschreitung");
    case 2:
      return QStringLiteral("Bei Rasttemperaturunterschreitung");
    case 3:
      return QStringLiteral("Rastspezifisch");
    default:
      return QStringLiteral("Temperaturunabhängig");
  }
}

bool IsSensorFileNameInside(const QString& name) {
  // It must name a file: not the folder itself.
  if (name.isEmpty() || name == u'.' || name.endsWith(u'/') || name.endsWith(u'\\')) return false;
  if (name.startsWith(u'/') || name.startsWith(u'\\')) return false;
  if (name.size() >= 2 && name[1] == u':') return false;  // a drive, with or without a folder
  // Windows drops trailing dots and blanks of a component, so a component of dots and
  // blanks alone with two dots or more may climb as ".." does.
  for (const QString& part : QString(name).replace(u'\\', u'/').split(u'/'))
    if (part.count(u'.') >= 2 && part.count(u'.') + part.count(u' ') == part.size()) return false;
  return true;
}

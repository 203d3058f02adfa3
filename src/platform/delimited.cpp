/*
 * Splits a line in one forward pass: each round reads a quoted or plain field, then skips
 * separators and at most one semicolon.
 */
#include "platform/delimited.h"

namespace {
bool Separates(QChar c) { return c.unicode() >= 1 && c.unicode() <= 32; }
}  // namespace

QStringList SplitDelimitedText(QStringView line) {
  QStringList fields;
  const qsizetype n = line.size();
  qsizetype i = 0;
  auto skipSeparators = [&] {
    while (i < n && Separates(line[i])) ++i;
  };
  skipSeparators();
  while (i < n) {
    QString field;
    if (line[i] == u'"') {
      bool closed = false;
      // Starts behind the opening quote; "x""y" yields x"y.
      for (++i; i < n && !closed; ++i) {
        if (line[i] != u'"')
          field += line[i];
        else if (i + 1 < n && line[i + 1] == u'"')
          field += line[++i];
        else
          closed = true;
      }
      if (!closed) field.chop(1);
    } else {
      const qsizetype start = i;
      while (i < n && line[i].unicode() > 32 && line[i] != u';') ++i;
      field = line.mid(start, i - start).toString();
    }
    fields << field;
    skipSeparators();
    // Only one semicolon is taken per field, so a;;b gives a, an empty field and b, while a b
    // gives two fields.
    if (i < n && line[i] == u';') {
      if (i == n - 1) fields << QString();
      ++i;
      skipSeparators();
    }
  }
  return fields;
}

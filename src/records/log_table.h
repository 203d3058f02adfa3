#pragma once
// The log table's rows as the charts read them: each row's time and numbers, read from its
// cells when a drawing needs them.
#include <QByteArrayView>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/string_grid.h"

// Splits a file's text into the grid's rows: lines end at CR LF, CR or LF (a last line
// without end counts); the text before each delimiter is a cell, the text after the last one
// is dropped, and after each delimiter the rest of the line is cut to 999 characters.
std::vector<TStringGrid::Slice> SliceDelimitedLines(QByteArrayView text, char delimiter);

struct TLogRow {
  double x = 0;                   // the date and time as days
  std::array<double, 8> value{};  // columns 2 to 7 as numbers
  uint8_t readable = 0;           // bit 0: x, bit c: column c
  bool Has(int bit) const { return readable >> bit & 1; }
};
TLogRow ReadLogRow(const TStringGrid& grid, int row);

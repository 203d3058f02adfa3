#pragma once
// The log table's rows as the charts read them: each row's time and numbers, parsed once per
// change of the table.
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/string_grid.h"

// Splits a file's text into the grid's rows: lines end at CR LF, CR or LF (a last line
// without end counts); the text before each delimiter is a cell, the text after the last one
// is dropped, and after each delimiter the rest of the line is cut to 999 characters.
std::vector<TStringGrid::Slice> SliceDelimitedLines(const QString& text, QChar delimiter);

struct TLogColumns {
  std::vector<double> x;                     // x(r): the date and time as days
  std::array<std::vector<double>, 8> value;  // columns 2 to 7 as numbers
  std::vector<uint8_t> readable;             // bit 0: x(r), bit c: column c
  uint64_t generation = ~uint64_t(0);        // of the grid they were parsed from
  bool Has(int row, int bit) const { return readable[size_t(row)] >> bit & 1; }
};
// Parses every row of the grid, unless the columns are already of its generation.
void ParseLogColumns(const TStringGrid& grid, TLogColumns& out);

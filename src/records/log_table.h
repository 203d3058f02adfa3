#pragma once
// The log table's rows as the charts read them: each row's time and numbers.
#include <QByteArrayView>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/string_grid.h"
#include "records/log_view_rules.h"

// Splits a file's text into the grid's rows: lines end at CR LF, CR or LF (a last line
// without end counts); the text before each delimiter is a cell, the text after the last one
// is dropped, and after each delimiter the rest of the line is cut to 999 characters.
std::vector<TStringGrid::Slice> SliceDelimitedLines(QByteArrayView text, char delimiter);

TLogRow ReadLogRow(const TStringGrid& grid, int row);

// The readings of a table's rows, kept from one drawing to the next while the table is short
// enough (a few weeks of rows at 5 s): zooming and scrolling then read no text. A longer log
// is read from its cells at every drawing, so that the memory it takes stays near its size
// on the disk.
class TLogRows {
public:
  static constexpr int kKeptRows = 200000;
  TLogRow Get(const TStringGrid& grid, int row);

private:
  std::vector<TLogRow> kept_;
  uint64_t generation_ = ~uint64_t(0);  // of the grid they were read from
};

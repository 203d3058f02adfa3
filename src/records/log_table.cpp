#include "records/log_table.h"

#include <algorithm>

#include "records/log_view_rules.h"

std::vector<TStringGrid::Slice> SliceDelimitedLines(QByteArrayView text, char delimiter) {
  std::vector<TStringGrid::Slice> rows;
  const qsizetype n = text.size();
  const char* s = text.data();
  // reserved for the usual line ends, as a long log would otherwise pass through several
  // copies of its rows
  rows.reserve(size_t(std::count(s, s + n, '\n')) + 1);
  qsizetype i = 0;
  while (i < n) {
    // one pass over the line: its delimiters up to the cut, and its end
    const qsizetype start = i;
    qsizetype limit = n, last = -1;
    for (; i < n; ++i) {
      const char c = s[i];
      if (c == '\n' || c == '\r') break;
      if (c != delimiter || i >= limit) continue;
      if (last < 0) limit = i + 1 + 999;
      last = i;
    }
    if (i < n) {
      if (s[i] == '\r' && i + 1 < n && s[i + 1] == '\n') ++i;
      ++i;
    }
    // the slice ends at the last delimiter within reach: a line without any is one empty cell
    rows.push_back({uint32_t(start), last < 0 ? 0 : uint32_t(last + 1 - start)});
  }
  return rows;
}

TLogRow ReadLogRow(const TStringGrid& grid, int row) {
  if (const std::optional<QByteArrayView> line = grid.RowSlice(row)) return ReadLogLine(*line, grid.Delimiter());
  std::array<QByteArrayView, 8> cells;  // a row holding cells of its own
  for (int c = 0; c < int(cells.size()); ++c) cells[size_t(c)] = grid.CellBytes(c, row);
  return ReadLogCells(cells);
}

TLogRow TLogRows::Get(const TStringGrid& grid, int row) {
  if (generation_ != grid.Generation()) {
    generation_ = grid.Generation();
    kept_.clear();
    if (grid.RowCount() <= kKeptRows) {
      kept_.reserve(size_t(grid.RowCount()));
      for (int r = 0; r < grid.RowCount(); ++r) kept_.push_back(ReadLogRow(grid, r));
    } else {
      kept_.shrink_to_fit();
    }
  }
  if (kept_.empty()) return ReadLogRow(grid, row);
  return kept_[size_t(row)];
}

/*
 * Cuts a log text into row slices for the grid and turns the grid's cells into numbers for the
 * charts. The slices are positions in the text, not copies of it. Parsing is tied to the grid's
 * generation, so repeated drawings of an unchanged table need no second pass.
 */
#include "records/log_table.h"

#include "records/log_view_rules.h"

std::vector<TStringGrid::Slice> SliceDelimitedLines(const QString& text, QChar delimiter) {
  std::vector<TStringGrid::Slice> rows;
  const qsizetype n = text.size();
  const QChar* s = text.constData();
  qsizetype i = 0;
  while (i < n) {
    const qsizetype start = i;
    while (i < n && s[i] != u'\r' && s[i] != u'\n') ++i;
    const qsizetype end = i;
    if (i < n) {
      if (s[i] == u'\r' && i + 1 < n && s[i + 1] == u'\n') ++i;
      ++i;
    }
    TStringGrid::Slice row{uint32_t(start), 0, 0};
    qsizetype limit = end, last = -1;
    for (qsizetype j = start; j < limit; ++j) {
      if (s[j] != delimiter) continue;
      // Set at the first delimiter only, as a cut counted from a later one would lie further
      // right.
      if (row.cells == 0) limit = std::min(end, j + 1 + 999);
      ++row.cells;
      last = j;
    }
    if (row.cells == 0)
      row.cells = 1;  // one empty cell
    else
      row.length = uint32_t(last + 1 - start);
    rows.push_back(row);
  }
  return rows;
}

void ParseLogColumns(const TStringGrid& grid, TLogColumns& out) {
  if (out.generation == grid.Generation()) return;
  const size_t n = size_t(grid.RowCount());
  out.x.assign(n, 0);
  out.readable.assign(n, 0);
  for (int c = 2; c < 8; ++c) out.value[size_t(c)].assign(n, 0);
  for (size_t r = 0; r < n; ++r) {
    uint8_t ok = 0;
    if (const auto t = LogRowTime(grid.CellView(0, int(r)), grid.CellView(1, int(r)))) {
      out.x[r] = *t;
      ok |= 1;
    }
    for (int c = 2; c < 8; ++c)
      if (const auto v = LogCellNumber(grid.CellView(c, int(r)))) {
        out.value[size_t(c)][r] = *v;
        ok |= uint8_t(1u << c);
      }
    // An unreadable cell keeps the value 0; its cleared bit is what tells it from a real 0.
    out.readable[r] = ok;
  }
  // Stored last, so that a parse cut short by an exception is repeated.
  out.generation = grid.Generation();
}

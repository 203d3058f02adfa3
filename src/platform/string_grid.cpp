/*
 * Keeps each row in one of two forms: a slice of the shared text_, cut into cells on every read,
 * or strings of its own in owned_ under the row number. CellView reads either form, Own turns a
 * slice into strings before single cells change, and Load makes rows slices again.
 */
#include "platform/string_grid.h"

void TStringGrid::SetRowCount(int n) {
  if (n < 1) n = 1;
  // Has to run before the resize, after which RowCount() no longer reaches these rows.
  for (int r = n; r < RowCount(); ++r) owned_.erase(r);
  rows_.resize(size_t(n));
  ++generation_;
}

QStringView TStringGrid::SliceCell(const Row& r, int col) const {
  if (uint32_t(col) >= r.cells || r.length == 0) return {};
  QStringView s = QStringView(text_).mid(r.start, r.length);
  qsizetype from = 0;
  // Steps over one delimiter per column: in "a;b;" column 1 starts at 2 and ends before the
  // delimiter at 3.
  for (int c = 0; c < col; ++c) from = s.indexOf(delimiter_, from) + 1;
  return s.mid(from, s.indexOf(delimiter_, from) - from);
}

QStringView TStringGrid::CellView(int col, int row) const {
  if (row < 0 || row >= RowCount() || col < 0) return {};
  const Row& r = rows_[size_t(row)];
  if (r.own < 0) return SliceCell(r, col);
  const std::vector<QString>& cells = owned_.at(row);
  return size_t(col) < cells.size() ? QStringView(cells[size_t(col)]) : QStringView();
}

std::vector<QString>& TStringGrid::Own(int row) {
  Row& r = rows_[size_t(row)];
  std::vector<QString>& cells = owned_[row];
  if (r.own < 0) {
    cells.clear();
    for (uint32_t c = 0; c < r.cells; ++c) cells.push_back(SliceCell(r, int(c)).toString());
    // Only the sign of `own` is ever tested, so 0 serves for any row.
    r.own = 0;
  }
  return cells;
}

void TStringGrid::SetCell(int col, int row, const QString& text) {
  if (row < 0 || col < 0) return;
  if (row >= RowCount()) return;  // as a grid, only rows within the count hold cells
  std::vector<QString>& cells = Own(row);
  if (cells.size() <= size_t(col)) cells.resize(size_t(col) + 1);
  cells[size_t(col)] = text;
  ++generation_;
}

void TStringGrid::Load(QString text, QChar delimiter, const std::vector<Slice>& slices) {
  const int n = slices.empty() ? 1 : int(slices.size());
  for (int r = n; r < RowCount(); ++r) owned_.erase(r);
  rows_.resize(size_t(n));
  // Rows whose old cells reach beyond their new line keep those cells: they own strings.
  std::vector<std::pair<int, std::vector<QString>>> kept;
  // Runs while text_ still holds what the old slices point into. A row going from five cells to
  // three keeps copies of cells 3 and 4.
  for (int r = 0; r < int(slices.size()); ++r) {
    const Row& old = rows_[size_t(r)];
    const size_t oldCount = old.own >= 0 ? owned_.at(r).size() : old.cells;
    if (oldCount <= slices[size_t(r)].cells) continue;
    std::vector<QString> tail;
    for (size_t c = slices[size_t(r)].cells; c < oldCount; ++c) tail.push_back(CellView(int(c), r).toString());
    kept.emplace_back(r, std::move(tail));
  }
  text_ = std::move(text);
  delimiter_ = delimiter;
  for (int r = 0; r < int(slices.size()); ++r) {
    owned_.erase(r);
    rows_[size_t(r)] = Row{slices[size_t(r)].start, slices[size_t(r)].length, slices[size_t(r)].cells, -1};
  }
  for (auto& [r, tail] : kept) {
    // Own first makes strings of the new slice, so the tail lands in its former columns.
    std::vector<QString>& cells = Own(r);
    for (QString& t : tail) cells.push_back(std::move(t));
  }
  ++generation_;
}

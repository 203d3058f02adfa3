/*
 * Resolves each cell either by searching its row's slice of the shared text for delimiters or from
 * the row's own strings, which take precedence when present. Writing a cell first turns its row
 * into such strings, while a load replaces text, slices and delimiter together and then restores
 * the cells that shorter lines left standing.
 */
#include "platform/string_grid.h"

#include <algorithm>

#include "platform/textfile.h"

void TStringGrid::SetRowCount(int n) {
  if (n < 1) n = 1;
  // Without this, a row dropped here and added again later would show its old strings, since
  // owned_ is consulted before the slice.
  for (int r = n; r < RowCount(); ++r) owned_.erase(r);
  rows_.resize(size_t(n));
  ++generation_;
}

const std::vector<QByteArray>* TStringGrid::Owned(int row) const {
  if (owned_.empty()) return nullptr;
  const auto it = owned_.find(row);
  return it == owned_.end() ? nullptr : &it->second;
}

std::optional<QByteArrayView> TStringGrid::RowSlice(int row) const {
  if (row < 0 || row >= RowCount() || Owned(row)) return std::nullopt;
  return SliceOf(rows_[size_t(row)]);
}

QByteArrayView TStringGrid::CellBytes(int col, int row) const {
  if (row < 0 || row >= RowCount() || col < 0) return {};
  if (const std::vector<QByteArray>* own = Owned(row))
    return size_t(col) < own->size() ? QByteArrayView((*own)[size_t(col)]) : QByteArrayView();
  const QByteArrayView s = SliceOf(rows_[size_t(row)]);
  qsizetype from = 0;
  for (int c = 0; c < col; ++c) {
    // A missing delimiter gives -1 + 1 = 0, the sign that the row has too few cells. In "a;b;"
    // column 1 starts at 2 and ends at 3; column 2 finds no end and reads as empty.
    from = s.indexOf(delimiter_, from) + 1;
    if (from == 0) return {};
  }
  const qsizetype to = s.indexOf(delimiter_, from);
  return to < 0 ? QByteArrayView() : s.sliced(from, to - from);
}

QString TStringGrid::Cell(int col, int row) const { return FromCp1252(CellBytes(col, row)); }

int TStringGrid::CellCount(int row) const {
  if (const std::vector<QByteArray>* own = Owned(row)) return int(own->size());
  return int(SliceOf(rows_[size_t(row)]).count(delimiter_));
}

std::vector<QByteArray>& TStringGrid::Own(int row) {
  if (Owned(row)) return owned_[row];
  std::vector<QByteArray> cells;
  const int n = CellCount(row);
  for (int c = 0; c < n; ++c) cells.push_back(CellBytes(c, row).toByteArray());
  return owned_[row] = std::move(cells);
}

void TStringGrid::SetCell(int col, int row, const QString& text) {
  if (row < 0 || col < 0) return;
  if (row >= RowCount()) return;  // as a grid, only rows within the count hold cells
  std::vector<QByteArray>& cells = Own(row);
  // Writing column 5 of a two-cell row makes six cells, the skipped ones empty.
  if (cells.size() <= size_t(col)) cells.resize(size_t(col) + 1);
  cells[size_t(col)] = ToCp1252(text);
  ++generation_;
}

void TStringGrid::Load(QByteArray text, char delimiter, std::vector<Slice> slices) {
  // Rows whose old cells reach beyond their new line keep those cells: they own strings. A
  // line without delimiter is one empty cell.
  struct Kept {
    int row, cells;
    std::vector<QByteArray> tail;
  };
  std::vector<Kept> kept;
  for (int r = 0; r < int(slices.size()) && r < RowCount(); ++r) {
    const Slice& s = slices[size_t(r)];
    const int oldCount = CellCount(r);
    const int newCount = std::max<int>(1, int(QByteArrayView(text).sliced(s.start, s.length).count(delimiter)));
    if (oldCount <= newCount) continue;
    std::vector<QByteArray> tail;
    // Copied while text_ and delimiter_ are still the old ones, which CellBytes reads. With five
    // old cells and a new line "a;b;", columns 2 to 4 are saved.
    for (int c = newCount; c < oldCount; ++c) tail.push_back(CellBytes(c, r).toByteArray());
    kept.push_back({r, newCount, std::move(tail)});
  }
  if (slices.empty()) {
    // an empty file: its only row keeps what it held
    std::vector<QByteArray> first = Own(0);
    owned_.clear();
    owned_[0] = std::move(first);
    slices.resize(1);
  } else {
    owned_.clear();
  }
  rows_ = std::move(slices);
  text_ = std::move(text);
  delimiter_ = delimiter;
  for (Kept& k : kept) {
    // Own now splits the new line; one without delimiter yields no cells, so the resize supplies
    // its single empty one before the tail follows.
    std::vector<QByteArray>& cells = Own(k.row);
    cells.resize(size_t(k.cells));
    for (QByteArray& t : k.tail) cells.push_back(std::move(t));
  }
  ++generation_;
}

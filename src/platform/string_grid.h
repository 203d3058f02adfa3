#pragma once
// Invisible grid of text cells; a cell never written, or beyond the row count, reads as empty.
// Cells hold Windows-1252 text, as the files they are loaded from. Rows are kept compactly: a
// load hands over its whole text once and each row is a slice of it, its cells ended by the
// delimiter; a row only becomes a list of its own strings when a cell is written singly or a
// shorter line keeps cells of an earlier one to its right.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

class TStringGrid {
public:
  // One row of a load: `length` bytes of the text from `start`, its cells each ended by the
  // delimiter; an empty slice is a single empty cell.
  struct Slice {
    uint32_t start = 0, length = 0;
  };

  int RowCount() const { return int(rows_.size()); }
  int ColCount() const { return cols_; }
  void SetRowCount(int n);  // at least 1; rows beyond a smaller count are forgotten
  void SetColCount(int n) { cols_ = n < 1 ? 1 : n; }
  QString Cell(int col, int row) const;
  // The cell's bytes; valid until the grid changes.
  QByteArrayView CellBytes(int col, int row) const;
  // A row's bytes as loaded, each cell ended by the delimiter; nothing for a row that holds
  // cells of its own. Valid until the grid changes.
  std::optional<QByteArrayView> RowSlice(int row) const;
  char Delimiter() const { return delimiter_; }
  void SetCell(int col, int row, const QString& text);  // characters outside the codepage become '?'
  // Sets the row count to rows.size() (at least 1) and writes the cells of each slice into
  // its row, from column 0 on; cells to the right of a shorter slice keep their text.
  void Load(QByteArray text, char delimiter, std::vector<Slice> rows);
  // Changes with every write, so that what is derived from the cells knows when to renew.
  uint64_t Generation() const { return generation_; }

private:
  QByteArrayView SliceOf(const Slice& r) const { return QByteArrayView(text_).sliced(r.start, r.length); }
  const std::vector<QByteArray>* Owned(int row) const;
  int CellCount(int row) const;
  std::vector<QByteArray>& Own(int row);

  // Each row a slice of text_, unless it holds its own strings in owned_; a load hands over its
  // rows as they are, as a long log has many.
  std::vector<Slice> rows_ = std::vector<Slice>(5);
  std::unordered_map<int, std::vector<QByteArray>> owned_;  // by row
  QByteArray text_;
  char delimiter_ = ';';
  int cols_ = 8;
  uint64_t generation_ = 0;
};

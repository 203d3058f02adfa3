#pragma once
// Invisible grid of text cells; a cell never written, or beyond the row count, reads as empty.
// Rows are kept compactly: a load hands over its whole text once and each row is a slice of
// it, its cells ended by the delimiter; a row only becomes a list of its own strings when a
// cell is written singly or a shorter line keeps cells of an earlier one to its right.
#include <QString>
#include <QStringView>
#include <cstdint>
#include <unordered_map>
#include <vector>

class TStringGrid {
public:
  // One row of a load: `length` characters of the text from `start`, holding `cells` cells,
  // each ended by the delimiter; an empty slice with one cell is a single empty cell.
  struct Slice {
    uint32_t start = 0, length = 0, cells = 0;
  };

  int RowCount() const { return int(rows_.size()); }
  int ColCount() const { return cols_; }
  void SetRowCount(int n);  // at least 1; rows beyond a smaller count are forgotten
  void SetColCount(int n) { cols_ = n < 1 ? 1 : n; }
  QString Cell(int col, int row) const { return CellView(col, row).toString(); }
  // Valid until the grid changes.
  QStringView CellView(int col, int row) const;
  void SetCell(int col, int row, const QString& text);
  // Sets the row count to rows.size() (at least 1) and writes the cells of each slice into
  // its row, from column 0 on; cells to the right of a shorter slice keep their text.
  void Load(QString text, QChar delimiter, const std::vector<Slice>& rows);
  // Changes with every write, so that what is derived from the cells knows when to renew.
  uint64_t Generation() const { return generation_; }

private:
  struct Row {
    uint32_t start = 0, length = 0, cells = 0;  // slice of text_; cells == 0: no cells
    int own = -1;                               // index into owned_ when the row holds its own strings
  };
  QStringView SliceCell(const Row& r, int col) const;
  std::vector<QString>& Own(int row);
  void Forget(int row);

  std::vector<Row> rows_ = std::vector<Row>(5);
  std::unordered_map<int, std::vector<QString>> owned_;  // by row
  QString text_;
  QChar delimiter_ = u';';
  int cols_ = 8;
  uint64_t generation_ = 0;
};

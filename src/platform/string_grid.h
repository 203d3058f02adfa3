#pragma once
// Invisible grid of text cells; a cell never written reads as empty text.
#include <QString>
#include <map>
#include <utility>

class TStringGrid {
public:
  int RowCount() const { return rows_; }
  int ColCount() const { return cols_; }
  void SetRowCount(int n) { rows_ = n < 1 ? 1 : n; }
  void SetColCount(int n) { cols_ = n < 1 ? 1 : n; }
  QString Cell(int col, int row) const {
    auto it = cells_.find({col, row});
    return it == cells_.end() ? QString() : it->second;
  }
  void SetCell(int col, int row, const QString& text) { cells_[{col, row}] = text; }

private:
  int rows_ = 5, cols_ = 8;
  std::map<std::pair<int, int>, QString> cells_;
};

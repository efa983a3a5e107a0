#pragma once
// A grid of free-text cells edited in place: no fixed rows or columns, the
// column headings (when set) as a strip above that moves with the columns,
// the editor opened by any key or click, Tab to the next cell, columns
// widened by dragging a heading border, ranges selectable. Every text goes
// through the grid's cell rule (set by the window) before it is kept.
#include <QStringList>
#include <QTableView>

#include <functional>
#include <vector>

namespace sitrel::platform {

class EditGridModel;

class EditGrid : public QTableView {
    Q_OBJECT
public:
    EditGrid(QWidget* parent, const QString& name, int x, int y, int w, int h, int colCount, int rowCount);

    int colCount() const;
    int rowCount() const;
    // Cells by 0-based column and row; out of range reads empty and writes nothing.
    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString& text);
    // The rule every text passes before it is kept (typed, pasted or set).
    void setCellRule(std::function<QString(const QString&)> rule);
    void setHeadings(const QStringList& headings);
    void setColWidth(int col, int width) { setColumnWidth(col, width); }
    void setRowHeight(int height);

signals:
    // A cell was changed by the user (not by setCell).
    void edited(int col, int row);

private:
    EditGridModel* m_model;
};

}  // namespace sitrel::platform

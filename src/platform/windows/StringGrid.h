#pragma once
// The kit's string grid: a table of texts under a fixed heading row.
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTableView>
#include <QWidget>

#include <utility>

namespace sitrel::platform {

// A string grid: colCount x rowCount cells, row 0 the fixed heading that does
// not scroll; cells(col,row) read and write any cell. pressed() gives the
// cell under the mouse on the press of any button.
class StringGridModel;
class StringGrid : public QTableView {
    Q_OBJECT
public:
    StringGrid(QWidget* parent, const QString& name, int x, int y, int w, int h, int colCount = 5, int rowCount = 5);
    int colCount() const;
    int rowCount() const;
    void setColCount(int n);
    void setRowCount(int n);
    QString cells(int col, int row) const;
    void setCells(int col, int row, const QString& text);
    void setColWidth(int col, int width);
    int colWidth(int col) const;
    void setDefaultColWidth(int width);
    void setDefaultRowHeight(int height);
    int defaultRowHeight() const { return m_rowHeight; }
    // The selected (current) row, 1 .. rowCount-1, or -1.
    int row() const;
    void setRow(int row);
    // No current row and no selection bar, as when no line has been chosen.
    void clearRow();
    // The first row shown under the heading.
    int topRow() const;
    void setTopRow(int row);
    // The cell at a point of the grid widget, or (-1, -1).
    std::pair<int, int> mouseToCell(const QPoint& pos) const;
    // The rectangle of a cell in grid-widget coordinates.
    QRect cellRect(int col, int row) const;
    void setGridFont(const QFont& font);
signals:
    void pressed(int col, int row, Qt::MouseButton button);
    void rowChanged(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    StringGridModel* m_model;
    int m_rowHeight = 24;
    int m_defaultColWidth = 64;
};

}  // namespace sitrel::platform

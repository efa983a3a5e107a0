/*
 * Shows a table of texts in a Qt table view whose model stores the heading and the rows together.
 * Callers count rows from the heading: grid row 0 is served as the horizontal header, and grid row
 * r from 1 up is model row r - 1, so the methods shift by one wherever they meet Qt's indexes.
 * Presses on the heading come through an event filter and presses on cells through
 * mousePressEvent; both turn the point into a grid cell with mouseToCell and end in pressed().
 */
#include "platform/windows/StringGrid.h"

#include "platform/windows/ControlKit.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace sitrel::platform {

// ---- StringGrid ----
class StringGridModel : public QAbstractTableModel {
public:
    int cols = 5;
    int rows = 5;                             // including the heading row 0
    // Must change together with cols and rows, which the range checks use; resize() does this.
    std::vector<std::vector<QString>> cells;  // [row][col]

    void resizeCells()
    {
        cells.resize(std::max(rows, 1));
        for (auto& r : cells)
            r.resize(std::max(cols, 0));
    }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        // The heading is not a model row: 5 grid rows give 4 here. A valid parent has no children
        // in a flat table.
        return parent.isValid() ? 0 : std::max(rows - 1, 0);
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : cols; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::DisplayRole && index.isValid())
            return cells[index.row() + 1][index.column()];
        return QVariant();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section >= 0 && section < cols)
            return cells[0][section];
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        return QVariant();
    }
    Qt::ItemFlags flags(const QModelIndex&) const override { return Qt::ItemIsEnabled | Qt::ItemIsSelectable; }
    // Throws outside the grid, where StringGrid::cells() returns an empty string. An unchanged
    // text sends no signal and so causes no repaint. A change in grid row 3 is announced for model
    // row 2, one in row 0 as a header change.
    void setCell(int col, int row, const QString& text)
    {
        if (col < 0 || col >= cols || row < 0 || row >= rows)
            throw std::out_of_range("grid index out of range");
        if (cells[row][col] == text)
            return;
        cells[row][col] = text;
        if (row == 0)
            emit headerDataChanged(Qt::Horizontal, col, col);
        else
            emit dataChanged(index(row - 1, col), index(row - 1, col), {Qt::DisplayRole});
    }
    // Negative columns become 0, and at least the heading row stays. Cells inside both the old and
    // the new size keep their texts; those cut off are lost. The reset also clears the view's
    // current row and selection.
    void resize(int c, int r)
    {
        beginResetModel();
        cols = std::max(c, 0);
        rows = std::max(r, 1);
        resizeCells();
        endResetModel();
    }
};

StringGrid::StringGrid(QWidget* parent, const QString& name, int x, int y, int w, int h, int colCount, int rowCount)
    : QTableView(clientOf(parent)), m_model(new StringGridModel)
{
    m_model->setParent(this);
    m_model->resize(colCount, rowCount);
    setModel(m_model);
    // Row 0 is the heading: the horizontal header, which stays put when the rows scroll.
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Lets columns be narrower than the style's own minimum; the same goes for row heights below.
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    // The header's mouse events arrive at its viewport, not at the header itself.
    horizontalHeader()->viewport()->installEventFilter(this);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWordWrap(false);
    setDefaultRowHeight(m_rowHeight);
    setDefaultColWidth(m_defaultColWidth);
    // Must follow setModel(), which gives the view a new selection model. Model row 0 is reported
    // as 1, and a cleared current row as -1.
    connect(
        selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex& cur, const QModelIndex&) { emit rowChanged(cur.isValid() ? cur.row() + 1 : -1); });
    placeControl(this, name, x, y, w, h);
}

int StringGrid::colCount() const { return m_model->cols; }
int StringGrid::rowCount() const { return m_model->rows; }

// The widths are read before the model reset and set again after it. Going from 3 to 5 columns,
// the first three keep theirs and the last two get m_defaultColWidth.
void StringGrid::setColCount(int n)
{
    std::vector<int> widths;
    for (int c = 0; c < m_model->cols; ++c)
        widths.push_back(columnWidth(c));
    m_model->resize(n, m_model->rows);
    for (int c = 0; c < n; ++c)
        setColumnWidth(c, c < int(widths.size()) ? widths[c] : m_defaultColWidth);
}

void StringGrid::setRowCount(int n)
{
    // Cells keep their texts where the row stays.
    auto keep = m_model->cells;
    std::vector<int> widths;
    for (int c = 0; c < m_model->cols; ++c)
        widths.push_back(columnWidth(c));
    m_model->resize(m_model->cols, n);
    // Bounded by the model's row count rather than n: with n = 0 the model still has its heading
    // row, which gets its texts back.
    for (int r = 0; r < std::min<int>(keep.size(), m_model->rows); ++r)
        m_model->cells[r] = keep[r];
    for (int c = 0; c < int(widths.size()); ++c)
        setColumnWidth(c, widths[c]);
}

QString StringGrid::cells(int col, int row) const
{
    if (col < 0 || col >= m_model->cols || row < 0 || row >= m_model->rows)
        return QString();
    return m_model->cells[row][col];
}

void StringGrid::setCells(int col, int row, const QString& text) { m_model->setCell(col, row, text); }

void StringGrid::setColWidth(int col, int width) { setColumnWidth(col, width); }
int StringGrid::colWidth(int col) const { return columnWidth(col); }

void StringGrid::setDefaultColWidth(int width)
{
    m_defaultColWidth = width;
    horizontalHeader()->setDefaultSectionSize(width);
    // Columns that already exist take the new width too, so widths set earlier with setColWidth()
    // are overwritten.
    for (int c = 0; c < m_model->cols; ++c)
        setColumnWidth(c, width);
}

void StringGrid::setDefaultRowHeight(int height)
{
    m_rowHeight = height;
    verticalHeader()->setDefaultSectionSize(height);
    // The heading is always as high as a default row.
    horizontalHeader()->setFixedHeight(height);
}

int StringGrid::row() const
{
    const QModelIndex cur = currentIndex();
    return cur.isValid() ? cur.row() + 1 : -1;
}

// The heading and rows outside the grid are ignored, leaving the current row as it was. The
// current column is kept; with no current cell it is -1, which becomes 0.
void StringGrid::setRow(int row)
{
    if (row < 1 || row >= m_model->rows)
        return;
    const int col = std::max(currentIndex().column(), 0);
    setCurrentIndex(m_model->index(row - 1, col));
}

void StringGrid::clearRow()
{
    selectionModel()->clearCurrentIndex();
    clearSelection();
}

// rowAt() gives -1 when no row lies at the top, and the answer is then 1.
int StringGrid::topRow() const
{
    const int r = rowAt(0);
    return r < 0 ? 1 : r + 1;
}

void StringGrid::setTopRow(int row)
{
    if (row < 1 || row >= m_model->rows)
        return;
    // Scrolling per item makes the bar's value a row number: grid row 4 is value 3. The bar limits
    // it to its maximum, so near the end the top row can be an earlier one than asked for.
    verticalScrollBar()->setValue(row - 1);
}

// Tries the heading first, then the cells. Points beside the last column, below the last row or on
// a scroll bar give (-1, -1).
std::pair<int, int> StringGrid::mouseToCell(const QPoint& pos) const
{
    // pos is in grid-widget coordinates: the heading, then the viewport.
    const QHeaderView* head = horizontalHeader();
    const QPoint inHead = head->mapFrom(this, pos);
    if (head->isVisible() && head->rect().contains(inHead)) {
        const int col = head->logicalIndexAt(inHead.x());
        return col < 0 ? std::pair{-1, -1} : std::pair{col, 0};
    }
    const QPoint inView = viewport()->mapFrom(this, pos);
    if (!viewport()->rect().contains(inView))
        return {-1, -1};
    const QModelIndex idx = indexAt(inView);
    if (!idx.isValid())
        return {-1, -1};
    return {idx.column(), idx.row() + 1};
}

QRect StringGrid::cellRect(int col, int row) const
{
    if (col < 0 || col >= m_model->cols || row < 0 || row >= m_model->rows)
        return QRect();
    if (row == 0) {
        const QHeaderView* head = horizontalHeader();
        // sectionViewportPosition() takes horizontal scrolling into account, so a cell scrolled
        // out of view has a rectangle outside the visible part.
        const QRect r(head->sectionViewportPosition(col), 0, head->sectionSize(col), head->height());
        return QRect(head->mapTo(this, r.topLeft()), r.size());
    }
    const QRect r = visualRect(m_model->index(row - 1, col));
    return QRect(viewport()->mapTo(this, r.topLeft()), r.size());
}

void StringGrid::setGridFont(const QFont& f)
{
    setFont(f);
    horizontalHeader()->setFont(f);
}

// A double click counts as a press, so the second of two quick clicks on the heading is reported
// too. Returning true keeps the header from handling the press itself.
bool StringGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == horizontalHeader()->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        auto* me = static_cast<QMouseEvent*>(event);
        const QPoint p = horizontalHeader()->viewport()->mapTo(this, me->position().toPoint());
        const auto [col, row] = mouseToCell(p);
        emit pressed(col, row, me->button());
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

void StringGrid::mousePressEvent(QMouseEvent* e)
{
    // The viewport's press comes here in viewport coordinates.
    const QPoint p = viewport()->mapTo(this, e->position().toPoint());
    const auto [col, row] = mouseToCell(p);
    // Any button selects the row under it, as the grid's own mouse-down does.
    if (row >= 1)
        setRow(row);
    QTableView::mousePressEvent(e);
    // Sent last, so that a receiver calling row() already gets the row just pressed.
    emit pressed(col, row, e->button());
}

}  // namespace sitrel::platform

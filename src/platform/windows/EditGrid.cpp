/*
 * Shows a fixed number of text cells in a table view, backed by a model that holds them in one
 * flat array. User edits arrive through setData and program writes through setCell; both end in
 * put, which checks the range, applies the rule and notifies the view only if the kept text
 * differs. Only setData goes on to emit edited, so a program write is not mistaken for typing.
 */
#include "platform/windows/EditGrid.h"

#include "platform/windows/Controls.h"

#include <QAbstractTableModel>
#include <QHeaderView>

namespace sitrel::platform {

class EditGridModel : public QAbstractTableModel {
public:
    int cols = 0;
    int rows = 0;
    // Cell (col, row) sits at row * cols + col: with 5 columns, column 3 of row 2 is entry 13.
    std::vector<QString> cells;  // row by row
    QStringList headings;
    std::function<QString(const QString&)> rule;
    EditGrid* grid = nullptr;

    // A valid parent means a cell, and cells of a table have no children, hence 0.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : rows; }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : cols; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return QVariant();
        return cells[static_cast<std::size_t>(index.row() * cols + index.column())];
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Columns beyond the end of a short heading list get no text.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < headings.size())
            return headings[section];
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return QVariant();
    }
    Qt::ItemFlags flags(const QModelIndex&) const override
    {
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    }
    bool put(int col, int row, const QString& text)
    {
        if (col < 0 || col >= cols || row < 0 || row >= rows)
            return false;
        QString& c = cells[static_cast<std::size_t>(row * cols + col)];
        // The rule runs before the comparison: if it trims blanks, typing "12 " over "12" counts
        // as no change.
        const QString kept = rule ? rule(text) : text;
        if (c == kept)
            return false;
        c = kept;
        emit dataChanged(index(row, col), index(row, col), {Qt::DisplayRole, Qt::EditRole});
        return true;
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!index.isValid() || role != Qt::EditRole)
            return false;
        // The text is stored before the signal, so a slot that reads cell() gets the kept form. An
        // unchanged text still returns true, as the edit was accepted.
        if (put(index.column(), index.row(), value.toString()))
            emit grid->edited(index.column(), index.row());
        return true;
    }
};

EditGrid::EditGrid(QWidget* parent, const QString& name, int x, int y, int w, int h, int colCount, int rowCount)
    : QTableView(clientOf(parent)), m_model(new EditGridModel)
{
    // setModel does not take ownership, so the parent link is what frees the model with the grid.
    m_model->setParent(this);
    m_model->grid = this;
    m_model->cols = colCount;
    m_model->rows = rowCount;
    // Sizes and cells are filled in before setModel, because the view asks for the counts as soon
    // as it gets the model.
    m_model->cells.assign(static_cast<std::size_t>(colCount * rowCount), QString());
    setModel(m_model);
    verticalHeader()->hide();
    horizontalHeader()->hide();
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setMinimumSectionSize(8);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Lowers the style's own minimum, which could otherwise override a small setRowHeight.
    verticalHeader()->setMinimumSectionSize(1);
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);
    setObjectName(name);
    setGeometry(x, y, w, h);
    show();
}

int EditGrid::colCount() const { return m_model->cols; }
int EditGrid::rowCount() const { return m_model->rows; }

QString EditGrid::cell(int col, int row) const
{
    // The column needs its own check: col equal to cols would otherwise read the first cell of the
    // next row.
    if (col < 0 || col >= m_model->cols || row < 0 || row >= m_model->rows)
        return QString();
    return m_model->cells[static_cast<std::size_t>(row * m_model->cols + col)];
}

void EditGrid::setCell(int col, int row, const QString& text) { m_model->put(col, row, text); }

// Cells already stored are not passed through a new rule; it takes effect from the next write.
void EditGrid::setCellRule(std::function<QString(const QString&)> rule) { m_model->rule = std::move(rule); }

void EditGrid::setHeadings(const QStringList& headings)
{
    m_model->headings = headings;
    // The headings were replaced behind the view's back, so it must be told. The max keeps the
    // last section at 0 when there are no columns.
    emit m_model->headerDataChanged(Qt::Horizontal, 0, std::max(0, m_model->cols - 1));
    horizontalHeader()->setVisible(!headings.isEmpty());
}

void EditGrid::setRowHeight(int height) { verticalHeader()->setDefaultSectionSize(height); }

}  // namespace sitrel::platform

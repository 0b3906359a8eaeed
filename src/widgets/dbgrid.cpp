/*
 * Shows a ClientDataSet in a table view through a DataSetModel and a GridDelegate, keeping the
 * view's current cell and the dataset's current record in step both ways. followDataSet moves the
 * view to the dataset's record, with m_following set so that currentChanged does not send the
 * change back. Clicks, cursor keys and other moves of the current index go through moveDataSetTo,
 * which runs the move under Handler::run and puts the view back with followDataSet when it fails.
 * m_column keeps the column across row changes. m_widths holds each column's requested width: a
 * given width, -1 for one still to be fitted, or -2 once fitted.
 */
#include "dbgrid.h"

#include "clientdataset.h"
#include "datasetmodel.h"
#include "datasource.h"
#include "dialogs.h"
#include "field.h"
#include "gridkeys.h"
#include "handler.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScopedValueRollback>

DbGrid::DbGrid(QWidget *parent)
    : QTableView(parent), m_model(new DataSetModel(this)),
      m_delegate(new GridDelegate(m_model, this))
{
    setModel(m_model);
    setItemDelegate(m_delegate);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::SelectedClicked);
    setSortingEnabled(false);
    setWordWrap(false);
    GridKeys::apply(this, [this] { emit dblClick(); });
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSortIndicatorShown(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DbGrid::titleClick);
    connect(m_model, &DataSetModel::currentRowChanged, this, &DbGrid::followDataSet);
    // The connection is queued, so the cell is reopened only after the model and view are done
    // with the rejected edit.
    connect(
        m_model, &DataSetModel::editRejected, this,
        [this](const QModelIndex &index, const QString &text) {
            // Reopen the cell with what was typed, for correction.
            // The rows may have been reloaded since: only a cell that still exists.
            const QModelIndex cell = m_model->index(index.row(), index.column());
            if (!cell.isValid())
                return;
            // The typed text is handed to the delegate before edit() opens the cell's editor.
            m_delegate->setPendingText(cell, text);
            setCurrentIndex(cell);
            edit(cell);
        },
        Qt::QueuedConnection);
    // After every model reset, any column still marked -1 is fitted, including those skipped
    // before because columnDef gave nothing.
    connect(m_model, &QAbstractItemModel::modelReset, this, &DbGrid::applyDefaultWidths);
    // Sets the default title font and row height from the grid's font at start; changeEvent does
    // it again on every font change.
    fontChanged();
}

void DbGrid::setDataSource(DataSource *source)
{
    m_model->setDataSource(source);
}

DataSource *DbGrid::dataSource() const
{
    return m_model->dataSource();
}

ClientDataSet *DbGrid::dataSet() const
{
    return m_model->dataSet();
}

namespace {

// Room that the header takes beside a title's text.
constexpr int titleMargin = 12;

} // namespace

int DbGrid::addColumn(const QString &field, const QString &title, int width)
{
    const int column = m_model->addColumn(field, title);
    // m_widths grows in step with the model's columns, so entry column holds this column's width
    // request.
    m_widths.append(width);
    // A width given never cuts the title short.
    const QString shown = m_model->headerData(column, Qt::Horizontal).toString();
    // Example: a width of 40 with a title 70 pixels wide gives 82. A negative width is left for
    // applyDefaultWidths to fit.
    if (width >= 0)
        setColumnWidth(
            column, qMax(width, QFontMetrics(m_model->titleFont(column)).horizontalAdvance(shown) +
                                    titleMargin));
    applyDefaultWidths();
    return column;
}

int DbGrid::columnCount() const
{
    return m_model->columnCount();
}

QString DbGrid::columnField(int column) const
{
    return m_model->columnField(column);
}

void DbGrid::setTitleFont(int column, const QFont &font)
{
    m_model->setTitleFont(column, font);
}

QFont DbGrid::titleFont(int column) const
{
    return m_model->titleFont(column);
}

void DbGrid::setTitleBold(int column, bool bold)
{
    QFont font = titleFont(column);
    font.setBold(bold);
    setTitleFont(column, font);
}

void DbGrid::setCellPainter(CellPainter painter)
{
    m_delegate->setCellPainter(std::move(painter));
    viewport()->update();
}

void DbGrid::setReadOnly(bool readOnly)
{
    m_model->setReadOnly(readOnly);
}

bool DbGrid::isReadOnly() const
{
    return m_model->isReadOnly();
}

void DbGrid::applyDefaultWidths()
{
    const QFontMetrics metrics(font());
    // Every title is measured with column 0's title font.
    const QFontMetrics titleMetrics(m_model->titleFont(0));
    const int digit = metrics.horizontalAdvance(QLatin1Char('0'));
    for (int column = 0; column < m_widths.size(); ++column) {
        if (m_widths[column] >= 0)
            continue;
        const FieldDef *field = m_model->columnDef(column);
        if (!field)
            continue;
        // Width is counted in digit widths: text fields use their size capped at 40, date-times
        // use 19, and everything else uses 10. Example: a size-60 text field with '0' 7 pixels
        // wide and a shorter title gives 40 × 7 + 8 = 288.
        int chars = 10;
        if (field->kind == FieldKind::Text && field->size > 0)
            chars = qMin(field->size, 40);
        else if (field->kind == FieldKind::DateTime)
            chars = 19;
        const QString title = m_model->headerData(column, Qt::Horizontal).toString();
        setColumnWidth(column, qMax(chars * digit, titleMetrics.horizontalAdvance(title)) + 8);
        m_widths[column] = -2; // fitted once; the user may resize it after
    }
}

void DbGrid::setDefaultTitleFont(const QFont &font)
{
    // Once a title font is set, fontChanged stops replacing it with the grid's font in bold.
    m_titleFontSet = true;
    m_model->setDefaultTitleFont(font);
}

void DbGrid::fontChanged()
{
    if (!m_titleFontSet) {
        QFont title = font();
        title.setBold(true);
        m_model->setDefaultTitleFont(title);
    }
    // Each row is the font's height plus 4 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
}

void DbGrid::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        fontChanged();
    QTableView::changeEvent(event);
}

void DbGrid::followDataSet()
{
    const ClientDataSet *ds = dataSet();
    // -1 stands for no active dataset, and it clears the selection below.
    const int row = ds && ds->isActive() ? ds->recNo() : -1;
    // Marks the selection changes made here, so currentChanged does not send them back to the
    // dataset; the flag is restored on every return.
    const QScopedValueRollback guard(m_following, true);
    if (row < 0 || row >= m_model->rowCount() || m_model->columnCount() == 0) {
        selectionModel()->clear();
        return;
    }
    // Keeps the last column the user was in, clamped to the columns there are now.
    const QModelIndex target = m_model->index(row, qBound(0, m_column, m_model->columnCount() - 1));
    // The current index is set only when the cell differs or is not selected, so no needless
    // current-changed call reaches currentChanged.
    if (target != currentIndex() || !selectionModel()->isSelected(target))
        selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
    scrollTo(target);
}

bool DbGrid::moveDataSetTo(int row)
{
    ClientDataSet *ds = dataSet();
    // Already on that record, or nothing to move: both count as success.
    if (!ds || !ds->isActive() || row == ds->recNo())
        return true;
    // When Handler::run returns false, the view is put back on the dataset's current record.
    const bool moved = Handler::run([ds, row] { ds->moveTo(row); });
    if (!moved)
        followDataSet();
    return moved;
}

void DbGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // m_column is updated even for moves made by followDataSet, so the column survives row
    // changes.
    if (current.isValid())
        m_column = current.column();
    const ClientDataSet *ds = dataSet();
    // Moves made by followDataSet, and moves to the record already current, need no dataset move.
    if (m_following || !current.isValid() || !ds || !ds->isActive() || current.row() == ds->recNo())
        return;
    // A move that did not come through the mouse or the cursor keys: the dataset follows
    // once the view is done with its own change.
    QMetaObject::invokeMethod(
        this,
        [this, row = current.row()] {
            // After a successful move the view follows the dataset again, since posting may leave
            // it on another row. On failure, moveDataSetTo has already done this.
            if (moveDataSetTo(row))
                followDataSet();
        },
        Qt::QueuedConnection);
}

void DbGrid::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    const ClientDataSet *ds = dataSet();
    if (index.isValid() && ds && ds->isActive() && index.row() != ds->recNo()) {
        // The dataset moves first; posting the row left may refuse the move or reorder
        // the rows, and the grid then shows where the dataset really is.
        setFocus(Qt::MouseFocusReason);
        m_column = index.column();
        // The result is not needed, because followDataSet runs either way and shows the record the
        // dataset ended on.
        moveDataSetTo(index.row());
        followDataSet();
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void DbGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    // Emitted after the base handling, whether or not the click hit a row.
    emit dblClick();
}

void DbGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Tab in a cell leaves the grid, as it does from a cell not being edited.
    const bool next = hint == QAbstractItemDelegate::EditNextItem;
    // Hints other than Tab or Backtab keep the view's usual behaviour.
    if (!next && hint != QAbstractItemDelegate::EditPreviousItem) {
        QTableView::closeEditor(editor, hint);
        return;
    }
    // The editor closes with no hint, so the view opens no next cell. Focus then leaves the grid,
    // forward for Tab and backward for Backtab.
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    focusNextPrevChild(next);
}

QModelIndex DbGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // The base class picks the target cell. If its row differs from the dataset's record, the
    // dataset moves first, and the cell returned is whatever followDataSet made current. That cell
    // differs from the target when the move is refused.
    const QModelIndex target = QTableView::moveCursor(action, modifiers);
    const ClientDataSet *ds = dataSet();
    if (!target.isValid() || !ds || !ds->isActive() || target.row() == ds->recNo())
        return target;
    m_column = target.column();
    moveDataSetTo(target.row());
    followDataSet();
    return currentIndex();
}

void DbGrid::keyPressEvent(QKeyEvent *event)
{
    // Only Ctrl with no other modifier; other combinations go to the view.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier) {
        deleteCurrent();
        event->accept();
        return;
    }
    // Escape with no cell editor open cancels the dataset's edit of the row. While a cell is being
    // edited, the view handles Escape itself.
    if (event->key() == Qt::Key_Escape && state() != EditingState && dataSet() &&
        dataSet()->isEditing()) {
        ClientDataSet *ds = dataSet();
        Handler::run([ds] { ds->cancel(); });
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void DbGrid::deleteCurrent()
{
    ClientDataSet *ds = dataSet();
    // Nothing happens in a read-only grid, without an active dataset, or with no rows; the
    // question is asked only after these checks.
    if (isReadOnly() || !ds || !ds->isActive() || ds->isEmpty())
        return;
    if (Dialogs::current().ask(QStringLiteral("Delete record?"), Dialogs::Buttons::OkCancel) !=
        Dialogs::Answer::Ok)
        return;
    Handler::run([ds] { ds->deleteRecord(); });
}

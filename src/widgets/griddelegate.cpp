#include "griddelegate.h"

#include "datasetmodel.h"
#include "editmask.h"
#include "field.h"
#include "fieldlink.h"
#include "handler.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace {

EditMask maskOf(const FieldDef *field)
{
    return field ? EditMask(field->editMask) : EditMask();
}

} // namespace

GridDelegate::GridDelegate(DataSetModel *model, QObject *parent)
    : QStyledItemDelegate(parent), m_model(model)
{}

void GridDelegate::setPendingText(const QModelIndex &index, const QString &text)
{
    m_pendingIndex = index;
    m_pendingText = text;
}

void GridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                         const QModelIndex &index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    if (!m_cellPainter)
        return;
    painter->save();
    m_cellPainter(painter, option.rect, index.row(), index.column(),
                  option.state.testFlag(QStyle::State_Selected));
    painter->restore();
}

QWidget *GridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        const FieldDef *field = m_model->columnDef(index.column());
        const EditMask mask = maskOf(field);
        if (!mask.isEmpty())
            line->setInputMask(mask.inputMask());
        else
            FieldLink::capLength(line, FieldLink::maxLength(field));
    }
    return editor;
}

void GridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (!line) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    const EditMask mask = maskOf(m_model->columnDef(index.column()));
    if (m_pendingIndex.isValid() && m_pendingIndex == index) {
        line->setText(mask.toShown(m_pendingText));
        line->setModified(true); // still to be written, though not typed again
        m_pendingIndex = QPersistentModelIndex();
        return;
    }
    line->setText(mask.toShown(index.data(Qt::EditRole).toString()));
}

void GridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                const QModelIndex &index) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (!line) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    const EditMask mask = maskOf(m_model->columnDef(index.column()));
    if (mask.isEmpty()) {
        model->setData(index, line->text(), Qt::EditRole);
        return;
    }
    // A stored value that does not fill the mask is not refused merely for being looked at.
    if (!line->isModified())
        return;
    const QString shown = line->displayText();
    QString stored;
    if (!Handler::run([&] { stored = mask.toStored(shown); })) {
        // Refused like a value its field does not take: the grid reopens the cell with
        // what was typed, for correction.
        emit m_model->editRejected(index, shown);
        return;
    }
    model->setData(index, stored, Qt::EditRole);
}

bool GridDelegate::eventFilter(QObject *object, QEvent *event)
{
    // Qt keeps a masked cell that is not filled open on Enter and Tab, and drops it without a
    // word when the cell is left. Hand it over instead, to be stored or refused with a
    // message like any other value.
    auto *line = qobject_cast<QLineEdit *>(object);
    if (!line || line->inputMask().isEmpty() || line->hasAcceptableInput())
        return QStyledItemDelegate::eventFilter(object, event);
    if (event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            emit commitData(line);
            emit closeEditor(line, NoHint);
            return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            emit commitData(line);
            emit closeEditor(line, static_cast<QKeyEvent *>(event)->key() == Qt::Key_Tab
                                       ? EditNextItem
                                       : EditPreviousItem);
            return true;
        default:
            break;
        }
    } else if (event->type() == QEvent::FocusOut &&
               (!line->isActiveWindow() || QApplication::focusWidget() != line)) {
        // The same test by which Qt closes the editor next.
        emit commitData(line);
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

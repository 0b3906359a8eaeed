#include "griddelegate.h"

#include "datasetmodel.h"
#include "editmask.h"
#include "field.h"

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
        else if (field && field->kind == FieldKind::Text && field->size > 0)
            line->setMaxLength(field->size);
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
    if (m_pendingIndex.isValid() && m_pendingIndex == index) {
        line->setText(m_pendingText);
        m_pendingIndex = QPersistentModelIndex();
        return;
    }
    const EditMask mask = maskOf(m_model->columnDef(index.column()));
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
    model->setData(index, mask.isEmpty() ? line->text() : mask.toStored(line->displayText()),
                   Qt::EditRole);
}

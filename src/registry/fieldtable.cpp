#include "fieldtable.h"

#include "accessibility.h"
#include "dbcombobox.h"
#include "dbedit.h"
#include "dblookupcombobox.h"
#include "dbtext.h"

#include <QGridLayout>
#include <QLabel>

namespace {

template <typename Control>
Control *bound(QWidget *owner, const FieldTable::Row &row, DataSource *source,
               const FieldTable::Hooks &hooks)
{
    auto *control = new Control(owner);
    if (hooks.prepare)
        hooks.prepare(row, control);
    control->setDataSource(source);
    control->setDataField(QLatin1String(row.field));
    return control;
}

} // namespace

QHash<QString, QWidget *> FieldTable::build(QGridLayout *grid, QWidget *owner, DataSource *source,
                                            std::span<const Row> rows,
                                            QList<QPair<QString, QString>> &captions,
                                            const Hooks &hooks)
{
    QHash<QString, QWidget *> controls;
    for (const Row &row : rows) {
        auto *caption = new QLabel(QString::fromLatin1(row.caption), owner);
        QWidget *control = nullptr;
        switch (row.kind) {
        case Row::Edit:
            control = bound<DbEdit>(owner, row, source, hooks);
            break;
        case Row::Label:
            control = bound<DbText>(owner, row, source, hooks);
            break;
        case Row::Combo:
            control = bound<DbComboBox>(owner, row, source, hooks);
            break;
        case Row::Lookup:
            control = bound<DbLookupComboBox>(owner, row, source, hooks);
            break;
        }
        control->setObjectName(QLatin1String(row.name));
        Accessibility::setCaption(control, caption);
        captions.append({QLatin1String(row.field), QString::fromLatin1(row.caption)});
        QWidget *captionCell = hooks.captionCell ? hooks.captionCell(row, caption) : nullptr;
        grid->addWidget(captionCell ? captionCell : caption, row.row, row.column * 2);
        grid->addWidget(control, row.row, row.column * 2 + 1, 1, row.span * 2 - 1);
        controls.insert(control->objectName(), control);
    }
    for (int column = 1; column < 6; column += 2)
        grid->setColumnStretch(column, 1);
    return controls;
}

/*
 * Turns a table of Row descriptions into captioned controls in a grid. For each row, build()
 * creates the control through bound(), which runs the screen's prepare hook before binding. It
 * then ties the caption to the control for accessibility and places caption and control in
 * neighbouring grid columns. The result gives the controls by object name and the
 * field/spoken-name pairs used in messages; columns are stretched last, from the widest row.
 */
#include "fieldtable.h"

#include "accessibility.h"
#include "dbcombobox.h"
#include "dbedit.h"
#include "dblookupcombobox.h"
#include "dbtext.h"
#include "place.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

namespace {

template <typename Control>
Control *bound(QWidget *owner, const FieldTable::Row &row, DataSource *source,
               const FieldTable::Hooks &hooks)
{
    auto *control = place<Control>(owner, row.name);
    if (hooks.prepare)
        hooks.prepare(row, control);
    // QLineEdit has no data binding, so Line rows stay unbound even when they name a field.
    if constexpr (!std::is_same_v<Control, QLineEdit>) {
        if (row.field) {
            control->setDataSource(source);
            control->setDataField(QLatin1String(row.field));
        }
    }
    return control;
}

} // namespace

FieldTable::Form FieldTable::build(QGridLayout *grid, QWidget *owner, DataSource *source,
                                   std::span<const Row> rows, const Hooks &hooks)
{
    Form form;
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
        case Row::Line:
            control = bound<QLineEdit>(owner, row, source, hooks);
            break;
        }
        Accessibility::setCaption(control, caption);
        const QString spoken = QString::fromLatin1(row.spoken ? row.spoken : row.caption);
        // The accessible name is set only when spoken is given. The field list still gets the
        // caption when spoken is null.
        if (row.spoken)
            control->setAccessibleName(spoken);
        if (row.field)
            form.fields.append({QLatin1String(row.field), spoken});
        QWidget *captionCell = hooks.captionCell ? hooks.captionCell(row, caption) : nullptr;
        // Pair p takes grid column 2p for its caption and starts its control at 2p+1.
        grid->addWidget(captionCell ? captionCell : caption, row.row, row.column * 2);
        // A control spanning s pairs covers 2s-1 columns. For example, column 1 with span 2 puts
        // the caption in grid column 2 and the control across columns 3 to 5.
        grid->addWidget(control, row.row, row.column * 2 + 1, 1, row.span * 2 - 1);
        form.controls.insert(control->objectName(), control);
    }
    // The control columns share what room is left; the caption columns keep their width.
    int pairs = 0;
    // The pair count is the largest column + span. For example, a row at column 2 with span 1
    // gives 3 pairs, so grid columns 1, 3 and 5 stretch.
    for (const Row &row : rows)
        pairs = std::max(pairs, row.column + row.span);
    for (int pair = 0; pair < pairs; ++pair)
        grid->setColumnStretch(pair * 2 + 1, 1);
    return form;
}

#include "fieldlink.h"

#include "clientdataset.h"
#include "databaseerror.h"
#include "dialogs.h"
#include "field.h"
#include "handler.h"

#include <QLineEdit>
#include <QScopedValueRollback>
#include <QValidator>

namespace {

// Drops what goes over the cap just before the cursor, that is what was just typed or
// pasted, as a plain length limit does, and says so beside the box without stopping the
// typing; text set all at once is cut at its end.
class CharacterCap : public QValidator
{
public:
    CharacterCap(int characters, QLineEdit *edit) : QValidator(edit), m_characters(characters) {}
    int characters() const { return m_characters; }

    State validate(QString &input, int &pos) const override
    {
        qsizetype at = pos;
        if (FieldText::capAt(input, at, m_characters)) {
            pos = int(at);
            Dialogs::current().notice(FieldText::cutNotice(m_characters),
                                      static_cast<QWidget *>(parent()));
        }
        return Acceptable;
    }

private:
    int m_characters;
};

} // namespace

FieldLink::FieldLink(QObject *parent) : QObject(parent)
{
    connect(&m_link, &DataLink::reset, this, &FieldLink::reload);
    connect(&m_link, &DataLink::currentChanged, this, &FieldLink::reload);
    connect(&m_link, &DataLink::rowChanged, this, &FieldLink::rowChanged);
    connect(&m_link, &DataLink::stateChanged, this, &FieldLink::stateChanged);
    connect(&m_link, &DataLink::updateRecord, this, [this] {
        if (m_modified)
            emit updateRecord();
    });
}

void FieldLink::setDataSource(DataSource *source)
{
    m_link.setDataSource(source);
}

void FieldLink::setDataField(const QString &name)
{
    if (name == m_field)
        return;
    m_field = name;
    reload();
}

const FieldDef *FieldLink::field() const
{
    const ClientDataSet *ds = dataSet();
    if (!ds || m_field.isEmpty())
        return nullptr;
    const int index = ds->fieldIndex(m_field);
    return index < 0 ? nullptr : &ds->fields()[index];
}

bool FieldLink::canEdit() const
{
    return m_link.isActive() && field();
}

QVariant FieldLink::value() const
{
    if (!m_link.isActive() || !field())
        return {};
    return dataSet()->value(m_field);
}

QString FieldLink::displayText() const
{
    if (!m_link.isActive() || !field())
        return {};
    return dataSet()->displayText(m_field);
}

void FieldLink::edit()
{
    ClientDataSet *ds = dataSet();
    if (!ds)
        throw DataSetError(QString(), QStringLiteral("Missing data source"));
    if (ds->isEditing())
        return;
    const QScopedValueRollback guard(m_startingEdit, true);
    ds->edit();
}

bool FieldLink::startEdit()
{
    if (!dataSet() || !field())
        return false;
    return Handler::run([this] { edit(); });
}

void FieldLink::writeText(const QString &text, const QString &caption, bool lineBreaks)
{
    if (!m_modified || !dataSet() || !field())
        return;
    // Cleared first so that the row's change shows the value as the field now holds it.
    m_modified = false;
    try {
        // Every field control writes here: what a paste brought along stops at this point.
        FieldText::refuseControlCharacters(text, caption.isEmpty() ? m_field : caption, lineBreaks);
        edit();
        dataSet()->setText(m_field, text);
    } catch (...) {
        m_modified = true;
        throw;
    }
}

void FieldLink::reload()
{
    if (m_startingEdit)
        return;
    m_modified = false;
    emit changed();
}

void FieldLink::rowChanged(int index)
{
    if (m_startingEdit || m_modified || !dataSet() || index != dataSet()->recNo())
        return;
    emit changed();
}

void FieldLink::stateChanged()
{
    if (m_startingEdit)
        return;
    if (!dataSet() || !dataSet()->isEditing())
        m_modified = false;
    if (!m_modified)
        emit changed();
}

int FieldLink::maxLength(const FieldDef *field)
{
    return field && field->kind == FieldKind::Text && field->size > 0 ? field->size : 0;
}

void FieldLink::capLength(QLineEdit *edit, int characters)
{
    const auto *old = dynamic_cast<const CharacterCap *>(edit->validator());
    if (old && old->characters() == characters)
        return;
    if (old) {
        edit->setValidator(nullptr);
        delete old;
    }
    if (characters <= 0)
        return;
    // QLineEdit's own limit counts UTF-16 units and would split a surrogate pair.
    edit->setMaxLength(32767);
    edit->setValidator(new CharacterCap(characters, edit));
}

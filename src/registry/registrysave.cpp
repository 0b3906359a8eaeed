#include "registrysave.h"

#include "databaseerror.h"
#include "dialogs.h"
#include "plainerror.h"
#include "rejectionmessage.h"
#include "statusline.h"
#include "writerunner.h"

#include <QWidget>

namespace {

void say(StatusLine *status, const QString &text)
{
    if (status)
        status->say(text);
}

QString changes(int count)
{
    return count == 1 ? QStringLiteral("1 alteracao gravada")
                      : QStringLiteral("%1 alteracoes gravadas").arg(count);
}

} // namespace

QString RegistrySave::storedText(const QString &record, const QVariant &key, bool rowStored,
                                 int stored)
{
    if (stored <= 0)
        return QStringLiteral("Nenhuma alteracao para gravar.");
    if (!rowStored || key.isNull())
        return changes(stored) + QLatin1Char('.');
    QString text = QStringLiteral("%1 %2 gravado.").arg(record, key.toString());
    if (stored > 1)
        text += QStringLiteral(" Mais ") + changes(stored - 1) + QLatin1Char('.');
    return text;
}

bool RegistrySave::hasUnsavedChanges(const ClientDataSet &list)
{
    return list.isActive() && (list.isEditing() || list.changeCount() > 0);
}

bool RegistrySave::moveToKey(ClientDataSet &list, const QString &keyField, const QVariant &key)
{
    const int field = list.fieldIndex(keyField);
    if (key.isNull() || field < 0 || !list.isActive())
        return false;
    for (int row = 0; row < list.recordCount(); ++row) {
        if (list.valueAt(row, field) == key) {
            list.moveTo(row);
            return true;
        }
    }
    return false;
}

RegistrySave::Outcome RegistrySave::apply(ClientDataSet &list, QWidget *saveButton,
                                          const Told &told, const Message &message)
{
    // Whether the row in front is among the changes, to name it when it is stored.
    bool rowChanged = false;
    if (list.isActive()) {
        const bool editing = list.isEditing();
        const bool modified = list.isModified();
        const int before = list.changeCount();
        list.checkBrowseMode(); // the row being typed counts among the changes
        rowChanged = editing && (modified || list.changeCount() > before);
    }
    const int pending = list.changeCount();
    QList<ClientDataSet::Rejected> rejected;
    // Should the connection be lost, whether the server stored anything is unknown: every
    // typed value stays pending, the save button enabled and the list as it is.
    WriteRunner::guard(
        QStringLiteral("save"), [&] { rejected = list.applyUpdates(told.written); },
        [&] { say(told.status, QString()); }, &RejectionMessage::connectionLost);
    saveButton->setEnabled(false);
    const QVariant key = list.value(told.keyField);
    const int stored = pending - list.changeCount();
    if (rejected.isEmpty()) {
        // The list keeps its rows: the saved ones show what the database now holds, and a
        // new record stays in front even when it does not match the search that loaded it.
        say(told.status, storedText(told.record, key, rowChanged, stored));
        return Outcome::Stored;
    }
    say(told.status, QString());
    QString reloadError;
    try {
        list.close();
        list.open();
        moveToKey(list, told.keyField, key);
    } catch (const DatabaseError &e) {
        reloadError = PlainError::of(e);
    }
    Dialogs::current().inform(message(rejected, stored, reloadError));
    return Outcome::Refused;
}

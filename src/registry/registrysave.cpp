#include "registrysave.h"

#include "databaseerror.h"
#include "dialogs.h"
#include "rejectionmessage.h"

#include <QWidget>

bool RegistrySave::apply(ClientDataSet &list, QWidget *saveButton, bool reloadWhenStored,
                         const Message &message)
{
    if (list.isActive())
        list.checkBrowseMode(); // the row being typed counts among the changes
    const int pending = list.changeCount();
    QList<ClientDataSet::Rejected> rejected;
    try {
        // A list read again right after needs no stored row read back.
        rejected = list.applyUpdates(reloadWhenStored ? ClientDataSet::WrittenRows::Typed
                                                      : ClientDataSet::WrittenRows::ReadBack);
    } catch (const DatabaseError &e) {
        if (!e.isConnectionLost())
            throw;
        // Whether the server stored anything is unknown: keep every typed value pending and
        // the save button enabled, and leave the list as it is.
        Dialogs::current().error(RejectionMessage::connectionLost(e.message()));
        return false;
    }
    saveButton->setEnabled(false);
    if (rejected.isEmpty()) {
        if (reloadWhenStored) {
            list.close();
            list.open();
        }
        return true;
    }
    const int stored = pending - list.changeCount();
    QString reloadError;
    try {
        list.close();
        list.open();
    } catch (const DatabaseError &e) {
        reloadError = e.message();
    }
    Dialogs::current().inform(message(rejected, stored, reloadError));
    return true;
}

#pragma once

#include "clientdataset.h"

#include <QList>
#include <QString>
#include <functional>

class QWidget;
class StatusLine;

// The save step of the registry screens: apply the list's pending changes and tell the user
// what the database refused, so nothing typed disappears without a word.
namespace RegistrySave {

// What to say about refused changes: `stored` changes of the same save were written;
// `reloadError` is empty when the list was read again and holds the reason when it was not.
using Message = std::function<QString(const QList<ClientDataSet::Rejected> &rejected, int stored,
                                      const QString &reloadError)>;

// How the screen names one of its records ("Paciente"), the field that numbers it, and the
// line that says a save went through.
struct Told
{
    QString record;
    QString keyField;
    StatusLine *status = nullptr;
    // Typed: stored rows keep what was typed (a new one its key), nothing is read back.
    ClientDataSet::WrittenRows written = ClientDataSet::WrittenRows::ReadBack;
};

enum class Outcome
{
    Refused, // something was refused and the user was told what
    Stored,  // everything was stored
};

// Applies the pending changes of `list` (the row being typed included). A lost connection
// leaves everything pending and `saveButton` enabled, and its error goes out for the error
// box (writerunner.h). Otherwise `saveButton` is
// disabled. When everything was stored the list stays as it is, the saved row current with
// what the database now holds (a new record its number), and the status line says so; when
// something was refused the list is read again, the row that was current stays current if
// it is still listed, and the message says what was refused.
Outcome apply(ClientDataSet &list, QWidget *saveButton, const Told &told, const Message &message);

// The status line after a save that stored everything: "Paciente 7 gravado." when the row
// being typed was stored (with the other changes counted), otherwise the count of changes.
QString storedText(const QString &record, const QVariant &key, bool rowStored, int stored);

// A row being edited or changes not yet saved.
bool hasUnsavedChanges(const ClientDataSet &list);

// Makes the row whose `keyField` holds `key` current; false when the list does not hold it.
bool moveToKey(ClientDataSet &list, const QString &keyField, const QVariant &key);

} // namespace RegistrySave

#pragma once

#include "clientdataset.h"

#include <QList>
#include <QString>
#include <functional>

class QWidget;

// The save step of the registry screens: apply the list's pending changes and tell the user
// what the database refused, so nothing typed disappears without a word.
namespace RegistrySave {

// What to say about refused changes: `stored` changes of the same save were written;
// `reloadError` is empty when the list was read again and holds the reason when it was not.
using Message = std::function<QString(const QList<ClientDataSet::Rejected> &rejected, int stored,
                                      const QString &reloadError)>;

// Applies the pending changes of `list` (the row being typed included). A lost connection
// leaves everything pending and `saveButton` enabled, says so and returns false. Otherwise
// `saveButton` is disabled; the list is read again when something was refused (the message
// then says what) or when `reloadWhenStored` asks for it, and true is returned.
bool apply(ClientDataSet &list, QWidget *saveButton, bool reloadWhenStored, const Message &message);

} // namespace RegistrySave

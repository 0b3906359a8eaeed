#pragma once

#include "clientdataset.h"

#include <QList>
#include <QPair>

// What the user is told when a save did not store everything: which records were refused,
// why, and what was typed into them, so nothing disappears without a word.
namespace RejectionMessage {

// A field's name and the caption of its control, in the order the screen shows them.
using Captions = QList<QPair<QString, QString>>;

// `stored` changes of the same save were written; `reloadError` is empty when the list was
// reloaded afterwards and holds the reason when it could not be.
QString forPatients(const QList<ClientDataSet::Rejected> &rejected, const Captions &captions,
                    int stored, const QString &reloadError = {});
// The same for the insurer list.
QString forInsurers(const QList<ClientDataSet::Rejected> &rejected, const Captions &captions,
                    int stored, const QString &reloadError = {});

// The same for the professional list.
QString forProfessionals(const QList<ClientDataSet::Rejected> &rejected, const Captions &captions,
                         int stored, const QString &reloadError = {});

// The connection went away during a save: its outcome is unknown and nothing was resent.
QString connectionLost(const QString &error);

// "Bairro" and "Complemento:" alike read "Bairro: ", "Complemento: ".
QString label(const QString &caption);

} // namespace RejectionMessage

#pragma once

#include "clientdataset.h"

#include <QMap>

// What the user is told when the database refused saved changes: which record, why, and
// what was typed, so nothing disappears without a word.
namespace RejectionMessage {

QString forPatients(const QList<ClientDataSet::Rejected> &rejected,
                    const QMap<QString, QString> &captions);

} // namespace RejectionMessage

#pragma once

#include "field.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <optional>

class Connection;

// Literal forms of values inside statements; text is always escaped by the client library.
namespace SqlText {

// A literal of a field value: NULL, digits, 'yyyy-mm-dd', 'hh:mm:ss', quoted text...
QString literal(const Connection &connection, const QVariant &value, FieldKind kind);
// A literal typed by the value itself (parameters take the type of what is assigned).
QString literal(const Connection &connection, const QVariant &value);
// `name`, for table and column names.
QString quotedName(const QString &name);

// One term of the where-condition of an update or delete: the column compared with its
// value exactly as the server sent it (nullopt for NULL). Text compares binary, so a case-
// or accent-only change made elsewhere counts as a change.
QString fetchedEquals(const Connection &connection, const QString &name,
                      const std::optional<QByteArray> &fetched, FieldKind kind);
// The same for a value known only as typed (a row whose stored text was never read back).
QString typedEquals(const Connection &connection, const QString &name, const QVariant &value,
                    FieldKind kind);

// The names of the :name parameters of a statement, in order of first appearance, ignoring
// text inside quotes.
QStringList parameterNames(const QString &sql);
// The statement with every :name replaced by the literal of its value (NULL when unset).
QString bindParameters(const Connection &connection, const QString &sql,
                       const QList<QPair<QString, QVariant>> &values);

// The first table after FROM, as the provider's updates address it.
QString tableOf(const QString &sql);

} // namespace SqlText

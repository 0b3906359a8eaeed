/*
 * Builds and runs the query for possible duplicate patients, and words the question shown about
 * them. statement() joins up to two selects with a union: one by CPF digits, one by name and birth
 * date. The result is ordered by id and limited to shown + 1 rows, so question() can tell when
 * more than shown exist. find() runs the statement, retries with digits computed from cpf when the
 * server reports an unknown column, and turns the rows into Match values.
 */
#include "duplicatepatients.h"

#include "connection.h"
#include "cpf.h"
#include "databaseerror.h"
#include "rowstore.h"

namespace {

// This is the server's unknown-column error code. Only this error makes find() retry without
// cpf_digitos.
constexpr unsigned unknownColumn = 1054; // ER_BAD_FIELD_ERROR

} // namespace

QString DuplicatePatients::statement(const Connection &connection, const QString &cpf,
                                     const QString &name, const QDate &born, Digits from)
{
    // Each part reads by its own index (cpf_digitos, nome_paciente).
    const QString columns = QStringLiteral("select Id_paciente, nome_pac, nascimento from "
                                           "c_paciente where ");
    QStringList parts;
    const QString digits = Cpf::digits(cpf);
    // A number of one repeated digit (000.000.000-00) stands for "not told".
    if (!digits.isEmpty() && digits.count(digits.front()) != digits.size())
        parts << columns +
                     (from == Digits::Column ? QStringLiteral("cpf_digitos=")
                                             : QStringLiteral("regexp_replace(cpf,'[^0-9]','')=")) +
                     connection.quoted(digits);
    const QString simplified = name.simplified();
    // Name and birth date are compared only together; a name without a valid date adds no part.
    // Runs of whitespace in the name are collapsed first.
    if (!simplified.isEmpty() && born.isValid())
        parts << columns + QStringLiteral("nome_pac=") + connection.quoted(simplified) +
                     QStringLiteral(" and nascimento=") +
                     connection.quoted(born.toString(Qt::ISODate));
    // With neither part, the empty statement tells find() not to query at all.
    if (parts.isEmpty())
        return {};
    // For example, with both parts the result is "(select ... cpf_digitos='...') union (select ...
    // nome_pac=... and nascimento=...) order by Id_paciente limit 6". The union also lists a
    // patient matched by both parts only once.
    return QLatin1Char('(') + parts.join(QStringLiteral(") union (")) +
           QStringLiteral(") order by Id_paciente limit ") + QString::number(shown + 1);
}

QList<DuplicatePatients::Match> DuplicatePatients::find(Connection &connection, const QString &cpf,
                                                        const QString &name, const QDate &born)
{
    const QString sql = statement(connection, cpf, name, born);
    if (sql.isEmpty())
        return {};
    std::shared_ptr<RowStore> rows;
    try {
        rows = connection.select(sql);
    } catch (const DatabaseError &e) {
        // Any other database error propagates unchanged.
        if (e.code() != unknownColumn)
            throw;
        // The retry strips non-digits from cpf with regexp_replace on every row, because
        // cpf_digitos is not there to read.
        rows = connection.select(statement(connection, cpf, name, born, Digits::Computed));
    }
    QList<Match> matches;
    for (std::size_t i = 0; i < rows->rowCount(); ++i)
        matches.append({rows->value(i, 0, FieldKind::Integer).toInt(),
                        rows->value(i, 1, FieldKind::Text).toString(),
                        rows->value(i, 2, FieldKind::Date).toDate()});
    return matches;
}

QString DuplicatePatients::question(const QList<Match> &matches)
{
    QStringList named;
    // Only the first shown matches are named. The extra row that the limit allows only adds "e
    // outros".
    for (const Match &m : matches.mid(0, shown)) {
        QString text = QString::number(m.id) + QStringLiteral(" - ") + m.name;
        if (m.born.isValid())
            text += QStringLiteral(" (") + m.born.toString(QStringLiteral("dd/MM/yyyy")) +
                    QLatin1Char(')');
        named << text;
    }
    QString list = named.join(QStringLiteral("; "));
    if (matches.size() > shown)
        list += QStringLiteral("; e outros");
    return QStringLiteral("Ja existe paciente com este CPF ou com o mesmo nome e data de "
                          "nascimento: ") +
           list + QStringLiteral(". Gravar outro cadastro assim mesmo?");
}

#pragma once

#include <QDate>
#include <QList>
#include <QString>

class Connection;

// Patients already stored that a new one may be a second record of: the same CPF (digits
// only, whatever the punctuation), or the same name (accent- and case-blind, by the
// column's collation) and the same birth date.
namespace DuplicatePatients {

struct Match
{
    int id = 0;
    QString name;
    QDate born;
};

// At most this many matches are named.
constexpr int shown = 5;

// Where the CPF's digits come from: the indexed column cpf_digitos, or, on a database not
// yet migrated (db/migrations/003), computed from cpf row by row.
enum class Digits
{
    Column,
    Computed,
};

// The one read that finds them; empty when there is nothing to compare (no CPF digits, and
// no name or no birth date).
QString statement(const Connection &connection, const QString &cpf, const QString &name,
                  const QDate &born, Digits digits = Digits::Column);
// Runs the statement; without the column cpf_digitos, the same comparison computed.
QList<Match> find(Connection &connection, const QString &cpf, const QString &name,
                  const QDate &born);
// "Ja existe paciente com este CPF ou com o mesmo nome e data de nascimento: 12 - Joana
// D'Arc Ferreira (01/02/1980). Gravar outro cadastro assim mesmo?"
QString question(const QList<Match> &matches);

} // namespace DuplicatePatients

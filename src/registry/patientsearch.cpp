/*
 * Turns the text typed in the patient search box into a select statement on c_paciente. formOf
 * tests the text against anchored patterns: a "#" number, then a date that exists, then digits
 * with punctuation. Anything else is read as words of a name. statement switches on that form to
 * build the where clause and passes every value through connection.quoted. The patterns are
 * function-local statics, built once on first use and shared by formOf and statement.
 */
#include "patientsearch.h"

#include "connection.h"
#include "cpf.h"

#include <QDate>
#include <QRegularExpression>

namespace {

const QRegularExpression &numberForm()
{
    // One to nine digits after "#", with blanks allowed around both: "# 42 " captures 42, while
    // "#1234567890" matches nothing here.
    static const QRegularExpression form(QStringLiteral("^\\s*#\\s*([0-9]{1,9})\\s*$"));
    return form;
}

const QRegularExpression &dateForm()
{
    // Checks only the shape (day and month of one or two digits, a four-digit year); dateOf checks
    // that the date exists.
    static const QRegularExpression form(
        QStringLiteral("^\\s*([0-9]{1,2})/([0-9]{1,2})/([0-9]{4})\\s*$"));
    return form;
}

const QRegularExpression &digitsForm()
{
    // At least one digit and otherwise only hyphens, dots, brackets and blanks, so "(11)
    // 9876-5432" matches and "12a" does not.
    static const QRegularExpression form(QStringLiteral("^[-.() ]*[0-9][-.() 0-9]*$"));
    return form;
}

QDate dateOf(const QString &text)
{
    const QRegularExpressionMatch m = dateForm().match(text);
    // A failed match gives a null QDate, and QDate gives an invalid one for 31/02/2024, so such
    // text is tested against the later patterns; "/" is not in the digit pattern, so it ends up
    // read as a name.
    if (!m.hasMatch())
        return {};
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

// The digits of a column, whatever punctuation they were stored with. The phones are read
// row by row in any case, so the CPF is too: the search needs no column of its own.
QString digitsOf(const char *column)
{
    // The column name goes into the statement as given, unquoted.
    return QStringLiteral("regexp_replace(%1,'[^0-9]','')").arg(QLatin1String(column));
}

} // namespace

QString PatientSearch::likeLiteral(const QString &text)
{
    // The backslash is LIKE's escape character: it goes first, so that the escapes added
    // for % and _ are not escaped again.
    QString literal = text;
    literal.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    literal.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    literal.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return literal;
}

PatientSearch::Form PatientSearch::formOf(const QString &text)
{
    // The three patterns cannot overlap, since "#" and "/" fall outside the digit pattern, so the
    // order of the tests decides nothing; only text matching none of them is read as a name.
    if (numberForm().match(text).hasMatch())
        return Form::Number;
    if (dateOf(text).isValid())
        return Form::BirthDate;
    if (digitsForm().match(text).hasMatch())
        return Form::Digits;
    return Form::Name;
}

QString PatientSearch::statement(const Connection &connection, const QString &text)
{
    const QString all = QStringLiteral("select * from c_paciente where ");
    // Every branch ends its statement with a single blank, as the name branch does.
    switch (formOf(text)) {
    case Form::Number:
        return all + QStringLiteral("Id_paciente=") +
               connection.quoted(numberForm().match(text).captured(1)) + QLatin1Char(' ');
    case Form::BirthDate:
        return all + QStringLiteral("nascimento=") +
               connection.quoted(dateOf(text).toString(Qt::ISODate)) + QLatin1Char(' ');
    case Form::Digits: {
        const QString digits = Cpf::digits(text);
        const QString part = connection.quoted(QLatin1Char('%') + digits + QLatin1Char('%'));
        QString where;
        // Only an entry of exactly eleven digits also tries the CPF, compared whole. Any count of
        // digits is searched for inside both phone columns, so "9876" finds every mobile or land
        // line containing 9876.
        if (digits.size() == 11)
            where = digitsOf("cpf") + QLatin1Char('=') + connection.quoted(digits) +
                    QStringLiteral(" or ");
        return all + where + digitsOf("cel_pac") + QStringLiteral(" like ") + part +
               QStringLiteral(" or ") + digitsOf("tel_fixo_pac") + QStringLiteral(" like ") + part +
               QLatin1Char(' ');
    }
    case Form::Name:
        break;
    }
    // Splitting on runs of white space with empty parts skipped turns "  maria   santos " into two
    // words. A blank text yields no words, so one empty word is added to keep a condition in the
    // statement.
    QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (words.isEmpty())
        words << QString();
    QStringList terms;
    // One LIKE per word, joined by "and", so the words may come in any order and each must occur
    // somewhere in the name.
    for (const QString &word : words)
        terms << QStringLiteral("nome_pac like ") +
                     connection.quoted(QLatin1Char('%') + likeLiteral(word) + QLatin1Char('%'));
    return QStringLiteral("select * from c_paciente use index(nome_paciente) where ") +
           terms.join(QStringLiteral(" and ")) + QLatin1Char(' ');
}

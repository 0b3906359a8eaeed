/*
 * Turns the text of an exception into what the user reads. of() sorts errors by type: InputError
 * messages pass unchanged, a few fixed refusal wordings are kept verbatim, and everything else
 * goes through plain(). plain() keeps text with no technical English as it is; otherwise it cuts
 * out technical parenthesised asides and shows what remains if that is now plain, and failing that
 * shows a fixed Portuguese sentence chosen by the error code. Whenever the shown text differs from
 * the original, logged() writes both to the tolvana.error category.
 */
#include "plainerror.h"

#include "databaseerror.h"
#include "inputerror.h"

#include <QLoggingCategory>
#include <QRegularExpression>

Q_LOGGING_CATEGORY(lcError, "tolvana.error")

namespace {

// The refusals that the staff have always read in these words.
const char *const keptWordings[] = {
    "Must apply updates before refreshing data",
    "Cannot perform this operation on a closed dataset",
    "Dataset not in edit or insert mode",
    "List index out of bounds (-1)",
};

// Compares with endsWith, so a wording still counts when text is put in front of it.
bool keptAsWorded(const QString &text)
{
    for (const char *wording : keptWordings)
        if (text.endsWith(QLatin1String(wording)))
            return true;
    return false;
}

QString sentenceFor(unsigned code)
{
    // Connection-loss and transient codes are tested before the switch, so their sentences win
    // over any code listed below.
    if (DatabaseError::isConnectionLossCode(code))
        return QStringLiteral("Sem conexao com o banco de dados. Verifique a rede e tente de "
                              "novo.");
    if (DatabaseError::isTransientCode(code))
        return QStringLiteral("O banco de dados estava ocupado e nao fez a operacao. Tente de "
                              "novo.");
    switch (code) {
    case 1044:
    case 1045:
    case 1142:
        return QStringLiteral("O banco de dados recusou o acesso desta estacao. Confira a "
                              "configuracao do servidor.");
    case 1049:
        return QStringLiteral("O banco de dados da clinica nao foi encontrado no servidor.");
    case 1062:
        return QStringLiteral("Ja existe um cadastro com esse valor.");
    case 1048:
        return QStringLiteral("Falta preencher um campo obrigatorio.");
    case 1264:
    case 1406:
        return QStringLiteral("Um valor digitado nao cabe no campo.");
    case 1451:
    case 1452:
        return QStringLiteral("O cadastro esta ligado a outros dados e nao pode ser alterado "
                              "assim.");
    case 1054:
    case 1064:
    case 1146:
    case 1176:
        return QStringLiteral("O banco de dados nao esta como o programa espera (codigo %1). "
                              "Chame o suporte.")
            .arg(code);
    // Code 0 is what plain() receives when the caller has no error number, as of() does for
    // exceptions that are neither input nor database errors.
    case 0:
        return QStringLiteral("A operacao nao foi concluida por um erro inesperado.");
    // Unlisted codes show the number, so support can match the box to the log entry.
    default:
        return QStringLiteral("O banco de dados recusou a operacao (codigo %1).").arg(code);
    }
}

// Cuts each parenthesised part that holds technical words out of text, nested ones
// included; what was cut is returned in `cut`.
QString withoutTechnicalAsides(const QString &text, QStringList &cut)
{
    QString kept;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] != QLatin1Char('(')) {
            kept += text[i++];
            continue;
        }
        // Scans from the '(' counting depth, so the matching ')' of a nested group is found; when
        // the parentheses never close, end runs to text.size().
        qsizetype end = i;
        int depth = 0;
        for (; end < text.size(); ++end) {
            if (text[end] == QLatin1Char('('))
                ++depth;
            else if (text[end] == QLatin1Char(')') && --depth == 0)
                break;
        }
        const QString inside = text.mid(i + 1, end - i - 1);
        // An aside is cut only when it closed and holds technical words. "Nao salvou (Duplicate
        // entry '5' for key 'PRIMARY')." gives "Nao salvou." with the inside in cut. An unclosed
        // '(' keeps the rest of the text unchanged, because mid() stops at the end.
        if (end < text.size() && PlainError::isTechnical(inside)) {
            cut << inside;
            // Drops the spaces before the cut aside, so following punctuation does not end up
            // after a stray space.
            while (kept.endsWith(QLatin1Char(' ')))
                kept.chop(1);
        } else {
            kept += text.mid(i, end - i + 1);
        }
        i = end + 1;
    }
    return kept.trimmed();
}

// Returns the shown text so callers can log and return in one expression; the error number is
// logged only when it is nonzero.
QString logged(const QString &shown, const QString &technical, unsigned code)
{
    if (code)
        qCWarning(lcError).noquote() << "Para o usuario:" << shown << "| Erro" << code << technical;
    else
        qCWarning(lcError).noquote() << "Para o usuario:" << shown << "| Erro:" << technical;
    return shown;
}

} // namespace

// The pattern is case-insensitive with Unicode properties, so \b and \w count accented Portuguese
// letters as letters and a word like "não" is not split into matches. \w_\w catches names like
// client_id, and :: catches qualified code names.
bool PlainError::isTechnical(const QString &text)
{
    // English words that are no Portuguese words ("no" and "data" are), and the names of
    // columns, lists and code (words joined by "_" or "::").
    static const QRegularExpression technical(
        QStringLiteral(
            "\\b(the|is|was|are|to|of|and|with|at|on|not|cannot|can't|couldn't|doesn't|"
            "don't|error|errors|failed|failure|fail|exception|connection|connect|server|host|"
            "socket|table|column|row|field|key|index|syntax|sql|mysql|mariadb|query|statement|"
            "dataset|record|records|denied|access|duplicate|entry|unknown|invalid|lost|gone|"
            "away|timeout|timed|deadlock|lock|wait|missing|memory|file|directory|unable|"
            "permission|refused|operation|network|value|null|out|range|bad_alloc)\\b"
            "|\\w_\\w|::"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return technical.match(text).hasMatch();
}

QString PlainError::plain(const QString &text, unsigned code)
{
    if (!isTechnical(text))
        return text;
    QStringList cut;
    const QString kept = withoutTechnicalAsides(text, cut);
    // When every word sat inside asides, kept is empty and the coded sentence is used instead of
    // an empty box.
    if (!kept.isEmpty() && !isTechnical(kept))
        return logged(kept, cut.join(QStringLiteral("; ")), code);
    // The whole original text is logged here, not only the asides, since none of it was shown.
    return logged(sentenceFor(code), text, code);
}

QString PlainError::of(const std::exception &error)
{
    if (const auto *input = dynamic_cast<const InputError *>(&error))
        return input->message();
    // A DatabaseError carries its server or connector number, so the sentence can match the
    // refusal; other exceptions fall back to code 0.
    if (const auto *db = dynamic_cast<const DatabaseError *>(&error))
        return keptAsWorded(db->message()) ? db->message() : plain(db->message(), db->code());
    const QString text = QString::fromUtf8(error.what());
    return keptAsWorded(text) ? text : plain(text);
}

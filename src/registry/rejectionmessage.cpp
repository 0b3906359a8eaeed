/*
 * Turns the rows a save refused into the text of one message box. Each refused row gets a
 * paragraph with the record's name, its number, the reason in the user's words and, for inserts
 * and updates, the typed values that were lost. A closing line counts what the same save stored
 * and says whether the list was read again. The three Subject tables fit the wording to patients,
 * insurers and professionals, and a separate text covers a connection lost mid-save.
 */
#include "rejectionmessage.h"

#include "plainerror.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

namespace {

QString reasonText(const QString &reason)
{
    // These two reasons are matched exactly; a reason worded any other way falls through to the
    // generic line below.
    if (reason == QLatin1String("Record not found or changed by another user"))
        return QStringLiteral("o cadastro foi alterado ou excluido em outra estacao depois de "
                              "carregado nesta");
    if (reason == QLatin1String("Update affected more than 1 record."))
        return QStringLiteral("a alteracao atingiria mais de um cadastro");
    // The server's own words go to the log.
    return PlainError::plain(
        QStringLiteral("o banco de dados recusou a gravacao (%1)").arg(reason));
}

QString shown(const QVariant &value)
{
    // An empty value is shown as "(vazio)" rather than left blank, so a field that was cleared
    // still appears in the list of typed data.
    if (value.isNull())
        return QStringLiteral("(vazio)");
    if (value.metaType().id() == QMetaType::QDate)
        return QLocale().toString(value.toDate(), QLocale::ShortFormat);
    if (value.metaType().id() == QMetaType::QDateTime) {
        const QDateTime dt = value.toDateTime();
        const QString date = QLocale().toString(dt.date(), QLocale::ShortFormat);
        // A DateTime at midnight shows the date alone. Otherwise the time is appended, for example
        // the short date followed by "14:05:00".
        return dt.time() == QTime(0, 0)
                   ? date
                   : date + QLatin1Char(' ') + dt.time().toString(QStringLiteral("HH:mm:ss"));
    }
    return value.toString();
}

bool differs(const QVariant &a, const QVariant &b)
{
    // Two nulls count as equal and a null against any value counts as different, so the result
    // does not depend on how QVariant compares nulls.
    return a.isNull() != b.isNull() || (!a.isNull() && a != b);
}

// Who the refused records are, in the user's words.
struct Subject
{
    const char *newRecord; // "Novo paciente"
    const char *record;    // "Paciente"
    const char *nameField;
    const char *idField;
    const char *idCaption;
    const char *saveButton;
    const char *loadAgain; // what brings the list back when it could not be reloaded
};

// The save caption must match the button on that screen, because the closing line tells the user
// to click it by that name.
const Subject patients{"Novo paciente",
                       "Paciente",
                       "nome_pac",
                       "Id_paciente",
                       "Registro",
                       "Salvar",
                       "busque os pacientes novamente"};
const Subject insurers{"Novo convenio",
                       "Convenio",
                       "nome_convenio",
                       "id_convenio",
                       "ID do Convenio",
                       "Salva",
                       "entre novamente no cadastro de convenios"};
const Subject professionals{"Novo profissional",
                            "Profissional",
                            "nome_prof",
                            "id_prof",
                            "ID do profissional",
                            "Salva",
                            "entre novamente no cadastro de profissionais"};

QString describe(const ClientDataSet::Rejected &r, const RejectionMessage::Captions &captions,
                 const Subject &subject)
{
    // A delete takes the name from the row as it was loaded, and any other change from what was
    // typed, so a renamed record shows its new name.
    const QVariantMap &row = r.kind == ChangeKind::Delete ? r.original : r.values;
    // The number comes from the loaded row when there is one. An insert has no loaded row and uses
    // the typed values; when the id is null the parenthesis is left out.
    const QVariant id =
        (r.original.isEmpty() ? r.values : r.original).value(QLatin1String(subject.idField));
    QString text =
        QLatin1String(r.kind == ChangeKind::Insert ? subject.newRecord : subject.record) +
        QStringLiteral(" \"%1\"");
    text = text.arg(row.value(QLatin1String(subject.nameField)).toString());
    if (!id.isNull())
        text += QStringLiteral(" (%1: %2)").arg(QLatin1String(subject.idCaption), id.toString());
    text += r.kind == ChangeKind::Delete ? QStringLiteral(" nao foi excluido: ")
                                         : QStringLiteral(" nao foi salvo: ");
    text += reasonText(r.reason) + QLatin1Char('.');
    // A delete stops here, because nothing typed was lost.
    if (r.kind == ChangeKind::Delete)
        return text;
    QStringList typed;
    // Lines follow the order of the captions the caller passes; fields with no caption are never
    // listed.
    for (const auto &[field, caption] : captions) {
        const QVariant value = r.values.value(field);
        // An insert lists every non-null typed value, and an update lists only the fields that
        // differ from the loaded row. An update that changed only the e-mail lists one line.
        const bool given = r.kind == ChangeKind::Insert ? !value.isNull()
                                                        : differs(value, r.original.value(field));
        if (given)
            typed << QStringLiteral("  ") + RejectionMessage::label(caption) + shown(value);
    }
    if (!typed.isEmpty())
        text += QStringLiteral("\nDados digitados que nao foram gravados:\n") +
                typed.join(QLatin1Char('\n'));
    return text;
}

} // namespace

QString RejectionMessage::label(const QString &caption)
{
    QString text = caption.trimmed();
    // Every trailing colon is removed together with the spaces around it. For example, "Nome: :"
    // becomes "Nome", and the label is "Nome: ".
    while (text.endsWith(QLatin1Char(':')))
        text = text.chopped(1).trimmed();
    return text + QStringLiteral(": ");
}

namespace {

QString forRecords(const Subject &subject, const QList<ClientDataSet::Rejected> &rejected,
                   const RejectionMessage::Captions &captions, int stored,
                   const QString &reloadError)
{
    QStringList parts;
    for (const ClientDataSet::Rejected &r : rejected)
        parts << describe(r, captions, subject);
    QString closing;
    // `stored` counts the other changes of this save that were written: 1 is worded in the
    // singular, more are counted in the plural, and 0 or less says nothing was stored.
    if (stored == 1)
        closing = QStringLiteral("A outra alteracao desta gravacao foi gravada.");
    else if (stored > 1)
        closing =
            QStringLiteral("As outras %1 alteracoes desta gravacao foram gravadas.").arg(stored);
    else
        closing = QStringLiteral("Nenhuma alteracao foi gravada.");
    // An empty reloadError means the list now shows the database, so the user is told to retype
    // and save. Otherwise the reason is quoted together with the subject's advice on how to load
    // the list again.
    if (reloadError.isEmpty())
        closing += QStringLiteral(" A lista mostra agora os dados atuais do banco de dados; "
                                  "digite novamente o que for preciso e clique em %1.")
                       .arg(QLatin1String(subject.saveButton));
    else
        closing += QStringLiteral(" A lista nao pode ser recarregada (%1); %2 antes de digitar o "
                                  "que for preciso.")
                       .arg(reloadError, QLatin1String(subject.loadAgain));
    // The row paragraphs and the closing line are separated by blank lines.
    return parts.join(QStringLiteral("\n\n")) + QStringLiteral("\n\n") + closing;
}

} // namespace

QString RejectionMessage::forPatients(const QList<ClientDataSet::Rejected> &rejected,
                                      const Captions &captions, int stored,
                                      const QString &reloadError)
{
    return forRecords(patients, rejected, captions, stored, reloadError);
}

QString RejectionMessage::forInsurers(const QList<ClientDataSet::Rejected> &rejected,
                                      const Captions &captions, int stored,
                                      const QString &reloadError)
{
    return forRecords(insurers, rejected, captions, stored, reloadError);
}

QString RejectionMessage::forProfessionals(const QList<ClientDataSet::Rejected> &rejected,
                                           const Captions &captions, int stored,
                                           const QString &reloadError)
{
    return forRecords(professionals, rejected, captions, stored, reloadError);
}

QString RejectionMessage::connectionLost(const QString &error)
{
    // The text says nothing was sent again because RegistrySave::apply leaves every typed value
    // pending after a lost connection. The raw error closes the text in parentheses.
    return QStringLiteral("A conexao com o banco de dados foi perdida durante a gravacao; as "
                          "alteracoes podem nao ter sido gravadas. Os dados digitados continuam "
                          "na lista e nada foi enviado de novo: verifique a rede e clique em "
                          "Salvar para tentar outra vez.\n\n(%1)")
        .arg(error);
}

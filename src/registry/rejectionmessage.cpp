#include "rejectionmessage.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

namespace {

QString reasonText(const QString &reason)
{
    if (reason == QLatin1String("Record not found or changed by another user"))
        return QStringLiteral("o cadastro foi alterado ou excluido em outra estacao depois de "
                              "carregado nesta");
    if (reason == QLatin1String("Update affected more than 1 record."))
        return QStringLiteral("a alteracao atingiria mais de um cadastro");
    return QStringLiteral("o banco de dados recusou a gravacao (%1)").arg(reason);
}

QString shown(const QVariant &value)
{
    if (value.isNull())
        return QStringLiteral("(vazio)");
    if (value.metaType().id() == QMetaType::QDate)
        return QLocale().toString(value.toDate(), QLocale::ShortFormat);
    if (value.metaType().id() == QMetaType::QDateTime) {
        const QDateTime dt = value.toDateTime();
        const QString date = QLocale().toString(dt.date(), QLocale::ShortFormat);
        return dt.time() == QTime(0, 0)
                   ? date
                   : date + QLatin1Char(' ') + dt.time().toString(QStringLiteral("HH:mm:ss"));
    }
    return value.toString();
}

bool differs(const QVariant &a, const QVariant &b)
{
    return a.isNull() != b.isNull() || (!a.isNull() && a != b);
}

QString describe(const ClientDataSet::Rejected &r, const RejectionMessage::Captions &captions)
{
    const QVariantMap &row = r.kind == ChangeKind::Delete ? r.original : r.values;
    const QVariant id =
        (r.original.isEmpty() ? r.values : r.original).value(QStringLiteral("Id_paciente"));
    QString text = r.kind == ChangeKind::Insert ? QStringLiteral("Novo paciente \"%1\"")
                                                : QStringLiteral("Paciente \"%1\"");
    text = text.arg(row.value(QStringLiteral("nome_pac")).toString());
    if (!id.isNull())
        text += QStringLiteral(" (Registro: %1)").arg(id.toString());
    text += r.kind == ChangeKind::Delete ? QStringLiteral(" nao foi excluido: ")
                                         : QStringLiteral(" nao foi salvo: ");
    text += reasonText(r.reason) + QLatin1Char('.');
    if (r.kind == ChangeKind::Delete)
        return text;
    QStringList typed;
    for (const auto &[field, caption] : captions) {
        const QVariant value = r.values.value(field);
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
    while (text.endsWith(QLatin1Char(':')))
        text = text.chopped(1).trimmed();
    return text + QStringLiteral(": ");
}

QString RejectionMessage::forPatients(const QList<ClientDataSet::Rejected> &rejected,
                                      const Captions &captions, int stored,
                                      const QString &reloadError)
{
    QStringList parts;
    for (const ClientDataSet::Rejected &r : rejected)
        parts << describe(r, captions);
    QString closing;
    if (stored == 1)
        closing = QStringLiteral("A outra alteracao desta gravacao foi gravada.");
    else if (stored > 1)
        closing =
            QStringLiteral("As outras %1 alteracoes desta gravacao foram gravadas.").arg(stored);
    else
        closing = QStringLiteral("Nenhuma alteracao foi gravada.");
    if (reloadError.isEmpty())
        closing += QStringLiteral(" A lista mostra agora os dados atuais do banco de dados; "
                                  "digite novamente o que for preciso e clique em Salvar.");
    else
        closing += QStringLiteral(" A lista nao pode ser recarregada (%1); busque os pacientes "
                                  "novamente antes de digitar o que for preciso.")
                       .arg(reloadError);
    return parts.join(QStringLiteral("\n\n")) + QStringLiteral("\n\n") + closing;
}

QString RejectionMessage::connectionLost(const QString &error)
{
    return QStringLiteral("A conexao com o banco de dados foi perdida durante a gravacao; as "
                          "alteracoes podem nao ter sido gravadas. Os dados digitados continuam "
                          "na lista e nada foi enviado de novo: verifique a rede e clique em "
                          "Salvar para tentar outra vez.\n\n(%1)")
        .arg(error);
}

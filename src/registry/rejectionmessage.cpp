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
    if (value.metaType().id() == QMetaType::QDateTime)
        return QLocale().toString(value.toDateTime(), QLocale::ShortFormat);
    return value.toString();
}

} // namespace

QString RejectionMessage::forPatients(const QList<ClientDataSet::Rejected> &rejected,
                                      const QMap<QString, QString> &captions)
{
    QStringList parts;
    for (const ClientDataSet::Rejected &r : rejected) {
        const QVariantMap &row = r.kind == ChangeKind::Delete ? r.original : r.values;
        const QString name = row.value(QStringLiteral("nome_pac")).toString();
        const QVariant id =
            (r.original.isEmpty() ? r.values : r.original).value(QStringLiteral("Id_paciente"));
        QString who = QStringLiteral("Paciente \"%1\"").arg(name);
        if (!id.isNull())
            who += QStringLiteral(" (Registro: %1)").arg(id.toString());
        QString text = who + QStringLiteral(" nao foi ") +
                       (r.kind == ChangeKind::Delete ? QStringLiteral("excluido: ")
                                                     : QStringLiteral("salvo: ")) +
                       reasonText(r.reason) + QLatin1Char('.');
        if (r.kind != ChangeKind::Delete) {
            QStringList typed;
            for (auto it = r.values.constBegin(); it != r.values.constEnd(); ++it) {
                const bool changed =
                    r.kind == ChangeKind::Insert
                        ? !it.value().isNull()
                        : it.value() != r.original.value(it.key()) ||
                              it.value().isNull() != r.original.value(it.key()).isNull();
                if (changed)
                    typed << QStringLiteral("  %1 %2").arg(
                        captions.value(it.key(), it.key() + QLatin1Char(':')), shown(it.value()));
            }
            if (!typed.isEmpty())
                text += QStringLiteral("\nDados digitados que nao foram gravados:\n") +
                        typed.join(QLatin1Char('\n'));
        }
        parts << text;
    }
    return parts.join(QStringLiteral("\n\n")) +
           QStringLiteral("\n\nNenhuma alteracao foi gravada. A lista mostra agora os dados "
                          "atuais do banco de dados; digite novamente o que for preciso e clique "
                          "em Salvar.");
}

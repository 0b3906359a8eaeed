#include "connectiontrial.h"

#include "databaseerror.h"

#include <QStringList>

QString ConnectionTrial::describe(const DatabaseError &error, const QString &host, int port)
{
    switch (error.code()) {
    case 1045: // access denied for user
        return QStringLiteral("O servidor %1 recusou a senha do usuario %2. Confira a senha.")
            .arg(host, QLatin1String(Tdm::userName));
    case 1044: // access denied to the database
        return QStringLiteral("O usuario %1 nao tem acesso ao banco de dados %2 no servidor %3.")
            .arg(QLatin1String(Tdm::userName), QLatin1String(Tdm::databaseName), host);
    case 1049: // unknown database
        return QStringLiteral("O servidor %1 nao tem o banco de dados %2. Confira o servidor "
                              "ou crie o banco.")
            .arg(host, QLatin1String(Tdm::databaseName));
    default:
        break;
    }
    if (error.isConnectionLost())
        return QStringLiteral("O servidor %1 na porta %2 nao responde: confira o nome do "
                              "servidor, a porta e a rede.")
            .arg(host)
            .arg(port);
    return QStringLiteral("Nao foi possivel conectar ao servidor %1: %2")
        .arg(host, error.message());
}

std::unique_ptr<Tdm> ConnectionTrial::open(const Settings &settings)
{
    // The connection takes the whole list, so that it can move to the next server later.
    return std::make_unique<Tdm>(settings);
}

ConnectionTrial::Outcome ConnectionTrial::connect(const Settings &settings)
{
    Outcome outcome;
    const QStringList hosts = settings.host.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (hosts.isEmpty()) {
        outcome.failure = QStringLiteral("Informe o servidor do banco de dados.");
        return outcome;
    }
    for (const QString &host : hosts) {
        Settings one = settings;
        one.host = host.trimmed();
        try {
            {
                const Tdm probe(one); // this host answers and takes the login
            }
            // Connected with the whole list, so that it moves to the next server later.
            outcome.dm = std::make_unique<Tdm>(settings);
            outcome.failure.clear();
            return outcome;
        } catch (const DatabaseError &e) {
            if (!outcome.failure.isEmpty())
                outcome.failure += QLatin1Char('\n');
            outcome.failure += describe(e, one.host, one.port);
            if (!e.isConnectionLost())
                return outcome;
        }
    }
    return outcome;
}

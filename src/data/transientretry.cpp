#include "transientretry.h"

#include "connection.h"

#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QThread>
#include <algorithm>

Q_DECLARE_LOGGING_CATEGORY(lcSql)

namespace {

TransientRetry::Pause &currentPause()
{
    static TransientRetry::Pause pause = [](int ms) { QThread::msleep(ms); };
    return pause;
}

} // namespace

int TransientRetry::pauseBefore(int run)
{
    // 20 ms before the first repeat, doubling: about 20, 40, 80, 160, each between half and
    // one and a half of that.
    const int base = 20 << std::clamp(run - 2, 0, 8);
    return base / 2 + int(QRandomGenerator::global()->bounded(base));
}

TransientRetry::Pause TransientRetry::setPause(Pause pause)
{
    Pause previous = std::move(currentPause());
    currentPause() = std::move(pause);
    return previous;
}

void TransientRetry::pause(int run)
{
    const int ms = pauseBefore(run);
    qCInfo(lcSql) << "refused for the moment; run" << run << "after" << ms << "ms";
    currentPause()(ms);
}

DatabaseError TransientRetry::exhausted(const DatabaseError &last)
{
    return DatabaseError(
        last.kind(), last.where(),
        QStringLiteral("O banco de dados esta ocupado com gravacoes de outra estacao e nada foi "
                       "gravado. Tente novamente."),
        last.code());
}

bool runTransaction(Connection &connection, const std::function<bool()> &body)
{
    return TransientRetry::repeat([&] {
        Transaction transaction(connection);
        if (!body())
            return false; // rolled back as the transaction ends
        transaction.commit();
        return true;
    });
}

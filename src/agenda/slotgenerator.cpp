#include "slotgenerator.h"

#include "query.h"
#include "slotstatements.h"

namespace {

void runStatement(Query &query, const QString &statement)
{
    query.close();
    query.setSql(statement);
    query.execSql();
}

} // namespace

void gera_agenda(Query &sq_gera_age, const QDate &date, const QTime &time, int professional)
{
    runStatement(sq_gera_age, SlotStatements::insertSlot(date, time, professional));
}

void gera_almoco(Query &sq_gera_age, const QDate &first, const QDate &last, const QTime &lunchStart,
                 const QTime &lunchEnd, int professional)
{
    runStatement(sq_gera_age,
                 SlotStatements::removeLunch(first, last, lunchStart, lunchEnd, professional));
}

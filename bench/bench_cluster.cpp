// The same work on the server that $TOLVANA_CONFIG names, run once against one server and
// once against a cluster by scripts/bench: a patient saved from the registry's dataset, and
// a year of one professional's slots generated (weekdays, 08-18 every 15 minutes, lunch
// 12-13 removed). Prints one "key=value" per line.
#include "benchrun.h"
#include "settings.h"
#include "slotgenerator.h"
#include "slotwalk.h"
#include "tdm.h"

#include <QCoreApplication>

namespace {

constexpr int professional = 1;
constexpr int saves = 200;

using Bench::best;

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Tdm dm(Settings::load());
    Connection &c = dm.my_tolvana;
    c.execute(QStringLiteral("delete from agenda"));
    c.execute(QStringLiteral("delete from c_paciente"));
    c.execute(QStringLiteral("insert into c_paciente (nome_pac, cidade_pac) values "
                             "('PACIENTE DE TESTE', 'Inicio')"));

    // Each save: the change of one field applied (update, read-back, commit).
    dm.sq_pac->setSql(
        QStringLiteral("select * from c_paciente where nome_pac='PACIENTE DE TESTE'"));
    dm.cds_pac->open();
    const qint64 saving = best(
        3, [] {},
        [&] {
            for (int i = 0; i < saves; ++i) {
                dm.cds_pac->edit();
                dm.cds_pac->setValue(QStringLiteral("cidade_pac"),
                                     QStringLiteral("Cidade %1").arg(i));
                dm.cds_pac->post();
                if (!dm.cds_pac->applyUpdates().isEmpty())
                    qFatal("a save was refused");
            }
        });
    printSeconds("save_seconds", saving / saves, 6);

    GenerationInputs in;
    in.professional = professional;
    in.first = QDate(2025, 1, 1);
    in.last = QDate(2025, 12, 31);
    in.weekdays = {false, true, true, true, true, true, false};
    in.startHour = 8;
    in.endHour = 18;
    in.intervalMinutes = 15;
    in.lunchStart = QTime(12, 0);
    in.lunchEnd = QTime(13, 0);
    print("slots", QByteArray::number(SlotWalk::candidates(in).size()));
    const qint64 generation = best(
        3, [&] { c.execute(QStringLiteral("delete from agenda")); },
        [&] {
            SlotGeneration(c, in).run({});
            gera_almoco(*dm.sq_gera_age, in.first, in.last, *in.lunchStart, *in.lunchEnd,
                        professional);
        });
    printSeconds("generation_seconds", generation);
    return 0;
}

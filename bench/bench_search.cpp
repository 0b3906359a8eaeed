// The patient search box and the duplicate check of a new patient on the patients the
// server holds. For each form of the search: the best of 5 runs of a series of list opens
// on the search's statement (the time per statement), and a file of the same series for the
// mysql client; a series lasts about a second, so that the client's start-up, taken off its
// time, is small beside it. For the duplicate check, the best and median of single checks.
// One "key=value" per line; the files go to the folder given as the only argument.
#include "benchoutput.h"
#include "duplicatepatients.h"
#include "patientsearch.h"
#include "rowstore.h"
#include "settings.h"
#include "tdm.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <vector>

namespace {

// How many opens of `sql` make about a second, from one timed open.
int seriesFor(Tdm &dm, const QString &sql)
{
    QElapsedTimer timer;
    for (int warm = 0; warm < 2; ++warm) { // the second open, on a warm cache, is timed
        timer.start();
        dm.cds_pac->close();
        dm.sq_pac->close();
        dm.sq_pac->setSql(sql);
        dm.cds_pac->open();
    }
    return int(std::clamp<qint64>(1000000000 / std::max<qint64>(timer.nsecsElapsed(), 1), 3, 5000));
}

QString one(Connection &connection, const QString &sql)
{
    const auto rows = connection.select(sql);
    return rows->rowCount() ? rows->value(0, 0, FieldKind::Text).toString() : QString();
}

void writeFile(const QString &path, const QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    file.write(text.toUtf8());
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        qFatal("usage: bench_search FOLDER");
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    Tdm dm(Settings::load());
    Connection &c = dm.my_tolvana;
    print("patients", one(c, QStringLiteral("select count(*) from c_paciente")).toUtf8());

    // A patient in the middle of the table gives the values searched for.
    const QString middle = QStringLiteral(
        "select %1 from c_paciente where cpf is not null and cel_pac is not null and "
        "nascimento is not null and nome_pac like '% %' order by Id_paciente limit 1 offset "
        "50000");
    const QString name = one(c, middle.arg(QStringLiteral("nome_pac")));
    const QStringList words = name.split(QLatin1Char(' '));
    const QString cpf = one(c, middle.arg(QStringLiteral("cpf")));
    const QString phone = one(c, middle.arg(QStringLiteral("cel_pac")));
    const QDate born =
        QDate::fromString(one(c, middle.arg(QStringLiteral("nascimento"))), Qt::ISODate);
    const QString id = one(c, middle.arg(QStringLiteral("Id_paciente")));

    const QList<QPair<QString, QString>> forms{
        {QStringLiteral("name"), words.last() + QLatin1Char(' ') + words.first()},
        {QStringLiteral("cpf"), cpf},
        {QStringLiteral("phone"), phone.right(9)},
        {QStringLiteral("birth"), born.toString(QStringLiteral("dd/MM/yyyy"))},
        {QStringLiteral("number"), QLatin1Char('#') + id},
    };
    writeFile(folder + QStringLiteral("/empty.sql"), QString());
    for (const auto &[form, text] : forms) {
        const QString sql = PatientSearch::statement(c, text);
        const int series = seriesFor(dm, sql);
        QString file;
        for (int i = 0; i < series; ++i)
            file += sql + QStringLiteral(";\n");
        writeFile(folder + QLatin1Char('/') + form + QStringLiteral(".sql"), file);
        qint64 best = -1;
        for (int run = 0; run < 5; ++run) {
            QElapsedTimer timer;
            timer.start();
            for (int i = 0; i < series; ++i) {
                dm.cds_pac->close();
                dm.sq_pac->close();
                dm.sq_pac->setSql(sql);
                dm.cds_pac->open();
            }
            const qint64 t = timer.nsecsElapsed() / series;
            best = best < 0 ? t : std::min(best, t);
        }
        const QByteArray key = form.toUtf8();
        print((key + "_text").constData(), text.toUtf8());
        print((key + "_rows").constData(), QByteArray::number(dm.cds_pac->recordCount()));
        print((key + "_statements").constData(), QByteArray::number(series));
        printSeconds((key + "_seconds").constData(), best, 6);
    }

    // The duplicate check of a new patient who is that same person, found by both parts.
    std::vector<qint64> checks;
    int found = 0;
    for (int i = 0; i < 50; ++i) {
        QElapsedTimer timer;
        timer.start();
        found = int(DuplicatePatients::find(c, cpf, name, born).size());
        checks.push_back(timer.nsecsElapsed());
    }
    std::sort(checks.begin(), checks.end());
    print("duplicate_found", QByteArray::number(found));
    printSeconds("duplicate_best_seconds", checks.front(), 6);
    printSeconds("duplicate_median_seconds", checks[checks.size() / 2], 6);
    return 0;
}

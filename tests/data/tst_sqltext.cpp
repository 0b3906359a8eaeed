#include "connection.h"
#include "sqltext.h"
#include "testdatabase.h"

#include <QDate>
#include <QScopeGuard>
#include <QTest>

class TestSqlText : public QObject
{
    Q_OBJECT
    std::unique_ptr<Connection> connection;

private slots:
    void initTestCase() { connection = TestDatabase::connect(); }

    void parametersAreBoundByTheirValueType_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("bound");
        QTest::newRow("integer") << "where convenio_id=:c_id" << QVariant(7)
                                 << "where convenio_id=7";
        QTest::newRow("text") << "id_profissional=:p" << QVariant(QStringLiteral("7"))
                              << "id_profissional='7'";
        QTest::newRow("date") << "compet_proced=:d" << QVariant(QDate(2024, 3, 4))
                              << "compet_proced='2024-03-04'";
        QTest::newRow("unset is null") << "x=:nothing" << QVariant() << "x=NULL";
        QTest::newRow("quotes are escaped")
            << "n=:p" << QVariant(QStringLiteral("D'Avila \\ 100%")) << "n='D\\'Avila \\\\ 100%'";
        QTest::newRow("colons inside quotes are not parameters")
            << "date_format(d,'%H:%i')=:p and t='08:30:00'" << QVariant(QStringLiteral("a"))
            << "date_format(d,'%H:%i')='a' and t='08:30:00'";
    }
    void parametersAreBoundByTheirValueType()
    {
        QFETCH(QString, sql);
        QFETCH(QVariant, value);
        QFETCH(QString, bound);
        const QStringList names = SqlText::parameterNames(sql);
        QList<QPair<QString, QVariant>> values;
        if (!names.isEmpty() && names.first() != QLatin1String("nothing"))
            values.append({names.first(), value});
        QCOMPARE(SqlText::bindParameters(*connection, sql, values), bound);
    }

    void whereTermsCompareTheStoredTextBinary_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariant>("fetched"); // a null variant for NULL
        QTest::addColumn<QString>("term");
        const auto bytes = [](const char *text) { return QVariant(QByteArray(text)); };
        QTest::newRow("null") << "mae_pac" << int(FieldKind::Text) << QVariant()
                              << "`mae_pac` is null";
        QTest::newRow("text compares binary")
            << "nome_pac" << int(FieldKind::Text)
            << QVariant(QStringLiteral("Otávio D'Ávila").toUtf8())
            << "`nome_pac`='Otávio D\\'Ávila' COLLATE utf8mb4_bin";
        QTest::newRow("empty text")
            << "cpf" << int(FieldKind::Text) << bytes("") << "`cpf`='' COLLATE utf8mb4_bin";
        QTest::newRow("integer") << "Id_paciente" << int(FieldKind::Integer) << bytes("42")
                                 << "`Id_paciente`=42";
        QTest::newRow("zero date as stored") << "nascimento" << int(FieldKind::Date)
                                             << bytes("0000-00-00") << "`nascimento`='0000-00-00'";
        QTest::newRow("date-time as stored")
            << "dt_cad_pac" << int(FieldKind::DateTime) << bytes("2018-11-04 00:00:00")
            << "`dt_cad_pac`='2018-11-04 00:00:00'";
        QTest::newRow("double as stored") << "valor_proced" << int(FieldKind::Double)
                                          << bytes("1200.5") << "`valor_proced`='1200.5'";
    }
    void whereTermsCompareTheStoredTextBinary()
    {
        QFETCH(QString, name);
        QFETCH(int, kind);
        QFETCH(QVariant, fetched);
        QFETCH(QString, term);
        const std::optional<QByteArray> raw =
            fetched.isNull() ? std::nullopt : std::optional(fetched.toByteArray());
        QCOMPARE(SqlText::fetchedEquals(*connection, name, raw, FieldKind(kind)), term);
    }

    void typedWhereTermsCompareBinaryToo()
    {
        QCOMPARE(SqlText::typedEquals(*connection, "nome_pac", QStringLiteral("Otavio"),
                                      FieldKind::Text),
                 QStringLiteral("`nome_pac`='Otavio' COLLATE utf8mb4_bin"));
        QCOMPARE(SqlText::typedEquals(*connection, "nascimento", QVariant(), FieldKind::Date),
                 QStringLiteral("`nascimento` is null"));
    }

    void dateTimeLiteralKeepsAWallClockTimeSkippedLocally()
    {
        const QByteArray zone = qgetenv("TZ");
        qputenv("TZ", "America/Sao_Paulo");
        const auto restoreZone =
            qScopeGuard([&] { zone.isNull() ? qunsetenv("TZ") : qputenv("TZ", zone); });
        const QDateTime skipped(QDate(2018, 11, 4), QTime(0, 0)); // invalid in local time
        QCOMPARE(SqlText::literal(*connection, skipped, FieldKind::DateTime),
                 QStringLiteral("'2018-11-04 00:00:00'"));
    }

    void tableOfStatement_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("table");
        QTest::newRow("search") << "select * from c_paciente use index(nome_paciente) where "
                                   "nome_pac like '%a%' "
                                << "c_paciente";
        QTest::newRow("multi-line") << "select * from proced_tab \nwhere \nconvenio_id=:c_id"
                                    << "proced_tab";
    }
    void tableOfStatement()
    {
        QFETCH(QString, sql);
        QFETCH(QString, table);
        QCOMPARE(SqlText::tableOf(sql), table);
    }
};

QTEST_GUILESS_MAIN(TestSqlText)
#include "tst_sqltext.moc"

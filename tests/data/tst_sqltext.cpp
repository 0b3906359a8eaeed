#include "connection.h"
#include "sqltext.h"
#include "testdatabase.h"

#include <QDate>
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

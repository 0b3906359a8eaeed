// The front desk's day: every professional's slots of one day as a grid.
#include "frontdeskday.h"
#include "testdatabase.h"

#include <QTest>

class TestFrontDeskDay : public QObject
{
    Q_OBJECT
    std::unique_ptr<Connection> c;

    FrontDeskDay::Grid gridOf(const QDate &day)
    {
        return FrontDeskDay::arrange(FrontDeskDay::read(*c->select(FrontDeskDay::statement(day))));
    }

private slots:
    void initTestCase()
    {
        TestDatabase::reset();
        c = TestDatabase::connect();
        TestDatabase::run(
            "insert into c_convenio (id_convenio,nome_convenio) values (2,'UNIMED');\n"
            "insert into c_prof (id_prof,nome_prof) values (1,'Carlos Mendes'),"
            "(2,'Ana Oliveira'),(3,'Bruno Costa'),(4,'Sem Agenda Hoje');\n"
            "insert into c_paciente (Id_paciente,nome_pac,convenio,cel_pac,tel_fixo_pac,"
            "nascimento) values (7,'Maria Renomeada',2,'(31)99999-0000','(31)3333-0000',"
            "'1950-12-14'),(8,'Jose Lima',null,null,' ',null);\n"
            "insert into agenda (id_agenda,id_profissional,data_agenda,hora_agenda,"
            "id_paciente_agenda,nome_pac_agenda,nome_proced_agenda,situacao_agenda) values "
            "(1,1,'2026-12-14','08:00',7,'Maria Antiga','CONSULTA','C'),"
            "(2,1,'2026-12-14','09:00',null,null,null,null),"
            "(3,2,'2026-12-14','08:30',null,'Pedro Sem Numero','EXAME',null),"
            "(4,2,'2026-12-14','09:00',8,'Jose Lima',null,'F'),"
            "(5,3,'2026-12-14','08:00',7,null,null,'A')," // freed: a stale number means nothing
            "(6,4,'2026-12-15','08:00',null,null,null,null);");
    }

    // Columns by name, rows by every time anybody has, each slot in its cell.
    void aDayOfThreeProfessionals()
    {
        const FrontDeskDay::Grid grid = gridOf(QDate(2026, 12, 14));
        QStringList columns;
        for (const FrontDeskDay::Column &column : grid.columns)
            columns << column.name;
        QCOMPARE(columns, (QStringList{"Ana Oliveira", "Bruno Costa", "Carlos Mendes"}));
        QCOMPARE(grid.times, (QList<QTime>{QTime(8, 0), QTime(8, 30), QTime(9, 0)}));
        QStringList cells;
        for (int row = 0; row < grid.times.size(); ++row)
            for (int column = 0; column < grid.columns.size(); ++column)
                cells << (grid.at(row, column)
                              ? FrontDeskDay::cellText(*grid.at(row, column)).replace('\n', '|')
                              : QStringLiteral("-"));
        QCOMPARE(cells, (QStringList{
                            "-",
                            "livre",
                            "Maria Renomeada|CONSULTA|Chegou|"
                            "Tel: (31)99999-0000 / (31)3333-0000",
                            "Pedro Sem Numero|EXAME|Marcado",
                            "-",
                            "-",
                            "Jose Lima|Faltou",
                            "-",
                            "livre",
                        }));
        const FrontDeskDay::Slot &maria = *grid.at(0, 2);
        QCOMPARE(maria.bookedName, "Maria Antiga"); // what a change is guarded with
        QCOMPARE(maria.patientNumber, 7);
        QCOMPARE(maria.insurer, "UNIMED");
        QCOMPARE(FrontDeskDay::age(maria.birth, QDate(2026, 12, 14)), 76);
        QVERIFY(grid.at(0, 1)->isFree());
        QCOMPARE(grid.at(0, 1)->patientNumber, 0);
    }

    void aDayWithoutSlotsIsEmpty()
    {
        const FrontDeskDay::Grid grid = gridOf(QDate(2026, 12, 16));
        QVERIFY(grid.columns.isEmpty());
        QVERIFY(grid.times.isEmpty());
    }

    void age_data()
    {
        QTest::addColumn<QDate>("birth");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<int>("years");
        QTest::newRow("birthday") << QDate(1980, 3, 5) << QDate(2026, 3, 5) << 46;
        QTest::newRow("day before") << QDate(1980, 3, 5) << QDate(2026, 3, 4) << 45;
        QTest::newRow("leap day, not yet") << QDate(2000, 2, 29) << QDate(2025, 2, 28) << 24;
        QTest::newRow("leap day, March") << QDate(2000, 2, 29) << QDate(2025, 3, 1) << 25;
        QTest::newRow("newborn") << QDate(2026, 12, 1) << QDate(2026, 12, 14) << 0;
        QTest::newRow("no birth date") << QDate() << QDate(2026, 12, 14) << -1;
        QTest::newRow("born later") << QDate(2027, 1, 1) << QDate(2026, 12, 14) << -1;
    }
    void age()
    {
        QFETCH(QDate, birth);
        QFETCH(QDate, day);
        QFETCH(int, years);
        QCOMPARE(FrontDeskDay::age(birth, day), years);
    }
};

QTEST_GUILESS_MAIN(TestFrontDeskDay)
#include "tst_frontdeskday.moc"

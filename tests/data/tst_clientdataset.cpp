#include "databaseerror.h"
#include "inputerror.h"
#include "tdm.h"
#include "testdatabase.h"

#include <QDate>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QTest>

namespace {

const QString longInsurer = QStringLiteral("Caixa de Assistencia dos Servidores Municipais"); // 46
QStringList traced;

void captureStatements(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    if (qstrcmp(context.category, "tolvana.sql") == 0)
        traced << message;
}

void expectError(const std::function<void()> &action, const QString &message)
{
    try {
        action();
    } catch (const DatabaseError &e) {
        QCOMPARE(e.message(), message);
        return;
    } catch (const InputError &e) {
        QCOMPARE(e.message(), message);
        return;
    }
    QFAIL(qPrintable(QStringLiteral("expected the error: ") + message));
}

} // namespace

class TestClientDataSet : public QObject
{
    Q_OBJECT
    std::unique_ptr<Tdm> dm;

    void searchAll() const
    {
        dm->cds_pac->close();
        dm->sq_pac->setSql(QStringLiteral("select * from c_paciente order by id_paciente"));
        dm->cds_pac->open();
    }

private slots:
    void init()
    {
        TestDatabase::reset();
        TestDatabase::run(
            QStringLiteral(
                "insert into c_convenio (id_convenio, nome_convenio, tabela_convenio) "
                "values (1, 'Unimed', 10), (2, '%1', 20);\n"
                "insert into c_paciente (Id_paciente, nome_pac, nascimento, convenio, "
                "mae_pac, cpf, cep_pac) values "
                "(1, 'Maria da Silva', '1950-03-04', 1, NULL, '111.111.111-11', 1310100),"
                "(2, 'ana Souza', NULL, 2, 'Rita', NULL, 32000000),"
                "(3, 'Bruno Lima', '1980-12-01', NULL, 'Clara', '333.333.333-33', NULL);")
                .arg(longInsurer.left(45)));
        dm = TestDatabase::makeDm();
    }
    void cleanup() { dm.reset(); }

    void placeholderStatementShowsNoPatients()
    {
        dm->cds_pac->open();
        QCOMPARE(dm->cds_pac->recordCount(), 0);
        QCOMPARE(dm->cds_pac->recNo(), -1);
    }

    void openFetchesAllRowsAndMatchesFieldsByName()
    {
        searchAll();
        QCOMPARE(dm->cds_pac->recordCount(), 3);
        QCOMPARE(dm->cds_pac->recNo(), 0);
        QCOMPARE(dm->cds_pac->value("nome_pac").toString(), QStringLiteral("Maria da Silva"));
        QCOMPARE(dm->cds_pac->value("nascimento").toDate(), QDate(1950, 3, 4));
        QCOMPARE(dm->cds_pac->displayText("nascimento"), QStringLiteral("04/03/1950"));
        QVERIFY2(dm->cds_pac->value("mae_pac").isNull(), "NULL stays null");
        QCOMPARE(dm->cds_pac->value("cep_pac").toInt(), 1310100); // leading zero not kept
        // Extra columns (senha_prof and others) are ignored by the agenda's professional list.
        dm->cds_cria_ag->open();
        QCOMPARE(dm->cds_cria_ag->fields().size(), 3);
    }

    void missingColumnFailsNamingTheField()
    {
        dm->sq_pac->setSql(QStringLiteral("select Id_paciente, nome_pac from c_paciente"));
        expectError([&] { dm->cds_pac->open(); },
                    QStringLiteral("cds_pac: Field 'nome_social_pac' not found"));
        QVERIFY(!dm->cds_pac->isActive());
    }

    void lookupNeedsItsDatasetOpenAndIsCutToSize()
    {
        searchAll();
        dm->cds_pac->moveTo(1);
        QVERIFY2(dm->cds_pac->value("conv").isNull(), "conv is empty while cds_convenio is closed");
        dm->cds_convenio->open();
        QCOMPARE(dm->cds_pac->value("conv").toString(), longInsurer.left(40));

        dm->sq_pac_atend->setParam(QStringLiteral("id_pac"), 2);
        dm->cds_pac_atend->open();
        QVERIFY2(dm->cds_pac_atend->value("conv_nome").isNull(),
                 "conv_nome is empty while cds_lista_conv is closed");
        dm->cds_lista_conv->open();
        QCOMPARE(dm->cds_pac_atend->value("conv_nome").toString(), longInsurer.left(30));
        QCOMPARE(dm->cds_pac_atend->field("profissao").size, 30);
        QCOMPARE(dm->cds_pac->field("profissao").size, 20);
    }

    void textIsCappedAtTheFieldSize()
    {
        searchAll();
        dm->cds_pac->edit();
        dm->cds_pac->setValue("profissao", QString(30, QLatin1Char('x')));
        QCOMPARE(dm->cds_pac->value("profissao").toString().size(), 20);
        dm->cds_pac->setValue("nome_pac", QString(60, QLatin1Char('y')));
        QCOMPARE(dm->cds_pac->value("nome_pac").toString().size(), 50);
    }

    void closedDatasetRefusesOperations()
    {
        const QString closed =
            QStringLiteral("cds_pac: Cannot perform this operation on a closed dataset");
        expectError([&] { dm->cds_pac->edit(); }, closed);
        expectError([&] { dm->cds_pac->append(); }, closed);
        expectError([&] { dm->cds_pac->refresh(); }, closed);
    }

    void refreshCompletesTheEditAndRefusesPendingChanges()
    {
        searchAll();
        dm->cds_pac->moveTo(2);
        dm->cds_pac->edit();
        dm->cds_pac->refresh(); // nothing typed: the edit is dropped
        QCOMPARE(dm->cds_pac->changeCount(), 0);
        QCOMPARE(dm->cds_pac->recNo(), 2);

        dm->cds_pac->edit();
        dm->cds_pac->setValue("nome_pac", QStringLiteral("Bruno Lima Filho"));
        expectError([&] { dm->cds_pac->refresh(); },
                    QStringLiteral("cds_pac: Must apply updates before refreshing data"));
        QCOMPARE(dm->cds_pac->changeCount(), 1);
        QCOMPARE(dm->cds_pac->value("nome_pac").toString(), QStringLiteral("Bruno Lima Filho"));

        QVERIFY(dm->cds_pac->applyUpdates().isEmpty());
        TestDatabase::run(
            QStringLiteral("update c_paciente set mae_pac='Outra' where Id_paciente=3"));
        dm->cds_pac->refresh();
        QCOMPARE(dm->cds_pac->recNo(), 2);
        QCOMPARE(dm->cds_pac->value("mae_pac").toString(), QStringLiteral("Outra"));
    }

    void closeDropsRowsAndPendingChanges()
    {
        searchAll();
        dm->cds_pac->append();
        dm->cds_pac->setValue("nome_pac", QStringLiteral("Novo"));
        dm->cds_pac->post();
        QCOMPARE(dm->cds_pac->changeCount(), 1);
        dm->cds_pac->close();
        dm->cds_pac->open();
        QCOMPARE(dm->cds_pac->changeCount(), 0);
        QCOMPARE(dm->cds_pac->recordCount(), 3);
    }

    void applyWritesInsertsUpdatesAndDeletes()
    {
        searchAll();
        // Leaving a new row with something typed keeps it; an untouched one is dropped.
        dm->cds_pac->append();
        dm->cds_pac->setValue("nome_pac", QStringLiteral("Joao Pereira"));
        dm->cds_pac->append();
        dm->cds_pac->setValue("nome_pac", QStringLiteral("Jose Pereira"));
        dm->cds_pac->append();
        dm->cds_pac->first();
        QCOMPARE(dm->cds_pac->changeCount(), 2);
        // A NULL column enters the where-condition as IS NULL.
        dm->cds_pac->moveTo(2);
        dm->cds_pac->edit();
        dm->cds_pac->setText("nascimento", QStringLiteral("02/01/1981"));
        dm->cds_pac->post();
        dm->cds_pac->moveTo(1);
        dm->cds_pac->deleteRecord();

        QVERIFY(dm->cds_pac->applyUpdates().isEmpty());
        QCOMPARE(dm->cds_pac->changeCount(), 0);
        QCOMPARE(TestDatabase::scalar("select group_concat(nome_pac order by Id_paciente) from "
                                      "c_paciente"),
                 QStringLiteral("Maria da Silva,Bruno Lima,Joao Pereira,Jose Pereira"));
        QCOMPARE(TestDatabase::scalar("select nascimento from c_paciente where Id_paciente=3"),
                 QStringLiteral("1981-01-02"));
        // The database assigned the keys and left the untyped columns to their defaults.
        QCOMPARE(TestDatabase::scalar("select count(*) from c_paciente where Id_paciente>3 and "
                                      "dt_cad_pac is null and mae_pac is null"),
                 QStringLiteral("2"));
    }

    void insertNamesOnlyTheFieldsGivenAValue()
    {
        QList<FieldDef> fields = dm->cds_pac->fields();
        QVector<QVariant> values(fields.size());
        values[dm->cds_pac->fieldIndex("nome_pac")] = QStringLiteral("O'Hara");
        values[dm->cds_pac->fieldIndex("cep_pac")] = 1310100;
        QCOMPARE(Provider::insertStatement(dm->my_tolvana, "c_paciente", fields, values),
                 QStringLiteral("insert into `c_paciente` (`nome_pac`,`cep_pac`) values "
                                "('O\\'Hara',1310100)"));
    }

    void updateAndDeleteCompareEveryFieldAsStored()
    {
        dm->cds_convenio->open();
        FieldDef lookup{"conv",
                        FieldKind::Text,
                        40,
                        {},
                        {"convenio", dm->cds_convenio, "id_convenio", "nome_convenio"}};
        const QList<FieldDef> fields{{"Id_paciente", FieldKind::Integer, 0, {}, {}},
                                     {"nome_pac", FieldKind::Text, 50, {}, {}},
                                     {"nascimento", FieldKind::Date, 0, {}, {}},
                                     {"foto_pac", FieldKind::Blob, 0, {}, {}},
                                     lookup};
        PendingChange change;
        change.original = {3, QStringLiteral("Otavio"), QVariant(), QByteArray("jpeg"), {}};
        change.current = {3, QStringLiteral("Otávio"), QVariant(), QByteArray("jpeg"), {}};
        change.fetched = {QByteArray("3"), QByteArray("Otavio"), QByteArray("0000-00-00"),
                          QByteArray("jpeg"), std::nullopt};
        QCOMPARE(Provider::updateStatement(dm->my_tolvana, "c_paciente", fields, change),
                 QStringLiteral("update `c_paciente` set `nome_pac`='Otávio' where "
                                "`Id_paciente`=3 and `nome_pac`='Otavio' COLLATE utf8mb4_bin "
                                "and `nascimento`='0000-00-00'"));
        QCOMPARE(Provider::deleteStatement(dm->my_tolvana, "c_paciente", fields, change),
                 QStringLiteral("delete from `c_paciente` where `Id_paciente`=3 and "
                                "`nome_pac`='Otavio' COLLATE utf8mb4_bin and "
                                "`nascimento`='0000-00-00'"));
    }

    void valuesFullOfQuotesRoundTrip()
    {
        const QString tricky = QStringLiteral("D'Avila \"Zeca\" \\ 100% _x_ ;--");
        searchAll();
        dm->cds_pac->edit();
        dm->cds_pac->setValue("nome_pac", tricky);
        QVERIFY(dm->cds_pac->applyUpdates().isEmpty());
        // The where-condition of a second change compares the tricky text as stored.
        dm->cds_pac->edit();
        dm->cds_pac->setValue("mae_pac", QStringLiteral("Mae"));
        QVERIFY(dm->cds_pac->applyUpdates().isEmpty());
        dm->cds_pac->close();
        dm->cds_pac->open();
        QCOMPARE(dm->cds_pac->value("nome_pac").toString(), tricky);
        QCOMPARE(dm->cds_pac->value("mae_pac").toString(), QStringLiteral("Mae"));
    }

    void secondWorkstationIsRejectedAndTold()
    {
        auto other = TestDatabase::makeDm();
        searchAll();
        other->sq_pac->setSql(QStringLiteral("select * from c_paciente order by id_paciente"));
        other->cds_pac->open();

        dm->cds_pac->edit();
        dm->cds_pac->setValue("mae_pac", QStringLiteral("Primeira"));
        QVERIFY(dm->cds_pac->applyUpdates().isEmpty());

        other->cds_pac->edit();
        other->cds_pac->setValue("mae_pac", QStringLiteral("Segunda"));
        const QList<ClientDataSet::Rejected> rejected = other->cds_pac->applyUpdates();
        QCOMPARE(rejected.size(), 1);
        QCOMPARE(rejected[0].reason, QStringLiteral("Record not found or changed by another user"));
        QCOMPARE(rejected[0].values.value("Id_paciente").toInt(), 1);
        QCOMPARE(other->cds_pac->changeCount(), 1); // the refused change stays in the log
        QCOMPARE(TestDatabase::scalar("select mae_pac from c_paciente where Id_paciente=1"),
                 QStringLiteral("Primeira"));
    }

    void aRefusedChangeLeavesTheOthersStored()
    {
        searchAll();
        dm->cds_pac->edit();
        dm->cds_pac->setValue("nome_pac", QStringLiteral("Maria Alterada"));
        dm->cds_pac->moveTo(2);
        dm->cds_pac->edit();
        dm->cds_pac->setValue("nome_pac", QStringLiteral("Bruno Alterado"));
        dm->cds_pac->append();
        dm->cds_pac->setValue("nome_pac", QStringLiteral("Zeca Novo"));
        dm->cds_pac->post();
        TestDatabase::run(QStringLiteral("update c_paciente set cpf='999' where Id_paciente=3"));

        const QList<ClientDataSet::Rejected> rejected = dm->cds_pac->applyUpdates();
        QCOMPARE(rejected.size(), 1);
        QCOMPARE(rejected[0].kind, ChangeKind::Modify);
        QCOMPARE(rejected[0].values.value("nome_pac").toString(), QStringLiteral("Bruno Alterado"));
        QCOMPARE(rejected[0].original.value("nome_pac").toString(), QStringLiteral("Bruno Lima"));
        QCOMPARE(dm->cds_pac->changeCount(), 1); // only the refused one stays pending
        QCOMPARE(TestDatabase::scalar("select group_concat(nome_pac order by Id_paciente) from "
                                      "c_paciente"),
                 QStringLiteral("Maria Alterada,ana Souza,Bruno Lima,Zeca Novo"));
    }

    void aConflictingDeleteIsReported()
    {
        searchAll();
        dm->cds_pac->moveTo(1);
        dm->cds_pac->deleteRecord();
        dm->cds_pac->moveTo(1); // Bruno
        dm->cds_pac->deleteRecord();
        TestDatabase::run(
            QStringLiteral("update c_paciente set mae_pac='Rita Souza' where Id_paciente=2"));
        const QList<ClientDataSet::Rejected> rejected = dm->cds_pac->applyUpdates();
        QCOMPARE(rejected.size(), 1);
        QCOMPARE(rejected[0].kind, ChangeKind::Delete);
        QCOMPARE(rejected[0].original.value("nome_pac").toString(), QStringLiteral("ana Souza"));
        QCOMPARE(rejected[0].reason, QStringLiteral("Record not found or changed by another user"));
        QCOMPARE(TestDatabase::scalar("select group_concat(Id_paciente order by Id_paciente) "
                                      "from c_paciente"),
                 QStringLiteral("1,2"));
    }

    void aSavedNewRowGetsItsKeyAndCanBeSavedAgain()
    {
        searchAll();
        dm->cds_pac->append();
        dm->cds_pac->setValue("nome_pac", QStringLiteral("Zeca Novo"));
        QVERIFY(dm->cds_pac->applyUpdates().isEmpty());
        const QString key =
            TestDatabase::scalar("select Id_paciente from c_paciente where nome_pac='Zeca Novo'");
        QCOMPARE(dm->cds_pac->value("Id_paciente").toString(), key);
        // Its values as fetched are the stored ones: a second save before any reload is an
        // ordinary update, and a later change elsewhere is still caught.
        dm->cds_pac->edit();
        dm->cds_pac->setValue("mae_pac", QStringLiteral("Mae do Zeca"));
        QVERIFY(dm->cds_pac->applyUpdates().isEmpty());
        QCOMPARE(TestDatabase::scalar("select mae_pac from c_paciente where nome_pac='Zeca Novo'"),
                 QStringLiteral("Mae do Zeca"));
        TestDatabase::run(QStringLiteral("update c_paciente set cpf='1' where Id_paciente=") + key);
        dm->cds_pac->edit();
        dm->cds_pac->setValue("mae_pac", QStringLiteral("Outra"));
        QCOMPARE(dm->cds_pac->applyUpdates().size(), 1);
    }

    void aChangeMadeElsewhereIsSeenToTheLastByte_data()
    {
        QTest::addColumn<QString>("elsewhere");
        QTest::newRow("accent only") << "Maria da Sílva";
        QTest::newRow("case only") << "MARIA DA SILVA";
    }
    void aChangeMadeElsewhereIsSeenToTheLastByte()
    {
        QFETCH(QString, elsewhere);
        searchAll();
        TestDatabase::run(QStringLiteral("update c_paciente set nome_pac='%1' where "
                                         "Id_paciente=1")
                              .arg(elsewhere));
        dm->cds_pac->edit();
        dm->cds_pac->setValue("mae_pac", QStringLiteral("Stale"));
        QCOMPARE(dm->cds_pac->applyUpdates().size(), 1);
        QCOMPARE(TestDatabase::scalar("select nome_pac from c_paciente where Id_paciente=1"),
                 elsewhere);
    }

    void storedValuesTheWorkstationCannotShowStillSave_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");
        QTest::newRow("zero birth date") << "nascimento"
                                         << "0000-00-00";
        QTest::newRow("midnight skipped by daylight saving") << "dt_cad_pac"
                                                             << "2018-11-04 00:00:00";
    }
    void storedValuesTheWorkstationCannotShowStillSave()
    {
        QFETCH(QString, column);
        QFETCH(QString, stored);
        const QByteArray zone = qgetenv("TZ");
        qputenv("TZ", "America/Sao_Paulo");
        const auto restoreZone =
            qScopeGuard([&] { zone.isNull() ? qunsetenv("TZ") : qputenv("TZ", zone); });
        TestDatabase::run(QStringLiteral("update c_paciente set %1='%2' where Id_paciente=1")
                              .arg(column, stored));
        searchAll();
        if (column == QLatin1String("nascimento"))
            QCOMPARE(dm->cds_pac->displayText(column), QString()); // a zero date shows empty
        else
            QCOMPARE(dm->cds_pac->displayText(column), QStringLiteral("04/11/2018"));
        dm->cds_pac->edit();
        dm->cds_pac->setValue("nome_pac", QStringLiteral("Maria Corrigida"));
        QVERIFY(dm->cds_pac->applyUpdates().isEmpty());
        QCOMPARE(TestDatabase::scalar(
                     QStringLiteral("select concat(nome_pac, '|', %1) from c_paciente where "
                                    "Id_paciente=1")
                         .arg(column)),
                 QStringLiteral("Maria Corrigida|") + stored);
        dm->cds_pac->deleteRecord();
        QVERIFY(dm->cds_pac->applyUpdates().isEmpty());
        QCOMPARE(TestDatabase::scalar("select count(*) from c_paciente where Id_paciente=1"),
                 QStringLiteral("0"));
    }

    void aLostConnectionKeepsEveryChangePending()
    {
        searchAll();
        // The server drops the connection in the middle of the save.
        TestDatabase::run(QStringLiteral(
            "create trigger cai before update on c_paciente for each row begin "
            "if new.mae_pac = 'cai' then kill connection connection_id(); end if; end"));
        dm->cds_pac->append();
        dm->cds_pac->setValue("nome_pac", QStringLiteral("Zeca Novo"));
        dm->cds_pac->moveTo(2);
        dm->cds_pac->edit();
        dm->cds_pac->setValue("mae_pac", QStringLiteral("cai"));
        try {
            dm->cds_pac->applyUpdates();
            QFAIL("the save should have met the lost connection");
        } catch (const DatabaseError &e) {
            QVERIFY2(e.isConnectionLost(), qPrintable(e.message()));
        }
        QCOMPARE(dm->cds_pac->changeCount(), 2);
        QCOMPARE(TestDatabase::scalar("select count(*) from c_paciente"), QStringLiteral("3"));
        // Nothing was resent on its own; saving again once the cause is gone stores both.
        TestDatabase::run(QStringLiteral("drop trigger cai"));
        dm->cds_pac->edit();
        dm->cds_pac->setValue("mae_pac", QStringLiteral("Clara Lima"));
        QVERIFY(dm->cds_pac->applyUpdates().isEmpty());
        QCOMPARE(TestDatabase::scalar("select count(*) from c_paciente where nome_pac='Zeca "
                                      "Novo' or mae_pac='Clara Lima'"),
                 QStringLiteral("2"));
    }

    // A save sends its writes, at most one read-back of the rows the list keeps, by the key
    // the list was told, and the COMMIT; a list read again right after reads nothing back.
    // A new row shows its key at once either way.
    void aSaveSendsOnlyWhatItNeeds_data()
    {
        QTest::addColumn<bool>("readBack");
        QTest::newRow("rows kept: read back by the key") << true;
        QTest::newRow("list read again after: nothing read back") << false;
    }
    void aSaveSendsOnlyWhatItNeeds()
    {
        QFETCH(bool, readBack);
        searchAll();
        dm->cds_pac->edit();
        dm->cds_pac->setValue("mae_pac", QStringLiteral("Joana"));
        dm->cds_pac->append();
        dm->cds_pac->setValue("nome_pac", QStringLiteral("Zeca Novo"));
        dm->cds_pac->post();
        dm->my_tolvana.setTraceStatements(true);
        QLoggingCategory::setFilterRules(QStringLiteral("tolvana.sql.info=true"));
        traced.clear();
        const QtMessageHandler previous = qInstallMessageHandler(captureStatements);
        const auto rejected = dm->cds_pac->applyUpdates(
            readBack ? ClientDataSet::WrittenRows::ReadBack : ClientDataSet::WrittenRows::Typed);
        qInstallMessageHandler(previous);
        QVERIFY(rejected.isEmpty());
        const QString all = traced.join(QLatin1Char('\n'));
        QCOMPARE(traced.size(), readBack ? 5 : 4);
        QCOMPARE(traced.first(), QStringLiteral("START TRANSACTION"));
        QVERIFY2(traced[1].startsWith(QStringLiteral("update `c_paciente` set `mae_pac`='Joana'")),
                 qPrintable(all));
        QVERIFY2(traced[2].startsWith(QStringLiteral("insert into `c_paciente`")), qPrintable(all));
        if (readBack)
            QVERIFY2(traced[3].startsWith(QStringLiteral("select ")) &&
                         traced[3].endsWith(
                             QStringLiteral(" from `c_paciente` where `Id_paciente` in ('1','4')")),
                     qPrintable(all));
        QCOMPARE(traced.last(), QStringLiteral("COMMIT"));
        QCOMPARE(dm->cds_pac->value("Id_paciente").toInt(), 4);
        QCOMPARE(TestDatabase::scalar("select nome_pac from c_paciente where Id_paciente=4"),
                 QStringLiteral("Zeca Novo"));
    }

    void emptyChangeLogSendsNothing()
    {
        searchAll();
        dm->my_tolvana.setTraceStatements(true);
        QLoggingCategory::setFilterRules(QStringLiteral("tolvana.sql.info=true"));
        traced.clear();
        const QtMessageHandler previous = qInstallMessageHandler(captureStatements);
        dm->cds_pac->edit(); // nothing typed
        const auto rejected = dm->cds_pac->applyUpdates();
        qInstallMessageHandler(previous);
        QVERIFY(rejected.isEmpty());
        QVERIFY2(traced.isEmpty(), qPrintable(traced.join(QLatin1Char('\n'))));
    }

    void sortOrdersAreNamedAndCaseSignificant()
    {
        searchAll();
        dm->cds_pac->addIndex(QStringLiteral("nome_pac_ASC"), QStringLiteral("nome_pac"), false);
        dm->cds_pac->setIndexName(QStringLiteral("nome_pac_ASC"));
        QStringList names;
        for (int i = 0; i < dm->cds_pac->recordCount(); ++i)
            names << dm->cds_pac->displayTextAt(i, dm->cds_pac->fieldIndex("nome_pac"));
        // By the Brazilian collation, not by character codes: a lower-case initial sorts with
        // its letter.
        QCOMPARE(names, QStringList({"ana Souza", "Bruno Lima", "Maria da Silva"}));
        QCOMPARE(dm->cds_pac->recNo(), 0);

        dm->cds_pac->addIndex(QStringLiteral("nascimento_DESC"), QStringLiteral("nascimento"),
                              true);
        dm->cds_pac->setIndexName(QStringLiteral("nascimento_DESC"));
        QCOMPARE(dm->cds_pac->value("nome_pac").toString(), QStringLiteral("Bruno Lima"));
        // The order stays in force across a reload.
        dm->cds_pac->close();
        dm->cds_pac->open();
        QCOMPARE(dm->cds_pac->indexName(), QStringLiteral("nascimento_DESC"));
        QCOMPARE(dm->cds_pac->value("nome_pac").toString(), QStringLiteral("Bruno Lima"));
    }

    void namesSortAsABrazilianReaderExpects_data()
    {
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QStringList>("sorted");
        const QStringList ascending{"ana",   "Ana",   "Ângela", "Bruno",
                                    "Élcio", "Ítalo", "Zélia",  "Zuleica"};
        QStringList descending = ascending;
        std::reverse(descending.begin(), descending.end());
        QTest::newRow("ascending") << false << ascending;
        QTest::newRow("descending") << true << descending;
    }
    void namesSortAsABrazilianReaderExpects()
    {
        QFETCH(bool, descending);
        QFETCH(QStringList, sorted);
        TestDatabase::run(QStringLiteral(
            "delete from c_paciente;\n"
            "insert into c_paciente (nome_pac) values ('Ítalo'),"
            "('Zuleica'),('Ana'),('Élcio'),('Bruno'),('ana'),('Ângela'),('Zélia');"));
        searchAll();
        dm->cds_pac->addIndex(QStringLiteral("nome"), QStringLiteral("nome_pac"), descending);
        dm->cds_pac->setIndexName(QStringLiteral("nome"));
        QStringList names;
        for (int i = 0; i < dm->cds_pac->recordCount(); ++i)
            names << dm->cds_pac->displayTextAt(i, dm->cds_pac->fieldIndex("nome_pac"));
        QCOMPARE(names, sorted);
    }

    void filterByProcedureNameAndTypedParameters()
    {
        TestDatabase::run(QStringLiteral(
            "insert into proced_tab (codigo_p, convenio_id, nome_proced, valor_proced, "
            "compet_proced) values ('1', 1, 'Facectomia (catarata)', 1200.5, '2024-01-01'),"
            "('2', 1, 'Consulta', 150, '2024-01-01'), ('3', 1, 'Olho d''agua', 1, '2024-01-01'),"
            "('4', 1, 'Catarata', 10, '2023-01-01'), ('5', 2, 'Catarata', 10, '2024-01-01');"));
        dm->sq_tabela->setParam(QStringLiteral("c_id"), 1);
        dm->sq_tabela->setParam(QStringLiteral("dt_comp"),
                                QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
        dm->cds_tabela->setFilter(QStringLiteral("( upper(nome_proced) like '%CAT%')"));
        dm->cds_tabela->setFiltered(true);
        dm->cds_tabela->open();
        QCOMPARE(dm->cds_tabela->recordCount(), 1);
        QCOMPARE(dm->cds_tabela->value("valor_proced").toDouble(), 1200.5);
        dm->cds_tabela->setFilter(QStringLiteral("( upper(nome_proced) like '%D''A%')"));
        QCOMPARE(dm->cds_tabela->value("nome_proced").toString(), QStringLiteral("Olho d'agua"));
        dm->cds_tabela->setFiltered(false);
        QCOMPARE(dm->cds_tabela->recordCount(), 3);

        dm->sq_tab->setParam(QStringLiteral("c_id"), 1);
        dm->cds_tab->open();
        QCOMPARE(dm->cds_tab->recordCount(), 2);
    }

    void monthListIsAcceptedWithOnlyFullGroupBy()
    {
        TestDatabase::run(QStringLiteral(
            "insert into agenda (data_agenda, hora_agenda, id_profissional, nome_pac_agenda) "
            "values ('2020-08-16', '08:00:00', 7, NULL), ('2020-08-16', '08:30:00', 7, 'Ana'),"
            "('2020-08-20', '08:00:00', 7, NULL), ('2020-09-01', '08:00:00', 7, NULL),"
            "('2020-08-21', '08:00:00', 8, NULL);"));
        dm->my_tolvana.execute(
            QStringLiteral("SET SESSION sql_mode=CONCAT(@@sql_mode, ',ONLY_FULL_GROUP_BY')"));
        dm->sq_calend_d->setParam(QStringLiteral("id_prof_agend"), QStringLiteral("7"));
        dm->sq_calend_d->setParam(QStringLiteral("dt_agendada"), QStringLiteral("2020-08"));
        dm->cds_calend_d->open();
        QCOMPARE(dm->cds_calend_d->recordCount(), 2);

        dm->sq_calend_c->setParam(QStringLiteral("id_prof_agend"), QStringLiteral("7"));
        dm->sq_calend_c->setParam(QStringLiteral("dt_agendada"), QStringLiteral("2020-08-16"));
        dm->cds_calend_c->open();
        QCOMPARE(dm->cds_calend_c->value("h_total").toLongLong(), 2);
        QCOMPARE(dm->cds_calend_c->value("h_agendado").toLongLong(), 1);
    }

    void lookupListWritesTheKeyField()
    {
        searchAll();
        dm->cds_convenio->open();
        dm->cds_pac->moveTo(2);
        dm->cds_pac->edit();
        dm->cds_pac->setValue("conv", QStringLiteral("Unimed"));
        QCOMPARE(dm->cds_pac->value("convenio").toInt(), 1);
        QCOMPARE(dm->cds_pac->value("conv").toString(), QStringLiteral("Unimed"));
    }

    void typedValueOfTheWrongKindIsRefused()
    {
        searchAll();
        dm->cds_pac->edit();
        expectError([&] { dm->cds_pac->setText("nascimento", QStringLiteral("31/02/2020")); },
                    QStringLiteral("'31/02/2020' nao e uma data valida"));
        expectError([&] { dm->cds_pac->setText("numero_pac", QStringLiteral("12a")); },
                    QStringLiteral("'12a' nao e um numero inteiro valido"));
        QVERIFY(dm->cds_pac->isEditing());
    }
};

QTEST_GUILESS_MAIN(TestClientDataSet)
#include "tst_clientdataset.moc"

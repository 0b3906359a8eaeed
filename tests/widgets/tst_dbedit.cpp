#include "clinicdata.h"
#include "databaseerror.h"
#include "dbedit.h"
#include "scripteddialogs.h"

#include <QDate>
#include <QTest>

class TestDbEdit : public QObject
{
    Q_OBJECT
    std::unique_ptr<Tdm> dm;

    DbEdit *editOn(DataSource *source, const QString &field)
    {
        auto *edit = new DbEdit;
        edit->setObjectName(field);
        edit->setDataSource(source);
        edit->setDataField(field);
        edits.emplace_back(edit);
        return edit;
    }
    static void retype(DbEdit *edit, const QString &text)
    {
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    std::vector<std::unique_ptr<DbEdit>> edits;

private slots:
    void init()
    {
        ClinicData::seed();
        dm = TestDatabase::makeDm();
    }
    void cleanup()
    {
        edits.clear();
        dm.reset();
    }

    void showsTheCurrentRowWithDatesInShortForm()
    {
        DbEdit *name = editOn(dm->ds_pac, QStringLiteral("nome_pac"));
        DbEdit *born = editOn(dm->ds_pac, QStringLiteral("nascimento"));
        ClinicData::openPatients(*dm);
        QCOMPARE(name->text(), QStringLiteral("Maria da Silva"));
        QCOMPARE(born->text(), QStringLiteral("04/03/1950"));
        dm->cds_pac->moveTo(2);
        QCOMPARE(name->text(), QStringLiteral("Bruno Lima"));
        QCOMPARE(born->text(), QStringLiteral("01/12/1980"));
    }

    void closedDatasetShowsEmptyAndTakesNoTyping()
    {
        DbEdit *name = editOn(dm->ds_pac, QStringLiteral("nome_pac"));
        QVERIFY(name->text().isEmpty());
        QVERIFY(name->isReadOnly());
        ClinicData::openPatients(*dm);
        QVERIFY(!name->isReadOnly());
        dm->cds_pac->close();
        QVERIFY(name->text().isEmpty());
        QVERIFY(name->isReadOnly());
        ClinicData::openPatients(*dm);
        name->setDataSource(nullptr);
        QVERIFY2(name->text().isEmpty(), "unbinding empties the box");
        name->setDataSource(dm->ds_pac);
        QCOMPARE(name->text(), QStringLiteral("Maria da Silva"));
        dm.reset();
        QVERIFY2(name->text().isEmpty(), "the data module going away empties the box");
    }

    void typingStartsAnEditThatLeavingTheRowLogs()
    {
        DbEdit *name = editOn(dm->ds_pac, QStringLiteral("nome_pac"));
        DbEdit *mother = editOn(dm->ds_pac, QStringLiteral("mae_pac"));
        ClinicData::openPatients(*dm);
        QTest::keyClicks(name, QStringLiteral(" Jr"));
        QCOMPARE(dm->cds_pac->state(), ClientDataSet::State::Edit);
        QCOMPARE(name->text(), QStringLiteral("Maria da Silva Jr"));
        QTest::keyClicks(mother, QStringLiteral("Rita"));
        QCOMPARE(name->text(), QStringLiteral("Maria da Silva Jr"));
        dm->cds_pac->moveTo(1);
        QCOMPARE(dm->cds_pac->changeCount(), 1);
        QCOMPARE(name->text(), QStringLiteral("Ana Souza"));
        dm->cds_pac->moveTo(0);
        QCOMPARE(dm->cds_pac->value("nome_pac").toString(), QStringLiteral("Maria da Silva Jr"));
        QCOMPARE(dm->cds_pac->value("mae_pac").toString(), QStringLiteral("Rita"));
    }

    void typingIntoAnEmptyListStartsANewRow()
    {
        DbEdit *name = editOn(dm->ds_pac, QStringLiteral("nome_pac"));
        dm->cds_pac->open(); // the placeholder statement finds nobody
        QTest::keyClicks(name, QStringLiteral("Joao"));
        QCOMPARE(dm->cds_pac->state(), ClientDataSet::State::Insert);
        QCOMPARE(name->text(), QStringLiteral("Joao"));
        dm->cds_pac->post();
        QCOMPARE(dm->cds_pac->changeCount(), 1);
        QCOMPARE(dm->cds_pac->value("nome_pac").toString(), QStringLiteral("Joao"));
    }

    void takesNoMoreThanTheFieldSize()
    {
        DbEdit *job = editOn(dm->ds_pac, QStringLiteral("profissao")); // 20 here, 30 in the table
        ClinicData::openPatients(*dm);
        QCOMPARE(job->maxLength(), 20);
        QTest::keyClicks(job, QStringLiteral("Professora de ensino medio"));
        dm->cds_pac->post();
        QCOMPARE(dm->cds_pac->value("profissao").toString(),
                 QStringLiteral("Professora de ensino"));
    }

    void masksShapeWhatIsStored_data()
    {
        QTest::addColumn<QString>("chain");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");
        QTest::newRow("patient mobile keeps literals") << "pac"
                                                       << "cel_pac"
                                                       << "31912345678"
                                                       << "(31)91234-5678"
                                                       << "(31)91234-5678";
        QTest::newRow("professional mobile stores digits") << "prof"
                                                           << "tel_cel_prof"
                                                           << "31912345678"
                                                           << "(31)91234-5678"
                                                           << "31912345678";
    }
    void masksShapeWhatIsStored()
    {
        QFETCH(QString, chain);
        QFETCH(QString, field);
        QFETCH(QString, digits);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        ClientDataSet *ds = dm->clientDataSet(QStringLiteral("cds_") + chain);
        DbEdit *edit = editOn(dm->dataSource(QStringLiteral("ds_") + chain), field);
        ClinicData::openPatients(*dm);
        ds->open();
        ds->moveTo(1); // no phone yet
        QVERIFY2(!edit->inputMask().isEmpty(), "the field's mask is applied");
        edit->setCursorPosition(0);
        QTest::keyClicks(edit, digits);
        QCOMPARE(edit->displayText(), shown);
        ds->post();
        QCOMPARE(ds->value(field).toString(), stored);
        QCOMPARE(edit->displayText(), shown);
    }

    void storedMaskedValuesShowInTheMask()
    {
        DbEdit *patient = editOn(dm->ds_pac, QStringLiteral("cel_pac"));
        DbEdit *professional = editOn(dm->ds_prof, QStringLiteral("tel_cel_prof"));
        ClinicData::openPatients(*dm);
        dm->cds_prof->open();
        QCOMPARE(patient->displayText(), QStringLiteral("(31)98765-4321"));
        QCOMPARE(professional->displayText(), QStringLiteral("(31)99999-0000"));
    }

    void aBadDateIsRefusedAndTheRowStaysOpen()
    {
        ScriptedDialogs dialogs;
        DbEdit *born = editOn(dm->ds_pac, QStringLiteral("nascimento"));
        ClinicData::openPatients(*dm);
        retype(born, QStringLiteral("31/02/2000"));
        try {
            dm->cds_pac->post();
            QFAIL("a post with a date that does not exist must fail");
        } catch (const DatabaseError &e) {
            QCOMPARE(e.message(), QStringLiteral("'31/02/2000' is not a valid date"));
        }
        QCOMPARE(dm->cds_pac->state(), ClientDataSet::State::Edit);
        QCOMPARE(born->text(), QStringLiteral("31/02/2000"));

        QTest::keyClick(born, Qt::Key_Return);
        QCOMPARE(dialogs.texts(), {QStringLiteral("'31/02/2000' is not a valid date.")});
        QCOMPARE(dm->cds_pac->state(), ClientDataSet::State::Edit);

        retype(born, QStringLiteral("28/02/2000"));
        QTest::keyClick(born, Qt::Key_Return);
        QCOMPARE(dm->cds_pac->value("nascimento").toDate(), QDate(2000, 2, 28));
        dm->cds_pac->post();
        QCOMPARE(dm->cds_pac->changeCount(), 1);
    }

    void escapeGoesBackToTheFieldsValue()
    {
        DbEdit *name = editOn(dm->ds_pac, QStringLiteral("nome_pac"));
        ClinicData::openPatients(*dm);
        retype(name, QStringLiteral("Outra"));
        QTest::keyClick(name, Qt::Key_Escape);
        QCOMPARE(name->text(), QStringLiteral("Maria da Silva"));
        dm->cds_pac->post();
        QCOMPARE(dm->cds_pac->changeCount(), 0);
    }
};

QTEST_MAIN(TestDbEdit)
#include "tst_dbedit.moc"

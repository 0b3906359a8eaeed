/*
 * Drives the price-table lookup screen through its widgets on a freshly seeded database, then
 * checks what the grid and its datasets hold. Before every test, init reseeds three insurers and
 * eight priced procedures, builds the ScriptedDialogs, the Tdm and the screen, and enters the
 * screen. Cleanup tears these down in reverse order. The helpers choose, load and filter act as a
 * user would: they pick a combo item, click the load button and type into the name filter. shown
 * and competenceShown read back what is on screen, and filterExpression checks PriceTableFilter's
 * text-to-SQL mapping directly, without the screen.
 */
#include "dbgrid.h"
#include "dblookupcombobox.h"
#include "pricetablefilter.h"
#include "pricetablescreen.h"
#include "scripteddialogs.h"
#include "testdatabase.h"

#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// The price-table lookup on the real database: insurer, competence, table and name filter.
class TestPriceTableScreen : public QObject
{
    Q_OBJECT
    std::unique_ptr<Tdm> dm;
    // The screen is built on *dm, so it must be destroyed before dm, which is why cleanup resets
    // it first.
    std::unique_ptr<PriceTableScreen> screen;
    // Tests read its shown list to prove whether any message appeared during the steps they drive.
    std::unique_ptr<ScriptedDialogs> dialogs;

    // Picks an item the way a user's pick is reported: it finds the item by its visible text and
    // emits activated with that index, so whatever is connected to activated runs as on a real
    // choice. A missing box or text fails through QVERIFY2, which returns from this helper only;
    // the failure is still recorded for the running test.
    void choose(const char *boxName, const QString &text)
    {
        auto *box = screen->findChild<DbLookupComboBox *>(QLatin1String(boxName));
        QVERIFY2(box, boxName);
        // findText gives -1 when no item has exactly this text, for example a competence date the
        // chosen insurer lacks.
        const int index = box->findText(text);
        QVERIFY2(index >= 0, qPrintable(text));
        emit box->activated(index);
    }

    // Button2 is the load button the tests call Busca Tabela; a mouse click fires it through its
    // normal clicked path.
    void load() { QTest::mouseClick(screen->findChild<QPushButton *>("Button2"), Qt::LeftButton); }

    void filter(const QString &text)
    {
        auto *edit = screen->findChild<QLineEdit *>("ed_fil_tab");
        edit->setFocus();
        // Selecting everything first makes the first typed character replace the old filter, so
        // each call sets the whole filter instead of appending to it.
        edit->selectAll();
        // An empty text types nothing, so Delete removes the selected old filter instead.
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        // One key at a time: keyClicks takes ASCII only.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    // The procedure names the grid shows.
    QStringList shown() const
    {
        // Reads the grid's own model, so the names come out in the order the grid shows them and
        // after its filtering.
        const QAbstractItemModel *model = screen->findChild<DbGrid *>("dbg_tabela")->model();
        QStringList names;
        // Column 2 carries nome_proced, as the expected names throughout the tests show.
        for (int row = 0; row < model->rowCount(); ++row)
            names << model->index(row, 2).data().toString();
        return names;
    }

    QString competenceShown() const
    {
        // The competence box's text is a dd/MM/yyyy date, or empty when the insurer has no table.
        return screen->findChild<DbLookupComboBox *>("dbl_conv_comp")->text();
    }

private slots:
    // Particular gets a consultation at 2020-01-01 plus five procedures at 2021-01-01, Unimed BH a
    // consultation at 2019-07-01 and at 2021-01-01, and Sem Tabela nothing. The mixed case,
    // accents and apostrophe in the names feed the filter tests; 1234.5, 0.1 and 123456789012.25
    // feed the display tests.
    void init()
    {
        TestDatabase::reset();
        TestDatabase::run(QStringLiteral(
            "insert into c_convenio (id_convenio, nome_convenio) values "
            "(1, 'Particular'), (2, 'Unimed BH'), (3, 'Sem Tabela');\n"
            "insert into proced_tab (convenio_id, compet_proced, nome_proced, valor_proced, "
            "vl_prof) values "
            "(1, '2020-01-01', 'CONSULTA OFTALMOLOGICA', 200, 120),"
            "(1, '2021-01-01', 'CONSULTA OFTALMOLOGICA', 250, 150),"
            "(1, '2021-01-01', 'FACECTOMIA COM IMPLANTE DE LIO', 1234.5, 0.1),"
            "(1, '2021-01-01', 'CIRURGIA DE CATARATA CONGÊNITA', 5000, 2500),"
            "(1, '2021-01-01', 'extração de catarata', 4000, 123456789012.25),"
            "(1, '2021-01-01', 'EXAME DE FUNDO D''OLHO', 80, 48),"
            "(2, '2019-07-01', 'CONSULTA OFTALMOLOGICA', 150, 90),"
            "(2, '2021-01-01', 'CONSULTA OFTALMOLOGICA', 160, 96);"));
        // Created before the screen and destroyed after it.
        dialogs = std::make_unique<ScriptedDialogs>();
        dm = TestDatabase::makeDm();
        screen = std::make_unique<PriceTableScreen>(*dm);
        screen->resize(1284, 741);
        screen->show();
        // Tests call enter again later to check what a second entry keeps.
        screen->enter();
    }

    // Reverse of init: the screen goes before the dm it was built on, and dialogs go last.
    void cleanup()
    {
        screen.reset();
        dm.reset();
        dialogs.reset();
    }

    // Each row pairs typed text with the exact SQL condition expected: the text is uppercased,
    // each apostrophe doubled so the literal stays closed, blanks kept, and % and _ passed on,
    // then wrapped between % signs in a like. For example "d'olho" gives '%D''OLHO%'.
    void filterExpression_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expression");
        QTest::newRow("letters to capitals") << "cat"
                                             << "( upper(nome_proced) like '%CAT%')";
        QTest::newRow("apostrophe doubled") << "d'olho"
                                            << "( upper(nome_proced) like '%D''OLHO%')";
        QTest::newRow("blanks kept") << " Cat "
                                     << "( upper(nome_proced) like '% CAT %')";
        QTest::newRow("accented letters to capitals too") << "ção"
                                                          << "( upper(nome_proced) like '%ÇÃO%')";
        QTest::newRow("wildcards pass unchanged") << "5%_x"
                                                  << "( upper(nome_proced) like '%5%_X%')";
    }
    void filterExpression()
    {
        QFETCH(QString, text);
        QFETCH(QString, expression);
        // Calls the static mapping directly, so no screen state takes part.
        QCOMPARE(PriceTableFilter::expression(text), expression);
    }

    // A load with no insurer picked must still open cds_tabela, leave it empty and raise no
    // message.
    void buscaBeforeAnyInsurerIsChosenLoadsNothingAndSaysNothing()
    {
        load();
        QVERIFY(dm->cds_tabela->isActive());
        QCOMPARE(shown(), QStringList());
        QVERIFY(dialogs->shown.isEmpty());
    }

    // Choosing an insurer shows its latest table's competence, unless the date chosen
    // before is one of its competences; Busca Tabela loads the one shown.
    void theLatestCompetenceIsShownAndLoaded_data()
    {
        QTest::addColumn<QString>("before");     // insurer chosen first, if any
        QTest::addColumn<QString>("beforeDate"); // and the date chosen then
        QTest::addColumn<QString>("insurer");
        QTest::addColumn<QString>("competence");
        QTest::addColumn<double>("price"); // of the consultation
        QTest::newRow("no date chosen before") << ""
                                               << ""
                                               << "Particular"
                                               << "01/01/2021" << 250.0;
        // Traced with the seeded rows: Unimed BH's 01/07/2019 is not a Particular competence, so
        // Particular falls back to its latest, 01/01/2021, where the consultation costs 250.
        // Particular's 01/01/2020 is missing from Unimed BH, which then shows 01/01/2021 at 160.
        QTest::newRow("the date chosen before is not among its competences")
            << "Unimed BH"
            << "01/07/2019"
            << "Particular"
            << "01/01/2021" << 250.0;
        QTest::newRow("an older date chosen, another insurer lacks it") << "Particular"
                                                                        << "01/01/2020"
                                                                        << "Unimed BH"
                                                                        << "01/01/2021" << 160.0;
    }
    void theLatestCompetenceIsShownAndLoaded()
    {
        QFETCH(QString, before);
        QFETCH(QString, beforeDate);
        QFETCH(QString, insurer);
        QFETCH(QString, competence);
        QFETCH(double, price);
        // Without an earlier insurer the date box has never been set, so the first row checks the
        // plain latest-competence case.
        if (!before.isEmpty()) {
            choose("dbl_convenio", before);
            choose("dbl_conv_comp", beforeDate);
        }
        choose("dbl_convenio", insurer);
        // The competence must appear as soon as the insurer is chosen, before any load.
        QCOMPARE(competenceShown(), competence);
        load();
        // Grid row and cds_tabela record share the index, so moving there lets value read the
        // consultation's row.
        const int row = shown().indexOf(QStringLiteral("CONSULTA OFTALMOLOGICA"));
        QVERIFY(row >= 0);
        dm->cds_tabela->moveTo(row);
        QCOMPARE(dm->cds_tabela->value("valor_proced").toDouble(), price);
        // Parses the expected dd/MM/yyyy text, proving the load used the date shown and not
        // another competence.
        QCOMPARE(dm->cds_tabela->value("compet_proced").toDate(),
                 QDate::fromString(competence, QStringLiteral("dd/MM/yyyy")));
    }

    // Unimed BH also has 2021-01-01, so the date chosen under Particular stays, and a load gives
    // Unimed's 160 rather than Particular's 250. Sem Tabela has no competence at all, so the box
    // empties and a load shows no rows.
    void aChosenDateStaysWhileTheNewInsurerHasIt()
    {
        choose("dbl_convenio", QStringLiteral("Particular"));
        choose("dbl_conv_comp", QStringLiteral("01/01/2021"));
        choose("dbl_convenio", QStringLiteral("Unimed BH"));
        QCOMPARE(competenceShown(), QStringLiteral("01/01/2021"));
        // cds_tab is already on that competence straight after the insurer change, before any
        // load.
        QCOMPARE(dm->cds_tab->value("compet_proced").toDate(), QDate(2021, 1, 1));
        load();
        QCOMPARE(dm->cds_tabela->value("valor_proced").toDouble(), 160.0);
        choose("dbl_convenio", QStringLiteral("Sem Tabela"));
        QCOMPARE(competenceShown(), QString());
        load();
        QCOMPARE(shown(), QStringList());
    }

    // Each row gives filter text and the names expected to remain, in grid order. "cat" keeps both
    // cataract procedures whatever their case. The accent rows expect a match typed with or
    // without the accent and in either case, for example "extracao" still finds "extração de
    // catarata".
    void filterByName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("any case") << "cat"
                                  << QStringList{"CIRURGIA DE CATARATA CONGÊNITA",
                                                 "extração de catarata"};
        QTest::newRow("apostrophe as a character") << "d'o" << QStringList{"EXAME DE FUNDO D'OLHO"};
        QTest::newRow("inside a word") << "Lio" << QStringList{"FACECTOMIA COM IMPLANTE DE LIO"};
        QTest::newRow("nothing matches") << "xyz" << QStringList();
        QTest::newRow("accent typed as stored")
            << "congênita" << QStringList{"CIRURGIA DE CATARATA CONGÊNITA"};
        QTest::newRow("accent left out")
            << "congenita" << QStringList{"CIRURGIA DE CATARATA CONGÊNITA"};
        QTest::newRow("capitals for an accented small letter")
            << "EXTRAÇÃO" << QStringList{"extração de catarata"};
        QTest::newRow("no accents for an accented small letter")
            << "extracao" << QStringList{"extração de catarata"};
    }
    void filterByName()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        choose("dbl_convenio", QStringLiteral("Particular"));
        choose("dbl_conv_comp", QStringLiteral("01/01/2021"));
        load();
        // Five is Particular's 2021-01-01 rows; its 2020 consultation belongs to the other
        // competence.
        QCOMPARE(shown().size(), 5);
        filter(text);
        QCOMPARE(shown(), names);
        // Clearing the filter must bring all five rows back.
        filter(QString());
        QCOMPARE(shown().size(), 5);
        // No message may appear at any step, including the row where nothing matches.
        QVERIFY(dialogs->shown.isEmpty());
    }

    // The filter is typed while no table is loaded, and it must still limit the rows the later
    // load brings in.
    void aFilterTypedBeforeBuscaAppliesToTheTableItLoads()
    {
        filter(QStringLiteral("cat"));
        choose("dbl_convenio", QStringLiteral("Particular"));
        choose("dbl_conv_comp", QStringLiteral("01/01/2021"));
        load();
        QCOMPARE(shown(), (QStringList{"CIRURGIA DE CATARATA CONGÊNITA", "extração de catarata"}));
    }

    void reenteringKeepsTheInsurerTheTableAndTheFilter()
    {
        choose("dbl_convenio", QStringLiteral("Unimed BH"));
        choose("dbl_conv_comp", QStringLiteral("01/01/2021"));
        load();
        filter(QStringLiteral("consulta"));
        // Meanwhile a new insurer now comes first in the list.
        TestDatabase::run(QStringLiteral(
            "insert into c_convenio (id_convenio, nome_convenio) values (4, 'Amil')"));
        screen->enter();
        // The insurer list is reread with four records, yet it stays on id 2, Unimed BH, instead
        // of moving to the new first entry.
        QCOMPARE(dm->cds_lista_conv->recordCount(), 4);
        QCOMPARE(dm->cds_lista_conv->value("id_convenio").toInt(), 2);
        QCOMPARE(screen->findChild<DbLookupComboBox *>("dbl_convenio")->text(),
                 QStringLiteral("Unimed BH"));
        QCOMPARE(screen->findChild<QLineEdit *>("ed_fil_tab")->text(), QStringLiteral("consulta"));
        // The kept filter text still limits the grid, so only the consultation remains.
        QCOMPARE(shown(), QStringList{"CONSULTA OFTALMOLOGICA"});
        load();
        // Loading again uses the kept insurer and competence: Unimed BH's 2021 consultation at
        // 160.
        QCOMPARE(dm->cds_tabela->value("valor_proced").toDouble(), 160.0);
    }

    // By the expected texts, column 3 shows valor_proced, 11 shows vl_prof and 8 shows
    // compet_proced. Values use a decimal comma with no thousands separator and no trailing zeros:
    // 1234.5 gives "1234,5", 0.1 gives "0,1" and 123456789012.25 keeps all fifteen digits.
    void valuesAndDatesShowAsTheWorkstationWritesThem_data()
    {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::newRow("decimal comma, no thousands separator")
            << "FACECTOMIA COM IMPLANTE DE LIO" << 3 << "1234,5";
        QTest::newRow("whole number") << "CIRURGIA DE CATARATA CONGÊNITA" << 3 << "5000";
        QTest::newRow("below one") << "FACECTOMIA COM IMPLANTE DE LIO" << 11 << "0,1";
        QTest::newRow("15 significant digits") << "extração de catarata" << 11 << "123456789012,25";
        QTest::newRow("competence in the short date form")
            << "CONSULTA OFTALMOLOGICA" << 8 << "01/01/2021";
    }
    void valuesAndDatesShowAsTheWorkstationWritesThem()
    {
        QFETCH(QString, procedure);
        QFETCH(int, column);
        QFETCH(QString, text);
        choose("dbl_convenio", QStringLiteral("Particular"));
        choose("dbl_conv_comp", QStringLiteral("01/01/2021"));
        load();
        const int row = shown().indexOf(procedure);
        QVERIFY(row >= 0);
        // Compares the display data with a string variant, so the cell must hold exactly this
        // text.
        QCOMPARE(screen->findChild<DbGrid *>("dbg_tabela")->model()->index(row, column).data(),
                 QVariant(text));
    }

    // A digit, Return and Ctrl+Delete are sent to the focused grid. None may open a message, leave
    // a pending change or an edit, or remove any of the five rows.
    void theGridWritesNothing()
    {
        choose("dbl_convenio", QStringLiteral("Particular"));
        choose("dbl_conv_comp", QStringLiteral("01/01/2021"));
        load();
        auto *grid = screen->findChild<DbGrid *>("dbg_tabela");
        grid->setFocus();
        QTest::keyClicks(grid, QStringLiteral("9"));
        QTest::keyClick(grid, Qt::Key_Return);
        QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
        QVERIFY(dialogs->shown.isEmpty());
        QCOMPARE(dm->cds_tabela->changeCount(), 0);
        QVERIFY(!dm->cds_tabela->isEditing());
        QCOMPARE(shown().size(), 5);
    }
};

// QTEST_MAIN builds main around the test class; the moc include is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_MAIN(TestPriceTableScreen)
#include "tst_pricetablescreen.moc"

/*
 * End-to-end checks of the insurer registry screen against a freshly reset database, driven by
 * clicking buttons and typing into fields found by object name. Before each test, init builds a
 * new Tdm data module, an InsurerScreen on it and a ScriptedDialogs object whose recorded message
 * boxes the tests assert on. The tests cover saving a new insurer and choosing it on
 * PatientScreen, Cancelar after Novo or Editar, and two workstations editing the same insurer
 * through separate data modules.
 */
#include "dbgrid.h"
#include "dblookupcombobox.h"
#include "dbtext.h"
#include "insurerscreen.h"
#include "patientscreen.h"
#include "screeninput.h"
#include "scripteddialogs.h"
#include "testdatabase.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// The insurer registry on the real database, and what the patient screen offers from it.
class TestInsurerScreen : public QObject
{
    Q_OBJECT
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<InsurerScreen> screen;
    std::unique_ptr<ScriptedDialogs> dialogs;

    // Reports whether Salva can be pressed, which the tests read as insert or edit mode being
    // active; findChild must find the button, or the call dereferences null.
    bool saveEnabled() const
    {
        return screen->findChild<QPushButton *>("bt_salva_convenio")->isEnabled();
    }

private slots:
    void init()
    {
        TestDatabase::reset();
        // Two insurers with ids 1 and 2 and one patient are seeded, so the tests expect the next
        // insurer added to get id 3.
        TestDatabase::run(QStringLiteral(
            "insert into c_convenio (id_convenio, nome_convenio, tabela_convenio) values "
            "(1, 'Unimed', 22), (2, 'Particular', 1);\n"
            "insert into c_paciente (Id_paciente, nome_pac) values (1, 'Maria Aparecida');"));
        dialogs = std::make_unique<ScriptedDialogs>();
        dm = TestDatabase::makeDm();
        screen = std::make_unique<InsurerScreen>(*dm);
        screen->resize(1284, 741);
        screen->show();
        screen->enter();
    }

    void cleanup()
    {
        // Teardown runs in reverse of init: the screen goes before the data module it was built
        // on, and the dialogs last.
        screen.reset();
        dm.reset();
        dialogs.reset();
    }

    void aNewInsurerShowsItsIdAtOnceAndThePatientScreenStoresIt()
    {
        // Salva starts disabled, Novo enables it, and a save that shows no dialog disables it
        // again.
        QVERIFY(!saveEnabled());
        click(screen.get(), "bt_novo_conv");
        QVERIFY(saveEnabled());
        type(screen.get(), "dbe_nome_convenio", QStringLiteral("Amil"));
        type(screen.get(), "dbe_tabela_convenio", QStringLiteral("50"));
        click(screen.get(), "bt_salva_convenio");
        QVERIFY(!saveEnabled());
        QVERIFY(dialogs->shown.isEmpty());
        const QString id =
            TestDatabase::scalar("select id_convenio from c_convenio where nome_convenio='Amil'");
        QCOMPARE(id, QStringLiteral("3"));
        QCOMPARE(screen->findChild<DbText *>("dbt_id_convenio")->text(), id);
        auto *grid = screen->findChild<DbGrid *>("DBGrid2");
        // The grid row at the dataset's current record must show the new id as well, with no
        // reload step in the test.
        QCOMPARE(grid->model()->index(dm->cds_convenio->recNo(), 0).data().toString(), id);
        // It can be corrected and saved again at once.
        click(screen.get(), "bt_editar_conv");
        type(screen.get(), "dbe_tabela_convenio", QStringLiteral("51"));
        click(screen.get(), "bt_salva_convenio");
        QVERIFY(dialogs->shown.isEmpty());
        QCOMPARE(TestDatabase::scalar("select tabela_convenio from c_convenio where id_convenio=3"),
                 QStringLiteral("51"));

        // The patient screen offers it at once, and choosing it stores its id.
        PatientScreen patients(*dm);
        patients.show();
        type(&patients, "ed_busca_pac", QStringLiteral("Maria"));
        click(&patients, "bt_busca_pac");
        click(&patients, "bt_editar_pac");
        auto *box = patients.findChild<DbLookupComboBox *>("dbl_convenio_pac");
        const int amil = box->findText(QStringLiteral("Amil"));
        QVERIFY(amil >= 0);
        // Emitting activated with Amil's index acts as the user's choice in the lookup list, and
        // the save must turn that choice into the insurer id.
        emit box->activated(amil);
        click(&patients, "bt_salva_pac");
        QCOMPARE(TestDatabase::scalar("select convenio from c_paciente where Id_paciente=1"), id);
    }

    void cancel_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("rows");
        // Rows is the record count of cds_convenio after Cancelar: the two seeded insurers, plus
        // the new record when a name was typed after Novo, because that change is left pending
        // instead of being dropped.
        QTest::newRow("new, nothing typed: dropped") << "bt_novo_conv"
                                                     << "" << 2;
        QTest::newRow("edit, nothing typed: restored") << "bt_editar_conv"
                                                       << "" << 2;
        QTest::newRow("new with a name: kept pending") << "bt_novo_conv"
                                                       << "Amil" << 3;
        QTest::newRow("edit with a name: kept pending") << "bt_editar_conv"
                                                        << "Amil" << 2;
    }
    void cancel()
    {
        QFETCH(QString, button);
        QFETCH(QString, typed);
        QFETCH(int, rows);
        click(screen.get(), qPrintable(button));
        if (!typed.isEmpty())
            type(screen.get(), "dbe_nome_convenio", typed);
        click(screen.get(), "bt_cancel_convenio");
        QCOMPARE(dm->cds_convenio->recordCount(), rows);
        QVERIFY2(saveEnabled(), "Cancelar leaves Salva as it was");
        if (typed.isEmpty()) {
            QVERIFY(dialogs->shown.isEmpty());
            QCOMPARE(dm->cds_convenio->changeCount(), 0);
            return;
        }
        // When a name was typed, Cancelar ends in the dataset refusing to refresh while updates
        // are pending, shown as a dialog. The typed name stays in the current record, so a later
        // Salva writes exactly one Amil row.
        QCOMPARE(dialogs->texts(),
                 QStringList{"cds_convenio: Must apply updates before refreshing data."});
        QCOMPARE(dm->cds_convenio->value("nome_convenio").toString(), typed);
        click(screen.get(), "bt_salva_convenio");
        QCOMPARE(TestDatabase::scalar("select count(*) from c_convenio where nome_convenio='Amil'"),
                 QStringLiteral("1"));
    }

    void anotherWorkstationsChangeIsNotOverwrittenAndTheUserIsTold()
    {
        auto other = TestDatabase::makeDm();
        InsurerScreen otherScreen(*other);
        otherScreen.show();
        otherScreen.enter();
        dm->cds_convenio->moveTo(1); // Unimed
        other->cds_convenio->moveTo(1);

        click(screen.get(), "bt_editar_conv");
        type(screen.get(), "dbe_nome_convenio", QStringLiteral("Unimed BH"));
        click(screen.get(), "bt_salva_convenio");
        QVERIFY(dialogs->shown.isEmpty());

        // The second workstation still holds the name it read before the first one saved, so its
        // save must be refused instead of overwriting Unimed BH.
        click(&otherScreen, "bt_editar_conv");
        type(&otherScreen, "dbe_nome_convenio", QStringLiteral("Unimed Contagem"));
        type(&otherScreen, "dbe_tabela_convenio", QStringLiteral("99"));
        click(&otherScreen, "bt_salva_convenio");
        QCOMPARE(dialogs->shown.size(), 1);
        const QString told = dialogs->shown[0].text;
        // The message must name the insurer and its id, list the typed values under readable
        // labels, contain no raw field name and tell the user to click Salva.
        QVERIFY2(told.startsWith(
                     QStringLiteral("Convenio \"Unimed Contagem\" (ID do Convenio: 1) nao foi "
                                    "salvo: o cadastro foi alterado")) &&
                     told.contains(QStringLiteral("Nome do Convenio: Unimed Contagem")) &&
                     told.contains(QStringLiteral("Tabela do Convenio: 99")) &&
                     !told.contains(QStringLiteral("_convenio:")) &&
                     told.contains(QStringLiteral("clique em Salva.")),
                 qPrintable(told));
        QCOMPARE(TestDatabase::scalar("select nome_convenio from c_convenio where id_convenio=1"),
                 QStringLiteral("Unimed BH"));
        // The list was read again: it shows what the database holds, nothing stays pending.
        QCOMPARE(other->cds_convenio->changeCount(), 0);
        QCOMPARE(
            other->cds_convenio->displayTextAt(1, other->cds_convenio->fieldIndex("nome_convenio")),
            QStringLiteral("Unimed BH"));
    }
};

// QTEST_MAIN creates the application object that the widgets need.
QTEST_MAIN(TestInsurerScreen)
#include "tst_insurerscreen.moc"

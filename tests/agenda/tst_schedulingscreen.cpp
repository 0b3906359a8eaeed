/*
 * Qt Test cases for the scheduling screen. The shared test database is seeded once with two
 * patients, and each test gets a fresh data module, screen and scripted dialogs. The helpers find
 * child controls by object name, type a number and click the search button, and read back the four
 * display texts. The data-driven cases check where each control sits and its text and spoken text,
 * that the number field takes digits only, and what a search shows or reports for a found,
 * missing, zero, empty or oversized number.
 */
#include "dbtext.h"
#include "patientlookup.h"
#include "placedcontrol.h"
#include "schedulingscreen.h"
#include "screeninput.h"
#include "scripteddialogs.h"
#include "testdatabase.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// The scheduling screen looks a patient up by number and shows four of its fields.
class TestSchedulingScreen : public QObject
{
    Q_OBJECT
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<SchedulingScreen> screen;
    // Created first in init and reset last in cleanup, so it exists for the whole life of the
    // screen and the data module.
    std::unique_ptr<ScriptedDialogs> dialogs;

    template <typename T> T *find(const QString &name) { return control<T>(screen.get(), name); }
    QStringList shownData()
    {
        return shownTexts(screen.get(), {"DBText1", "DBText2", "DBText3", "DBText4"});
    }
    // The field is retyped rather than appended to, so each search sends only the given number and
    // never text left from an earlier search.
    void search(const QString &number)
    {
        retype(find<QLineEdit>("ed_busca_dados_agend"), number);
        QTest::mouseClick(find<QPushButton>("bt_dados_agend"), Qt::LeftButton);
    }

private slots:
    void initTestCase()
    {
        // The reset and seeding run only once per run, so every test sees the same two patients.
        // Patient 8 has a null birth date, mother and CPF, and these show as empty texts.
        TestDatabase::reset();
        TestDatabase::run(QStringLiteral(
            "insert into c_paciente (Id_paciente, nome_pac, nascimento, mae_pac, cpf) values "
            "(7, 'MARIA DAS DORES', '1950-03-21', 'JOSEFA DAS DORES', '123.456.789-09'),"
            "(8, 'JOAO SEM MAE', NULL, NULL, NULL)"));
    }
    void init()
    {
        dialogs = std::make_unique<ScriptedDialogs>();
        dm = TestDatabase::makeDm();
        screen = std::make_unique<SchedulingScreen>(*dm);
    }
    void cleanup()
    {
        // The screen was built over *dm, so it is destroyed before the data module, which is the
        // reverse of the construction order in init.
        screen.reset();
        dm.reset();
        dialogs.reset();
    }

    void controlsAreWhereTheScreenPlacesThem_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry"); // empty size: a label sized to its text
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("Label78") << "Label78" << QRect(11, 17, 0, 0)
                                 << "Numero do paciente a ser agendado: "
                                 << "Numero do paciente a ser agendado: ";
        QTest::newRow("ed_busca_dados_agend")
            << "ed_busca_dados_agend" << QRect(226, 14, 64, 21) << "0"
            << "Numero do paciente a ser agendado: ";
        QTest::newRow("bt_dados_agend")
            << "bt_dados_agend" << QRect(296, 13, 100, 25) << "Busaca dados"
            << "Busaca dados";
        QTest::newRow("DBText1") << "DBText1" << QRect(106, 49, 290, 17) << ""
                                 << "Nome do paciente";
        QTest::newRow("DBText2") << "DBText2" << QRect(106, 69, 290, 17) << ""
                                 << "Nascimento";
        QTest::newRow("DBText3") << "DBText3" << QRect(106, 89, 290, 17) << ""
                                 << "Nome da mae";
        QTest::newRow("DBText4") << "DBText4" << QRect(106, 110, 290, 17) << ""
                                 << "CPF";
    }
    void controlsAreWhereTheScreenPlacesThem()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QFETCH(QString, spoken);
        // Compares the control's geometry, its visible text and its spoken text with the row's
        // values.
        PlacedControl::check(find<QWidget>(name), geometry, text, spoken, 11);
    }

    void numberFieldTakesDigitsOnlyRightAligned()
    {
        auto *edit = find<QLineEdit>("ed_busca_dados_agend");
        // Alignment is tested as a flag because other alignment bits may be set alongside it.
        QVERIFY(edit->alignment() & Qt::AlignRight);
        // Selecting first makes the typed keys replace the initial "0". Of "1a2 -3", the letter,
        // the space and the minus are all dropped, which leaves "123", so a sign is refused as
        // well.
        edit->selectAll();
        QTest::keyClicks(edit, "1a2 -3");
        QCOMPARE(edit->text(), QStringLiteral("123"));
    }

    // The field left with a patient shown, then a new search.
    void searchShowsThePatientOfTheNumber_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("messages");
        // Four empty texts, one for each DBText control: what the screen shows when no patient is
        // found.
        const QStringList empty{"", "", "", ""};
        QTest::newRow("a patient")
            << "7"
            << QStringList{"MARIA DAS DORES",
                           QLocale().toString(QDate(1950, 3, 21), QLocale::ShortFormat),
                           "JOSEFA DAS DORES", "123.456.789-09"}
            << QStringList{};
        // The leading zeros still find patient 8, and the patient's null fields show as empty
        // texts.
        QTest::newRow("leading zeros")
            << "0008" << QStringList{"JOAO SEM MAE", "", "", ""} << QStringList{};
        QTest::newRow("no such patient") << "999" << empty << QStringList{};
        QTest::newRow("zero") << "0" << empty << QStringList{};
        QTest::newRow("empty field") << "" << empty << QStringList{"Digite o numero do paciente."};
        // The number is larger than the lookup number can hold, so it is reported as invalid and
        // not searched for.
        QTest::newRow("more than a number holds")
            << "99999999999" << empty << QStringList{"Numero de paciente invalido: 99999999999."};
    }
    void searchShowsThePatientOfTheNumber()
    {
        QFETCH(QString, number);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, messages);
        // These lambdas let checkPatientLookUp drive the screen and inspect the query parameter
        // and the dataset state without knowing the screen's controls. "8" and "JOAO SEM MAE" are
        // the patient it shows before the new search.
        const PatientLookUp lookUp{
            [this](const QString &typed) { search(typed); }, [this] { return shownData(); },
            [this] { return dm->sq_agend->param(QStringLiteral("id_pac_agend")); },
            [this] { return dm->cds_agend->isActive(); }};
        checkPatientLookUp(lookUp, *dialogs, QStringLiteral("8"), QStringLiteral("JOAO SEM MAE"),
                           number, shown, messages);
        // After the search the field still holds exactly what was typed, leading zeros and
        // rejected input included.
        QCOMPARE(find<QLineEdit>("ed_busca_dados_agend")->text(), number);
    }
};

QTEST_MAIN(TestSchedulingScreen)
#include "tst_schedulingscreen.moc"

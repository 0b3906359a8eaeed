// "Gera genda" as the user meets it: the question before a large generation, what a stop
// half-way says, and input made during a run.
#include "agendascreen.h"
#include "dblookupcombobox.h"
#include "radiogroup.h"
#include "screeninput.h"
#include "scripteddialogs.h"
#include "testdatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

Q_DECLARE_METATYPE(ScriptedDialogs::Answer)

namespace {

QString count(const QString &condition = QStringLiteral("1"))
{
    return TestDatabase::scalar(QStringLiteral("select count(*) from agenda where ") + condition);
}

// A click as the window system delivers it: queued, not sent at once.
void postClick(QWidget *widget)
{
    const QPointF at = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(at);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(
            widget,
            new QMouseEvent(type, at, global, Qt::LeftButton,
                            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                            Qt::NoModifier));
}

void postKey(QWidget *widget, Qt::Key key)
{
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        QCoreApplication::postEvent(widget, new QKeyEvent(type, key, Qt::NoModifier));
}

} // namespace

class TestGenerationScreen : public QObject
{
    Q_OBJECT
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<AgendaScreen> screen;
    std::unique_ptr<ScriptedDialogs> dialogs;

    template <typename T> T *find(const char *name) { return control<T>(screen.get(), name); }
    void choose(const char *name, const QString &text) { ::choose(screen.get(), name, text); }
    // Weekdays from `first` to `last`, every `interval` minutes from 8 to 18, lunch 12 to 13.
    void fill(QDate first, QDate last, const QString &interval)
    {
        choose("dbl_prof_cria_ag", "ANA");
        find<QDateEdit>("dtp_ini_ag")->setDate(first);
        find<QDateEdit>("dtp_fim_ag")->setDate(last);
        for (const char *day : {"chb_seg", "chb_ter", "chb_qua", "chb_qui", "chb_sex"})
            find<QCheckBox>(day)->click();
        choose("cb_hr_ini_agenda", "8");
        choose("cb_hr_fim_agenda", "18");
        auto *group = find<RadioGroup>("rg_int_age");
        group->button(group->items().indexOf(interval))->click();
        choose("cb_alm_ini", "12:00");
        choose("cb_alm_fim", "13:00");
        dialogs->clear();
    }
    void generate() { find<QPushButton>("bt_gera_agenda")->click(); }

private slots:
    void initTestCase()
    {
        TestDatabase::reset();
        dm = TestDatabase::makeDm();
    }

    void init()
    {
        TestDatabase::run("drop trigger if exists recusa;\ndrop trigger if exists recusa_almoco;\n"
                          "truncate table agenda;\ntruncate table c_prof;\n"
                          "insert into c_prof (id_prof,nome_prof) values (1,'ANA')");
        dialogs = std::make_unique<ScriptedDialogs>();
        screen = std::make_unique<AgendaScreen>(*dm);
        screen->show();
        screen->enter();
    }

    void cleanup()
    {
        screen.reset();
        dialogs.reset();
        TestDatabase::run("drop trigger if exists recusa;\ndrop trigger if exists recusa_almoco");
    }

    void aLargeGenerationIsConfirmedFirst_data()
    {
        QTest::addColumn<QDate>("last");
        QTest::addColumn<ScriptedDialogs::Answer>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<int>("written");
        // 601 slots a day at one minute: 33 weekdays are 19,833, 34 are 20,434
        QTest::newRow("up to 20,000 asks nothing")
            << QDate(2024, 4, 17) << ScriptedDialogs::Answer::No << QString() << 33 * 541;
        QTest::newRow("more, answered no")
            << QDate(2024, 4, 18) << ScriptedDialogs::Answer::No
            << "Serao gerados 20434 horarios de 04/03/2024 a 18/04/2024. Continuar?" << 0;
        QTest::newRow("more, answered yes")
            << QDate(2024, 4, 18) << ScriptedDialogs::Answer::Yes
            << "Serao gerados 20434 horarios de 04/03/2024 a 18/04/2024. Continuar?" << 34 * 541;
    }
    void aLargeGenerationIsConfirmedFirst()
    {
        QFETCH(QDate, last);
        QFETCH(ScriptedDialogs::Answer, answer);
        QFETCH(QString, question);
        QFETCH(int, written);
        fill(QDate(2024, 3, 4), last, "1");
        find<QListWidget>("ListBox1")->addItem("linha anterior");
        dialogs->answers = {answer};
        generate();
        if (question.isEmpty()) {
            QVERIFY(dialogs->shown.isEmpty());
        } else {
            QCOMPARE(dialogs->shown.first().text, question);
            QCOMPARE(dialogs->shown.first().kind, ScriptedDialogs::Shown::Ask);
            QCOMPARE(dialogs->shown.first().buttons, Dialogs::Buttons::YesNo);
        }
        QCOMPARE(count(), QString::number(written)); // lunch removed: 541 a day stay
        QCOMPARE(find<QListWidget>("ListBox1")->count(), written ? written / 541 * 601 : 1);
    }

    void aStoppedGenerationSaysWhichDaysAreCompleteAndARerunCompletesIt_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<int>("listed");
        const QString refused = QStringLiteral(
            "create trigger %1 before %2 on agenda for each row if %3 then signal sqlstate "
            "'45000' set message_text = 'horario recusado'; end if");
        const QString rerun =
            QStringLiteral(" Gere a mesma agenda de novo para completar o restante.");
        QTest::newRow("on the first day")
            << refused.arg("recusa", "insert", "new.hora_agenda = '09:00:00'")
            << "A geracao da agenda parou antes do fim. Nenhum dia ficou completo." + rerun << 5;
        QTest::newRow("on the fourth day")
            << refused.arg("recusa", "insert",
                           "new.data_agenda = '2024-03-07' and new.hora_agenda = '09:00:00'")
            << "A geracao da agenda parou antes do fim. Dias completos: de 04/03/2024 a "
               "06/03/2024. O intervalo de almoco ainda nao foi retirado." +
                   rerun
            << 3 * 41 + 5;
        QTest::newRow("at the lunch removal")
            << refused.arg("recusa_almoco", "delete", "1")
            << "A geracao da agenda parou antes do fim. Os horarios de todos os dias foram "
               "gerados, mas o intervalo de almoco nao foi retirado." +
                   rerun
            << 5 * 41;
    }
    void aStoppedGenerationSaysWhichDaysAreCompleteAndARerunCompletesIt()
    {
        QFETCH(QString, trigger);
        QFETCH(QString, notice);
        QFETCH(int, listed);
        TestDatabase::run(trigger);
        fill(QDate(2024, 3, 4), QDate(2024, 3, 8), "15");
        generate();
        QCOMPARE(dialogs->texts(), QStringList{"horario recusado.\n" + notice});
        QCOMPARE(dialogs->shown.first().kind, ScriptedDialogs::Shown::Error);
        QCOMPARE(find<QListWidget>("ListBox1")->count(), listed);

        TestDatabase::run("drop trigger if exists recusa;\ndrop trigger if exists recusa_almoco");
        dialogs->clear();
        generate();
        QCOMPARE(dialogs->texts(), QStringList());
        QCOMPARE(count(), QString::number(5 * (41 - 4)));
        QCOMPARE(count("hora_agenda >= '12:00:00' and hora_agenda < '13:00:00'"), "0");
    }

    void inputDuringARunIsDiscarded()
    {
        fill(QDate(2024, 3, 4), QDate(2024, 3, 29), "15"); // 820 slots, a progress bar
        QCheckBox *sunday = find<QCheckBox>("chb_dom");
        QPushButton *button = find<QPushButton>("bt_gera_agenda");
        // Clicks and keys arriving while the first batch is written.
        QTimer::singleShot(0, screen.get(), [&] {
            postClick(sunday);
            postClick(button);
            button->setFocus();
            postKey(button, Qt::Key_Space);
        });
        generate();
        QCoreApplication::processEvents();
        QVERIFY(!sunday->isChecked());
        QCOMPARE(dialogs->texts(), QStringList());
        QCOMPARE(find<QListWidget>("ListBox1")->count(), 20 * 41);
        QCOMPARE(count(), QString::number(20 * 37));
        // and once it has ended, the screen listens again
        postClick(sunday);
        QCoreApplication::processEvents();
        QVERIFY(sunday->isChecked());
    }

    void aMessageBoxOpenedDuringARunStillTakesInput()
    {
        fill(QDate(2024, 3, 4), QDate(2024, 3, 29), "15");
        QDialog box(screen.get());
        box.setModal(true);
        auto *ok = new QPushButton(QStringLiteral("OK"), &box);
        bool answered = false;
        connect(ok, &QPushButton::clicked, &box, [&] { answered = true; });
        QTimer::singleShot(0, screen.get(), [&] {
            box.show();
            postClick(ok);
        });
        generate();
        QVERIFY(answered);
        QCOMPARE(count(), QString::number(20 * 37));
    }
};

QTEST_MAIN(TestGenerationScreen)
#include "tst_generationscreen.moc"

/*
 * Checks the text binding shared by DbEdit, DbMemo and DbComboBox on the same field. make builds
 * one of them over mae_pac and returns it with the widget that takes its keys. Each row types
 * "Rita" into an opened patient row, optionally presses Escape, posts, and checks what was stored
 * and how many changes were logged.
 */
#include "clinicdata.h"
#include "dbcombobox.h"
#include "dbedit.h"
#include "dbmemo.h"

#include <QLineEdit>
#include <QTest>

// The binding the field edit, drop-down and memo share: typing starts editing, the text
// still pending is written when the row is posted, Esc drops it.
class TestFieldBinder : public QObject
{
    Q_OBJECT
    std::unique_ptr<Tdm> dm;

    // The control, and the widget that takes its keys.
    std::pair<std::unique_ptr<QWidget>, QWidget *> make(const QString &kind)
    {
        // All three kinds bind to mae_pac, which is empty on the first patient, so "Rita" is the
        // only text written.
        const QString field = QStringLiteral("mae_pac");
        if (kind == QLatin1String("edit")) {
            auto edit = std::make_unique<DbEdit>();
            edit->setDataSource(dm->ds_pac);
            edit->setDataField(field);
            QWidget *keys = edit.get();
            return {std::move(edit), keys};
        }
        if (kind == QLatin1String("memo")) {
            auto memo = std::make_unique<DbMemo>();
            memo->setDataSource(dm->ds_pac);
            memo->setDataField(field);
            QWidget *keys = memo.get();
            return {std::move(memo), keys};
        }
        // Any kind other than "edit" or "memo" builds a DbComboBox. Its typed keys go to its line
        // edit, not to the box itself.
        auto box = std::make_unique<DbComboBox>();
        box->setDataSource(dm->ds_pac);
        box->setDataField(field);
        QWidget *keys = box->lineEdit();
        return {std::move(box), keys};
    }

private slots:
    void init()
    {
        ClinicData::seed();
        dm = TestDatabase::makeDm();
    }
    void cleanup() { dm.reset(); }

    void pendingTextIsWrittenOnPostOrDroppedByEscape_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("escape");
        QTest::addColumn<QString>("stored");
        QTest::newRow("edit, posted") << "edit" << false << "Rita";
        QTest::newRow("edit, escape") << "edit" << true << "";
        QTest::newRow("memo, posted") << "memo" << false << "Rita";
        QTest::newRow("memo, escape") << "memo" << true << "";
        QTest::newRow("drop-down, posted") << "dropdown" << false << "Rita";
    }
    void pendingTextIsWrittenOnPostOrDroppedByEscape()
    {
        QFETCH(QString, kind);
        QFETCH(bool, escape);
        QFETCH(QString, stored);
        // control owns the widget until the end of the test, and keys only points at the widget
        // that takes the keys.
        auto [control, keys] = make(kind);
        ClinicData::openPatients(*dm);
        QVERIFY(dm->cds_pac->value("mae_pac").toString().isEmpty());
        QTest::keyClicks(keys, QStringLiteral("Rita"));
        // The first key already starts an Edit, before anything is posted.
        QCOMPARE(dm->cds_pac->state(), ClientDataSet::State::Edit);
        if (escape)
            QTest::keyClick(keys, Qt::Key_Escape);
        dm->cds_pac->post();
        QCOMPARE(dm->cds_pac->value("mae_pac").toString(), stored);
        // After Escape the post writes nothing, so the field stays empty and the change log stays
        // at zero.
        QCOMPARE(dm->cds_pac->changeCount(), stored.isEmpty() ? 0 : 1);
    }
};

QTEST_MAIN(TestFieldBinder)
#include "tst_fieldbinder.moc"

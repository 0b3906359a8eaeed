/*
 * Exercises DbLookupComboBox, a drop-down that shows one field of a list dataset and writes the
 * matching key field, together with DbComboBox for the size of the list. pick simulates a user's
 * choice, and rowsInView measures how many rows the open list shows. The tests bind the box to a
 * data field, to a plain key field or to no field, and check the shown text, the key written, the
 * current record of the list dataset, the picked signal, the behaviour when a dataset is closed or
 * reopened, and the dialog shown when a choice cannot be written.
 */
#include "clinicdata.h"
#include "dbcombobox.h"
#include "dblookupcombobox.h"
#include "screeninput.h"
#include "scripteddialogs.h"

#include <QAbstractItemView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

// What the box does when the user picks a row from its drop-down.
void pick(DbLookupComboBox *box, int index)
{
    // setCurrentIndex alone does not emit activated, because Qt emits that signal only for user
    // choices, so the signal is emitted here by hand.
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// Rows wholly in view when the box's list is open at its top.
int rowsInView(QComboBox *box)
{
    box->showPopup();
    QAbstractItemView *view = box->view();
    // Returns -1 if the list is not visible within the wait, and that value fails any row-count
    // comparison.
    if (!QTest::qWaitFor([view] { return view->isVisible(); }))
        return -1;
    view->scrollToTop();
    const int height = view->viewport()->height();
    int whole = 0;
    for (int row = 0; row < box->count(); ++row) {
        // A row counts only if its whole rectangle lies inside the viewport. A row cut off at the
        // bottom is not counted.
        const QRect cell = view->visualRect(box->model()->index(row, 0));
        if (cell.top() >= 0 && cell.bottom() < height)
            ++whole;
    }
    return whole;
}

} // namespace

class TestDbLookupComboBox : public QObject
{
    Q_OBJECT
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<DbLookupComboBox> box;

    // The patient's insurer field, chosen from the insurers' names.
    void bindToTheInsurers()
    {
        // The box shows the row's "conv" field. A pick writes the chosen insurer's id_convenio
        // into "convenio" and its name into "conv".
        box->setDataSource(dm->ds_pac);
        box->setDataField(QStringLiteral("conv"));
        box->setListSource(dm->ds_convenio);
        box->setKeyField(QStringLiteral("id_convenio"));
        box->setListField(QStringLiteral("nome_convenio"));
    }

private slots:
    void init()
    {
        ClinicData::seed();
        dm = TestDatabase::makeDm();
        box = std::make_unique<DbLookupComboBox>();
    }
    void cleanup()
    {
        box.reset();
        dm.reset();
    }

    // Styles such as Fusion open a non-editable box as a menu of every item.
    void dropDownsOpenWithAtMostTenRows_data()
    {
        QTest::addColumn<bool>("lookup");
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("scrolls");
        // Ten rows is the most the box shows at once: 25 items show 10 rows and a scroll bar, and
        // 4 items show all 4 with no scroll bar.
        QTest::newRow("lookup list, 25 items") << true << 25 << 10 << true;
        QTest::newRow("lookup list, 4 items") << true << 4 << 4 << false;
        QTest::newRow("field drop-down, 25 items") << false << 25 << 10 << true;
    }
    void dropDownsOpenWithAtMostTenRows()
    {
        QFETCH(bool, lookup);
        QFETCH(int, items);
        QFETCH(int, rows);
        QFETCH(bool, scrolls);
        std::unique_ptr<QComboBox> dropDown;
        if (lookup)
            dropDown = std::make_unique<DbLookupComboBox>();
        else
            dropDown = std::make_unique<DbComboBox>();
        for (int i = 0; i < items; ++i)
            dropDown->addItem(QStringLiteral("Profissional %1").arg(i));
        dropDown->show();
        QCOMPARE(rowsInView(dropDown.get()), rows);
        QCOMPARE(dropDown->view()->verticalScrollBar()->isVisible(), scrolls);
        dropDown->hidePopup();
    }

    void boundLookupFieldShowsTheRowsInsurerAndWritesItsKey()
    {
        bindToTheInsurers();
        QSignalSpy picked(box.get(), &DbLookupComboBox::picked);
        dm->cds_convenio->open();
        ClinicData::openPatients(*dm);
        QCOMPARE(items(box.get()), (QStringList{"Amil", "Bradesco Saude", "Unimed"}));
        QCOMPARE(box->text(), QStringLiteral("Unimed"));
        // The shown insurer also moves the list dataset to that insurer's row, here row 2.
        QCOMPARE(dm->cds_convenio->recNo(), 2);

        // A row with no insurer shows no selection and a null key.
        dm->cds_pac->moveTo(1); // no insurer
        QCOMPARE(box->currentIndex(), -1);
        QVERIFY(box->keyValue().isNull());

        // Picking starts an Edit on the patient row, fills both fields, moves the list to row 1
        // and emits picked once.
        pick(box.get(), 1);
        QCOMPARE(picked.count(), 1);
        QCOMPARE(dm->cds_pac->state(), ClientDataSet::State::Edit);
        QCOMPARE(dm->cds_pac->value("convenio").toInt(), 2);
        QCOMPARE(dm->cds_pac->value("conv").toString(), QStringLiteral("Bradesco Saude"));
        QCOMPARE(dm->cds_convenio->recNo(), 1);
        dm->cds_pac->post();
        QCOMPARE(dm->cds_pac->changeCount(), 1);
        QCOMPARE(box->text(), QStringLiteral("Bradesco Saude"));
    }

    void plainKeyFieldTakesTheChosenKey()
    {
        TestDatabase::run(QStringLiteral("insert into c_profissao values (1, 'Medico', 'CRM'), "
                                         "(2, 'Enfermeiro', 'COREN')"));
        box->setListSource(dm->ds_profissao);
        box->setKeyField(QStringLiteral("id_profissao"));
        box->setListField(QStringLiteral("nome_profissao"));
        box->setDataSource(dm->ds_prof);
        box->setDataField(QStringLiteral("profissao_prof"));
        dm->cds_profissao->open();
        dm->cds_prof->open();
        QCOMPARE(box->currentIndex(), -1);
        // The key field here is the bound field itself, so picking writes the chosen id 1 straight
        // into profissao_prof.
        pick(box.get(), 1); // Medico, after Enfermeiro
        QCOMPARE(dm->cds_prof->value("profissao_prof").toInt(), 1);
        QCOMPARE(dm->cds_profissao->recNo(), 1);
        // The next professional has no profession, so the box clears. The list dataset keeps its
        // record from the last pick.
        dm->cds_prof->next();
        QCOMPARE(box->currentIndex(), -1);
        QCOMPARE(dm->cds_profissao->recNo(), 1);
    }

    // With no data source the box starts with nothing chosen and leaves the list at row 0. A pick
    // moves the list to the chosen row, and keyValue returns that row's id_prof.
    void withoutAFieldItStartsEmptyAndMovesTheList()
    {
        box->setListSource(dm->ds_log);
        box->setKeyField(QStringLiteral("id_prof"));
        box->setListField(QStringLiteral("nome_prof"));
        box->setDropDownRows(10);
        QSignalSpy picked(box.get(), &DbLookupComboBox::picked);
        dm->cds_log->open();
        QCOMPARE(items(box.get()), (QStringList{"Ana Prado", "Beatriz Reis", "Carlos Melo"}));
        QCOMPARE(box->currentIndex(), -1);
        QVERIFY(box->keyValue().isNull());
        QCOMPARE(dm->cds_log->recNo(), 0);
        QCOMPARE(box->maxVisibleItems(), 10);

        pick(box.get(), 2);
        QCOMPARE(picked.count(), 1);
        QCOMPARE(dm->cds_log->recNo(), 2);
        QCOMPARE(dm->cds_log->value("nome_prof").toString(), QStringLiteral("Carlos Melo"));
        QCOMPARE(box->keyValue().toInt(), 2);
    }

    void aReopenedListFindsTheChosenKeyAgain()
    {
        box->setListSource(dm->ds_log);
        box->setKeyField(QStringLiteral("id_prof"));
        box->setListField(QStringLiteral("nome_prof"));
        dm->cds_log->open();
        pick(box.get(), 1);
        // Closing the list empties the box. On reopening it selects the item with the key chosen
        // before and moves the list to that row.
        dm->cds_log->close();
        QCOMPARE(box->count(), 0);
        dm->cds_log->open();
        QCOMPARE(box->text(), QStringLiteral("Beatriz Reis"));
        QCOMPARE(dm->cds_log->recNo(), 1);

        // A null key clears the choice, and a reopened list then stays at row 0 with nothing
        // selected.
        box->setKeyValue(QVariant());
        QCOMPARE(box->currentIndex(), -1);
        dm->cds_log->close();
        dm->cds_log->open();
        QCOMPARE(box->currentIndex(), -1);
        QCOMPARE(dm->cds_log->recNo(), 0);
    }

    // cds_pac is never opened here, so writing the pick fails. The dataset's error is shown as a
    // dialog, picked is not emitted and the box goes back to no selection.
    void choosingWhileTheBoundListIsClosedIsReported()
    {
        ScriptedDialogs dialogs;
        bindToTheInsurers();
        QSignalSpy picked(box.get(), &DbLookupComboBox::picked);
        dm->cds_convenio->open();
        pick(box.get(), 0);
        QCOMPARE(dialogs.texts(),
                 {QStringLiteral("cds_pac: Cannot perform this operation on a closed dataset.")});
        QCOMPARE(picked.count(), 0);
        QCOMPARE(box->currentIndex(), -1);
    }
};

QTEST_MAIN(TestDbLookupComboBox)
#include "tst_dblookupcombobox.moc"

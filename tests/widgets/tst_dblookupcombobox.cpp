#include "clinicdata.h"
#include "dblookupcombobox.h"
#include "scripteddialogs.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// What the box does when the user picks a row from its drop-down.
void pick(DbLookupComboBox *box, int index)
{
    box->setCurrentIndex(index);
    emit box->activated(index);
}

QStringList items(const QComboBox *box)
{
    QStringList all;
    for (int i = 0; i < box->count(); ++i)
        all << box->itemText(i);
    return all;
}

} // namespace

class TestDbLookupComboBox : public QObject
{
    Q_OBJECT
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<DbLookupComboBox> box;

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

    void boundLookupFieldShowsTheRowsInsurerAndWritesItsKey()
    {
        box->setDataSource(dm->ds_pac);
        box->setDataField(QStringLiteral("conv"));
        box->setListSource(dm->ds_convenio);
        box->setKeyField(QStringLiteral("id_convenio"));
        box->setListField(QStringLiteral("nome_convenio"));
        QSignalSpy picked(box.get(), &DbLookupComboBox::picked);
        dm->cds_convenio->open();
        ClinicData::openPatients(*dm);
        QCOMPARE(items(box.get()), (QStringList{"Amil", "Bradesco Saude", "Unimed"}));
        QCOMPARE(box->text(), QStringLiteral("Unimed"));
        QCOMPARE(dm->cds_convenio->recNo(), 2);

        dm->cds_pac->moveTo(1); // no insurer
        QCOMPARE(box->currentIndex(), -1);
        QVERIFY(box->keyValue().isNull());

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
        pick(box.get(), 1); // Medico, after Enfermeiro
        QCOMPARE(dm->cds_prof->value("profissao_prof").toInt(), 1);
        QCOMPARE(dm->cds_profissao->recNo(), 1);
        dm->cds_prof->next();
        QCOMPARE(box->currentIndex(), -1);
        QCOMPARE(dm->cds_profissao->recNo(), 1);
    }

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
        dm->cds_log->close();
        QCOMPARE(box->count(), 0);
        dm->cds_log->open();
        QCOMPARE(box->text(), QStringLiteral("Beatriz Reis"));
        QCOMPARE(dm->cds_log->recNo(), 1);

        box->setKeyValue(QVariant());
        QCOMPARE(box->currentIndex(), -1);
        dm->cds_log->close();
        dm->cds_log->open();
        QCOMPARE(box->currentIndex(), -1);
        QCOMPARE(dm->cds_log->recNo(), 0);
    }

    void choosingWhileTheBoundListIsClosedIsReported()
    {
        ScriptedDialogs dialogs;
        box->setDataSource(dm->ds_pac);
        box->setDataField(QStringLiteral("conv"));
        box->setListSource(dm->ds_convenio);
        box->setKeyField(QStringLiteral("id_convenio"));
        box->setListField(QStringLiteral("nome_convenio"));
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

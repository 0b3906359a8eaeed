/*
 * Exercises the data-bound widgets against the patient dataset that each test seeds and reopens. A
 * text label and a memo follow the current row. A combo box writes a fixed item or typed text
 * back. The navigator enables its buttons by dataset state and asks before it deletes. An image
 * box scales pictures and pastes into a blob field, and a radio group starts with nothing
 * selected. Each test builds its widget, binds the data source and field in either order, then
 * opens the patients so the first row shows.
 */
#include "accessibility.h"
#include "clinicdata.h"
#include "dbcombobox.h"
#include "dbimage.h"
#include "dbmemo.h"
#include "dbnavigator.h"
#include "dbtext.h"
#include "radiogroup.h"
#include "scripteddialogs.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

class TestFieldControls : public QObject
{
    Q_OBJECT
    std::unique_ptr<Tdm> dm;

private slots:
    // Set once for the whole run, before any test builds a widget.
    void initTestCase() { qputenv("TOLVANA_A11Y_IDS", "1"); }
    // Reseeds the clinic data before every test, so each test sees the same rows in the same
    // order, and builds a fresh data module over them.
    void init()
    {
        ClinicData::seed();
        dm = TestDatabase::makeDm();
    }
    // Releases the data module so the next init starts from a new one on freshly seeded data.
    void cleanup() { dm.reset(); }

    void fieldLabelShowsTheCurrentRow()
    {
        DbText label;
        label.setDataField(QStringLiteral("nascimento"));
        label.setDataSource(dm->ds_pac);
        // Until the patients are opened, the bound label has no row to show.
        QVERIFY(label.text().isEmpty());
        ClinicData::openPatients(*dm);
        QCOMPARE(label.text(), QStringLiteral("04/03/1950"));
        // The second patient's date is null, so the label must blank rather than keep the first
        // row's text.
        dm->cds_pac->next();
        QVERIFY2(label.text().isEmpty(), "a null date shows nothing");
    }

    void fieldLabelOffersItsValueToScreenReaders()
    {
        QWidget screen;
        auto *caption = new QLabel(QStringLiteral("Nascimento:"), &screen);
        auto *label = new DbText(&screen);
        label->setObjectName(QStringLiteral("dbt_nascimento"));
        label->setDataField(QStringLiteral("nascimento"));
        label->setDataSource(dm->ds_pac);
        // The caption's text becomes the accessible Name, and exposeObjectNames puts each object
        // name in its Description, as the comparisons below check.
        Accessibility::setCaption(label, caption);
        Accessibility::exposeObjectNames(&screen);
        ClinicData::openPatients(*dm);
        QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(label);
        QVERIFY(reader);
        QCOMPARE(reader->text(QAccessible::Name), QStringLiteral("Nascimento:"));
        QCOMPARE(reader->text(QAccessible::Value), QStringLiteral("04/03/1950"));
        QCOMPARE(reader->text(QAccessible::Description), QStringLiteral("dbt_nascimento"));
        // The text interface must agree with Value and shrink to zero characters when the row
        // changes.
        QAccessibleTextInterface *text = reader->textInterface();
        QVERIFY(text);
        QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("04/03/1950"));
        dm->cds_pac->next();
        QCOMPARE(reader->text(QAccessible::Value), QString());
        QCOMPARE(text->characterCount(), 0);
    }

    // item is the combo index to pick, or -1 to type instead; stored is what the field holds after
    // post. Index 0 is the empty entry, which stores a null QVariant rather than an empty string.
    void dropDownStoresAFixedItemOrTypedText_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("fixed item") << 2 << QString() << QVariant(QStringLiteral("CASADO"));
        QTest::newRow("typed text")
            << -1 << QStringLiteral("VIUVO") << QVariant(QStringLiteral("VIUVO"));
        QTest::newRow("empty item") << 0 << QString() << QVariant();
    }
    void dropDownStoresAFixedItemOrTypedText()
    {
        QFETCH(int, item);
        QFETCH(QString, typed);
        QFETCH(QVariant, stored);
        // Every patient starts as OUTRO, so the box opens on a value that is neither the empty
        // item nor the one picked, and any change is visible.
        TestDatabase::run(QStringLiteral("update c_paciente set estado_civil = 'OUTRO'"));
        DbComboBox box;
        box.addItems({QString(), "SOLTEIRO", "CASADO", "OUTRO"});
        box.setDataSource(dm->ds_pac);
        box.setDataField(QStringLiteral("estado_civil"));
        ClinicData::openPatients(*dm);
        QCOMPARE(box.currentText(), QStringLiteral("OUTRO"));
        if (item >= 0) {
            // setCurrentIndex does not emit activated, which a combo box emits only on a user's
            // choice, so the test emits it to reach the write-back path.
            box.setCurrentIndex(item);
            emit box.activated(item);
        } else {
            // Selecting all first makes the typed text replace OUTRO instead of being added to it.
            box.lineEdit()->selectAll();
            QTest::keyClicks(box.lineEdit(), typed);
        }
        // Either way the dataset must have entered Edit by itself, before post is called.
        QCOMPARE(dm->cds_pac->state(), ClientDataSet::State::Edit);
        dm->cds_pac->post();
        QCOMPARE(dm->cds_pac->value("estado_civil"), stored);
        QCOMPARE(dm->cds_pac->changeCount(), 1);
    }

    void dataTextTypingStartsAnEdit()
    {
        DbMemo memo;
        memo.setDataSource(dm->ds_pac);
        memo.setDataField(QStringLiteral("mae_pac"));
        ClinicData::openPatients(*dm);
        QVERIFY(memo.toPlainText().isEmpty());
        // Typing alone, with no explicit edit call, must put the dataset in Edit.
        QTest::keyClicks(&memo, QStringLiteral("Rita"));
        QCOMPARE(dm->cds_pac->state(), ClientDataSet::State::Edit);
        // Moving to the next row posts the pending edit, which counts as one change; back on the
        // first row, the memo reads it back.
        dm->cds_pac->next();
        QCOMPARE(dm->cds_pac->changeCount(), 1);
        dm->cds_pac->first();
        QCOMPARE(memo.toPlainText(), QStringLiteral("Rita"));
    }

    void navigatorButtonsFollowTheState()
    {
        // The queued answers go to the two delete questions in turn: Cancel keeps the record, Ok
        // deletes it.
        ScriptedDialogs dialogs;
        DbNavigator navigator;
        navigator.setDataSource(dm->ds_pac);
        const auto enabled = [&](DbNavigator::Button b) {
            return navigator.button(b)->isEnabled();
        };
        // With no open dataset, even Next and Insert are off.
        QVERIFY(!enabled(DbNavigator::Next));
        QVERIFY(!enabled(DbNavigator::Insert));
        ClinicData::openPatients(*dm);
        QVERIFY(!enabled(DbNavigator::First));
        QVERIFY(enabled(DbNavigator::Next));
        QVERIFY(!enabled(DbNavigator::Post));
        navigator.button(DbNavigator::Last)->click();
        // Last on three rows gives recNo 2, so recNo counts from zero.
        QCOMPARE(dm->cds_pac->recNo(), 2);
        QVERIFY(!enabled(DbNavigator::Last));
        navigator.button(DbNavigator::Edit)->click();
        QVERIFY(enabled(DbNavigator::Post));
        QVERIFY(!enabled(DbNavigator::Edit));
        navigator.button(DbNavigator::Cancel)->click();

        dialogs.answers << Dialogs::Answer::Cancel << Dialogs::Answer::Ok;
        navigator.button(DbNavigator::Delete)->click();
        QCOMPARE(dm->cds_pac->recordCount(), 3);
        navigator.button(DbNavigator::Delete)->click();
        QCOMPARE(dm->cds_pac->recordCount(), 2);
        // Both clicks asked the same question, and the button's accessible name is its Portuguese
        // caption.
        QCOMPARE(dialogs.texts(), QStringList(2, QStringLiteral("Delete record?")));
        QCOMPARE(navigator.button(DbNavigator::Delete)->accessibleName(),
                 QStringLiteral("Excluir"));
    }

    void imageBoxKeepsThePicturesProportions()
    {
        DbImage box;
        box.setFrameShape(QFrame::NoFrame);
        // A 200x100 picture in this 100x100 box scales to 100x50 and is centred vertically,
        // (100-50)/2 = 25 from the top; NoFrame keeps a frame from shifting that rect.
        box.resize(100, 100);
        QImage wide(200, 100, QImage::Format_RGB32);
        wide.fill(Qt::red);
        box.setImage(wide);
        QCOMPARE(box.pictureRect(), QRect(0, 25, 100, 50));
        // The centre pixel lies inside the scaled picture, so it must be painted red.
        QCOMPARE(box.grab().toImage().pixelColor(50, 50), QColor(Qt::red));
    }

    void boundImageBoxPastesIntoTheBlobField()
    {
        DbImage box;
        box.setDataSource(dm->ds_pac);
        box.setDataField(QStringLiteral("foto_pac"));
        ClinicData::openPatients(*dm);
        QVERIFY(box.image().isNull());
        QImage photo(40, 30, QImage::Format_RGB32);
        photo.fill(Qt::blue);
        // Ctrl+V on the bound box takes the clipboard image and puts the dataset in Edit; after
        // post, the blob field decodes to a picture of the same size.
        QApplication::clipboard()->setImage(photo);
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(dm->cds_pac->state(), ClientDataSet::State::Edit);
        QCOMPARE(box.image().size(), QSize(40, 30));
        dm->cds_pac->post();
        QCOMPARE(QImage::fromData(dm->cds_pac->value("foto_pac").toByteArray()).size(),
                 QSize(40, 30));
    }

    void radioGroupStartsWithNothingSelected()
    {
        RadioGroup group;
        group.setTitle(QStringLiteral("Intervalo entre procedimentos ( em minutos ):"));
        group.setColumns(8);
        group.setItems({"1", "5", "10", "15", "20", "30", "60", "120"});
        QSignalSpy clicks(&group, &RadioGroup::clicked);
        // No item is checked until one is clicked or set.
        QCOMPARE(group.itemIndex(), -1);
        group.button(3)->click();
        QCOMPARE(group.itemIndex(), 3);
        QCOMPARE(group.itemText(), QStringLiteral("15"));
        QCOMPARE(clicks.count(), 1);
        // Setting the index by code, including -1 to clear it, does not emit clicked, so the count
        // stays at one.
        group.setItemIndex(-1);
        QCOMPARE(group.itemIndex(), -1);
        group.setItemIndex(7);
        QCOMPARE(group.itemText(), QStringLiteral("120"));
        QCOMPARE(clicks.count(), 1);
    }

    void captionsNameTheControlsAndSystemNamesAreExposed()
    {
        QWidget screen;
        screen.setObjectName(QStringLiteral("pn_pac"));
        auto *caption = new QLabel(QStringLiteral("Nome:"), &screen);
        auto *name = new QLineEdit(&screen);
        name->setObjectName(QStringLiteral("dbe_nome_pac"));
        // setCaption also makes the label the control's buddy, and exposeObjectNames fills the
        // parent screen's description as well as its children's.
        Accessibility::setCaption(name, caption);
        QCOMPARE(name->accessibleName(), QStringLiteral("Nome:"));
        QCOMPARE(caption->buddy(), name);
        Accessibility::exposeObjectNames(&screen);
        QCOMPARE(name->accessibleDescription(), QStringLiteral("dbe_nome_pac"));
        QCOMPARE(screen.accessibleDescription(), QStringLiteral("pn_pac"));
    }
};

QTEST_MAIN(TestFieldControls)
#include "tst_fieldcontrols.moc"

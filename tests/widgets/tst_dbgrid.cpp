/*
 * Exercises DbGrid, a table view bound to a dataset through a data source, with named columns and
 * titles. Each test starts from a shown grid over the seeded patients with five columns titled by
 * their field names. It then drives the grid with clicks, keys and cell editors, or changes the
 * dataset directly, and checks the model, the current cell, the signals and the dialogs that
 * ScriptedDialogs captures. Cell edits commit through the delegate from the event queue, so
 * several tests process events before they check.
 */
#include "clinicdata.h"
#include "datasetmodel.h"
#include "dbgrid.h"
#include "screeninput.h"
#include "scripteddialogs.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

class TestDbGrid : public QObject
{
    Q_OBJECT
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<DbGrid> grid;

    // Forwards to the shared helper that clicks the cell at this row and column of the grid.
    void clickCell(int row, int column) { ::clickCell(grid.get(), row, column); }
    // Types into a cell's in-place editor and presses Enter.
    void typeIntoCell(int row, int column, const QString &text)
    {
        // The click makes the row current before the editor opens, so the typed value lands on
        // that row.
        clickCell(row, column);
        grid->edit(grid->model()->index(row, column));
        auto *editor = grid->viewport()->findChild<QLineEdit *>();
        QVERIFY2(editor, "the cell opens an editor");
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the delegate commits from the event queue
    }
    // Reads a cell through the model's display role, which is the text the grid shows.
    QString cell(int row, int column) const
    {
        return grid->model()->index(row, column).data().toString();
    }

private slots:
    void init()
    {
        ClinicData::seed();
        dm = TestDatabase::makeDm();
        // The grid is shown and the test waits until it is exposed, so mouse clicks and painting
        // reach real geometry. The patients open only after that.
        grid = std::make_unique<DbGrid>();
        grid->setObjectName(QStringLiteral("dbg_pac"));
        grid->setDataSource(dm->ds_pac);
        for (const char *field : {"Id_paciente", "nome_pac", "nascimento", "mae_pac", "cpf"})
            grid->addColumn(QLatin1String(field), QLatin1String(field));
        grid->resize(1200, 300);
        grid->show();
        QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
        ClinicData::openPatients(*dm);
    }
    void cleanup()
    {
        grid.reset();
        dm.reset();
    }

    // Three seeded rows and five columns. Every title starts bold, and setTitleBold changes the
    // font that the header reports for one column only. Closing the dataset leaves the model with
    // no rows.
    void showsTheListedFieldsUnderTheirTitles()
    {
        const QAbstractItemModel *model = grid->model();
        QCOMPARE(model->rowCount(), 3);
        QCOMPARE(model->columnCount(), 5);
        QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("nascimento"));
        QCOMPARE(cell(1, 1), QStringLiteral("Ana Souza"));
        QCOMPARE(cell(0, 2), QStringLiteral("04/03/1950"));
        for (int column = 0; column < 5; ++column)
            QVERIFY2(grid->titleFont(column).bold(), "every title starts bold");
        grid->setTitleBold(1, false);
        QVERIFY(!model->headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
        QVERIFY(model->headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
        dm->cds_pac->close();
        QCOMPARE(model->rowCount(), 0);
    }

    // A column added without a title shows the staff's words for its field.
    void aColumnWithoutTitleShowsItsFieldsWords()
    {
        // An empty title makes the header show the field's label instead of its name. columnField
        // still returns the field.
        const int column = grid->addColumn(QStringLiteral("mae_pac"), QString());
        QCOMPARE(grid->model()->headerData(column, Qt::Horizontal).toString(),
                 QStringLiteral("Nome da mae"));
        QCOMPARE(grid->columnField(column), QStringLiteral("mae_pac"));
    }

    void aTitleClickIsSignalledAndSortsNothing()
    {
        QSignalSpy clicks(grid.get(), &DbGrid::titleClick);
        QHeaderView *header = grid->horizontalHeader();
        // The click lands 5 pixels inside the left edge of column 3's title, halfway down the
        // header.
        const QPoint title(header->sectionViewportPosition(3) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.at(0).at(0).toInt(), 3);
        // The first row is unchanged, so clicking a title only signals and does not sort.
        QCOMPARE(cell(0, 1), QStringLiteral("Maria da Silva"));
    }

    // The current index and the dataset's record number follow each other both ways: moving the
    // dataset moves the selection, and a click or the Down key moves the dataset. Reopening the
    // dataset puts the selection back on row 0.
    void theSelectedCellFollowsTheDatasetAndAClickMovesIt()
    {
        QCOMPARE(grid->currentIndex().row(), 0);
        dm->cds_pac->moveTo(2);
        QCOMPARE(grid->currentIndex().row(), 2);
        clickCell(1, 3);
        QCOMPARE(dm->cds_pac->recNo(), 1);
        QCOMPARE(grid->currentIndex(), grid->model()->index(1, 3));
        QTest::keyClick(grid.get(), Qt::Key_Down);
        QCOMPARE(dm->cds_pac->recNo(), 2);
        dm->cds_pac->close();
        ClinicData::openPatients(*dm);
        QCOMPARE(grid->currentIndex().row(), 0);
    }

    // The arrows move inside, Enter on a row is a double-click, and Tab leaves the grid,
    // from a cell being edited too (the cell is stored, no other cell opens).
    void keysMoveInsideEnterActsTabLeaves()
    {
        // Enter on a row emits dblClick. tabKeyNavigation is off, so Tab is not used to move
        // between cells.
        QSignalSpy doubleClicks(grid.get(), &DbGrid::dblClick);
        clickCell(1, 3);
        QTest::keyClick(grid.get(), Qt::Key_Down);
        QCOMPARE(dm->cds_pac->recNo(), 2);
        QTest::keyClick(grid.get(), Qt::Key_Return);
        QCOMPARE(doubleClicks.size(), 1);
        QVERIFY(!grid->tabKeyNavigation());

        grid->edit(grid->currentIndex());
        auto *editor = grid->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("Rita"));
        // Tab from the editor commits "Rita" to row 2's mae_pac, keeps the current cell where it
        // was and opens no other editor.
        QTest::keyClick(editor, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QCOMPARE(dm->cds_pac->value("mae_pac").toString(), QStringLiteral("Rita"));
        QCOMPARE(grid->currentIndex(), grid->model()->index(2, 3));
        for (const QLineEdit *open : grid->viewport()->findChildren<QLineEdit *>())
            QVERIFY(!open->isVisible());
    }

    // A committed cell writes the field at once but keeps the row in Edit with nothing logged.
    // Moving to another row with Up posts it, and that is when the change log gets its one entry.
    void cellEditsGoIntoTheChangeLogWhenTheRowIsLeft()
    {
        typeIntoCell(1, 3, QStringLiteral("Rita"));
        QCOMPARE(dm->cds_pac->state(), ClientDataSet::State::Edit);
        QCOMPARE(dm->cds_pac->value("mae_pac").toString(), QStringLiteral("Rita"));
        QCOMPARE(dm->cds_pac->changeCount(), 0);
        QTest::keyClick(grid.get(), Qt::Key_Up);
        QCOMPARE(dm->cds_pac->recNo(), 0);
        QCOMPARE(dm->cds_pac->changeCount(), 1);
        QCOMPARE(cell(1, 3), QStringLiteral("Rita"));
    }

    // A date that does not exist is reported with the same message as DbEdit's. The row stays
    // current and in Edit, and the cell's editor opens again holding the refused text.
    void aRefusedCellValueIsReportedAndTheRowStaysOpen()
    {
        ScriptedDialogs dialogs;
        typeIntoCell(2, 2, QStringLiteral("31/02/2000"));
        QCOMPARE(dialogs.texts(), {QStringLiteral("'31/02/2000' nao e uma data valida.")});
        QCOMPARE(dm->cds_pac->recNo(), 2);
        QCOMPARE(dm->cds_pac->state(), ClientDataSet::State::Edit);
        QCoreApplication::processEvents(); // the cell reopens from the event queue
        auto *editor = grid->viewport()->findChild<QLineEdit *>();
        QVERIFY2(editor && editor->isVisible(), "the cell reopens for correction");
        QCOMPARE(editor->text(), QStringLiteral("31/02/2000"));
    }

    void aShortPhoneInACellIsRefusedAndReopened()
    {
        ScriptedDialogs dialogs;
        const int phone = grid->addColumn(QStringLiteral("cel_pac"), QStringLiteral("cel_pac"));
        // The cell column is added during the test, and "phone" is its index.
        typeIntoCell(1, phone, QStringLiteral("3133334444"));
        QCOMPARE(dialogs.texts(), {QStringLiteral("'(31)33334-444_' esta incompleto: preencha "
                                                  "todas as posicoes ou apague o valor.")});
        // The refused value is not stored, so the cell shows empty while the editor keeps the
        // masked text.
        QCOMPARE(cell(1, phone), QString());
        QCoreApplication::processEvents(); // the cell reopens from the event queue
        QLineEdit *editor = nullptr;
        // Hidden editors may remain in the viewport, so only a visible one counts as reopened.
        for (QLineEdit *open : grid->viewport()->findChildren<QLineEdit *>())
            if (open->isVisible())
                editor = open;
        QVERIFY2(editor, "the cell reopens for correction");
        QCOMPARE(editor->displayText(), QStringLiteral("(31)33334-444_"));
        // Position 13 is the last blank slot in "(31)33334-444_", so the "5" completes the phone.
        editor->setCursorPosition(13);
        QTest::keyClicks(editor, QStringLiteral("5"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(dialogs.texts().size(), 1);
        QCOMPARE(cell(1, phone), QStringLiteral("(31)33334-4445"));
    }

    // OK deletes one of the three rows and logs one change. Cancel deletes nothing, so the logged
    // count is always 3 minus the rows left.
    void ctrlDeleteAsksBeforeDeleting_data()
    {
        QTest::addColumn<Dialogs::Answer>("answer");
        QTest::addColumn<int>("rowsLeft");
        QTest::newRow("OK deletes") << Dialogs::Answer::Ok << 2;
        QTest::newRow("Cancel keeps") << Dialogs::Answer::Cancel << 3;
    }
    void ctrlDeleteAsksBeforeDeleting()
    {
        QFETCH(Dialogs::Answer, answer);
        QFETCH(int, rowsLeft);
        ScriptedDialogs dialogs;
        dialogs.answers << answer;
        clickCell(1, 1);
        // Ctrl+Delete asks with a dialog first; the queued answer decides whether the row goes.
        QTest::keyClick(grid.get(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(dialogs.texts(), {QStringLiteral("Delete record?")});
        QCOMPARE(grid->model()->rowCount(), rowsLeft);
        QCOMPARE(dm->cds_pac->changeCount(), 3 - rowsLeft);
    }

    void theDrawingHookSeesTheSelectedCell()
    {
        struct Drawn
        {
            int row, column;
            bool selected;
        };
        QList<Drawn> drawn;
        // The painter is called for each cell with its rectangle, its position and whether it is
        // the selected cell.
        grid->setCellPainter([&](QPainter *, const QRect &rect, int row, int column, bool sel) {
            QVERIFY(!rect.isEmpty());
            drawn.append({row, column, sel});
        });
        clickCell(1, 2);
        grid->grab();
        // grab paints the whole grid once: 3 rows times 5 columns gives 15 calls, and only the
        // clicked cell (1, 2) is drawn as selected.
        QCOMPARE(drawn.size(), 15);
        for (const Drawn &d : drawn)
            QCOMPARE(d.selected, d.row == 1 && d.column == 2);
    }

    void theModelKeepsItsContractThroughEveryChange()
    {
        // The tester reports through QtTest any breach of the item-model rules caused by the
        // changes below: an edit and post, an append then cancel, a delete, a descending index, a
        // close and unbinding.
        QAbstractItemModelTester tester(grid->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        dm->cds_pac->moveTo(1);
        dm->cds_pac->edit();
        dm->cds_pac->setText(QStringLiteral("nome_pac"), QStringLiteral("Ana Lima"));
        dm->cds_pac->post();
        dm->cds_pac->append();
        dm->cds_pac->cancel();
        dm->cds_pac->deleteRecord();
        dm->cds_pac->addIndex(QStringLiteral("nome_pac_DESC"), QStringLiteral("nome_pac"), true);
        dm->cds_pac->setIndexName(QStringLiteral("nome_pac_DESC"));
        // Under the descending index on nome_pac, row 0 holds the name that sorts last.
        QCOMPARE(cell(0, 1), QStringLiteral("Maria da Silva"));
        dm->cds_pac->close();
        grid->setDataSource(nullptr);
        QCOMPARE(grid->model()->rowCount(), 0);
    }
};

QTEST_MAIN(TestDbGrid)
#include "tst_dbgrid.moc"

/*
 * Drives the front desk patient screen through its named controls against a test database, then
 * checks what the cds_pac dataset, the stored rows and the scripted dialogs show afterwards.
 * Before each test, init resets the database, fills it with five patients, and builds a fresh
 * ScriptedDialogs, Tdm and PatientScreen. Tests script replies in dialogs->answers before the
 * click that asks, and read dialogs->shown or texts() after it. Some tests call
 * PatientSearch::statement directly to pin the exact SQL that a search text becomes. Others open a
 * second Tdm and screen to act as another workstation, or change rows behind the screen with
 * TestDatabase::run to provoke save conflicts.
 */
#include "clientdataset.h"
#include "dbgrid.h"
#include "patientscreen.h"
#include "patientsearch.h"
#include "screeninput.h"
#include "scripteddialogs.h"
#include "sortorder.h"
#include "statusline.h"
#include "testdatabase.h"

#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QTest>

namespace {

// Messages logged under the tolvana.sql category while captureStatements is installed;
// aSaveSendsOnlyItsWrites clears it before the one save it watches.
QStringList traced;

// Message handler that keeps only messages whose category is exactly tolvana.sql, whatever their
// type, so traced holds just the SQL trace lines in the order they were logged; qstrcmp also
// treats a null category as unequal rather than failing.
void captureStatements(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    if (qstrcmp(context.category, "tolvana.sql") == 0)
        traced << message;
}

} // namespace

// The front desk's patient screen, driven by its controls on the real database.
class TestPatientScreen : public QObject
{
    Q_OBJECT
    std::unique_ptr<Tdm> dm;
    // Rebuilt in init on *dm, and destroyed before it in cleanup.
    std::unique_ptr<PatientScreen> screen;
    // Scripted replies and the record of messages shown during the current test; created first in
    // init.
    std::unique_ptr<ScriptedDialogs> dialogs;

    // Lists the displayed nome_pac text row by row in the dataset's current order, so comparisons
    // see the active sort and any unsaved rows that the list holds.
    QStringList names() const
    {
        QStringList list;
        const int field = dm->cds_pac->fieldIndex("nome_pac");
        for (int i = 0; i < dm->cds_pac->recordCount(); ++i)
            list << dm->cds_pac->displayTextAt(i, field);
        return list;
    }

    // Types the text into the search box and presses the search button, the same path the front
    // desk uses; an empty text still clicks, which lists every named patient.
    void search(const QString &text)
    {
        type(screen.get(), "ed_busca_pac", text);
        click(screen.get(), "bt_busca_pac");
    }

    // True while the screen has something to save; tests use it to tell a save that went through
    // (disabled) from one that was held back (enabled).
    bool saveEnabled() const
    {
        return screen->findChild<QPushButton *>("bt_salva_pac")->isEnabled();
    }

private slots:
    // Runs before every test, so ids 1 to 5, their mothers and their CPFs are known to each test,
    // and tests rely on a new patient getting id 6.
    void init()
    {
        TestDatabase::reset();
        // Patient 4 has no CPF and only patient 1 has an insurer; the CPF sort test depends on
        // patient 4's null coming first.
        TestDatabase::run(QStringLiteral(
            "insert into c_convenio (id_convenio, nome_convenio) values (1, 'Unimed');\n"
            "insert into c_paciente (Id_paciente, nome_pac, mae_pac, cpf, convenio) values "
            "(1, 'Maria Aparecida', 'Joana', '222.222.222-22', 1),"
            "(2, 'Ana Maria Souza', 'Beatriz', '111.111.111-11', NULL),"
            "(3, 'Carlos Mariano', 'Zilda', '333.333.333-33', NULL),"
            "(4, 'Joana D''Arc', 'Ana', NULL, NULL),"
            "(5, 'João Batista', 'Ruth', '555.555.555-55', NULL);"));
        // Created before the dm and the screen, the reverse of the order in which cleanup destroys
        // them.
        dialogs = std::make_unique<ScriptedDialogs>();
        dm = TestDatabase::makeDm();
        screen = std::make_unique<PatientScreen>(*dm);
        screen->resize(1284, 741);
        // Shown so that focus and key events reach the controls; focus tests also wait for the
        // window to become active.
        screen->show();
    }

    // Destroys in reverse creation order: the screen was built on *dm, so it goes first, and the
    // dialogs outlive both.
    void cleanup()
    {
        screen.reset();
        dm.reset();
        dialogs.reset();
    }

    void searchStatementKeepsItsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("plain") << "Maria"
                               << "Maria";
        // LIKE escapes first (\ % _), then the client library doubles every backslash.
        // One word: words apart are searched each on its own (searchStatementForEachForm).
        QTest::newRow("quote, backslash, percent") << "D'Arc\\50%"
                                                   << "D\\'Arc\\\\\\\\50\\\\%";
        // Jo_o becomes Jo\_o after the LIKE escape and Jo\\_o once the backslash is doubled, so
        // the underscore matches only an underscore.
        QTest::newRow("underscore") << "Jo_o"
                                    << "Jo\\\\_o";
    }
    void searchStatementKeepsItsText()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        // For D'Arc\50%, the LIKE escape gives D'Arc\\50\%; doubling every backslash and escaping
        // the quote then gives D\'Arc\\\\50\\%, which is wrapped in % on both sides and followed
        // by a trailing blank.
        QCOMPARE(PatientSearch::statement(dm->my_tolvana, text),
                 QStringLiteral("select * from c_paciente use index(nome_paciente) where nome_pac "
                                "like '%") +
                     pattern + QStringLiteral("%' "));
    }

    // Entering opens the patient list empty rather than loading everyone, and opens the insurer
    // list that the form's combo box needs.
    void enteringBeforeAnySearchShowsNoPatient()
    {
        screen->enter();
        QVERIFY(dm->cds_pac->isActive());
        QCOMPARE(dm->cds_pac->recordCount(), 0);
        QVERIFY2(dm->cds_convenio->isActive(), "the insurer box has its list");
    }

    void searchFindsNamesContainingTheText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("found");
        // "ari" appears at different places in the names of patients 1, 2 and 3.
        QTest::newRow("anywhere in the name") << "ari" << 3;
        // "joao" finds patient 5 only through an accent- and case-blind comparison.
        QTest::newRow("accents and case do not matter") << "joao" << 1;
        QTest::newRow("a quote in the text") << "D'Arc" << 1;
        // Patient 2's CPF begins with 111.111, yet only a whole CPF is matched, so nothing is
        // found.
        QTest::newRow("a cpf is not searched") << "111.111" << 0;
        // Empty text gives the pattern '%%', which matches every name, so all five rows come back.
        QTest::newRow("empty lists every named patient") << "" << 5;
        // The text is literal: no wildcard and no escape character of its own.
        QTest::newRow("underscore is no wildcard") << "_" << 0;
        // Jo_o would match patient 5 if _ were a wildcard; it must find none.
        QTest::newRow("underscore for a letter") << "Jo_o" << 0;
        // A backslash before a quote must neither end the string nor escape the quote; the search
        // simply finds nothing.
        QTest::newRow("backslash is no escape") << "\\'" << 0;
        QTest::newRow("a lone backslash") << "\\" << 0;
    }
    void searchFindsNamesContainingTheText()
    {
        QFETCH(QString, text);
        QFETCH(int, found);
        // Sent one character at a time: keyClicks refuses accents.
        search(text);
        QCOMPARE(dm->cds_pac->recordCount(), found);
        // Whatever form the text takes, the statement the dataset ran ends with %' and a blank.
        QVERIFY(dm->sq_pac->sqlText().endsWith(QStringLiteral("%' ")));
    }

    // Typing alone leaves the list closed; only Return in the search box runs the search, which
    // then finds the three rows containing Maria.
    void enterSearchesOtherKeysOnlyType()
    {
        type(screen.get(), "ed_busca_pac", QStringLiteral("Maria"));
        QVERIFY(!dm->cds_pac->isActive());
        QTest::keyClick(screen->findChild<QLineEdit *>("ed_busca_pac"), Qt::Key_Return);
        QCOMPARE(dm->cds_pac->recordCount(), 3);
    }

    void listAllAndTitleClicksSort()
    {
        click(screen.get(), "bt_lista_pac");
        QCOMPARE(dm->cds_pac->recordCount(), 5);
        // With no order yet, the next order for nome_pac is nome_pac_ASC, the index name the
        // dataset then carries.
        QCOMPARE(SortOrder::next(QString(), "nome_pac").name, QStringLiteral("nome_pac_ASC"));

        auto *grid = screen->findChild<DbGrid *>("dbg_pac");
        const QStringList ascending{"Ana Maria Souza", "Carlos Mariano", "Joana D'Arc",
                                    "João Batista", "Maria Aparecida"};
        QStringList descending = ascending;
        std::reverse(descending.begin(), descending.end());
        // Column 1 is the name column; the first click sorts ascending.
        emit grid->titleClick(1);
        QCOMPARE(names(), ascending);
        emit grid->titleClick(1);
        QCOMPARE(dm->cds_pac->indexName(), QStringLiteral("nome_pac_DESC"));
        QCOMPARE(names(), descending);
        // A re-sort leaves the cursor on the first row.
        QCOMPARE(dm->cds_pac->recNo(), 0);
        emit grid->titleClick(1);
        QCOMPARE(names(), ascending);
        // The fourth click turns the name sort descending again, so the column change below starts
        // from a descending sort.
        emit grid->titleClick(1);
        // Another column after a descending one starts ascending.
        emit grid->titleClick(4);
        QCOMPARE(dm->cds_pac->indexName(), QStringLiteral("cpf_ASC"));
        // Patient 4 has no CPF and the null sorts first under cpf_ASC, so the current row after
        // the sort is that patient.
        QVERIFY(dm->cds_pac->value("cpf").isNull());
        // Only the sorted column's title is bold.
        QVERIFY(grid->titleFont(4).bold());
        QVERIFY(!grid->titleFont(1).bold());
    }

    // Sorting mae_pac descending and then searching keeps that order: the three matches have
    // mothers starting Z, J and B, listed in that order.
    void sortStaysInForceAcrossASearch()
    {
        click(screen.get(), "bt_lista_pac");
        auto *grid = screen->findChild<DbGrid *>("dbg_pac");
        emit grid->titleClick(3); // mae_pac ascending
        emit grid->titleClick(3); // descending
        search(QStringLiteral("Maria"));
        QCOMPARE(names(), QStringList({"Carlos Mariano", "Maria Aparecida", "Ana Maria Souza"}));
    }

    // Two inserts are held in the dataset and one Save stores both; the phone typed as eleven
    // digits is stored through the mask as (31)98765-4321.
    void twoNewPatientsThenSave()
    {
        // A search for a name nobody has opens the list empty, so the names checked afterwards are
        // only the two new rows.
        search(QStringLiteral("Zeca"));
        click(screen.get(), "bt_novo_pac");
        QVERIFY(saveEnabled());
        type(screen.get(), "dbe_nome_pac", QStringLiteral("Zeca Primeiro"));
        // A second Novo while the first new row is unsaved starts another row; the first stays
        // pending.
        click(screen.get(), "bt_novo_pac");
        type(screen.get(), "dbe_nome_pac", QStringLiteral("Zeca Segundo"));
        type(screen.get(), "DBEdit13", QStringLiteral("31987654321"));
        click(screen.get(), "bt_salva_pac");
        QVERIFY(!saveEnabled());
        QVERIFY2(dialogs->shown.isEmpty(), qPrintable(dialogs->texts().join('\n')));
        QCOMPARE(names(), QStringList({"Zeca Primeiro", "Zeca Segundo"}));
        QCOMPARE(
            TestDatabase::scalar("select cel_pac from c_paciente where nome_pac='Zeca Segundo'"),
            QStringLiteral("(31)98765-4321"));
    }

    // The save itself sends its writes and the COMMIT, and asks the server nothing about
    // the table.
    void aSaveSendsOnlyItsWrites()
    {
        // Only the save is traced: tracing, the logging rule and the handler are switched on after
        // the edit, and the previous handler is restored right after the click so that later
        // output goes where it did before.
        search(QStringLiteral("Carlos"));
        click(screen.get(), "bt_editar_pac");
        type(screen.get(), "DBEdit6", QStringLiteral("Zilda Nova"));
        dm->my_tolvana.setTraceStatements(true);
        // Enables the info level of tolvana.sql so that traced statements reach the handler.
        QLoggingCategory::setFilterRules(QStringLiteral("tolvana.sql.info=true"));
        traced.clear();
        const QtMessageHandler previous = qInstallMessageHandler(captureStatements);
        click(screen.get(), "bt_salva_pac");
        qInstallMessageHandler(previous);
        const QString all = traced.join(QLatin1Char('\n'));
        const int start = traced.indexOf(QStringLiteral("START TRANSACTION"));
        // START TRANSACTION must be followed by at least two more lines: the single update, then
        // COMMIT with nothing in between.
        QVERIFY2(start >= 0 && start + 2 < traced.size(), qPrintable(all));
        // The update sets only the changed column, mae_pac; its where clause is not pinned.
        QVERIFY2(traced[start + 1].startsWith(
                     QStringLiteral("update `c_paciente` set `mae_pac`='Zilda Nova' where ")),
                 qPrintable(all));
        QCOMPARE(traced[start + 2], QStringLiteral("COMMIT"));
        // No key lookup is sent to the server during the save, in any letter case.
        QVERIFY2(!all.contains(QStringLiteral("show keys"), Qt::CaseInsensitive), qPrintable(all));
        // After the commit, the list holds the saved value.
        QCOMPARE(dm->cds_pac->value("mae_pac").toString(), QStringLiteral("Zilda Nova"));
    }

    // After saving a new patient while a search is active, the list keeps the three matches plus
    // the new row and leaves the cursor on it.
    void saveWhileASearchIsInForceKeepsTheNewPatientInFront()
    {
        search(QStringLiteral("Maria"));
        click(screen.get(), "bt_novo_pac");
        type(screen.get(), "dbe_nome_pac", QStringLiteral("Joao Novo"));
        click(screen.get(), "bt_salva_pac");
        // He does not match Maria, but he is the one the next photo, Agendar or print is for.
        QCOMPARE(dm->cds_pac->recordCount(), 4);
        QCOMPARE(dm->cds_pac->value("nome_pac").toString(), QStringLiteral("Joao Novo"));
        // Ids 1 to 5 are taken, so the new patient receives 6; the table count confirms that
        // exactly one row was added.
        QCOMPARE(dm->cds_pac->value("Id_paciente").toInt(), 6);
        QCOMPARE(TestDatabase::scalar("select count(*) from c_paciente"), QStringLiteral("6"));
    }

    // An empty result is reported on the status line rather than in a dialog, and the next search
    // with results clears the line.
    void aSearchWithoutResultSaysSoOnTheScreen()
    {
        search(QStringLiteral("ninguem"));
        QVERIFY(dialogs->shown.isEmpty());
        QCOMPARE(screen->findChild<StatusLine *>("lb_status_pac")->text(),
                 QStringLiteral("Nenhum paciente encontrado."));
        search(QStringLiteral("Maria"));
        QCOMPARE(screen->findChild<StatusLine *>("lb_status_pac")->text(), QString());
    }

    // A partly typed date is refused when focus leaves its box, but the refusal waits for posted
    // events, so the keys typed in the next box are applied first.
    void aRefusedValueTakesTheFocusBackAndNothingTypedIsLost()
    {
        // Focus tests need the window to be active, or focus changes are not delivered.
        QVERIFY(QTest::qWaitForWindowActive(screen.get()));
        search(QStringLiteral("Carlos"));
        click(screen.get(), "bt_editar_pac");
        // A date still short of its year: a whole one is refused as soon as it is typed.
        type(screen.get(), "DBEdit3", QStringLiteral("31/02/20"));
        auto *born = control<QLineEdit>(screen.get(), "DBEdit3");
        // Whatever the mask shows for the partial date is what must remain after the refusal.
        const QString refused = born->text();
        // The user goes on to the name and types on; the box waits for the key to be done.
        auto *name = control<QLineEdit>(screen.get(), "dbe_nome_pac");
        name->setFocus(Qt::MouseFocusReason);
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("Joana "));
        QVERIFY2(dialogs->shown.isEmpty(), qPrintable(dialogs->texts().join('\n')));
        // Running the posted events is what delivers the queued refusal.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(dialogs->texts(), QStringList{"'31/02/20' nao e uma data valida."});
        QVERIFY2(born->hasFocus(), "the refused date takes the focus back");
        QCOMPARE(born->text(), refused);
        QCOMPARE(name->text(), QStringLiteral("Joana "));
        // The name typed while the refusal was pending reached the record as well, and the edit
        // stays open.
        QCOMPARE(dm->cds_pac->value("nome_pac").toString(), QStringLiteral("Joana "));
        QCOMPARE(dm->cds_pac->state(), ClientDataSet::State::Edit);
    }

    // Editar on an empty result has no row to edit, so it starts a new patient in Insert state.
    void editOnAnEmptyListStartsANewPatient()
    {
        search(QStringLiteral("ninguem"));
        click(screen.get(), "bt_editar_pac");
        QVERIFY(saveEnabled());
        QCOMPARE(dm->cds_pac->state(), ClientDataSet::State::Insert);
    }

    // Nine digits leave the last place of the phone mask blank. The save is refused with the text
    // as displayed, the edit stays open with the other typed field, and the stored row keeps its
    // mother and an empty land line.
    void aShortPhoneIsRefusedOnSaveAndNothingIsLost()
    {
        search(QStringLiteral("Carlos"));
        click(screen.get(), "bt_editar_pac");
        type(screen.get(), "DBEdit6", QStringLiteral("Mae Nova"));
        type(screen.get(), "DBEdit14", QStringLiteral("313222111"));
        click(screen.get(), "bt_salva_pac");
        QCOMPARE(dialogs->texts(), QStringList{"'(31)3222-111_' esta incompleto: preencha todas as "
                                               "posicoes ou apague o valor."});
        QVERIFY(saveEnabled());
        QCOMPARE(dm->cds_pac->state(), ClientDataSet::State::Edit);
        QCOMPARE(dm->cds_pac->value("mae_pac").toString(), QStringLiteral("Mae Nova"));
        QCOMPARE(screen->findChild<QLineEdit *>("DBEdit14")->displayText(),
                 QStringLiteral("(31)3222-111_"));
        // ifnull shows a null land line as '-', so "Zilda-" proves neither column was written.
        QCOMPARE(TestDatabase::scalar("select concat(mae_pac, ifnull(tel_fixo_pac, '-')) from "
                                      "c_paciente where Id_paciente=3"),
                 QStringLiteral("Zilda-"));
    }

    // Cancel on the closed list shows the dataset's own error text and enables nothing.
    void closedListRefusesCancel()
    {
        click(screen.get(), "bt_cancelar_pac");
        QCOMPARE(dialogs->texts(),
                 QStringList{"cds_pac: Cannot perform this operation on a closed dataset."});
        QVERIFY(!saveEnabled());
    }

    // Before any search of the day the list is closed; a new patient starts all the same.
    void aNewPatientWithoutASearch_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Novo Registro") << "bt_novo_pac";
        QTest::newRow("Editar") << "bt_editar_pac";
    }
    // Whichever button is pressed, the closed list ends up with one new row in Insert state and no
    // message.
    void aNewPatientWithoutASearch()
    {
        QFETCH(QString, button);
        click(screen.get(), qPrintable(button));
        QVERIFY2(dialogs->shown.isEmpty(), qPrintable(dialogs->texts().join('\n')));
        QVERIFY(saveEnabled());
        QCOMPARE(dm->cds_pac->state(), ClientDataSet::State::Insert);
        QCOMPARE(dm->cds_pac->recordCount(), 1);
    }

    // Entering moves focus from another control, here the agenda button, to the search box.
    void enteringPutsTheFocusInTheSearchBox()
    {
        QVERIFY(QTest::qWaitForWindowActive(screen.get()));
        screen->findChild<QPushButton *>("bt_agendar")->setFocus();
        screen->enter();
        QVERIFY(screen->findChild<QLineEdit *>("ed_busca_pac")->hasFocus());
    }

    // Typing in a data box without Editar still changes the record. Cancel then refuses to reload
    // over the pending change and keeps the typed value, and Editar plus Salvar stores it.
    void cancelWithAPendingChangeKeepsTheTypedText()
    {
        search(QStringLiteral("Carlos"));
        type(screen.get(), "DBEdit6", QStringLiteral("Mae Nova"));
        click(screen.get(), "bt_cancelar_pac");
        QCOMPARE(dialogs->texts(),
                 QStringList{"cds_pac: Must apply updates before refreshing data."});
        QCOMPARE(dm->cds_pac->value("mae_pac").toString(), QStringLiteral("Mae Nova"));
        click(screen.get(), "bt_editar_pac");
        click(screen.get(), "bt_salva_pac");
        QCOMPARE(TestDatabase::scalar("select mae_pac from c_paciente where Id_paciente=3"),
                 QStringLiteral("Mae Nova"));
    }

    // Ctrl+Delete on the grid asks first, answered with the scripted Ok, and removes the row from
    // the list only; a new search brings it back because the database still has it.
    void ctrlDeleteThenSave()
    {
        search(QStringLiteral("Carlos"));
        auto *grid = screen->findChild<DbGrid *>("dbg_pac");
        // One answer is scripted for the one question that the key press asks.
        dialogs->answers = {Dialogs::Answer::Ok};
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(dialogs->texts(), QStringList{"Delete record?"});
        QCOMPARE(dm->cds_pac->recordCount(), 0);
        // Not gone from the database until saved: a search brings it back.
        search(QStringLiteral("Carlos"));
        QCOMPARE(dm->cds_pac->recordCount(), 1);
        dialogs->answers = {Dialogs::Answer::Ok};
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
        // Editar on the now empty list is followed by Salvar, which sends the pending delete; the
        // count shows id 3 gone.
        click(screen.get(), "bt_editar_pac");
        click(screen.get(), "bt_salva_pac");
        QCOMPARE(TestDatabase::scalar("select count(*) from c_paciente where Id_paciente=3"),
                 QStringLiteral("0"));
    }

    // A second Tdm and screen stand in for a workstation that loaded the same row before the first
    // one saved. The first save goes through silently. The second is refused with one message
    // naming the patient, the record number, the typed value and the other workstation.
    void secondWorkstationIsToldWhatWasNotSaved()
    {
        search(QStringLiteral("Carlos"));
        auto other = TestDatabase::makeDm();
        PatientScreen otherScreen(*other);
        otherScreen.show();
        type(&otherScreen, "ed_busca_pac", QStringLiteral("Carlos"));
        click(&otherScreen, "bt_busca_pac");

        click(screen.get(), "bt_editar_pac");
        type(screen.get(), "DBEdit6", QStringLiteral("Primeira"));
        click(screen.get(), "bt_salva_pac");
        QVERIFY(dialogs->shown.isEmpty());

        click(&otherScreen, "bt_editar_pac");
        type(&otherScreen, "DBEdit6", QStringLiteral("Segunda"));
        click(&otherScreen, "bt_salva_pac");
        QCOMPARE(dialogs->shown.size(), 1);
        const QString told = dialogs->shown[0].text;
        QVERIFY2(told.contains(QStringLiteral("Carlos Mariano")) && told.contains("Registro: 3") &&
                     told.contains(QStringLiteral("Segunda")) &&
                     told.contains(QStringLiteral("outra estacao")),
                 qPrintable(told));
        // The first workstation's value stays, and is what the list now shows.
        QCOMPARE(TestDatabase::scalar("select mae_pac from c_paciente where Id_paciente=3"),
                 QStringLiteral("Primeira"));
        // The refused workstation's list was reloaded with what the database now holds.
        QCOMPARE(other->cds_pac->value("mae_pac").toString(), QStringLiteral("Primeira"));
    }

    // One save carries three changes: an edit of patient 3, which was changed behind the screen,
    // an edit of patient 4, and a new patient. Only the first is refused; the message lists its
    // typed fields by label and counts the other 2 as stored.
    void aSaveWithOneConflictStoresTheRestAndSaysWhatWasRefused()
    {
        click(screen.get(), "bt_lista_pac");
        TestDatabase::run(
            QStringLiteral("update c_paciente set mae_pac='Zilda Maria' where Id_paciente=3"));
        // Row 2 of the unsorted list is patient 3, loaded with the old mother while the database
        // now has the changed one.
        dm->cds_pac->moveTo(2); // Carlos Mariano: changed at another workstation
        click(screen.get(), "bt_editar_pac");
        type(screen.get(), "DBEdit6", QStringLiteral("Mae Digitada"));
        type(screen.get(), "DBEdit21", QStringLiteral("Serra"));
        dm->cds_pac->moveTo(3); // Joana D'Arc
        click(screen.get(), "bt_editar_pac");
        type(screen.get(), "DBEdit18", QStringLiteral("Casa 2"));
        click(screen.get(), "bt_novo_pac");
        type(screen.get(), "dbe_nome_pac", QStringLiteral("Zeca Novo"));
        click(screen.get(), "bt_salva_pac");

        QCOMPARE(dialogs->texts(),
                 QStringList{
                     "Paciente \"Carlos Mariano\" (Registro: 3) nao foi salvo: o cadastro foi "
                     "alterado ou excluido em outra estacao depois de carregado nesta.\n"
                     "Dados digitados que nao foram gravados:\n"
                     "  Nome da mae: Mae Digitada\n"
                     "  Bairro: Serra\n\n"
                     "As outras 2 alteracoes desta gravacao foram gravadas. A lista mostra agora "
                     "os dados atuais do banco de dados; digite novamente o que for preciso e "
                     "clique em Salvar."});
        // Neither the typed mother nor the typed district reached patient 3; concat_ws shows the
        // null district as '-'.
        QCOMPARE(TestDatabase::scalar("select concat_ws('|', mae_pac, ifnull(bairro_pac, '-')) "
                                      "from c_paciente where Id_paciente=3"),
                 QStringLiteral("Zilda Maria|-"));
        QCOMPARE(TestDatabase::scalar("select complemento_pac from c_paciente where "
                                      "Id_paciente=4"),
                 QStringLiteral("Casa 2"));
        QCOMPARE(TestDatabase::scalar("select count(*) from c_paciente where nome_pac='Zeca "
                                      "Novo'"),
                 QStringLiteral("1"));
        // Five old rows plus the new one, in the reloaded list.
        QCOMPARE(dm->cds_pac->recordCount(), 6);
        QVERIFY(!saveEnabled());
    }

    // Two deletes go in one save, and the first is on a row changed behind the screen; only the
    // second is stored.
    void aConflictingDeleteIsReportedAndTheOtherIsStored()
    {
        click(screen.get(), "bt_lista_pac");
        TestDatabase::run(
            QStringLiteral("update c_paciente set cpf='333.333.333-34' where Id_paciente=3"));
        auto *grid = screen->findChild<DbGrid *>("dbg_pac");
        dm->cds_pac->moveTo(2);       // Carlos Mariano, changed at another workstation
        // After the first delete, patient 4 moves into row 2, so the same key press deletes it.
        for (int i = 0; i < 2; ++i) { // then Joana D'Arc, now in its place
            dialogs->answers = {Dialogs::Answer::Ok};
            grid->setFocus();
            QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
        }
        // The list still holds rows, so Editar here edits rather than inserts; Salvar then sends
        // both deletes.
        click(screen.get(), "bt_editar_pac");
        click(screen.get(), "bt_salva_pac");
        // Entries 0 and 1 are the two delete questions, so the conflict message is entry 2.
        QCOMPARE(dialogs->texts().value(2),
                 QStringLiteral("Paciente \"Carlos Mariano\" (Registro: 3) nao foi excluido: o "
                                "cadastro foi alterado ou excluido em outra estacao depois de "
                                "carregado nesta.\n\nA outra alteracao desta gravacao foi "
                                "gravada. A lista mostra agora os dados atuais do banco de "
                                "dados; digite novamente o que for preciso e clique em Salvar."));
        // Id 3 survives its refused delete, and id 4 is gone.
        QCOMPARE(TestDatabase::scalar("select group_concat(Id_paciente order by Id_paciente) "
                                      "from c_paciente"),
                 QStringLiteral("1,2,3,5"));
    }

    // A trigger kills the saving connection when the new mother value arrives, so the update fails
    // during the save. The error must not carry the conflict text about a reloaded list, and the
    // typed value and Save both stay. A second Save after the trigger is dropped stores the value
    // without another message.
    void aLostConnectionDuringASaveKeepsWhatWasTyped()
    {
        search(QStringLiteral("Carlos"));
        // The server drops the connection in the middle of the save.
        TestDatabase::run(QStringLiteral(
            "create trigger cai before update on c_paciente for each row begin "
            "if new.mae_pac = 'Mae Nova' then kill connection connection_id(); end if; end"));
        click(screen.get(), "bt_editar_pac");
        type(screen.get(), "DBEdit6", QStringLiteral("Mae Nova"));
        click(screen.get(), "bt_salva_pac");
        QCOMPARE(dialogs->shown.size(), 1);
        QCOMPARE(dialogs->shown[0].kind, ScriptedDialogs::Shown::Error);
        QVERIFY2(dialogs->shown[0].text.startsWith(
                     QStringLiteral("A conexao com o banco de dados foi perdida durante a "
                                    "gravacao; as alteracoes podem nao ter sido gravadas.")),
                 qPrintable(dialogs->shown[0].text));
        // The list is not reloaded in this case, unlike after a conflict.
        QVERIFY(!dialogs->shown[0].text.contains(QStringLiteral("A lista mostra")));
        QVERIFY(saveEnabled());
        QCOMPARE(dm->cds_pac->value("mae_pac").toString(), QStringLiteral("Mae Nova"));
        QCOMPARE(TestDatabase::scalar("select mae_pac from c_paciente where Id_paciente=3"),
                 QStringLiteral("Zilda"));
        // Saving again once the connection is back stores it.
        TestDatabase::run(QStringLiteral("drop trigger cai"));
        click(screen.get(), "bt_salva_pac");
        // Still one message: the retry succeeded quietly.
        QCOMPARE(dialogs->shown.size(), 1);
        QCOMPARE(TestDatabase::scalar("select mae_pac from c_paciente where Id_paciente=3"),
                 QStringLiteral("Mae Nova"));
    }

    // The other workstation changes only an accent in the name, and that alone must make the later
    // save refuse. The stored name keeps its accent, the mother stays null, and the refused list
    // shows the accented name.
    void anAccentFixElsewhereIsNotOverwrittenByAStaleSave()
    {
        TestDatabase::run(QStringLiteral(
            "insert into c_paciente (Id_paciente, nome_pac) values (6, 'Otavio Reis');"));
        search(QStringLiteral("Otavio"));
        auto other = TestDatabase::makeDm();
        PatientScreen otherScreen(*other);
        otherScreen.show();
        type(&otherScreen, "ed_busca_pac", QStringLiteral("Otavio"));
        click(&otherScreen, "bt_busca_pac");
        click(&otherScreen, "bt_editar_pac");
        // Only the accent changes; keyClicks refuses accents, so one key at a time.
        auto *name = otherScreen.findChild<QLineEdit *>("dbe_nome_pac");
        name->setFocus();
        name->selectAll();
        // Each character goes as its own key event with its text attached, so the accented letter
        // reaches the box.
        for (const QChar c : QStringLiteral("Otávio Reis"))
            QTest::sendKeyEvent(QTest::Click, name, Qt::Key_unknown, QString(c), Qt::NoModifier);
        click(&otherScreen, "bt_salva_pac");
        QCOMPARE(TestDatabase::scalar("select nome_pac from c_paciente where Id_paciente=6"),
                 QStringLiteral("Otávio Reis"));

        click(screen.get(), "bt_editar_pac");
        type(screen.get(), "DBEdit6", QStringLiteral("Mae Antiga"));
        click(screen.get(), "bt_salva_pac");
        QCOMPARE(dialogs->shown.size(), 1);
        QVERIFY2(dialogs->shown[0].text.contains(QStringLiteral("Nome da mae: Mae Antiga")),
                 qPrintable(dialogs->shown[0].text));
        QCOMPARE(TestDatabase::scalar("select concat(nome_pac, '|', ifnull(mae_pac, '-')) from "
                                      "c_paciente where Id_paciente=6"),
                 QStringLiteral("Otávio Reis|-"));
        // The refused workstation's list was reloaded with the other workstation's name.
        QCOMPARE(names(), QStringList{"Otávio Reis"});
    }

    // A zero birth date shows as an empty box and is left untouched by a save of another field.
    void aPatientWithAZeroBirthDateCanBeCorrected()
    {
        TestDatabase::run(
            QStringLiteral("update c_paciente set nascimento='0000-00-00' where Id_paciente=3"));
        search(QStringLiteral("Carlos"));
        QCOMPARE(screen->findChild<QLineEdit *>("DBEdit3")->text(), QString());
        click(screen.get(), "bt_editar_pac");
        type(screen.get(), "DBEdit6", QStringLiteral("Mae Nova"));
        click(screen.get(), "bt_salva_pac");
        QVERIFY2(dialogs->shown.isEmpty(), qPrintable(dialogs->texts().join('\n')));
        // The stored date is still the zero one, so the save did not write nascimento.
        QCOMPARE(TestDatabase::scalar("select concat(mae_pac, ' ', nascimento) from c_paciente "
                                      "where Id_paciente=3"),
                 QStringLiteral("Mae Nova 0000-00-00"));
    }

    // A title click on the closed list is refused with the dataset's error and records no order,
    // so the first click after listing still starts ascending.
    void titleClickOnAClosedListIsRefused()
    {
        auto *grid = screen->findChild<DbGrid *>("dbg_pac");
        emit grid->titleClick(1);
        QCOMPARE(dialogs->texts(),
                 QStringList{"cds_pac: Cannot perform this operation on a closed dataset."});
        QVERIFY2(dm->cds_pac->indexName().isEmpty(), "no order is recorded");
        click(screen.get(), "bt_lista_pac");
        emit grid->titleClick(1);
        QCOMPARE(dm->cds_pac->indexName(), QStringLiteral("nome_pac_ASC"));
    }

    // The search box read the way the front desk asks, on the statement's exact text.
    void searchStatementForEachForm_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("statement");
        // Name searches use the name index; every other form searches the whole table.
        const QString names =
            QStringLiteral("select * from c_paciente use index(nome_paciente) where ");
        const QString patients = QStringLiteral("select * from c_paciente where ");
        // %1 takes the digit pattern and is used for both phone columns, each compared after its
        // non-digits are removed.
        const QString phones =
            QStringLiteral("regexp_replace(cel_pac,'[^0-9]','') like '%1' or "
                           "regexp_replace(tel_fixo_pac,'[^0-9]','') like '%1' ");
        // Two blanks between words still give two words, each with its own like, joined by and.
        QTest::newRow("words in any order")
            << "maria  santos" << names + "nome_pac like '%maria%' and nome_pac like '%santos%' ";
        QTest::newRow("blanks around one word") << " Maria " << names + "nome_pac like '%Maria%' ";
        // Blanks only give no words and one empty pattern, which matches every name.
        QTest::newRow("no words") << "  " << names + "nome_pac like '%%' ";
        QTest::newRow("each word literal") << "50% D'Arc\\"
                                           << names + "nome_pac like '%50\\\\%%' and nome_pac like "
                                                      "'%D\\'Arc\\\\\\\\%' ";
        // # followed by digits searches the patient number exactly, and blanks after # are
        // allowed.
        QTest::newRow("patient number") << "#123" << patients + "Id_paciente='123' ";
        QTest::newRow("patient number, blanks") << " # 7 " << patients + "Id_paciente='7' ";
        // dd/mm/yyyy becomes an ISO date, so 01/02/1980 is 1980-02-01.
        QTest::newRow("birth date") << "01/02/1980" << patients + "nascimento='1980-02-01' ";
        QTest::newRow("birth date, one-digit day and month")
            << "1/2/1980" << patients + "nascimento='1980-02-01' ";
        // 31/02/2020 is not a real date, so it falls back to a name search.
        QTest::newRow("a date that does not exist is text")
            << "31/02/2020" << names + "nome_pac like '%31/02/2020%' ";
        // Eleven digits left after dropping punctuation are tried both as a CPF and as part of a
        // phone; 526.018.159-06 gives 52601815906.
        QTest::newRow("cpf with punctuation")
            << "526.018.159-06"
            << patients + "regexp_replace(cpf,'[^0-9]','')='52601815906' or " +
                   phones.arg("%52601815906%");
        // Ten digits are tried only as a phone.
        QTest::newRow("phone with punctuation")
            << "(31) 3222-1100" << patients + phones.arg("%3132221100%");
        QTest::newRow("mobile, as long as a CPF")
            << "(31)98765-4321"
            << patients + "regexp_replace(cpf,'[^0-9]','')='31987654321' or " +
                   phones.arg("%31987654321%");
        // Nine digits, 987654321, match any phone that contains them.
        QTest::newRow("part of a phone") << "98765-4321" << patients + phones.arg("%987654321%");
        // Without #, 123 is digits for the phones, not a patient number.
        QTest::newRow("a number without # is digits") << "123" << patients + phones.arg("%123%");
        // # followed by anything but digits is searched as name text.
        QTest::newRow("# with letters is text") << "#12a" << names + "nome_pac like '%#12a%' ";
    }
    void searchStatementForEachForm()
    {
        QFETCH(QString, text);
        QFETCH(QString, statement);
        QCOMPARE(PatientSearch::statement(dm->my_tolvana, text), statement);
    }

    // The same forms run against two extra patients, 6 and 7, who have a CPF, birth dates and
    // phones; the listed names are sorted before comparing.
    void searchFindsAPatientTheWayStaffAsk_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        const QStringList maria{"Maria dos Santos"};
        QTest::newRow("first and last name") << "maria santos" << maria;
        QTest::newRow("last name first, any case") << "SANTOS Maria" << maria;
        QTest::newRow("accent-blind words") << "Joao batista" << QStringList{"João Batista"};
        QTest::newRow("cpf, digits only") << "52601815906" << maria;
        QTest::newRow("cpf with punctuation") << "526.018.159-06" << maria;
        QTest::newRow("mobile with area code") << "(31) 98765-4321" << QStringList{"Pedro Alves"};
        // "3222 1100" becomes 32221100, which is found inside the land line digits 3132221100.
        QTest::newRow("land line without area code") << "3222 1100" << QStringList{"Pedro Alves"};
        // Only patient 7 has 1980-02-01 as a birth date.
        QTest::newRow("birth date") << "01/02/1980" << QStringList{"Pedro Alves"};
        QTest::newRow("patient number") << "#3" << QStringList{"Carlos Mariano"};
        // % inside a word is literal, and no name contains it.
        QTest::newRow("no wildcard in a word") << "maria %" << QStringList();
    }
    void searchFindsAPatientTheWayStaffAsk()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        TestDatabase::run(QStringLiteral(
            "insert into c_paciente (Id_paciente, nome_pac, cpf, nascimento, cel_pac, "
            "tel_fixo_pac) values "
            "(6, 'Maria dos Santos', '526.018.159-06', '1975-03-04', NULL, NULL),"
            "(7, 'Pedro Alves', NULL, '1980-02-01', '(31)98765-4321', '(31)3222-1100');"));
        search(text);
        QStringList listed = names();
        listed.sort();
        QCOMPARE(listed, found);
    }

    // A new patient: a wrong CPF is asked about; "Nao" keeps everything typed.
    void aWrongCpfIsAskedAbout_data()
    {
        // The answer is held as an int in the data row and cast back to Dialogs::Answer when it is
        // scripted.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("stored");
        QTest::newRow("Sim stores it") << int(Dialogs::Answer::Yes) << true;
        QTest::newRow("Nao keeps it typed") << int(Dialogs::Answer::No) << false;
    }
    // The new patient's CPF fails its check digits and a Yes/No question is asked. Yes stores the
    // row and ends the edit; No stores nothing and keeps the Insert open with the typed CPF and
    // name.
    void aWrongCpfIsAskedAbout()
    {
        QFETCH(int, answer);
        QFETCH(bool, stored);
        search(QStringLiteral("Zeca"));
        click(screen.get(), "bt_novo_pac");
        type(screen.get(), "dbe_nome_pac", QStringLiteral("Zeca Novo"));
        type(screen.get(), "dbe_cpf_pac", QStringLiteral("123.456.789-00"));
        dialogs->answers << Dialogs::Answer(answer);
        click(screen.get(), "bt_salva_pac");
        QCOMPARE(dialogs->texts(),
                 QStringList{"CPF invalido (digitos verificadores nao conferem). Gravar assim "
                             "mesmo?"});
        QCOMPARE(dialogs->shown[0].buttons, Dialogs::Buttons::YesNo);
        QCOMPARE(TestDatabase::scalar("select count(*) from c_paciente where nome_pac='Zeca Novo'"),
                 stored ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(saveEnabled(), !stored);
        if (!stored) {
            QCOMPARE(dm->cds_pac->state(), ClientDataSet::State::Insert);
            QCOMPARE(control<QLineEdit>(screen.get(), "dbe_cpf_pac")->text(),
                     QStringLiteral("123.456.789-00"));
            QCOMPARE(dm->cds_pac->value("nome_pac").toString(), QStringLiteral("Zeca Novo"));
        }
    }

    // Maria Aparecida's stored CPF 222.222.222-22 is wrong: she is saved without a word until
    // her CPF itself is changed.
    void anOldWrongCpfNeverBlocksItsRecord()
    {
        // Editing another field of patient 1 saves without any CPF question.
        search(QStringLiteral("Aparecida"));
        click(screen.get(), "bt_editar_pac");
        type(screen.get(), "DBEdit6", QStringLiteral("Joana Maria"));
        click(screen.get(), "bt_salva_pac");
        QVERIFY2(dialogs->shown.isEmpty(), qPrintable(dialogs->texts().join('\n')));
        QCOMPARE(TestDatabase::scalar("select mae_pac from c_paciente where Id_paciente=1"),
                 QStringLiteral("Joana Maria"));

        click(screen.get(), "bt_editar_pac");
        type(screen.get(), "dbe_cpf_pac", QStringLiteral("222.222.222-23"));
        click(screen.get(), "bt_salva_pac"); // no answer scripted: Cancel, nothing stored
        QCOMPARE(dialogs->texts().size(), 1);
        QVERIFY(dialogs->texts()[0].startsWith(QStringLiteral("CPF invalido")));
        QCOMPARE(TestDatabase::scalar("select cpf from c_paciente where Id_paciente=1"),
                 QStringLiteral("222.222.222-22"));
        // Eleven valid digits are accepted without a question and stored exactly as typed, without
        // punctuation.
        type(screen.get(), "dbe_cpf_pac", QStringLiteral("52601815906"));
        click(screen.get(), "bt_salva_pac");
        // Still one message: the second save asked nothing.
        QCOMPARE(dialogs->texts().size(), 1);
        QCOMPARE(TestDatabase::scalar("select cpf from c_paciente where Id_paciente=1"),
                 QStringLiteral("52601815906"));
    }

    // Patients 12 and 13 share a name in different accents and case and share a birth date;
    // patient 14 has a CPF with punctuation.
    void aSecondRecordOfTheSamePersonIsAskedAbout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("born");
        QTest::addColumn<QString>("cpf");
        QTest::addColumn<QString>("named"); // the matches the question names
        // Matches are listed as id, name and birth date in dd/mm/yyyy, separated by semicolons.
        const QString joana = QStringLiteral(
            "12 - Joana D'Arc Ferreira (01/02/1980); 13 - Joâna D'ARC Ferreira (01/02/1980)");
        QTest::newRow("same name and birth date, accent- and case-blind") << "joana d'arc ferreira"
                                                                          << "01/02/1980"
                                                                          << "" << joana;
        // 52601815906 matches patient 14's 526.018.159-06 once punctuation is ignored.
        QTest::newRow("the same CPF with other punctuation") << "Outra Pessoa"
                                                             << ""
                                                             << "52601815906"
                                                             << "14 - Ana Lucia Prado (05/06/1990)";
        // A matching name alone is not enough: another birth date, or none at all, raises no
        // question.
        QTest::newRow("same name, another birth date") << "Joana D'Arc Ferreira"
                                                       << "02/02/1980"
                                                       << ""
                                                       << "";
        QTest::newRow("same name, no birth date") << "Joana D'Arc Ferreira"
                                                  << ""
                                                  << ""
                                                  << "";
    }
    void aSecondRecordOfTheSamePersonIsAskedAbout()
    {
        QFETCH(QString, name);
        QFETCH(QString, born);
        QFETCH(QString, cpf);
        QFETCH(QString, named);
        TestDatabase::run(
            QStringLiteral("insert into c_paciente (Id_paciente, nome_pac, nascimento, cpf) values "
                           "(12, 'Joana D''Arc Ferreira', '1980-02-01', NULL),"
                           "(13, 'Joâna D''ARC Ferreira', '1980-02-01', NULL),"
                           "(14, 'Ana Lucia Prado', '1990-06-05', '526.018.159-06');"));
        click(screen.get(), "bt_novo_pac");
        type(screen.get(), "dbe_nome_pac", name);
        if (!born.isEmpty())
            type(screen.get(), "DBEdit3", born);
        if (!cpf.isEmpty())
            type(screen.get(), "dbe_cpf_pac", cpf);
        // No is queued for the question; when no question is expected it is never used.
        dialogs->answers << Dialogs::Answer::No;
        click(screen.get(), "bt_salva_pac");
        const QString count = QStringLiteral("select count(*) from c_paciente");
        if (named.isEmpty()) {
            QVERIFY2(dialogs->shown.isEmpty(), qPrintable(dialogs->texts().join('\n')));
            // Eight rows after the inserts, plus the new one saved without a question.
            QCOMPARE(TestDatabase::scalar(count), QStringLiteral("9"));
            return;
        }
        QCOMPARE(dialogs->texts(),
                 QStringList{"Ja existe paciente com este CPF ou com o mesmo nome e data de "
                             "nascimento: " +
                             named + ". Gravar outro cadastro assim mesmo?"});
        // No left the new row unsaved: still eight rows, and the Insert stays open.
        QCOMPARE(TestDatabase::scalar(count), QStringLiteral("8"));
        QCOMPARE(dm->cds_pac->state(), ClientDataSet::State::Insert);
        QVERIFY(saveEnabled());
        // "Sim" stores the second record all the same.
        dialogs->answers << Dialogs::Answer::Yes;
        click(screen.get(), "bt_salva_pac");
        QCOMPARE(TestDatabase::scalar(count), QStringLiteral("9"));
        QVERIFY(!saveEnabled());
    }

    // Every new patient gets the server's date as the registration date; a date typed stays.
    void newPatientsGetTheServersDate()
    {
        // Three pending inserts go in one save; the two without a typed registration date get
        // curdate(), and the third keeps the date that was typed.
        search(QStringLiteral("Zeca"));
        click(screen.get(), "bt_novo_pac");
        type(screen.get(), "dbe_nome_pac", QStringLiteral("Zeca Primeiro"));
        click(screen.get(), "bt_novo_pac");
        type(screen.get(), "dbe_nome_pac", QStringLiteral("Zeca Segundo"));
        click(screen.get(), "bt_novo_pac");
        type(screen.get(), "dbe_nome_pac", QStringLiteral("Zeca Terceiro"));
        type(screen.get(), "DBEdit23", QStringLiteral("02/03/2019"));
        click(screen.get(), "bt_salva_pac");
        QVERIFY2(dialogs->shown.isEmpty(), qPrintable(dialogs->texts().join('\n')));
        // dt_cad_pac = curdate() yields 1 or 0, so each name is followed by whether it got today's
        // date.
        QCOMPARE(TestDatabase::scalar(
                     "select group_concat(nome_pac, ' ', dt_cad_pac = curdate() order by "
                     "nome_pac) from c_paciente where nome_pac like 'Zeca%'"),
                 QStringLiteral("Zeca Primeiro 1,Zeca Segundo 1,Zeca Terceiro 0"));
        // The typed 02/03/2019 is stored as 2019-03-02, a datetime at midnight.
        QCOMPARE(TestDatabase::scalar("select dt_cad_pac from c_paciente where nome_pac='Zeca "
                                      "Terceiro'"),
                 QStringLiteral("2019-03-02 00:00:00"));
    }

    // The birth date box takes digits and places the slashes; an impossible date is refused
    // as soon as it is whole, and stays typed for correction.
    void theBirthDateBoxPlacesTheSlashesAndRefusesAtOnce()
    {
        // The seven digits 3102202 fill the day, the month and three year digits, with the slashes
        // placed by the box; the eighth digit completes 31/02/2020, which is refused at once while
        // focus stays in the box.
        QVERIFY(QTest::qWaitForWindowActive(screen.get()));
        search(QStringLiteral("Carlos"));
        click(screen.get(), "bt_editar_pac");
        auto *born = control<QLineEdit>(screen.get(), "DBEdit3");
        born->setFocus();
        born->selectAll();
        QTest::keyClicks(born, QStringLiteral("3102202"));
        QCOMPARE(born->text(), QStringLiteral("31/02/202"));
        QVERIFY(dialogs->shown.isEmpty());
        QTest::keyClicks(born, QStringLiteral("0"));
        QCOMPARE(dialogs->texts(), QStringList{"'31/02/2020' nao e uma data valida."});
        QVERIFY(born->hasFocus());
        QCOMPARE(born->text(), QStringLiteral("31/02/2020"));
        // Corrected with Backspace and digits, it is stored as typed.
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(born, Qt::Key_Backspace);
        // Six backspaces remove 0, 2, 0, 2, the slash and 2, leaving 31/0.
        QCOMPARE(born->text(), QStringLiteral("31/0"));
        QTest::keyClicks(born, QStringLiteral("11980"));
        // The digits 1 then 1980 finish the month and the year, with the slash again placed by the
        // box.
        QCOMPARE(born->text(), QStringLiteral("31/01/1980"));
        click(screen.get(), "bt_salva_pac");
        // Saving shows no new message, and the stored date is 1980-01-31.
        QCOMPARE(dialogs->texts().size(), 1);
        QCOMPARE(TestDatabase::scalar("select nascimento from c_paciente where Id_paciente=3"),
                 QStringLiteral("1980-01-31"));
    }

    // Accented initials sort with their plain letter: Â with A, É with E, Í with I, and the Z name
    // last.
    void titleClickSortsAccentedNamesWithTheirLetter()
    {
        TestDatabase::run(QStringLiteral(
            "insert into c_paciente (nome_pac) values ('Ângela Rosa'),('Élcio Dias'),"
            "('Ítalo Reis'),('Zuleica Reis');"));
        click(screen.get(), "bt_lista_pac");
        emit screen->findChild<DbGrid *>("dbg_pac")->titleClick(1);
        QCOMPARE(names(), QStringList({"Ana Maria Souza", "Ângela Rosa", "Carlos Mariano",
                                       "Élcio Dias", "Ítalo Reis", "Joana D'Arc", "João Batista",
                                       "Maria Aparecida", "Zuleica Reis"}));
    }
};

// QTEST_MAIN creates the application object that the widgets need and runs every private slot as a
// test, with init and cleanup around each one.
QTEST_MAIN(TestPatientScreen)
#include "tst_patientscreen.moc"

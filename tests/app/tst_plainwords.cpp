/*
 * Opens each screen of a logged-in workstation through its menu action and checks what the staff
 * see. Grid titles and captions must not be database column names, DbGrid columns must fit their
 * titles, and no visible control may cover a caption. A failure caused in the database beneath a
 * screen's action must reach the dialogs as a message without technical words. Each row starts in
 * init from a reset, seeded database and a fresh login; cleanup stops the workstation and drops
 * any renamed table.
 */
#include "dbgrid.h"
#include "schema.h"
#include "workstation.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QTableView>

// What the staff read on the screens: grid titles in words rather than column names, and
// messages in plain Portuguese whatever went wrong underneath.
class TestPlainWords : public WorkstationTest
{
    Q_OBJECT

    // Words of a server, a connector or a library that no message for the staff carries.
    static bool technical(const QString &text)
    {
        // Static, so the pattern is built once for all calls. The word boundaries stop a listed
        // word from matching inside a longer one: "the" matches in "the table" but not in "there".
        // The bare underscore alternative flags any text that holds an underscore anywhere.
        static const QRegularExpression words(
            QStringLiteral("\\b(error|failed|connection|connect|table|column|syntax|server|"
                           "mysql|mariadb|query|exist|denied|constraint|signal|lost|gone|"
                           "killed|the)\\b|_"),
            QRegularExpression::CaseInsensitiveOption);
        return words.match(text).hasMatch();
    }

    // The list's refusals that have always been worded so.
    static bool keptWording(const QString &text)
    {
        // The three refusals are matched by their ending because text comes before the colon; only
        // the delete question is compared whole.
        return text.endsWith(QLatin1String(": Must apply updates before refreshing data.")) ||
               text.endsWith(QLatin1String(": Dataset not in edit or insert mode.")) ||
               text.endsWith(QLatin1String(": Cannot perform this operation on a closed "
                                           "dataset.")) ||
               text == QLatin1String("Delete record?");
    }

    // True when the trimmed text equals any column of any table the schema lists. Otherwise it is
    // true for any text that contains an underscore, whether or not the schema knows the name.
    static bool columnName(const QString &text)
    {
        for (const QString &table : Schema::tables())
            for (const Schema::Column &column : Schema::columns(table))
                if (text.trimmed() == QLatin1String(column.name))
                    return true;
        return text.contains(QLatin1Char('_'));
    }

    // The menu name must match an existing action among the window's children, because the result
    // of findChild is used without a check.
    void enter(const char *menu) { window->findChild<QAction *>(menu)->trigger(); }

private slots:
    void init()
    {
        // Seeds one professional for the login, one convenio, one patient named Maria for the
        // searches, and one procedure under that convenio. Escondida is dropped in case an earlier
        // row left a renamed table under that name.
        TestDatabase::reset();
        TestDatabase::run(QStringLiteral(
            "drop table if exists escondida;\n"
            "insert into c_prof (id_prof, nome_prof, senha_prof, status_prof, tipo_prof, "
            "email_prof) values (1, 'Ana Medica', 'Abc123', '1', '1', 'ana@clinica.com');\n"
            "insert into c_convenio (id_convenio, nome_convenio) values (1, 'Unimed');\n"
            "insert into c_paciente (Id_paciente, nome_pac, mae_pac) values "
            "(1, 'Maria Aparecida', 'Zilda');\n"
            "insert into proced_tab (convenio_id, compet_proced, nome_proced, valor_proced) "
            "values (1, '2021-01-01', 'CONSULTA', 200);"));
        QVERIFY(startWorkstation());
        // A fixed size, so the width and overlap checks see the same layout in every run.
        window->resize(1366, 768);
        logIn(window.get(), QStringLiteral("Ana Medica"), QStringLiteral("Abc123"));
        // Every row then starts from the patient panel in front.
        QCOMPARE(window->frontPanel()->objectName(), QStringLiteral("pn_pac"));
    }

    void cleanup()
    {
        stopWorkstation();
        // Rows rename a table to escondida; dropping it here keeps it from outliving the row.
        TestDatabase::run(QStringLiteral("drop table if exists escondida"));
    }

    // Every title of every grid on the screen, and every caption, is a word for the staff.
    void titlesAreWords_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("kept"); // captions that show the field's name
        QTest::newRow("pacientes") << "ConsultaCadastro1" << QStringList{};
        // Only on the convenios screen may these two captions show a field's name; every other
        // screen's list is empty.
        QTest::newRow("convenios")
            << "Cadastro1" << QStringList{"nome_convenio", "tabela_convenio"};
        QTest::newRow("tabelas") << "abelas1" << QStringList{};
        QTest::newRow("abrir agenda") << "Abriragenda1" << QStringList{};
        QTest::newRow("agendamento") << "Agendarpaciente1" << QStringList{};
        QTest::newRow("agenda do dia") << "Agendadodia1" << QStringList{};
        QTest::newRow("profissionais")
            << "Cadastro2" << QStringList{"id_relacionamento_prof", "foto_prof"};
        QTest::newRow("acesso") << "Acesso1" << QStringList{};
        QTest::newRow("impressoras") << "Impressoras1" << QStringList{};
    }
    void titlesAreWords()
    {
        QFETCH(QString, menu);
        QFETCH(QStringList, kept);
        enter(qPrintable(menu));
        QWidget *screen = window->frontPanel();
        // Every QTableView on the front panel has its titles checked, whatever its class; the
        // width check applies to DbGrid alone.
        for (const QTableView *grid : screen->findChildren<QTableView *>()) {
            // The model is tested on every pass, so a grid without a model contributes no columns.
            for (int c = 0; grid->model() && c < grid->model()->columnCount(); ++c) {
                const QString title = grid->model()->headerData(c, Qt::Horizontal).toString();
                QVERIFY2(!columnName(title), qPrintable(title));
                if (!qobject_cast<const DbGrid *>(grid))
                    continue;
                const QFontMetrics metrics(
                    grid->model()->headerData(c, Qt::Horizontal, Qt::FontRole).value<QFont>());
                // Eight pixels of room beyond the text: a title measuring 60 pixels needs a column
                // of at least 68.
                QVERIFY2(grid->columnWidth(c) >= metrics.horizontalAdvance(title) + 8,
                         qPrintable(title + " is cut short"));
            }
        }
        for (const QLabel *label : screen->findChildren<QLabel *>()) {
            // Captions listed in kept skip the column-name check but still take the overlap check
            // below.
            if (!kept.contains(label->text()))
                QVERIFY2(!columnName(label->text()),
                         qPrintable(label->objectName() + ": " + label->text()));
            // No control covers the end of a caption.
            if (!label->isVisible() || label->text().isEmpty())
                continue;
            // The rectangle the caption needs at its natural size, from its position, so a label
            // squeezed narrower than its text still claims its full width.
            const QRect wanted(label->pos(), label->sizeHint());
            // Only visible non-label siblings under the same parent are compared, because geometry
            // is in the parent's coordinates; labels may touch each other.
            for (const QWidget *other :
                 label->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                if (other->isVisible() && !qobject_cast<const QLabel *>(other) &&
                    other->geometry().intersects(wanted))
                    QFAIL(qPrintable(other->objectName() + " covers " + label->text()));
        }
    }

    // What goes wrong underneath each screen's main actions reaches the staff as a sentence in
    // Portuguese; the server's own words stay in the log.
    void messagesArePlainPortuguese_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("sql"); // what goes wrong underneath
        QTest::addColumn<QString>("action");
        // A trigger that refuses every update on table %1 with a message in technical English that
        // the staff must never see.
        const QString refuse = QStringLiteral(
            "create trigger recusa before update on %1 for each row signal sqlstate '45000' "
            "set message_text = 'Check constraint failed for column x'");
        // A trigger that kills the server connection when column %2 becomes 'Novo', the value the
        // actions type, so the save loses its connection partway through.
        const QString kill =
            QStringLiteral("create trigger cai before update on %1 for each row begin "
                           "if new.%2 = 'Novo' then kill connection connection_id(); end if; end");
        QTest::newRow("busca sem a tabela") << "ConsultaCadastro1"
                                            << "rename table c_paciente to escondida"
                                            << "buscar";
        QTest::newRow("paciente recusado")
            << "ConsultaCadastro1" << refuse.arg("c_paciente") << "salvar paciente";
        QTest::newRow("paciente, conexao caiu")
            << "ConsultaCadastro1" << kill.arg("c_paciente", "mae_pac") << "salvar paciente";
        // No SQL runs; the message comes from cancelling an edit that has changes.
        QTest::newRow("paciente, cancelar com alteracoes") << "ConsultaCadastro1"
                                                           << ""
                                                           << "cancelar paciente";
        QTest::newRow("convenio recusado")
            << "Cadastro1" << refuse.arg("c_convenio") << "salvar convenio";
        QTest::newRow("convenio, conexao caiu")
            << "Cadastro1" << kill.arg("c_convenio", "nome_convenio") << "salvar convenio";
        QTest::newRow("profissional recusado")
            << "Cadastro2" << refuse.arg("c_prof") << "salvar profissional";
        QTest::newRow("tabela sem a tabela") << "abelas1"
                                             << "rename table proced_tab to escondida"
                                             << "escolher convenio";
        QTest::newRow("agendamento sem a tabela") << "Agendarpaciente1"
                                                  << "rename table c_paciente to escondida"
                                                  << "buscar dados";
        // With no action, entering the screen must produce the message by itself.
        QTest::newRow("agenda do dia sem a tabela") << "Agendadodia1"
                                                    << "rename table agenda to escondida"
                                                    << "";
    }
    void messagesArePlainPortuguese()
    {
        QFETCH(QString, menu);
        QFETCH(QString, sql);
        QFETCH(QString, action);
        QWidget *w = window.get();
        // The patient screen first searches for Maria while the database is whole, so a row is
        // loaded for the later edit, save or cancel.
        if (menu == QLatin1String("ConsultaCadastro1")) {
            enter("ConsultaCadastro1");
            type(w, "ed_busca_pac", QStringLiteral("Maria"));
            click(w, "bt_busca_pac");
        }
        if (!sql.isEmpty())
            TestDatabase::run(sql);
        // Messages from before the break are dropped, so only the ones it causes are judged.
        dialogs->clear();
        enter(qPrintable(menu));
        if (action == QLatin1String("buscar")) {
            click(w, "bt_busca_pac");
        } else if (action == QLatin1String("salvar paciente")) {
            click(w, "bt_editar_pac");
            type(w, "DBEdit6", QStringLiteral("Novo"));
            click(w, "bt_salva_pac");
        } else if (action == QLatin1String("cancelar paciente")) {
            click(w, "bt_editar_pac");
            type(w, "DBEdit6", QStringLiteral("Novo"));
            click(w, "bt_cancelar_pac");
        } else if (action == QLatin1String("salvar convenio")) {
            click(w, "bt_editar_conv");
            type(w, "dbe_nome_convenio", QStringLiteral("Novo"));
            click(w, "bt_salva_convenio");
        } else if (action == QLatin1String("salvar profissional")) {
            click(w, "bt_edita_prof");
            type(w, "DBEdit4", QStringLiteral("Ana Medica Nova"));
            click(w, "bt_salva_prof");
        } else if (action == QLatin1String("escolher convenio")) {
            choose(w, "dbl_convenio", QStringLiteral("Unimed"));
        } else if (action == QLatin1String("buscar dados")) {
            type(w, "ed_busca_dados_agend", QStringLiteral("1"));
            click(w, "bt_dados_agend");
        }
        QTest::qWait(0); // a message put off until a drawing is over
        // Some message must appear; with none, the word check below would pass by default.
        QVERIFY2(!dialogs->shown.isEmpty(), "something went wrong underneath: it is told");
        // Each text passes either as one of the kept refusals or by holding none of the technical
        // words.
        for (const QString &text : dialogs->texts())
            QVERIFY2(keptWording(text) || !technical(text), qPrintable(text));
    }
};

QTEST_MAIN(TestPlainWords)
#include "tst_plainwords.moc"

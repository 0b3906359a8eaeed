#include "mainwindow.h"
#include "workstation.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

namespace {

// The control a focused widget belongs to: the nearest one with a system name (a date
// box's or a drop-down's own line edit, Qt's own parts of a calendar, are their control's).
QString controlName(QWidget *widget, const QWidget *screen)
{
    while (widget && widget != screen &&
           (widget->objectName().isEmpty() || widget->objectName().startsWith(u"qt_")))
        widget = widget->parentWidget();
    return widget && widget != screen ? widget->objectName() : QString();
}

QWidget *focused()
{
    return QApplication::focusWidget();
}

// Every control that Tab may reach now: visible, enabled, taking the focus by Tab.
QStringList reachable(QWidget *screen)
{
    QStringList names;
    for (QWidget *w : screen->findChildren<QWidget *>())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(screen) && w->isEnabledTo(screen) &&
            !w->focusProxy())
            names << controlName(w, screen);
    names.sort();
    return names;
}

} // namespace

// The program from the keyboard alone: Tab walks every screen in reading order (top to
// bottom, left to right, through grids that Tab leaves, skipping what is hidden or
// disabled), the login list takes a typed name, the menus open with Alt and F10, and a
// whole booking is made with key presses.
class TestKeyboard : public WorkstationTest
{
    Q_OBJECT

    // Presses Tab until the control has the focus, as a user looking for it would.
    [[nodiscard]] bool tabTo(const QString &name)
    {
        for (int i = 0; i < 60; ++i) {
            if (controlName(focused(), window.get()) == name)
                return true;
            QTest::keyClick(focused() ? focused() : window.get(), Qt::Key_Tab);
        }
        return false;
    }

    QWidget *front() const { return window->frontPanel(); }

private slots:
    void initTestCase()
    {
        TestDatabase::reset();
        TestDatabase::run(QStringLiteral(
            "insert into c_convenio (id_convenio, nome_convenio) values (1, 'UNIMED');\n"
            "insert into c_paciente (Id_paciente, nome_pac, convenio) values "
            "(1, 'JOANA FERREIRA', 1);\n"
            "insert into c_prof (id_prof, nome_prof, senha_prof, status_prof, tipo_prof) values "
            "(1, 'Ana Medica', 'a', '1', '1'), (2, 'Bia Recepcao', 'b', '1', '2'),"
            "(3, 'Ana Clara', 'c', '1', '1');"));
    }
    void init() { QVERIFY(startWorkstation()); }
    void cleanup() { stopWorkstation(); }

    void walk_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("login") << "pn_login"
                               << QStringList{"dbl_prof_log", "ed_senha_log", "bt_acessar"};
        // The photo stands beside the whole form: it is read after it.
        QTest::newRow("patients")
            << "pn_pac"
            << QStringList{"ed_busca_pac", "bt_busca_pac",     "bt_lista_pac",  "dbg_pac",
                           "dbe_cpf_pac",  "DBEdit1",          "dbe_nome_pac",  "DBEdit37",
                           "DBEdit3",      "dbc_est_civil",    "DBEdit7",       "DBEdit8",
                           "DBEdit9",      "dbl_convenio_pac", "DBEdit6",       "DBEdit11",
                           "DBEdit12",     "DBEdit13",         "DBEdit14",      "DBEdit16",
                           "DBEdit17",     "DBEdit18",         "DBEdit20",      "DBEdit19",
                           "DBEdit21",     "DBEdit22",         "DBEdit15",      "DBEdit23",
                           "DBImage1",     "bt_novo_pac",      "bt_editar_pac", "bt_cancelar_pac",
                           "bt_agendar"};
        QTest::newRow("insurers") << "pn_convenio_cad"
                                  << QStringList{
                                         "DBGrid2",      "dbe_nome_convenio", "dbe_tabela_convenio",
                                         "bt_novo_conv", "bt_editar_conv",    "bt_cancel_convenio"};
        QTest::newRow("price tables")
            << "pn_tabela"
            << QStringList{"dbl_convenio", "dbl_conv_comp", "Button2", "ed_fil_tab", "dbg_tabela"};
        // Before a professional is chosen the generation's inputs are hidden.
        QTest::newRow("agenda") << "pn_abrir_agenda"
                                << QStringList{"dbl_prof_cria_ag", "bt_gera_agenda", "ListBox1",
                                               "cal_gera_age", "dbg_abre_agenda"};
        // Three columns, each read from the top.
        QTest::newRow("scheduling")
            << "pn_agendamento" << QStringList{"ed_busca_dados_agend", "bt_dados_agend",
                                               "dbl_prof_agend",       "cal_agend",
                                               "dbg_dia_agend",        "cb_proced_agend",
                                               "bt_marcar_agend",      "bt_desmarcar_agend",
                                               "bt_historico_agend",   "dbg_proximos_agend"};
        QTest::newRow("front desk day")
            << "pn_agenda_dia"
            << QStringList{"bt_dia_anterior", "dt_dia_recepcao",  "bt_hoje",
                           "bt_dia_seguinte", "bt_atualizar_dia", "tb_dia_recepcao",
                           "bt_imprimir_dia", "cb_imprimir_prof"};
        QTest::newRow("professionals") << "pn_cad_prof"
                                       << QStringList{"dbg_prof",
                                                      "DBEdit4",
                                                      "dblc_profissao",
                                                      "dbe_n_cons",
                                                      "dbc_crm_prof",
                                                      "dblc_especialidade",
                                                      "dblc_especialidade2",
                                                      "dbe_rg",
                                                      "dbe_cpf",
                                                      "dbe_mae",
                                                      "dbe_cel_prof",
                                                      "dbe_tel_prof",
                                                      "dbe_mail_prof",
                                                      "DBEdit31",
                                                      "DBEdit32",
                                                      "DBEdit33",
                                                      "DBEdit34",
                                                      "DBEdit35",
                                                      "DBEdit36",
                                                      "DBEdit25",
                                                      "DBEdit26",
                                                      "DBImage2",
                                                      "bt_novo_prof",
                                                      "bt_edita_prof",
                                                      "bt_cancela_prof"};
        QTest::newRow("access") << "pn_acesso"
                                << QStringList{"lst_prof_acesso",  "ck_ativo_acesso",
                                               "cb_perfil_acesso", "ed_senha_acesso",
                                               "ed_senha2_acesso", "bt_salvar_acesso"};
        QTest::newRow("printers") << "pn_impressoras"
                                  << QStringList{"listarimpressoras", "ListBoxlocal",
                                                 "bt_def_imp_a4", "bt_def_imp_etic",
                                                 "bt_def_imp_puls"};
        // The number box stands left of the fields, which are read line by line.
        QTest::newRow("attendance")
            << "pn_atendimento"
            << QStringList{"ed_pront_pac", "DBEdit2",  "DBEdit5",          "DBEdit10", "DBEdit28",
                           "DBEdit27",     "DBEdit29", "DBEdit30",         "DBEdit38", "DBEdit24",
                           "DBGrid1",      "Button3",  "bt_encerrar_atend"};
    }
    void walk()
    {
        QFETCH(QString, panel);
        QFETCH(QStringList, expected);
        const bool attendance = panel == u"pn_atendimento";
        if (panel != u"pn_login")
            logIn(window.get(), attendance ? "Bia Recepcao" : "Ana Medica", attendance ? "b" : "a");
        QVERIFY(window->enter(panel) || panel == u"pn_login");
        QWidget *screen = front();
        QCOMPARE(screen->objectName(), panel);
        screen->findChild<QWidget *>(expected.first())->setFocus(Qt::TabFocusReason);
        // Until the focus is back on the first control; a date box's day, month and year
        // are one control.
        QStringList visited{expected.first()};
        for (int presses = 0; presses < 100; ++presses) {
            QTest::keyClick(focused(), Qt::Key_Tab);
            const QString name = controlName(focused(), screen);
            if (name == expected.first())
                break;
            if (name != visited.last())
                visited << name;
        }
        QCOMPARE(visited, expected);
        QStringList all = expected;
        all.sort();
        QCOMPARE(reachable(screen), all);
    }

    // The login list takes the start of a name, letters and spaces, and goes on to the
    // password only on Enter or Tab.
    void loginTakesATypedName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("name");
        QTest::newRow("two words, Tab") << "ana m" << int(Qt::Key_Tab) << "Ana Medica";
        QTest::newRow("one letter, Enter") << "A" << int(Qt::Key_Return) << "Ana Clara";
        QTest::newRow("a name not listed stops at its start")
            << "anx" << int(Qt::Key_Enter) << "Ana Clara";
    }
    void loginTakesATypedName()
    {
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(QString, name);
        auto *list = window->findChild<DbLookupComboBox *>("dbl_prof_log");
        QCOMPARE(focused(), list);
        QTest::keyClicks(list, typed);
        QCOMPARE(list->text(), name);
        QCOMPARE(focused(), list);
        QCOMPARE(window->findChild<QLineEdit *>("ed_senha_log")->text(), QString());
        QTest::keyClick(list, Qt::Key(key));
        QCOMPARE(controlName(focused(), window.get()), QStringLiteral("ed_senha_log"));
        QTest::keyClicks(focused(), name == u"Ana Medica" ? "a" : "c");
        QTest::keyClick(focused(), Qt::Key_Return);
        QCOMPARE(front()->objectName(), QStringLiteral("pn_pac"));
        QCOMPARE(dialogs->texts(), QStringList());
    }

    // Alt with a menu's letter and F10 open the menus; their captions stay as they are, and
    // an Alt key types nothing into the field.
    void menusFromTheKeyboard()
    {
        logIn(window.get(), "Ana Medica", "a");
        QWidget *search = focused();
        QCOMPARE(controlName(search, window.get()), QStringLiteral("ed_busca_pac"));
        QStringList captions;
        for (QAction *item : window->menuBar()->actions())
            captions << item->text();
        QCOMPARE(captions, (QStringList{"Paciente", "Convenio", "Agenda", "Profissional",
                                        "Preferencias do sistema", "Atendimento"}));

        auto *patient = window->findChild<QMenu *>("Paciente1");
        QTest::keyClick(search, Qt::Key_P, Qt::AltModifier);
        QVERIFY(patient->isVisible());
        QCOMPARE(patient->activeAction()->objectName(), QStringLiteral("ConsultaCadastro1"));
        QTest::keyClick(patient, Qt::Key_Escape);
        QTest::keyClick(search, Qt::Key_X, Qt::AltModifier);
        QCOMPARE(qobject_cast<QLineEdit *>(search)->text(), QString());

        QTest::keyClick(search, Qt::Key_F10);
        QVERIFY(patient->isVisible());
        QTest::keyClick(patient, Qt::Key_Escape);
        QVERIFY(!patient->isVisible());

        // Alt+A, then the letter of a command, then Enter.
        auto *agenda = window->findChild<QMenu *>("Agenda1");
        QTest::keyClick(search, Qt::Key_A, Qt::AltModifier);
        QCOMPARE(agenda->activeAction()->objectName(), QStringLiteral("Abriragenda1"));
        QTest::keyClick(agenda, Qt::Key_A);
        QCOMPARE(agenda->activeAction()->objectName(), QStringLiteral("Agendarpaciente1"));
        QTest::keyClick(agenda, Qt::Key_Return);
        QCOMPARE(front()->objectName(), QStringLiteral("pn_agendamento"));
        QCOMPARE(dialogs->texts(), QStringList());
    }

    // A whole booking with key presses only: the login, the patient's search, "Agendar",
    // the professional, the day, the slot, "Marcar horario" and the question's Enter.
    void aBookingFromTheKeyboardAlone()
    {
        TestDatabase::run(QStringLiteral(
            "delete from agenda;\n"
            "insert into agenda (id_profissional, data_agenda, hora_agenda) values "
            "(1, curdate() + interval 1 day, '09:00'), (1, curdate() + interval 1 day, '09:30')"));
        QTest::keyClicks(focused(), "ana m");
        QTest::keyClick(focused(), Qt::Key_Tab);
        QTest::keyClicks(focused(), "a");
        QTest::keyClick(focused(), Qt::Key_Return);
        QCOMPARE(front()->objectName(), QStringLiteral("pn_pac"));

        QTest::keyClicks(focused(), "joana");
        QTest::keyClick(focused(), Qt::Key_Return);
        QVERIFY(tabTo("bt_agendar"));
        QTest::keyClick(focused(), Qt::Key_Space);
        QCOMPARE(front()->objectName(), QStringLiteral("pn_agendamento"));

        QVERIFY(tabTo("dbl_prof_agend"));
        QTest::keyClicks(focused(), "ana"); // Ana Clara, then the next one
        QTest::keyClick(focused(), Qt::Key_Down);
        QVERIFY(tabTo("cal_agend"));
        QTest::keyClick(focused(), Qt::Key_Right); // tomorrow
        QVERIFY(tabTo("dbg_dia_agend"));
        QTest::keyClick(focused(), Qt::Key_Down);
        QTest::keyClick(focused(), Qt::Key_Down);
        QVERIFY(tabTo("cb_proced_agend"));
        QTest::keyClicks(focused(), "Retorno");
        QVERIFY(tabTo("bt_marcar_agend"));

        // The question is a real box here, answered by its Enter.
        dialogs.reset();
        QStringList asked;
        QTimer enter;
        connect(&enter, &QTimer::timeout, this, [&] {
            if (QWidget *box = QApplication::activeModalWidget()) {
                asked << box->findChild<QLabel *>("qt_msgbox_label")->text();
                QTest::keyClick(box, Qt::Key_Return);
            }
        });
        enter.start(10);
        QTest::keyClick(focused(), Qt::Key_Space);
        enter.stop();
        dialogs = std::make_unique<ScriptedDialogs>();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(TestDatabase::scalar(
                     "select concat_ws('|', hora_agenda, nome_pac_agenda, id_paciente_agenda, "
                     "nome_proced_agenda) from agenda where nome_pac_agenda is not null"),
                 QStringLiteral("09:30:00|JOANA FERREIRA|1|Retorno"));
    }
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"

#include "outputoptionsdialog.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

namespace {

using Setups = OutputOptions::Setups;

QWidget *part(const QDialog &dialog, const char *name)
{
    return dialog.findChild<QWidget *>(QLatin1String(name));
}

bool reaches(QAccessibleInterface *from, QObject *target)
{
    if (from->object() == target)
        return true;
    for (int i = 0; i < from->childCount(); ++i)
        if (QAccessibleInterface *child = from->child(i); child && reaches(child, target))
            return true;
    return false;
}

} // namespace

class TestOutputOptionsDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { qputenv("TOLVANA_A11Y_IDS", "1"); }
    void partsFollowAllowedSetups_data();
    void partsFollowAllowedSetups();
    void okReturnsTheChoices();
    void cancelRejects();
    void partsAreNamedForScreenReaders_data();
    void partsAreNamedForScreenReaders();
};

void TestOutputOptionsDialog::partsFollowAllowedSetups_data()
{
    QTest::addColumn<int>("allowed");
    QTest::addColumn<QStringList>("enabled");
    const QStringList all{"cb_impressora",    "bt_config_imp", "sb_copias",     "chb_agrupar",
                          "chb_frente_verso", "rb_impressora", "rb_visualizar", "rb_arquivo"};
    QTest::newRow("every setup") << int(OutputOptions::AllowAll) << all;
    // What the label commands leave: OK and Cancel only.
    QTest::newRow("dialog only") << int(OutputOptions::AllowSetup) << QStringList();
    QTest::newRow("copies and preview")
        << int(OutputOptions::AllowSetup | OutputOptions::AllowCopies |
               OutputOptions::AllowDestPreview | OutputOptions::AllowDestPrinter)
        << QStringList{"sb_copias", "rb_impressora", "rb_visualizar"};
}

void TestOutputOptionsDialog::partsFollowAllowedSetups()
{
    QFETCH(int, allowed);
    QFETCH(QStringList, enabled);
    QPrinter printer;
    OutputOptions options;
    options.printer = "tolvana-pulseira";
    OutputOptionsDialog dialog("Etiqueta", Setups::fromInt(allowed),
                               {"tolvana-a4", "tolvana-pulseira"}, options, printer);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Etiqueta"));
    QCOMPARE(qobject_cast<QComboBox *>(part(dialog, "cb_impressora"))->currentText(),
             QStringLiteral("tolvana-pulseira"));
    QVERIFY(qobject_cast<QRadioButton *>(part(dialog, "rb_impressora"))->isChecked());
    for (const char *name : {"cb_impressora", "bt_config_imp", "sb_copias", "chb_agrupar",
                             "chb_frente_verso", "rb_impressora", "rb_visualizar", "rb_arquivo"}) {
        QWidget *widget = part(dialog, name);
        QVERIFY2(widget, name);
        QVERIFY2(widget->isEnabled() == enabled.contains(QLatin1String(name)), name);
    }
    QVERIFY(part(dialog, "bt_ok")->isEnabled());
    QVERIFY(part(dialog, "bt_cancelar")->isEnabled());
}

void TestOutputOptionsDialog::okReturnsTheChoices()
{
    QPrinter printer;
    OutputOptions options;
    options.printer = "tolvana-a4";
    OutputOptionsDialog dialog("Prontuario", OutputOptions::AllowAll, {"tolvana-a4", "laser"},
                               options, printer);
    dialog.open();
    qobject_cast<QComboBox *>(part(dialog, "cb_impressora"))->setCurrentIndex(1);
    qobject_cast<QSpinBox *>(part(dialog, "sb_copias"))->setValue(3);
    qobject_cast<QCheckBox *>(part(dialog, "chb_agrupar"))->click();
    QTest::mouseClick(part(dialog, "rb_arquivo"), Qt::LeftButton);
    QVERIFY(part(dialog, "ed_arquivo")->isEnabled());
    qobject_cast<QLineEdit *>(part(dialog, "ed_arquivo"))->setText("/tmp/prontuario.pdf");
    QTest::mouseClick(part(dialog, "bt_ok"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const OutputOptions chosen = dialog.options();
    QCOMPARE(chosen.printer, QStringLiteral("laser"));
    QCOMPARE(chosen.copies, 3);
    QVERIFY(chosen.collate);
    QVERIFY(!chosen.duplex);
    QCOMPARE(chosen.destination, OutputOptions::Destination::File);
    QCOMPARE(chosen.fileName, QStringLiteral("/tmp/prontuario.pdf"));
}

void TestOutputOptionsDialog::cancelRejects()
{
    QPrinter printer;
    OutputOptionsDialog dialog("Etiqueta", OutputOptions::AllowSetup, {"tolvana-a4"},
                               OutputOptions(), printer);
    dialog.open();
    QTest::mouseClick(part(dialog, "bt_cancelar"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void TestOutputOptionsDialog::partsAreNamedForScreenReaders_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("dialog") << "opcoes_saida"
                            << "Prontuario";
    QTest::newRow("printer") << "cb_impressora"
                             << "Impressora";
    QTest::newRow("printer setup") << "bt_config_imp"
                                   << "Configurar impressora";
    QTest::newRow("copies") << "sb_copias"
                            << "Copias";
    QTest::newRow("collate") << "chb_agrupar"
                             << "Agrupar copias";
    QTest::newRow("duplex") << "chb_frente_verso"
                            << "Frente e verso";
    QTest::newRow("destination") << "gb_destino"
                                 << "Destino";
    QTest::newRow("to printer") << "rb_impressora"
                                << "Impressora";
    QTest::newRow("to preview") << "rb_visualizar"
                                << "Visualizar";
    QTest::newRow("to file") << "rb_arquivo"
                             << "Arquivo";
    QTest::newRow("file name") << "ed_arquivo"
                               << "Arquivo";
    QTest::newRow("browse") << "bt_arquivo"
                            << "Escolher arquivo";
    QTest::newRow("ok") << "bt_ok"
                        << "OK";
    QTest::newRow("cancel") << "bt_cancelar"
                            << "Cancelar";
}

void TestOutputOptionsDialog::partsAreNamedForScreenReaders()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QPrinter printer;
    OutputOptionsDialog dialog("Prontuario", OutputOptions::AllowAll, {"tolvana-a4"},
                               OutputOptions(), printer);
    QWidget *widget = name == dialog.objectName() ? &dialog : part(dialog, qPrintable(name));
    QVERIFY2(widget, qPrintable(name));
    QAccessibleInterface *control = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(control);
    QCOMPARE(control->text(QAccessible::Name).remove(QLatin1Char('&')), caption);
    QCOMPARE(control->text(QAccessible::Description), name);
    // A screen reader walks down from the dialog to every part.
    QVERIFY(reaches(QAccessible::queryAccessibleInterface(&dialog), widget));
}

QTEST_MAIN(TestOutputOptionsDialog)
#include "tst_outputoptionsdialog.moc"

#include "outputoptionsdialog.h"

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

} // namespace

class TestOutputOptionsDialog : public QObject
{
    Q_OBJECT
private slots:
    void partsFollowAllowedSetups_data();
    void partsFollowAllowedSetups();
    void okReturnsTheChoices();
    void cancelRejects();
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

QTEST_MAIN(TestOutputOptionsDialog)
#include "tst_outputoptionsdialog.moc"

#include "outputoptionsdialog.h"

#include "accessibility.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

template <typename W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

OutputOptionsDialog::OutputOptionsDialog(const QString &title, OutputOptions::Setups allowed,
                                         const QStringList &printers, const OutputOptions &options,
                                         QPrinter &printer, QWidget *parent)
    : QDialog(parent), printer(printer), allowed(allowed),
      printerBox(named(new QComboBox, "cb_impressora")), copies(named(new QSpinBox, "sb_copias")),
      collate(named(new QCheckBox(QStringLiteral("Agrupar copias")), "chb_agrupar")),
      duplex(named(new QCheckBox(QStringLiteral("Frente e verso")), "chb_frente_verso")),
      toPrinter(named(new QRadioButton(QStringLiteral("Impressora")), "rb_impressora")),
      toPreview(named(new QRadioButton(QStringLiteral("Visualizar")), "rb_visualizar")),
      toFile(named(new QRadioButton(QStringLiteral("Arquivo")), "rb_arquivo")),
      fileName(named(new QLineEdit(options.fileName), "ed_arquivo")),
      browse(named(new QPushButton(QStringLiteral("...")), "bt_arquivo")),
      setup(named(new QPushButton(QStringLiteral("Configurar impressora")), "bt_config_imp"))
{
    setObjectName(QStringLiteral("opcoes_saida"));
    setWindowTitle(title);

    printerBox->addItems(printers);
    printerBox->setCurrentIndex(int(printers.indexOf(options.printer)));
    copies->setRange(1, 999);
    copies->setValue(options.copies);
    collate->setChecked(options.collate);
    duplex->setChecked(options.duplex);
    toPrinter->setChecked(options.destination == OutputOptions::Destination::Printer);
    toPreview->setChecked(options.destination == OutputOptions::Destination::Preview);
    toFile->setChecked(options.destination == OutputOptions::Destination::File);

    printerBox->setEnabled(allowed & OutputOptions::AllowPrinterSetup);
    setup->setEnabled(allowed & OutputOptions::AllowPrinterSetup);
    copies->setEnabled(allowed & OutputOptions::AllowCopies);
    collate->setEnabled(allowed & OutputOptions::AllowCollate);
    duplex->setEnabled(allowed & OutputOptions::AllowDuplex);
    toPrinter->setEnabled(allowed & OutputOptions::AllowDestPrinter);
    toPreview->setEnabled(allowed & OutputOptions::AllowDestPreview);
    toFile->setEnabled(allowed & OutputOptions::AllowDestFile);

    auto *printerCaption = named(new QLabel(QStringLiteral("Impressora")), "lb_impressora");
    auto *copiesCaption = named(new QLabel(QStringLiteral("Copias")), "lb_copias");
    Accessibility::setCaption(printerBox, printerCaption);
    Accessibility::setCaption(copies, copiesCaption);
    auto *printerRow = new QHBoxLayout;
    printerRow->addWidget(printerBox, 1);
    printerRow->addWidget(setup);
    auto *form = new QFormLayout;
    form->addRow(printerCaption, printerRow);
    form->addRow(copiesCaption, copies);
    form->addRow(QString(), collate);
    form->addRow(QString(), duplex);

    auto *destination = named(new QGroupBox(QStringLiteral("Destino")), "gb_destino");
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(toFile);
    fileRow->addWidget(fileName, 1);
    fileRow->addWidget(browse);
    auto *destinationLayout = new QVBoxLayout(destination);
    destinationLayout->addWidget(toPrinter);
    destinationLayout->addWidget(toPreview);
    destinationLayout->addLayout(fileRow);

    auto *buttons =
        named(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel), "bb_opcoes");
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("bt_ok"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("bt_cancelar"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(destination);
    layout->addWidget(buttons);

    // Screen readers and acceptance checks find every part by its caption and its name.
    for (QAbstractButton *button : findChildren<QAbstractButton *>())
        button->setAccessibleName(button->text());
    browse->setAccessibleName(QStringLiteral("Escolher arquivo"));
    fileName->setAccessibleName(QStringLiteral("Arquivo"));
    setAccessibleName(title);
    Accessibility::exposeObjectNames(this);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(setup, &QPushButton::clicked, this, &OutputOptionsDialog::printerSetup);
    connect(browse, &QPushButton::clicked, this, &OutputOptionsDialog::browseFile);
    for (QRadioButton *radio : {toPrinter, toPreview, toFile})
        connect(radio, &QRadioButton::toggled, this, &OutputOptionsDialog::destinationChanged);
    destinationChanged();
}

OutputOptions OutputOptionsDialog::options() const
{
    OutputOptions chosen;
    chosen.printer = printerBox->currentText();
    chosen.copies = copies->value();
    chosen.collate = collate->isChecked();
    chosen.duplex = duplex->isChecked();
    chosen.destination = toFile->isChecked()      ? OutputOptions::Destination::File
                         : toPreview->isChecked() ? OutputOptions::Destination::Preview
                                                  : OutputOptions::Destination::Printer;
    chosen.fileName = fileName->text();
    return chosen;
}

void OutputOptionsDialog::destinationChanged()
{
    const bool file = toFile->isChecked();
    fileName->setEnabled(file && (allowed & OutputOptions::AllowDestFile));
    browse->setEnabled(fileName->isEnabled());
}

void OutputOptionsDialog::printerSetup()
{
    printer.setPrinterName(printerBox->currentText());
    printer.setCopyCount(copies->value());
    printer.setCollateCopies(collate->isChecked());
    printer.setDuplex(duplex->isChecked() ? QPrinter::DuplexAuto : QPrinter::DuplexNone);
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("dlg_impressora"));
    dialog.setAccessibleName(QStringLiteral("Impressora"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    printerBox->setCurrentIndex(printerBox->findText(printer.printerName()));
    copies->setValue(printer.copyCount());
    collate->setChecked(printer.collateCopies());
    duplex->setChecked(printer.duplex() != QPrinter::DuplexNone);
}

void OutputOptionsDialog::browseFile()
{
    QFileDialog dialog(this, windowTitle(), fileName->text(), QStringLiteral("PDF (*.pdf)"));
    dialog.setObjectName(QStringLiteral("dlg_arquivo"));
    dialog.setAccessibleName(QStringLiteral("Arquivo"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        fileName->setText(dialog.selectedFiles().first());
}

#include "outputoptionsdialog.h"

#include "accessibility.h"
#include "place.h"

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

OutputOptionsDialog::OutputOptionsDialog(const QString &title, OutputOptions::Setups allowed,
                                         const QStringList &printers, const OutputOptions &options,
                                         QPrinter &printer, QWidget *parent)
    : QDialog(parent), printer(printer), allowed(allowed),
      printerBox(place<QComboBox>(nullptr, "cb_impressora")),
      copies(place<QSpinBox>(nullptr, "sb_copias")),
      collate(place<QCheckBox>(nullptr, "chb_agrupar", QStringLiteral("Agrupar copias"))),
      duplex(place<QCheckBox>(nullptr, "chb_frente_verso", QStringLiteral("Frente e verso"))),
      toPrinter(place<QRadioButton>(nullptr, "rb_impressora", QStringLiteral("Impressora"))),
      toPreview(place<QRadioButton>(nullptr, "rb_visualizar", QStringLiteral("Visualizar"))),
      toFile(place<QRadioButton>(nullptr, "rb_arquivo", QStringLiteral("Arquivo"))),
      fileName(place<QLineEdit>(nullptr, "ed_arquivo", QStringLiteral("Arquivo"))),
      browse(place<QPushButton>(nullptr, "bt_arquivo", QStringLiteral("..."))),
      setup(place<QPushButton>(nullptr, "bt_config_imp", QStringLiteral("Configurar impressora")))
{
    setObjectName(QStringLiteral("opcoes_saida"));
    setWindowTitle(title);

    browse->setAccessibleName(QStringLiteral("Escolher arquivo"));
    fileName->setText(options.fileName);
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

    auto *printerCaption = place<QLabel>(nullptr, "lb_impressora", QStringLiteral("Impressora"));
    auto *copiesCaption = place<QLabel>(nullptr, "lb_copias", QStringLiteral("Copias"));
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

    auto *destination = place<QGroupBox>(nullptr, "gb_destino", QStringLiteral("Destino"));
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(toFile);
    fileRow->addWidget(fileName, 1);
    fileRow->addWidget(browse);
    auto *destinationLayout = new QVBoxLayout(destination);
    destinationLayout->addWidget(toPrinter);
    destinationLayout->addWidget(toPreview);
    destinationLayout->addLayout(fileRow);

    auto *buttons = place<QDialogButtonBox>(nullptr, "bb_opcoes");
    buttons->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("bt_ok"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("bt_cancelar"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(destination);
    layout->addWidget(buttons);

    // Screen readers and acceptance checks find every part by its caption and its name.
    for (QAbstractButton *button : buttons->buttons())
        button->setAccessibleName(button->text());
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

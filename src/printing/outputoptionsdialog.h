#pragma once

#include "outputoptions.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;
class QSpinBox;

// The engine's output-options dialog: each part is enabled only when the engine allows it.
class OutputOptionsDialog : public QDialog
{
    Q_OBJECT
public:
    OutputOptionsDialog(const QString &title, OutputOptions::Setups allowed,
                        const QStringList &printers, const OutputOptions &options,
                        QPrinter &printer, QWidget *parent = nullptr);

    OutputOptions options() const;

private:
    void printerSetup();
    void browseFile();
    void destinationChanged();

    QPrinter &printer;
    OutputOptions::Setups allowed;
    QComboBox *printerBox;
    QSpinBox *copies;
    QCheckBox *collate;
    QCheckBox *duplex;
    QRadioButton *toPrinter;
    QRadioButton *toPreview;
    QRadioButton *toFile;
    QLineEdit *fileName;
    QPushButton *browse;
    QPushButton *setup;
};

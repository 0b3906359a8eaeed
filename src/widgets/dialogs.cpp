#include "dialogs.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace {

QPointer<QWidget> parentWindow;

class MessageBoxDialogs final : public Dialogs
{
public:
    void inform(const QString &text) override
    {
        QMessageBox box(QMessageBox::NoIcon, title(), text, QMessageBox::Ok, parentWindow);
        box.exec();
    }

    void error(const QString &text) override
    {
        QMessageBox box(QMessageBox::Critical, title(), text, QMessageBox::Ok, parentWindow);
        box.exec();
    }

    Answer ask(const QString &text, Buttons buttons, bool withIcon) override
    {
        QMessageBox::StandardButtons standard;
        switch (buttons) {
        case Buttons::Ok: standard = QMessageBox::Ok; break;
        case Buttons::OkCancel: standard = QMessageBox::Ok | QMessageBox::Cancel; break;
        case Buttons::YesCancel: standard = QMessageBox::Yes | QMessageBox::Cancel; break;
        case Buttons::YesNo: standard = QMessageBox::Yes | QMessageBox::No; break;
        }
        QMessageBox box(withIcon ? QMessageBox::Question : QMessageBox::NoIcon, title(), text,
                        standard, parentWindow);
        switch (box.exec()) {
        case QMessageBox::Ok: return Answer::Ok;
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        default: return Answer::Cancel;
        }
    }

private:
    static QString title()
    {
        return parentWindow ? parentWindow->windowTitle() : QStringLiteral("Tolvana");
    }
};

MessageBoxDialogs messageBoxes;
Dialogs *installed = nullptr;

} // namespace

Dialogs &Dialogs::current()
{
    return installed ? *installed : messageBoxes;
}

void Dialogs::install(Dialogs *dialogs)
{
    installed = dialogs;
}

void Dialogs::setParentWindow(QWidget *window)
{
    parentWindow = window;
}

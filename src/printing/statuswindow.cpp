#include "statuswindow.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

StatusWindow::StatusWindow(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowTitleHint), label(new QLabel(this))
{
    setObjectName(QStringLiteral("status"));
    setAttribute(Qt::WA_DeleteOnClose);
    label->setObjectName(QStringLiteral("status_text"));
    label->setMinimumWidth(240);
    label->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
}

void StatusWindow::showText(const QString &title, const QString &text)
{
    setWindowTitle(title);
    label->setText(text);
    show();
    raise();
    // Printing runs on the window thread; let the new page number reach the screen.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString StatusWindow::text() const
{
    return label->text();
}

#pragma once

#include <QWidget>

class QLabel;

// Tells which page the engine is working on; it takes no input.
class StatusWindow : public QWidget
{
    Q_OBJECT
public:
    explicit StatusWindow(QWidget *parent = nullptr);
    void showText(const QString &title, const QString &text);
    QString text() const;

private:
    QLabel *label;
};

#pragma once

#include <QLabel>

// A line of the screen that tells what just happened ("Paciente 7 gravado.") without a box
// to close, so the typing flow goes on. Screen readers read the text as its name.
class StatusLine : public QLabel
{
    Q_OBJECT
public:
    StatusLine(const char *name, QWidget *parent = nullptr);

    void say(const QString &text);
    void clear() { say(QString()); }
};

#include "statusline.h"

StatusLine::StatusLine(const char *name, QWidget *parent) : QLabel(parent)
{
    setObjectName(QLatin1String(name));
    setTextFormat(Qt::PlainText);
    setMinimumWidth(260);
}

void StatusLine::say(const QString &text)
{
    setText(text);
    // The name is what a screen reader announces when it changes.
    setAccessibleName(text);
}

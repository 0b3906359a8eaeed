#include "numberedit.h"

#include <QRegularExpressionValidator>

NumberEdit::NumberEdit(QWidget *parent) : QLineEdit(QStringLiteral("0"), parent)
{
    setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
}

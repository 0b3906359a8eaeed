#pragma once

#include <QLineEdit>

// A patient number field: digits only, starting at "0".
class NumberEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit NumberEdit(QWidget *parent = nullptr);
};

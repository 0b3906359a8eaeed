#pragma once

#include "fieldbinder.h"

#include <QComboBox>

class DataSource;

// Field drop-down: edits one text field by choosing one of the fixed items or typing.
// Choosing or typing puts the row into editing; a choice is written at once, typed text
// on Enter, on leaving the box and before every post.
class DbComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit DbComboBox(QWidget *parent = nullptr);

    void setDataSource(DataSource *source);
    DataSource *dataSource() const { return m_binder.link().dataSource(); }
    void setDataField(const QString &name);
    QString dataField() const { return m_binder.link().dataField(); }

    // Writes the text shown now; throws the dataset's error.
    void updateRecord();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showField();

    FieldBinder m_binder;
};

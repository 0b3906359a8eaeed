#pragma once

#include "fieldbinder.h"

#include <QPlainTextEdit>

class DataSource;

// Data text: a multi-line editor of one text field. Typing puts the row into editing; the
// text is written on leaving the box and before every post. It takes line breaks and tabs,
// and at most the field's size in characters.
class DbMemo : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit DbMemo(QWidget *parent = nullptr);

    void setDataSource(DataSource *source);
    DataSource *dataSource() const { return m_binder.link().dataSource(); }
    void setDataField(const QString &name);
    QString dataField() const { return m_binder.link().dataField(); }

    // Writes the typed text now; throws the dataset's error.
    void updateRecord();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showField();
    void capTyped();

    FieldBinder m_binder;
    bool m_capping = false;
};

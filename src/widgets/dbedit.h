#pragma once

#include "editmask.h"
#include "fieldbinder.h"

#include <QLineEdit>

class DataSource;

// Field edit: edits one field of the data source's current row. It takes at most the
// field's size in characters, shows and applies the field's edit mask, and typing puts the
// row into editing. The text is written to the field on Enter, on leaving the box and
// whenever the dataset posts the row.
class DbEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit DbEdit(QWidget *parent = nullptr);

    void setDataSource(DataSource *source);
    DataSource *dataSource() const { return m_binder.link().dataSource(); }
    void setDataField(const QString &name);
    QString dataField() const { return m_binder.link().dataField(); }

    // Writes typed text now; throws the field's conversion error.
    void updateRecord();

    // A read-only field edit shows the field and never puts the row into editing.
    void setFieldReadOnly(bool readOnly);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showField();
    void typedDate();
    QString storedText() const;

    FieldBinder m_binder;
    EditMask m_mask;
    bool m_fieldReadOnly = false;
};

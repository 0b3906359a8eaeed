#pragma once

#include "datalink.h"

#include <QString>
#include <QVariant>

class QLineEdit;
struct FieldDef;

// Ties a control to one field of a data source's current row. Text the user typed and the
// control has not written yet (modified) is not overwritten by changes to the row; it is
// written when the dataset asks for it before a post.
class FieldLink : public QObject
{
    Q_OBJECT
public:
    explicit FieldLink(QObject *parent = nullptr);

    void setDataSource(DataSource *source);
    DataSource *dataSource() const { return m_link.dataSource(); }
    void setDataField(const QString &name);
    QString dataField() const { return m_field; }

    ClientDataSet *dataSet() const { return m_link.dataSet(); }
    // Null while unbound or while the dataset has no such field.
    const FieldDef *field() const;
    // How many characters a bound editor takes: the size of a text field; 0, no cap, for
    // other fields.
    int maxLength() const { return maxLength(field()); }
    static int maxLength(const FieldDef *field);
    // Caps a line edit at that many characters as the server counts them (code points): an
    // emoji counts once and is never cut in half. What is cut is told in a notice beside the
    // edit. 0 removes the cap.
    static void capLength(QLineEdit *edit, int characters);
    // An open dataset with the field: typing may start an edit.
    bool canEdit() const;
    // Null or empty while there is no row to show.
    QVariant value() const;
    QString displayText() const;

    bool isModified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }
    // Puts the row into editing (an empty dataset starts a new row); throws the
    // dataset's error.
    void edit();
    // As edit(), showing a refusal to the user; true when the row is being edited.
    bool startEdit();
    // Writes pending typed text into the field. Control characters are refused (a box that
    // takes `lineBreaks` keeps line breaks and tabs), the field named by `caption`. On error
    // the text stays pending and the error is thrown.
    void writeText(const QString &text, const QString &caption = {}, bool lineBreaks = false);

signals:
    // Show the field again.
    void changed();
    // The dataset is about to post: write the pending text (sent only while modified).
    void updateRecord();

private:
    void rowChanged(int index);
    void stateChanged();
    void reload();

    DataLink m_link;
    QString m_field;
    bool m_modified = false;
    bool m_startingEdit = false; // our own edit() must not wipe what is being typed
};

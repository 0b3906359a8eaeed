#pragma once

#include "fieldlink.h"

#include <QPointer>
#include <QWidget>
#include <functional>

// The binding every field control shares, in the manner of a data widget mapper: the first
// keystroke puts the row into editing, the typed text is written on Enter, on leaving the
// control and whenever the dataset asks for it before a post, and Esc brings the field's
// value back. The control says how it shows the field and what text it holds.
class FieldBinder : public QObject
{
    Q_OBJECT
public:
    FieldBinder(std::function<void()> show, std::function<QString()> text,
                QObject *parent = nullptr);

    // The control that takes the focus back when a value it held was refused; its caption
    // (accessible name) names the field in a refusal.
    void setControl(QWidget *control) { m_control = control; }
    // A multi-line box keeps the line breaks and tabs typed into it; other control
    // characters are refused in every box.
    void acceptLineBreaks(bool accept) { m_lineBreaks = accept; }

    FieldLink &link() { return m_link; }
    const FieldLink &link() const { return m_link; }

    // Shows the field; what that does to the control is not typing.
    void show();
    // Something was typed: the first keystroke starts editing; a refused start shows the
    // field again.
    void typed();
    // A whole value was picked (a drop-down item): start editing and write it at once.
    void chosen();
    // Writes pending text now; throws the field's or the dataset's error.
    void write();
    // As write(), the error reported to the user, once even if the report takes the focus.
    void writeReported();
    // Checks pending text against the field without writing it; a value the field does not
    // take is reported at once with the field's own message and stays typed for correction.
    void checkReported();
    // Esc: drops the pending text and shows the field again (the row stays in editing);
    // false when nothing was pending.
    bool restore();
    // The control lost the focus: a pop-up or another window taking it writes nothing. A
    // refused value is reported once the key or click that moved the focus is done, and the
    // focus then comes back here for the correction; what was typed meanwhile where the
    // focus went stays there.
    void left(Qt::FocusReason reason);

private:
    void reportLater();

    FieldLink m_link;
    std::function<void()> m_show;
    std::function<QString()> m_text;
    bool m_showing = false;
    bool m_writing = false;
    bool m_reportQueued = false;
    bool m_lineBreaks = false;
    QPointer<QWidget> m_control;
};

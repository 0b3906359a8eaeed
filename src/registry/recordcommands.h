#pragma once

#include "registrysave.h"

#include <QList>
#include <QObject>
#include <functional>

class ClientDataSet;
class QHBoxLayout;
class QPushButton;
class StatusLine;

// The New / Edit / Cancel / Save buttons of a registry screen and what they do to its list:
// New and Edit open a row for typing and enable Save, Cancel reads the list again, Save
// stores what was typed and says so on the status line beside the buttons.
class RecordCommands : public QObject
{
public:
    // The system names and captions of the screen's buttons and status line.
    struct Names
    {
        const char *newButton, *newCaption;
        const char *editButton;
        const char *cancelButton;
        const char *saveButton, *saveCaption;
        const char *status;
    };

    // `told` names the record for the status line (its own status line is filled in);
    // `message` says what a save could not store.
    RecordCommands(QWidget *screen, ClientDataSet &list, const Names &names,
                   const RegistrySave::Told &told, RegistrySave::Message message);

    // Runs before New and Edit start a row, to have the list open.
    void setBeforeTyping(std::function<void()> step) { m_beforeTyping = std::move(step); }
    // New rows go after the last row rather than beside the current one.
    void setNewAtEnd(bool atEnd) { m_newAtEnd = atEnd; }

    // The buttons in their order along `row`, then `more`, then the status line.
    void layOut(QHBoxLayout *row, const QList<QPushButton *> &more = {});

    // The buttons run the screen's handlers, which are named after them.
    template <typename Owner>
    void runs(Owner *screen, void (Owner::*onNew)(), void (Owner::*onEdit)(),
              void (Owner::*onCancel)(), void (Owner::*onSave)())
    {
        connectClicks([screen, onNew] { (screen->*onNew)(); },
                      [screen, onEdit] { (screen->*onEdit)(); },
                      [screen, onCancel] { (screen->*onCancel)(); },
                      [screen, onSave] { (screen->*onSave)(); });
    }

    void startNew();
    void edit();
    void cancel();
    // Stores the pending changes; true when everything was stored.
    bool save();
    // A row being edited or changes not yet saved.
    bool hasUnsavedChanges() const;

    QPushButton *const newButton;
    QPushButton *const editButton;
    QPushButton *const cancelButton;
    QPushButton *const saveButton;
    StatusLine *const status;

private:
    void connectClicks(std::function<void()> onNew, std::function<void()> onEdit,
                       std::function<void()> onCancel, std::function<void()> onSave);
    void startTyping();

    QWidget *m_screen; // handlers do nothing while it is disabled
    ClientDataSet &m_list;
    RegistrySave::Told m_told;
    RegistrySave::Message m_message;
    std::function<void()> m_beforeTyping;
    bool m_newAtEnd = false;
};

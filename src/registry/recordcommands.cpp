/*
 * Places the New, Edit, Cancel and Save buttons and the status line on the screen, then drives the
 * screen's list. New and Edit clear the status line, run the optional before-typing step, open a
 * row and enable Save. Cancel reads the list again. Save and the unsaved-changes check are handed
 * to RegistrySave, which works on this object's list, Save button and status line.
 */
#include "recordcommands.h"

#include "clientdataset.h"
#include "handler.h"
#include "place.h"
#include "statusline.h"

#include <QHBoxLayout>
#include <QPushButton>

RecordCommands::RecordCommands(QWidget *screen, ClientDataSet &list, const Names &names,
                               const RegistrySave::Told &told, RegistrySave::Message message)
    : QObject(screen),
      newButton(place<QPushButton>(screen, names.newButton, QLatin1String(names.newCaption))),
      editButton(place<QPushButton>(screen, names.editButton, QStringLiteral("Editar"))),
      cancelButton(place<QPushButton>(screen, names.cancelButton, QStringLiteral("Cancelar"))),
      saveButton(place<QPushButton>(screen, names.saveButton, QLatin1String(names.saveCaption))),
      status(new StatusLine(names.status, screen)), m_screen(screen), m_list(list), m_told(told),
      m_message(std::move(message))
{
    // The stored copy of `told` always reports to this object's own status line, replacing
    // whatever status the caller put in it, so RegistrySave::apply writes beside these buttons.
    m_told.status = status;
    // Save starts disabled. Here only startNew and edit enable it, and RegistrySave::apply
    // disables it again after a save that gets past the write.
    saveButton->setEnabled(false);
}

void RecordCommands::layOut(QHBoxLayout *row, const QList<QPushButton *> &more)
{
    // The order along the row is fixed: New, Edit, Cancel, Save, then any extra buttons in the
    // order given.
    for (QPushButton *button :
         QList<QPushButton *>{newButton, editButton, cancelButton, saveButton} + more) {
        button->setMinimumSize(120, 30);
        row->addWidget(button);
    }
    // The stretch factor of 1 lets the status line take all the width the buttons leave.
    row->addWidget(status, 1);
}

void RecordCommands::connectClicks(std::function<void()> onNew, std::function<void()> onEdit,
                                   std::function<void()> onCancel, std::function<void()> onSave)
{
    Handler::on(newButton, &QPushButton::clicked, m_screen, std::move(onNew));
    Handler::on(editButton, &QPushButton::clicked, m_screen, std::move(onEdit));
    Handler::on(cancelButton, &QPushButton::clicked, m_screen, std::move(onCancel));
    Handler::on(saveButton, &QPushButton::clicked, m_screen, std::move(onSave));
}

void RecordCommands::startTyping()
{
    status->clear();
    if (m_beforeTyping)
        m_beforeTyping();
}

void RecordCommands::startNew()
{
    // The status line is cleared and the before-typing step runs before the list moves, because
    // that step is what has the list open for last() and append().
    startTyping();
    // With new-at-end set, moving to the last row first makes the appended row come after every
    // existing row instead of next to the current one.
    if (m_newAtEnd)
        m_list.last();
    m_list.append();
    saveButton->setEnabled(true);
}

void RecordCommands::edit()
{
    startTyping();
    m_list.edit();
    saveButton->setEnabled(true);
}

void RecordCommands::cancel()
{
    m_list.refresh();
}

bool RecordCommands::save()
{
    // Only Outcome::Stored gives true. A refused save gives false after the user has been told
    // what was refused.
    return RegistrySave::apply(m_list, saveButton, m_told, m_message) ==
           RegistrySave::Outcome::Stored;
}

bool RecordCommands::hasUnsavedChanges() const
{
    return RegistrySave::hasUnsavedChanges(m_list);
}

#pragma once

#include <QObject>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>
#include <type_traits>

// Every event handler runs through here: an error it does not catch ends the handler and
// is shown in the error box; the program goes on with the state the handler reached.
namespace Handler {

// The text of the error box: the message with a full stop appended when its last
// character has a higher code than the full stop (letters, digits, "?").
QString errorText(const QString &message);
QString messageOf(const std::exception &error);

// Runs the handler; returns false when it ended with an error (already shown).
// At most one error box is open at a time: an error raised while one is showing (say, by a
// redraw that the box itself caused) is written to the log instead of opening another.
bool run(const std::function<void()> &handler);

// True while an error box of run() is on screen. Drawing hooks that read the database can
// keep their last look instead of asking again while the user reads the error.
bool errorBoxOpen();

// How many error boxes run() has shown so far: a report put off until later can tell
// whether the user has been told something in the meantime.
int errorBoxesShown();

// Connects a signal to a handler that runs through run(). The handler may take the
// signal's arguments or none. A handler whose context is a disabled widget (a screen the
// login may not use) does nothing, whatever emitted the signal.
template <typename Sender, typename Signal, typename Function>
QMetaObject::Connection on(Sender *sender, Signal signal, QObject *context, Function function)
{
    return QObject::connect(sender, signal, context, [function, context](auto &&...args) {
        if (const auto *widget = qobject_cast<const QWidget *>(context);
            widget && !widget->isEnabled())
            return;
        run([&] {
            if constexpr (std::is_invocable_v<Function, decltype(args)...>)
                function(args...);
            else
                function();
        });
    });
}

} // namespace Handler

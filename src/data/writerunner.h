#pragma once

#include <QString>
#include <functional>
#include <optional>

class Connection;
class DatabaseError;

// One write the user asks for by name (a booking, freeing a slot, a status change, an access
// update, a photo, a slot deletion, the lunch removal): one statement in autocommit.
struct NamedWrite
{
    // How the log names it.
    QString name;
    QString statement;
    // The statement holds a password: it is kept out of the statement log.
    bool secret = false;
    // An insert or delete over many rows that another session's inserts can hold up for an
    // auto-increment value (1467): sent again like a refusal for the moment.
    bool contended = false;
    // What the user reads when the outcome is unknown, from the connection's message; the
    // connection's message itself when empty.
    std::function<QString(const QString &lost)> unknownOutcome = {};
};

// Whether the server refused a statement only because another session held an
// auto-increment value it needed.
bool isContention(const DatabaseError &error);

// Runs named writes under the one policy for what the server answers:
// - refused for the moment (DatabaseError::isTransient(), and contention for a contended
//   write): sent again after TransientRetry's pause, a few times, then the plain message.
//   Never inside a transaction (its owner runs it again whole) and never after a lost
//   connection;
// - the connection was lost during the write, so its outcome is unknown: never sent again;
//   the caller's lists are read again through `reread` (a failure of that is not told: the
//   lost connection is), and the error goes out once, for the handler's error box.
class WriteRunner
{
public:
    using Reread = std::function<void()>;

    explicit WriteRunner(Connection &connection, Reread reread = {});

    Connection &connection() const { return m_connection; }
    // What a write of the caller's own passes to guard().
    const Reread &reread() const { return m_reread; }

    // Returns the rows the statement matched or changed.
    quint64 run(const NamedWrite &write) const;
    // As run(), but a write the server refused (it did not take effect) gives nothing instead
    // of its error; an unknown outcome still goes out.
    std::optional<quint64> runOrRefuse(const NamedWrite &write) const;

    // The unknown-outcome half of the policy for a write of the caller's own, such as the
    // change log's transaction (which runTransaction() sends again when refused): when
    // `write` meets a lost connection, `reread` runs, then the loss goes out once, in the
    // words of `unknownOutcome` when given.
    static void guard(const QString &name, const std::function<void()> &write, const Reread &reread,
                      const std::function<QString(const QString &lost)> &unknownOutcome = {});

private:
    Connection &m_connection;
    Reread m_reread;
};

// A named write without lists to read again.
quint64 runWrite(Connection &connection, const NamedWrite &write);

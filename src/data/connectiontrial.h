#pragma once

#include "settings.h"
#include "tdm.h"

#include <QString>
#include <memory>

class DatabaseError;

// Connects with settings a person has just typed and says in plain words what failed.
namespace ConnectionTrial {

struct Outcome
{
    std::unique_ptr<Tdm> dm; // connected, or null
    QString failure;         // what failed, for the person who typed the settings
};

// Connects to the first host of the comma-separated list that answers, keeping the list
// for later fail-over; throws the DatabaseError of the last one tried.
std::unique_ptr<Tdm> open(const Settings &settings);

// Tries each host of the comma-separated list in turn, to say what failed on each; a host
// that does not answer passes to the next, a refusal (password, database) ends the trial.
// The connection made keeps the whole list.
Outcome connect(const Settings &settings);

// The failure of a connection to host:port in words a clinic's administrator can act on.
QString describe(const DatabaseError &error, const QString &host, int port);

} // namespace ConnectionTrial

#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QNetworkAccessManager;
class QNetworkRequest;
class QProgressDialog;

// How long one request to the update server may take and how much it may bring.
struct TransferLimits
{
    int idleMs = 15000;           // no byte for this long: the server stopped answering
    int deadlineMs = 30000;       // the whole request, however slowly the bytes trickle in
    qint64 largestBody = 1 << 20; // one byte more and the request is dropped at once
    int showWindowAfterMs = 0;    // a hidden progress window comes up after this long
};

// One GET that can neither stall nor flood the workstation: the body goes to the sink as it
// arrives, and the request is dropped past its size, at its deadline, after its idle time or
// when the user presses the window's cancel button. The window thread runs its event loop
// meanwhile; user input reaches only the (modal) progress window, once it is shown.
class UpdateTransfer
{
public:
    enum class Outcome
    {
        Received,
        Failed,    // a network error or an HTTP error answer: error holds the text
        TimedOut,  // seconds holds the time-out that ran out
        TooLarge,  // more than largestBody
        Cancelled, // the user pressed cancel
    };
    // Takes each piece of a successful answer's body; false stops the transfer as Failed
    // with an empty error (the sink knows what went wrong).
    using Sink = std::function<bool(const QByteArray &chunk)>;

    UpdateTransfer(QNetworkAccessManager &network, const TransferLimits &limits)
        : m_network(network), m_limits(limits)
    {}

    Outcome get(const QNetworkRequest &request, const Sink &sink, QProgressDialog *window);

    QString error() const { return m_error; }
    int seconds() const { return m_seconds; }

private:
    QNetworkAccessManager &m_network;
    TransferLimits m_limits;
    QString m_error;
    int m_seconds = 0;
};

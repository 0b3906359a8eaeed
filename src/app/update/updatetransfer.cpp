/*
 * Runs one GET inside a local event loop until the reply finishes or a stop condition fires: an
 * idle timer restarted on every header or data event, an overall deadline, a body announced or
 * received past the limit, an oversized error page, a sink refusal, or the user's cancel. Every
 * stop goes through one lambda that records the first reason, aborts the reply and quits the loop.
 * A third timer shows the hidden progress window and quits the loop once, so that it is re-entered
 * accepting user input.
 */
#include "updatetransfer.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProgressDialog>
#include <QTimer>

#include <memory>
#include <optional>

namespace {

// What Qt itself may hold of a reply before we read it.
constexpr qint64 readBufferSize = 64 * 1024;
// The body of an error answer is read only to be thrown away, and only this much of it.
constexpr qint64 largestErrorPage = 64 * 1024;

// Rounds up to whole seconds: 15000 ms gives 15, and 1500 ms gives (1500 + 999) / 1000 = 2.
int secondsOf(int ms)
{
    return (ms + 999) / 1000;
}

bool isSuccess(int status)
{
    return status >= 200 && status < 300;
}

} // namespace

UpdateTransfer::Outcome UpdateTransfer::get(const QNetworkRequest &request, const Sink &sink,
                                            QProgressDialog *window)
{
    m_error.clear();
    m_seconds = 0;
    // A cancel pressed during an earlier request through the same window ends this one before any
    // request is sent.
    if (window && window->wasCanceled())
        return Outcome::Cancelled;
    std::unique_ptr<QNetworkReply> reply(m_network.get(request));
    reply->setReadBufferSize(readBufferSize);

    std::optional<Outcome> stoppedBy;
    qint64 received = 0;
    qint64 discarded = 0;
    QEventLoop loop;
    QTimer idle, deadline, reveal;
    for (QTimer *timer : {&idle, &deadline, &reveal})
        timer->setSingleShot(true);
    // Only the first reason counts; abort() can make the reply emit further signals that reach
    // these handlers again.
    const auto stop = [&](Outcome why) {
        if (stoppedBy)
            return;
        stoppedBy = why;
        reply->abort();
        loop.quit();
    };
    const auto status = [&] {
        return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    };

    QObject::connect(&idle, &QTimer::timeout, [&] {
        m_seconds = secondsOf(m_limits.idleMs);
        stop(Outcome::TimedOut);
    });
    QObject::connect(&deadline, &QTimer::timeout, [&] {
        m_seconds = secondsOf(m_limits.deadlineMs);
        stop(Outcome::TimedOut);
    });
    QObject::connect(&reveal, &QTimer::timeout, [&] {
        window->show();
        loop.quit(); // to wait again, now with the window taking input
    });
    if (window)
        QObject::connect(window, &QProgressDialog::canceled, &loop,
                         [&] { stop(Outcome::Cancelled); });
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, [&] {
        idle.start(m_limits.idleMs);
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (isSuccess(status()) && length.isValid() && length.toLongLong() > m_limits.largestBody)
            stop(Outcome::TooLarge); // announced too large: not a byte of it is needed
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
        idle.start(m_limits.idleMs);
        const bool success = isSuccess(status());
        while (!stoppedBy && reply->bytesAvailable() > 0) {
            if (!success) {
                // An error answer's body is read and dropped so the reply can finish and report
                // its own error text; only a page past largestErrorPage is cut short here.
                discarded += reply->read(readBufferSize).size();
                if (discarded > largestErrorPage) {
                    m_error = QStringLiteral("O servidor de atualizacao respondeu %1 %2 para %3.")
                                  .arg(status())
                                  .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute)
                                           .toString(),
                                       reply->url().toString());
                    stop(Outcome::Failed);
                }
                continue;
            }
            // Never more than one byte past the limit, whatever the server sends.
            const QByteArray chunk =
                reply->read(qMin(readBufferSize, m_limits.largestBody - received + 1));
            received += chunk.size();
            if (received > m_limits.largestBody) {
                stop(Outcome::TooLarge);
                return;
            }
            if (!sink(chunk))
                stop(Outcome::Failed);
        }
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);

    idle.start(m_limits.idleMs);
    deadline.start(m_limits.deadlineMs);
    if (window && !window->isVisible())
        reveal.start(m_limits.showWindowAfterMs);
    // exec returns on each quit, from finished or from the reveal timer, so the loop is re-entered
    // with the input filter matching whether the window is now visible.
    while (!stoppedBy && !reply->isFinished()) {
        // Before the modal window is up, a click would reach the main window behind it.
        const bool windowUp = window && window->isVisible();
        loop.exec(windowUp ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    }
    if (stoppedBy)
        return *stoppedBy;
    if (reply->error() != QNetworkReply::NoError) {
        m_error = reply->errorString();
        return Outcome::Failed;
    }
    return Outcome::Received;
}

// The network module: built as a shared module of its own and loaded with the update
// check's first request (webupdate.cpp).
#include "updatenetwork.h"

#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkRequest>

namespace {

class QtUpdateNetwork final : public UpdateNetwork
{
public:
    // Without a backend (no NetworkManager) the request is tried. A clinic's server on the
    // local network counts.
    bool systemReportsOffline() override
    {
        if (!QNetworkInformation::instance() &&
            !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
            return false;
        return QNetworkInformation::instance()->reachability() ==
               QNetworkInformation::Reachability::Disconnected;
    }

    Answer get(const QUrl &url, const QByteArray &client, const TransferLimits &limits,
               const UpdateTransfer::Sink &sink, QProgressDialog *window) override
    {
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::UserAgentHeader, client);
        UpdateTransfer transfer(m_network, limits);
        const UpdateTransfer::Outcome outcome = transfer.get(request, sink, window);
        return {outcome, transfer.error(), transfer.seconds()};
    }

private:
    QNetworkAccessManager m_network;
};

} // namespace

extern "C" Q_DECL_EXPORT UpdateNetwork *tolvana_update_network()
{
    return new QtUpdateNetwork;
}

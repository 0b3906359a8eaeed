#pragma once

#include "updatetransfer.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

class QProgressDialog;

// The update check's side of the network. Qt Network and what it pulls in (Kerberos, the
// proxy library, the resolver) live in the module tolvana-network.so (networkmodule.cpp),
// which WebUpdate loads with its first request, so that none of it is loaded before the
// login is shown, nor at all when the workstation names no update server.
class UpdateNetwork
{
public:
    struct Answer
    {
        UpdateTransfer::Outcome outcome = UpdateTransfer::Outcome::Failed;
        QString error;   // when Failed
        int seconds = 0; // when TimedOut
    };

    virtual ~UpdateNetwork() = default;
    // Only a system that positively reports no connection counts as offline.
    virtual bool systemReportsOffline() = 0;
    // One GET of url that names itself as `client`, as UpdateTransfer tells.
    virtual Answer get(const QUrl &url, const QByteArray &client, const TransferLimits &limits,
                       const UpdateTransfer::Sink &sink, QProgressDialog *window) = 0;
};

// The module's one exported function, looked up by this name.
using UpdateNetworkFactory = UpdateNetwork *(*)();
inline constexpr char updateNetworkEntry[] = "tolvana_update_network";
inline constexpr char updateNetworkModule[] = "tolvana-network.so";

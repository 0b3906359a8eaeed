#pragma once

#include "connection.h"
#include "settings.h"

#include <QStringList>
#include <memory>

// The local Galera cluster that the cluster tests run on: $TOLVANA_CONFIG names its
// settings (every node in [database] host) and $TOLVANA_CLUSTER_DIR its folder, as
// scripts/cluster start left them.
namespace TestCluster {

int nodeCount();
// The cluster's settings with the host list turned so that `node` (from 1) comes first:
// a workstation that works on that node while it is up.
Settings onNode(int node);
// A connection of its own on `node`, the other nodes behind it.
std::unique_ptr<Connection> connect(int node, const QStringList &sessionStatements = {});
// The node (from 1) a connection is on.
int nodeOf(const Connection &connection);
// Sends a signal to a node's server process.
void signalNode(int node, int signal);
// Cuts a node off from the others (it stays up, outside the cluster), or lets it back.
void isolate(int node, bool on);
// Starts every node that does not run (scripts/cluster start); true once all of them are
// back in one cluster with every change applied.
bool startMissingNodes();
// Waits until the node asked counts `size` nodes in its cluster.
bool awaitClusterSize(int askedNode, int size);
// Waits until a node knows it is outside the cluster.
bool awaitOutside(int node);

} // namespace TestCluster

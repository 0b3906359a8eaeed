#pragma once

#include <QHash>
#include <QMap>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

// A web server on 127.0.0.1 that serves files from memory and notes every request.
class WebServer : public QObject
{
public:
    WebServer()
    {
        if (!m_server.listen(QHostAddress::LocalHost, 0))
            qFatal("cannot listen");
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        });
    }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort()); }

    QMap<QString, QByteArray> files; // by path, "/administracao/tolvana/Tolvana.INF"
    QStringList paths;
    QStringList userAgents;

private:
    void serve(QTcpSocket *socket)
    {
        QByteArray &request = m_pending[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        const QList<QByteArray> lines = request.left(request.indexOf("\r\n\r\n")).split('\n');
        const QString path = QString::fromUtf8(lines.first().split(' ').value(1));
        paths.append(path);
        for (const QByteArray &line : lines)
            if (line.toLower().startsWith("user-agent:"))
                userAgents.append(QString::fromUtf8(line.mid(11).trimmed()));
        m_pending.remove(socket);
        const auto found = files.constFind(path);
        const QByteArray body = found == files.cend() ? QByteArray("nao encontrado") : *found;
        socket->write(QByteArray(found == files.cend() ? "HTTP/1.1 404 Not Found\r\n"
                                                       : "HTTP/1.1 200 OK\r\n") +
                      "Content-Length: " + QByteArray::number(body.size()) +
                      "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_pending;
};

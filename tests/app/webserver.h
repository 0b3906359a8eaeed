#pragma once

#include <QHash>
#include <QMap>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <functional>

// A web server on 127.0.0.1 that serves files from memory and notes every request; on the
// paths given in stalls it misbehaves instead.
class WebServer : public QObject
{
public:
    enum class Stall
    {
        Silent,  // takes the request and never answers
        Dribble, // announces the file's size and sends one byte a second (then gives up)
        Flood,   // sends a body without end (then gives up, far past any sane size)
    };
    static constexpr int dribbleGivesUpAfter = 10;         // bytes
    static constexpr qint64 floodGivesUpAfter = 256 << 20; // bytes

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
    QMap<QString, Stall> stalls;
    // Body bytes handed to the system for a stalled path, and whether the client closed the
    // connection before the server gave up.
    QMap<QString, qint64> sent;
    QStringList closedByClient;
    std::function<void(const QString &path)> requested; // called as each request arrives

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
        if (requested)
            requested(path);
        if (stalls.contains(path)) {
            stall(socket, path, stalls.value(path));
            return;
        }
        const auto found = files.constFind(path);
        const QByteArray body = found == files.cend() ? QByteArray("nao encontrado") : *found;
        socket->write(QByteArray(found == files.cend() ? "HTTP/1.1 404 Not Found\r\n"
                                                       : "HTTP/1.1 200 OK\r\n") +
                      "Content-Length: " + QByteArray::number(body.size()) +
                      "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    void stall(QTcpSocket *socket, const QString &path, Stall how)
    {
        sent[path] = 0;
        auto *gaveUp = new bool(false);
        connect(socket, &QTcpSocket::disconnected, socket, [=, this] {
            if (!*gaveUp)
                closedByClient.append(path);
            delete gaveUp;
            socket->deleteLater();
        });
        const auto giveUp = [=] {
            *gaveUp = true;
            socket->disconnectFromHost();
        };
        if (how == Stall::Silent)
            return;
        if (how == Stall::Dribble) {
            const qint64 length = files.contains(path) ? files.value(path).size() : 1000000;
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(length) +
                          "\r\n\r\n");
            auto *timer = new QTimer(socket);
            connect(timer, &QTimer::timeout, socket, [=, this] {
                socket->write("x");
                if (++sent[path] >= dribbleGivesUpAfter) {
                    timer->stop();
                    giveUp();
                }
            });
            timer->start(1000);
            return;
        }
        socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
        const auto more = [=, this] {
            const QByteArray chunk(64 * 1024, 'x');
            while (socket->state() == QAbstractSocket::ConnectedState &&
                   socket->bytesToWrite() < 4 * chunk.size() && sent[path] < floodGivesUpAfter) {
                socket->write(chunk);
                sent[path] += chunk.size();
            }
            if (sent[path] >= floodGivesUpAfter && socket->bytesToWrite() == 0)
                giveUp();
        };
        connect(socket, &QTcpSocket::bytesWritten, socket, more);
        more();
    }

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_pending;
};

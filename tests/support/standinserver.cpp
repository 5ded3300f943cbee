#include "support/standinserver.h"

#include <QSslKey>
#include <memory>

using namespace Qt::StringLiterals;

namespace
{

// Made for this and used nowhere else; valid from 2020 to 2120.
constexpr char pemCertificate[] = R"(-----BEGIN CERTIFICATE-----
MIIBaDCCAQ6gAwIBAgIBATAKBggqhkjOPQQDAjAaMRgwFgYDVQQDDA9TdGFuZC1p
biBzZXJ2ZXIwIBcNMjAwMTAxMDAwMDAwWhgPMjEyMDAxMDEwMDAwMDBaMBoxGDAW
BgNVBAMMD1N0YW5kLWluIHNlcnZlcjBZMBMGByqGSM49AgEGCCqGSM49AwEHA0IA
BGCxsjMsUSIhCNh86l7HspIP3bwkabr9RbnCDu9lDPpeyrnDchzjYOBkZyEtUg44
Vvy0Ll1G+JsEcHE+4hHeXJKjQzBBMA8GA1UdEwEB/wQFMAMBAf8wDwYDVR0RBAgw
BocEfwAAATAdBgNVHQ4EFgQUA18IXU5BpXy2vMmX1UatII2tpu8wCgYIKoZIzj0E
AwIDSAAwRQIhAI/2iV4ws1BJgmgEtvVqPRiv2Xx4lRTE4iSBjoMhjMc/AiBY2sa7
BVpgSVIAFrGE13jWAHRbnMVU4wK/Obw0lCnQgA==
-----END CERTIFICATE-----
)";

constexpr char pemKey[] = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgXJsjnJJuuI+iSZ6O
7lxSCyaZZtjjeJG3M73zVepjnaChRANCAARgsbIzLFEiIQjYfOpex7KSD928JGm6
/UW5wg7vZQz6Xsq5w3Ic42DgZGchLVIOOFb8tC5dRvibBHBxPuIR3lyS
-----END PRIVATE KEY-----
)";

QByteArray valueOf(const QByteArray &head, const QByteArray &name)
{
    for (const QByteArray &line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

QByteArray headOf(const StandInServer::Answer &answer)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + " Status\r\n";
    head += "Connection: close\r\n";
    if (valueOf(answer.headers.join('\n'), "Content-Type").isEmpty())
        head += answer.body.startsWith('{') ? "Content-Type: application/json; charset=utf-8\r\n"
                                            : "Content-Type: text/plain; charset=UTF-8\r\n";
    if (answer.chunked)
        head += "Transfer-Encoding: chunked\r\n";
    else if (!answer.withoutLength && !answer.endless)
        head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    for (const QByteArray &line : answer.headers)
        head += line + "\r\n";
    return head + "\r\n";
}

// In pieces that break words and lines.
QByteArray inChunks(const QByteArray &body)
{
    QByteArray chunks;
    for (qsizetype at = 0; at < body.size(); at += 7) {
        const QByteArray piece = body.mid(at, 7);
        chunks += QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
    }
    return chunks + "0\r\n\r\n";
}

} // namespace

QByteArray StandInServer::Request::header(const QByteArray &name) const
{
    return valueOf(head, name);
}

StandInServer::StandInServer(Tls tls) : mTls(tls)
{
    listen(QHostAddress::LocalHost);
}

QByteArray StandInServer::certificate()
{
    return pemCertificate;
}

QString StandInServer::address(const QString &host) const
{
    return (mTls == Tls::None ? u"http://"_s : u"https://"_s) + host + u':' +
           QString::number(serverPort());
}

QByteArrayList StandInServer::words() const
{
    QByteArrayList all;
    for (const Request &request : requests)
        all.append(request.words);
    return all;
}

void StandInServer::answer(const QByteArray &part, const Answer &answer)
{
    for (Laid &laid : mLaid) {
        if (laid.part == part) {
            laid.answers.append(answer);
            return;
        }
    }
    mLaid.append({part, {answer}});
}

void StandInServer::incomingConnection(qintptr handle)
{
    auto *socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(handle))
        return socket->deleteLater();
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QSslSocket::readyRead, this,
            [=, this, soFar = std::make_shared<QByteArray>()] { read(socket, *soFar); });
    if (mTls == Tls::None)
        return;
    socket->setLocalCertificate(QSslCertificate(pemCertificate));
    socket->setPrivateKey(QSslKey(pemKey, QSsl::Ec));
    socket->startServerEncryption();
}

void StandInServer::read(QSslSocket *socket, QByteArray &soFar)
{
    soFar += socket->readAll();
    const qsizetype end = soFar.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    Request request;
    request.head = soFar.left(end);
    request.body = soFar.mid(end + 4);
    if (request.body.size() < valueOf(request.head, "Content-Length").toLongLong())
        return;
    soFar.clear();
    const QByteArrayList line = request.head.left(request.head.indexOf("\r\n")).split(' ');
    request.method = line.value(0);
    request.target = line.value(1);
    request.words = QByteArray::fromPercentEncoding(QByteArray(request.target).replace('+', ' '));
    requests.append(request);
    emit asked();
    give(socket, next(request));
}

StandInServer::Answer StandInServer::next(const Request &request)
{
    for (Laid &laid : mLaid) {
        if (request.words.contains(laid.part))
            return laid.answers.size() > 1 ? laid.answers.takeFirst() : laid.answers.first();
    }
    return {"nothing was laid down for this", 404};
}

void StandInServer::give(QSslSocket *socket, const Answer &answer)
{
    const QByteArray body = answer.chunked ? inChunks(answer.body) : answer.body;
    QByteArray all = headOf(answer) + body;
    if (answer.cutAt >= 0)
        all.truncate(answer.cutAt);
    else if (answer.silent)
        all.clear();
    socket->write(all);
    if (answer.endless)
        connect(socket, &QSslSocket::bytesWritten, socket, [=] { socket->write(body); });
    else if (!answer.silent)
        socket->disconnectFromHost();
}

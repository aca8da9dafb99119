#include "document/maintenance/MaintenancePassword.h"

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/os/PathResolver.h"
#include "platform/os/RegularFile.h"

#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <cctype>

namespace maintenance {

namespace {

namespace db = platform::db;

// A table of its own: the rows of [Passwords] are functions by position.
constexpr const char* kTable = "Installation Secret";
constexpr int kSecretBytes = 16;
constexpr int kPasswordChars = 10;

// The first `chars` characters of the base32 form (RFC 4648 alphabet).
QString Base32(const QByteArray& bytes, int chars)
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
    QString text;
    quint32 buffer = 0;
    int bits = 0;
    for (const char byte : bytes) {
        buffer = (buffer << 8) | quint8(byte);
        bits += 8;
        while (bits >= 5 && text.size() < chars) {
            bits -= 5;
            text += QChar(kAlphabet[(buffer >> bits) & 31]);
        }
        if (text.size() == chars)
            break;
    }
    return text;
}

bool HasTable(db::Database& global)
{
    for (const std::string& name : global.TableNames())
        if (QString::fromStdString(name).compare(kTable, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The secret of the first row: exactly 32 hex digits, else none.
QByteArray Decoded(const QByteArray& text)
{
    const bool hex = std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(quint8(c)); });
    return hex && text.size() == 2 * kSecretBytes ? QByteArray::fromHex(text) : QByteArray();
}

struct Stored {
    bool row = false;   // the table has a first row
    QByteArray secret;  // its secret, empty when it does not decode
};

Stored StoredSecret(db::Database& global)
{
    if (!HasTable(global))
        return {};
    db::Recordset rs(global);
    rs.Open(std::string("SELECT [Secret] FROM [") + kTable + "]");
    if (rs.IsEOF())
        return {};
    return {true, Decoded(QByteArray::fromStdString(rs.GetText(0)))};
}

void Open(db::Database& global, const QString& path)
{
    global.Open(platform::ResolvePath(path.toStdString()));
}

} // namespace

QString DayPassword(const QByteArray& secret, const platform::LocalTime& date)
{
    const QByteArray day = QString::asprintf("%04d-%02d-%02d", date.year, date.month, date.day).toLatin1();
    return Base32(QMessageAuthenticationCode::hash(day, secret, QCryptographicHash::Sha256), kPasswordChars);
}

QByteArray ReadSecret(const QString& path)
{
    try {
        db::Database global;
        Open(global, path);
        return StoredSecret(global).secret;
    } catch (const std::exception&) { // the engine's errors and its running out of memory
        return {};
    }
}

bool EnsureSecret(const QString& path)
{
    try {
        db::Database global;
        Open(global, path);
        db::Transaction transaction(global);
        KeepToOwner(path);
        const Stored stored = StoredSecret(global);
        if (!stored.secret.isEmpty())
            return true;
        std::array<quint32, kSecretBytes / 4> words{};
        QRandomGenerator::system()->fillRange(words.data(), words.size());
        const QByteArray secret(reinterpret_cast<const char*>(words.data()), kSecretBytes);
        if (!HasTable(global))
            global.Execute(std::string("CREATE TABLE [") + kTable + "] ([Secret] TEXT(32))");
        // A secret that does not decode is replaced, not joined by another
        // that the first row would hide.
        if (stored.row)
            global.Execute(std::string("DELETE * FROM [") + kTable + "]");
        global.Execute(std::string("INSERT INTO [") + kTable + "] ([Secret]) VALUES ('" + secret.toHex().toStdString() +
                       "')");
        transaction.Commit();
        return true;
    } catch (const std::exception&) { // the engine's errors and its running out of memory
        return false;
    }
}

void KeepToOwner(const QString& path)
{
    // Changed on the file itself: a link under the name changes nothing.
    platform::ChangeFileMode(platform::ResolvePath(path.toStdString()), [](mode_t) { return mode_t(0600); });
}

bool IsDayPassword(const QString& entry, const QString& path, const platform::LocalTime& date)
{
    const QByteArray secret = ReadSecret(path);
    return !secret.isEmpty() && entry.toUpper() == DayPassword(secret, date);
}

} // namespace maintenance

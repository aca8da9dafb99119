// quorin-daypass: prints the maintenance password of a day for one
// installation, for its support staff. The installation is named by its
// GLOBAL$$.QDZ; the day is today (local date) unless given as YYYY-MM-DD.
#include "document/maintenance/MaintenancePassword.h"
#include "platform/os/Clock.h"
#include "platform/os/PathResolver.h"

#include <QCoreApplication>
#include <QDate>
#include <QTextStream>

namespace {

int Usage(QTextStream& err)
{
    err << "usage: quorin-daypass <path to GLOBAL$$.QDZ> [YYYY-MM-DD]\n";
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout), err(stderr);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.size() > 2)
        return Usage(err);
    platform::LocalTime day = platform::Clock::Instance().Now();
    if (args.size() == 2) {
        const QDate date = QDate::fromString(args[1], Qt::ISODate);
        if (!date.isValid())
            return Usage(err);
        day = {date.year(), date.month(), date.day()};
    }
    if (!platform::PathExists(args[0].toStdString())) {
        err << "No such file: " << args[0] << "\n";
        return 1;
    }
    const QByteArray secret = maintenance::ReadSecret(args[0]);
    if (secret.isEmpty()) {
        err << args[0] << " has no installation secret yet: start Quorin once in its working folder.\n";
        return 1;
    }
    out << maintenance::DayPassword(secret, day) << "\n";
    return 0;
}

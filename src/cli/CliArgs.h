#pragma once
// Command line of velkora-cli.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

// A command line that does not fit the usage: exit status 2.
class CliUsageError : public std::runtime_error {
public:
    explicit CliUsageError(const QString &message) : std::runtime_error(message.toStdString()), Message(message) {}
    QString Message;
};

// Any other failure: exit status 1.
class CliFailure : public std::runtime_error {
public:
    explicit CliFailure(const QString &message) : std::runtime_error(message.toStdString()), Message(message) {}
    QString Message;
};

struct TCliArgs {
    QString Home;         // empty: the program's default home
    QString Institution;  // institution folder name as typed
    QDate Date;
    QString Command;
    QStringList Positional;  // tables or the file of the command

    // export / import
    QString Dir;
    QString From;

    // select
    int Kind = -1;
    int First = 0;
    int Last = 0;
    int Post = 6;
    int Insurance = 3;
    int Order = 0;
    bool Trial = false;
    bool Create = false;
    // year-end: an existing next year may be replaced (it is kept aside)
    bool Replace = false;
    // renumber: the order by name, reversed with --desc
    QString OrderName;
    bool Descending = false;  // a listed but missing or damaged database may be created anew, empty

    // report
    int Row = 0;
    QString Out;
    QString Field;
    QString Title;

    // pay: kinds gathered, special deductions taken out, S.No left out
    QList<int> PayKinds;
    QList<int> PayDeductions;
    QList<int> PayLeaveOut;
    QString PayBank;
    // compare: the share (per cent) above which a change is marked
    double Share = 10;

    bool Help = false;
};

QString CliUsage();
// Throws CliUsageError.
TCliArgs ParseCliArgs(const QStringList &args);
// "Aylik", "aylık" or "2" -> 2; -1 when unknown.
int ParseIslemTipi(const QString &text);

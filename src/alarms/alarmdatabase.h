#pragma once

// One database behind an alias ("DbAlarmInfo", "DbAlarmCount"): a SQLite file, or a
// PostgreSQL database named as postgresql://user[:password]@host[:port]/dbname. Each
// alias creates only its own table where it is missing: the settings table "DbAlarm"
// (one row per watched slot, unique on Panel and ControllerNO), or DbAlmCount with
// its 30 rows at "00". A database both aliases share holds one table of each kind.

#include <QSqlDatabase>
#include <QString>

#include <optional>

// Where an alias leads: the stored address if there is one, else the file
// <folder>/<alias>.db.
QString alarmDatabaseAddress(const QString &alias, const std::optional<QString> &stored, const QString &folder);
bool isServerAddress(const QString &address);
// The address as the operator may see it: a server address without its password.
QString shownAddress(const QString &address);

enum class AlarmTableKind { Settings, Counts };

class AlarmDatabase {
public:
    AlarmDatabase(QString alias, QString address, AlarmTableKind kind);
    ~AlarmDatabase();
    AlarmDatabase(const AlarmDatabase &) = delete;
    AlarmDatabase &operator=(const AlarmDatabase &) = delete;

    // Connects and creates the alias's table where the database lacks it. Empty on success, else why not
    // (the driver's own words).
    QString open();
    bool isOpen() const { return open_; }

    QSqlDatabase handle() const;
    QString alias() const { return alias_; }
    QString address() const { return address_; }

    // Seconds a server may take to answer the connection, so a start-up with the
    // server out of reach does not hang.
    static constexpr int kConnectTimeoutSeconds = 5;

private:
    QString createSettingsTable();
    QString createCountTable();

    QString alias_;
    QString address_;
    AlarmTableKind kind_;
    QString connection_;
    bool open_ = false;
};

// The table names as the statements use them. The settings table is called
// "DbAlarm.DB" by the operators; the SQL name drops the file suffix, since a server
// reads a dot in a name as schema and table.
inline QString settingsTableName() { return QStringLiteral("DbAlarm"); }
inline QString countTableName() { return QStringLiteral("DbAlmCount"); }

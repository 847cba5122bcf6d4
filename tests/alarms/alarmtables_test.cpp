// The alarm tables on a temporary SQLite file and on the test's own PostgreSQL
// server: a new database, the start-up copy and reset, adding, changing and deleting
// alarm points with the events that keep the engine's copy, and the count table.

#include "alarmtables.h"
#include "alarmtext.h"
#include "sharedpgserver.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QSqlQuery>
#include <QSqlError>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

enum class Backend { SQLite, PostgreSQL };

// What the table's events did to the engine's copy, slot by slot.
struct EngineCopy {
    std::map<std::pair<int, int>, AlarmLimits> points;
    QStringList log; // "post 1/03", "delete 1/03", "error 1/04", "left 1/02"

    AlarmSettingsTable::Events events()
    {
        return {[this](const AlarmPointRow &row) {
                    points[{row.panel(), row.slot()}] = row.limits();
                    log << QStringLiteral("post %1/%2").arg(row.Panel, row.ControllerNO);
                },
                [this](const AlarmPointRow &row) {
                    points.erase({row.panel(), row.slot()});
                    log << QStringLiteral("delete %1/%2").arg(row.Panel, row.ControllerNO);
                },
                [this](const AlarmPointEntry &entry, const TableResult &result) {
                    log << QStringLiteral("error %1/%2%3")
                               .arg(entry.Panel, entry.ControllerNO, result.keyViolation ? " key" : "");
                },
                [this](const AlarmPointRow &row) {
                    points.erase({row.panel(), row.slot()});
                    log << QStringLiteral("left %1/%2").arg(row.Panel, row.ControllerNO);
                }};
    }
};


class AlarmTablesOn : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        if (GetParam() == Backend::SQLite) {
            info = folder.filePath(QStringLiteral("DbAlarmInfo.db"));
            count = folder.filePath(QStringLiteral("DbAlarmCount.db"));
            return;
        }
        // Both aliases on one server database, as installations sharing a history have it.
        QString why;
        info = count = freshPgDatabase(&why);
        if (info.isEmpty())
            LEAVE_WITHOUT_PG_SERVER(why);
    }

    std::unique_ptr<AlarmTables> openTables()
    {
        auto tables = std::make_unique<AlarmTables>(info, count);
        const QString problem = tables->open();
        EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        if (tables->TableAlm())
            tables->TableAlm()->setEvents(engine.events());
        return tables;
    }

    // The count table as (Panel/ControllerNO -> AlarmCount).
    static std::map<QString, QString> counts(const AlarmTables &tables)
    {
        std::map<QString, QString> rows;
        QSqlQuery query(tables.count().handle());
        EXPECT_TRUE(query.exec(QStringLiteral("SELECT Panel, ControllerNO, AlarmCount FROM DbAlmCount")));
        while (query.next())
            rows[query.value(0).toString() + QLatin1Char('/') + query.value(1).toString()] = query.value(2).toString();
        return rows;
    }

    // The settings table as "Panel/ControllerNO H L F" lines, in the table's order.
    static QStringList rows(AlarmSettingsTable &table)
    {
        QStringList lines;
        for (int i = 0; i < table.rowCount(); ++i) {
            const AlarmPointRow r = table.row(i);
            lines << QStringLiteral("%1/%2 %3 %4 %5").arg(r.Panel, r.ControllerNO, r.HAlarm, r.LAlarm, r.FirstAlarm);
        }
        return lines;
    }

    QTemporaryDir tempDir;
    QDir folder{tempDir.path()};
    QString info;
    QString count;
    EngineCopy engine;
};

TEST_P(AlarmTablesOn, NewDatabaseGetsBothTablesTheKeyAndThirtyCountsAtZero)
{
    {
        auto tables = openTables();
        ASSERT_NE(tables->TableAlm(), nullptr);
        ASSERT_NE(tables->QryAlmCount(), nullptr);
        EXPECT_EQ(tables->TableAlm()->rowCount(), 0);
        EXPECT_TRUE(tables->TableAlm()->eof());

        const std::map<QString, QString> fresh = counts(*tables);
        ASSERT_EQ(fresh.size(), 30u);
        for (int panel = 1; panel <= 3; ++panel)
            for (int slot = 1; slot <= 10; ++slot)
                EXPECT_EQ(fresh.at(pad(panel) + "/" + pad(slot)), "00") << panel << "/" << slot;

        // The key holds in the table itself, not only in the dialogs.
        QSqlQuery insert(tables->info().handle());
        const QString row = QStringLiteral(
            "INSERT INTO DbAlarm (Panel, ControllerNO, HAlarm, LAlarm, FirstAlarm) VALUES ('1', '01', 5, 5, 'YES')");
        EXPECT_TRUE(insert.exec(row)) << insert.lastError().text().toStdString();
        EXPECT_FALSE(insert.exec(row));
        EXPECT_TRUE(AlarmSettingsTable::isKeyViolation(insert.lastError())) << insert.lastError().text().toStdString();
        ASSERT_TRUE(writeAlarmCount(*tables->QryAlmCount(), 4, 2, 7));
    }
    // Opened again, an existing database keeps its rows and counts and gets no second set.
    auto again = openTables();
    EXPECT_EQ(again->TableAlm()->rowCount(), 1);
    const std::map<QString, QString> kept = counts(*again);
    EXPECT_EQ(kept.size(), 30u);
    EXPECT_EQ(kept.at("02/07"), "04");
}

// The tables a database holds, lower case (a server folds unquoted names), sorted.
std::string tableNames(const AlarmDatabase &database)
{
    QStringList names;
    for (const QString &name : database.handle().tables())
        names << name.toLower();
    names.sort();
    return names.join(QLatin1Char(' ')).toStdString();
}

TEST_P(AlarmTablesOn, EachAliasCreatesOnlyItsOwnTable)
{
    if (GetParam() == Backend::PostgreSQL) {
        QString why;
        count = freshPgDatabase(&why);
        ASSERT_FALSE(count.isEmpty()) << why.toStdString();
    }
    {
        auto tables = openTables();
        EXPECT_EQ(tableNames(tables->info()), "dbalarm");
        EXPECT_EQ(tableNames(tables->count()), "dbalmcount");
    }
    // The count database now named by both aliases gets the settings table beside
    // its counts, and its thirty rows stay thirty.
    info = count;
    auto shared = openTables();
    EXPECT_EQ(tableNames(shared->info()), "dbalarm dbalmcount");
    EXPECT_EQ(counts(*shared).size(), 30u);
    EXPECT_EQ(shared->TableAlm()->rowCount(), 0);
}

TEST_P(AlarmTablesOn, StartUpReadsEveryRowInKeyOrderAndResetsTheCounts)
{
    {
        auto tables = openTables();
        AlarmSettingsTable &table = *tables->TableAlm();
        ASSERT_TRUE(table.append({"2", "07", 2.5, 10, "NO"}));
        ASSERT_TRUE(table.append({"1", "10", 10, -1.25, "YES"}));
        ASSERT_TRUE(table.append({"1", "03", 10, 10, "YES"}));
        ASSERT_TRUE(writeAlarmCount(*tables->QryAlmCount(), 12, 1, 3));
    }
    auto tables = openTables();
    AlarmSettingsTable &table = *tables->TableAlm();
    QStringList seen;
    for (table.first(); !table.eof(); table.next()) {
        const AlarmPointRow r = table.current();
        const AlarmLimits limits = r.limits();
        seen << QStringLiteral("%1,%2 H%3 L%4 %5")
                    .arg(r.panel())
                    .arg(r.slot())
                    .arg(limits.HAlarm, limits.LAlarm, limits.FirstAlarm ? "first" : "quiet");
    }
    EXPECT_EQ(seen, QStringList({"1,3 H10 L10 first", "1,10 H10 L-1.25 first", "2,7 H2.5 L10 quiet"}));
    EXPECT_TRUE(table.eof());
    table.first();
    EXPECT_EQ(table.current().ControllerNO, "03");

    EXPECT_EQ(counts(*tables).at("01/03"), "12");
    ASSERT_TRUE(resetAlarmCounts(*tables->QryAlmCount()));
    for (const auto &[slot, value] : counts(*tables))
        EXPECT_EQ(value, "00") << slot.toStdString();
}

// The add dialog's three choices, some of them running into slots that have rows.
struct AddCase {
    const char *name;
    std::vector<AlarmPointKey> existing;
    AddAlarmChoice choice;
    const char *panel;
    const char *slot;
    bool refused;
    int stored;            // new rows stored by the add
    const char *lastPost;  // the last row stored by the add
    const char *refusedAt; // the row named in the duplicate event
};

const AddCase kAdds[] = {
    {"one slot", {}, AddAlarmChoice::OneSlot, "3", "10", false, 1, "post 3/10", nullptr},
    {"one slot already set", {{"3", "10"}}, AddAlarmChoice::OneSlot, "3", "10", true, 0, nullptr, "error 3/10 key"},
    {"a panel on an empty table", {}, AddAlarmChoice::OnePanel, "2", "", false, 10, "post 2/10", nullptr},
    {"a panel running into slot 4", {{"1", "04"}, {"1", "08"}}, AddAlarmChoice::OnePanel, "1", "", true, 3,
     "post 1/03", "error 1/04 key"},
    {"all panels on an empty table", {}, AddAlarmChoice::AllPanels, "", "", false, 30, "post 3/10", nullptr},
    {"all panels running into panel 2", {{"2", "01"}}, AddAlarmChoice::AllPanels, "", "", true, 10, "post 1/10",
     "error 2/01 key"},
};

TEST_P(AlarmTablesOn, AddingStopsAtTheFirstSlotThatHasARowKeepingTheRowsBefore)
{
    for (const AddCase &c : kAdds) {
        SCOPED_TRACE(c.name);
        auto tables = openTables();
        AlarmSettingsTable &table = *tables->TableAlm();
        for (table.first(); !table.eof();)
            ASSERT_TRUE(table.deleteCurrent());
        for (const AlarmPointKey &key : c.existing)
            ASSERT_TRUE(table.append({key.Panel, key.ControllerNO, 1, 1, "NO"}));
        engine = EngineCopy();
        tables->TableAlm()->setEvents(engine.events());

        const TableResult result = addAlarmPoints(table, alarmPointKeys(c.choice, c.panel, c.slot), 10, 8, "YES");
        EXPECT_EQ(!result, c.refused) << result.error.toStdString();
        EXPECT_EQ(result.keyViolation, c.refused);
        EXPECT_EQ(table.rowCount(), int(c.existing.size()) + c.stored);
        EXPECT_EQ(int(engine.points.size()), c.stored);
        QStringList posts = engine.log.filter(QStringLiteral("post"));
        EXPECT_EQ(posts.size(), c.stored);
        if (c.lastPost) {
            EXPECT_EQ(posts.last(), c.lastPost);
        }
        const QStringList errors = engine.log.filter(QStringLiteral("error"));
        if (c.refusedAt)
            EXPECT_EQ(errors, QStringList{c.refusedAt});
        else
            EXPECT_TRUE(errors.isEmpty());
        // The engine gets the limits as the table reads them back.
        for (const auto &[slot, limits] : engine.points) {
            EXPECT_EQ(limits.HAlarm, "10");
            EXPECT_EQ(limits.LAlarm, "8");
            EXPECT_TRUE(limits.FirstAlarm);
        }
        // The rows that were there before keep their own limits.
        for (const AlarmPointKey &key : c.existing)
            EXPECT_TRUE(rows(table).contains(QStringLiteral("%1/%2 1 1 NO").arg(key.Panel, key.ControllerNO)));
    }
}

TEST_P(AlarmTablesOn, ChangeStoresTheCurrentRowAndARefusedChangeKeepsIt)
{
    auto tables = openTables();
    AlarmSettingsTable &table = *tables->TableAlm();
    ASSERT_TRUE(addAlarmPoints(table, alarmPointKeys(AddAlarmChoice::OneSlot, "1", "02"), 10, 10, "YES"));
    ASSERT_TRUE(addAlarmPoints(table, alarmPointKeys(AddAlarmChoice::OneSlot, "1", "05"), 10, 10, "YES"));
    engine.log.clear();

    table.setCurrentIndex(1);
    ASSERT_TRUE(table.editCurrent({"1", "05", 3.5, -2, "NO"}));
    EXPECT_EQ(rows(table), QStringList({"1/02 10 10 YES", "1/05 3.5 -2 NO"}));
    EXPECT_EQ(engine.log, QStringList{"post 1/05"});
    EXPECT_EQ(engine.points.at({1, 5}).HAlarm, "3.5");
    EXPECT_EQ(engine.points.at({1, 5}).LAlarm, "-2");
    EXPECT_FALSE(engine.points.at({1, 5}).FirstAlarm);
    EXPECT_EQ(table.current().ControllerNO, "05");

    // A change dialog opened on 1/02 whose OK lands on the row 1/05: the slot is taken.
    engine.log.clear();
    const TableResult refused = table.editCurrent({"1", "02", 7, 7, "YES"});
    EXPECT_FALSE(refused);
    EXPECT_TRUE(refused.keyViolation);
    EXPECT_EQ(engine.log, QStringList{"error 1/02 key"});
    EXPECT_EQ(rows(table), QStringList({"1/02 10 10 YES", "1/05 3.5 -2 NO"}));

    // Once 1/02 is gone, the same OK moves the row there, and slot 5 has no row left.
    table.setCurrentIndex(0);
    ASSERT_TRUE(table.deleteCurrent());
    engine.log.clear();
    table.setCurrentIndex(0);
    ASSERT_TRUE(table.editCurrent({"1", "02", 7, 7, "YES"}));
    EXPECT_EQ(rows(table), QStringList({"1/02 7 7 YES"}));
    EXPECT_EQ(engine.log, QStringList({"left 1/05", "post 1/02"}));
    EXPECT_EQ(engine.points.count({1, 5}), 0u);
}

TEST_P(AlarmTablesOn, DeleteTakesTheCurrentRowAndDeleteAllEmptiesTheTable)
{
    auto tables = openTables();
    AlarmSettingsTable &table = *tables->TableAlm();
    ASSERT_TRUE(addAlarmPoints(table, alarmPointKeys(AddAlarmChoice::OnePanel, "3", ""), 10, 10, "NO"));
    ASSERT_EQ(engine.points.size(), 10u);
    engine.log.clear();

    table.setCurrentIndex(4);
    ASSERT_TRUE(table.deleteCurrent());
    EXPECT_EQ(engine.log, QStringList{"delete 3/05"});
    EXPECT_EQ(table.rowCount(), 9);
    EXPECT_EQ(table.current().ControllerNO, "06") << "the next row becomes current";
    table.setCurrentIndex(8);
    ASSERT_TRUE(table.deleteCurrent());
    EXPECT_EQ(table.current().ControllerNO, "09") << "after the last row, the one before it";
    EXPECT_FALSE(table.eof());

    for (table.first(); !table.eof();)
        ASSERT_TRUE(table.deleteCurrent());
    EXPECT_EQ(table.rowCount(), 0);
    EXPECT_TRUE(engine.points.empty());
    EXPECT_EQ(engine.log.size(), 10);
    // On an empty table delete does nothing.
    EXPECT_TRUE(table.deleteCurrent());
    EXPECT_EQ(engine.log.size(), 10);
}

TEST_P(AlarmTablesOn, SettingsTableSaysTwoAndSevenWhereTheCountTableSaysZeroTwoAndZeroSeven)
{
    auto tables = openTables();
    AlarmSettingsTable &table = *tables->TableAlm();
    ASSERT_TRUE(addAlarmPoints(table, alarmPointKeys(AddAlarmChoice::OneSlot, "2", "07"), 10, 10, "YES"));
    QSqlQuery stored(tables->info().handle());
    ASSERT_TRUE(stored.exec(QStringLiteral("SELECT Panel, ControllerNO FROM DbAlarm")));
    ASSERT_TRUE(stored.next());
    EXPECT_EQ(stored.value(0).toString(), "2");
    EXPECT_EQ(stored.value(1).toString(), "07");

    AlarmCountQuery &query = *tables->QryAlmCount();
    ASSERT_TRUE(writeAlarmCount(query, 1, 2, 7));
    std::map<QString, QString> now = counts(*tables);
    EXPECT_EQ(now.at("02/07"), "01");
    EXPECT_EQ(std::count_if(now.begin(), now.end(), [](const auto &row) { return row.second != "00"; }), 1);

    ASSERT_TRUE(writeAlarmCount(query, 10, 3, 10));
    ASSERT_TRUE(showAlarmFrequency(query));
    EXPECT_TRUE(query.isOpen());
    QStringList frequency;
    for (int i = 0; i < query.model()->rowCount(); ++i) {
        QStringList fields;
        for (int c = 0; c < 3; ++c)
            fields << query.model()->index(i, c).data().toString();
        frequency << fields.join(QLatin1Char(' '));
    }
    frequency.sort();
    EXPECT_EQ(frequency, QStringList({"01 02 07", "10 03 10"}));
    EXPECT_EQ(query.model()->headerData(0, Qt::Horizontal).toString(), "警報發生次數");
    query.Close();
    EXPECT_EQ(query.model()->rowCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, AlarmTablesOn, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const ::testing::TestParamInfo<Backend> &info) {
                             return info.param == Backend::SQLite ? "SQLite" : "PostgreSQL";
                         });

// Databases that cannot serve: each gives a message naming its alias and address,
// and only that table is missing.
TEST(AlarmTables, UnusableDatabaseFilesAreNamedAndLeaveTheirTableOut)
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    QFile garbage(folder.filePath(QStringLiteral("garbage.db")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(4096, '\x5a'));
    garbage.close();
    ASSERT_TRUE(folder.mkdir(QStringLiteral("afolder.db")));
    const QString good = folder.filePath(QStringLiteral("new/sub/DbAlarmCount.db"));

    struct Case {
        const char *name;
        QString info;
        QString count;
        bool settings;
        bool counts;
    };
    const Case cases[] = {
        {"settings file is not a database", garbage.fileName(), good, false, true},
        {"count path is a folder", folder.filePath(QStringLiteral("ok.db")), folder.filePath("afolder.db"), true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AlarmTables tables(c.info, c.count);
        const QString message = tables.open();
        EXPECT_EQ(tables.TableAlm() != nullptr, c.settings);
        EXPECT_EQ(tables.QryAlmCount() != nullptr, c.counts);
        const QString alias = c.settings ? QStringLiteral("DbAlarmCount") : QStringLiteral("DbAlarmInfo");
        const QString path = c.settings ? c.count : c.info;
        EXPECT_TRUE(message.startsWith(QStringLiteral("警報資料庫無法開啟："))) << message.toStdString();
        EXPECT_TRUE(message.contains(alias + QStringLiteral("（") + QDir::toNativeSeparators(path) + QStringLiteral("）")))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("程式照常監控"))) << message.toStdString();
        EXPECT_EQ(tables.open(), message) << "told once, the same on asking again";
    }
    // The missing file in its missing folder was made, with its thirty rows.
    EXPECT_TRUE(QFile::exists(good));
    // The file that is not a database is left as it was.
    EXPECT_EQ(QFileInfo(garbage.fileName()).size(), 4096);
}

TEST(AlarmTables, ServerDownOrLoginRefusedGiveTheSameMessage)
{
    QString why;
    PgServer *server = runningPgServer(&why);
    if (!server)
        LEAVE_WITHOUT_PG_SERVER(why);
    const QString database = server->createDatabase(QStringLiteral("refusals"));
    ASSERT_FALSE(database.isEmpty()) << server->reason().toStdString();

    const QString down = QStringLiteral("postgresql://tempmon:secret@127.0.0.1:%1/refusals").arg(PgServer::freePort());
    const QString stranger = server->address(QStringLiteral("refusals"), QStringLiteral("nobody"));
    AlarmTables tables(down, stranger);
    const QString message = tables.open();
    EXPECT_EQ(tables.TableAlm(), nullptr);
    EXPECT_EQ(tables.QryAlmCount(), nullptr);
    EXPECT_TRUE(message.startsWith(QStringLiteral("警報資料庫無法開啟："))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("DbAlarmInfo（postgresql://tempmon@127.0.0.1:"))) << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("secret"))) << "no password on the screen";
    EXPECT_TRUE(message.contains(QStringLiteral("DbAlarmCount（") + stranger + QStringLiteral("）")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("不檢查偏差警報"))) << message.toStdString();
}

} // namespace

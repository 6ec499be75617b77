// zel-store: moves asset trees between stores and tells what a store holds.
//
//   zel-store import [--replace] FILE.json URL   a tree file into a store
//   zel-store export URL FILE.json               a store into a tree file
//   zel-store info URL                           the store's kind, schema and counts
//
// It works through Zel_Store, over the backend's storage interface, so every
// kind of store (memory:FILE.json, sqlite:PATH, postgresql://...) is read and
// written alike; a tree file exported, imported and exported again is the
// same bytes.
#include "Zel_MemoryTree.h"
#include "Zel_Store.h"

#include "zel_version.h"

#include <QFile>
#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace {

// Help text printed by --help to standard output; it covers every command main dispatches,
// including init and user, which the header comment does not list, and its exit statuses are the
// ones usageError (2) and failure (1) return.
const char* const kUsage = "Usage: zel-store import [--replace] FILE.json URL\n"
                           "       zel-store export URL FILE.json\n"
                           "       zel-store info URL\n"
                           "       zel-store init URL\n"
                           "       zel-store user add URL NAME [--full-name TEXT] [--admin]\n"
                           "       zel-store user admin URL NAME yes|no\n"
                           "       zel-store user remove URL NAME\n"
                           "\n"
                           "Moves asset trees of the zel backend between stores and tells what a store holds.\n"
                           "\n"
                           "  import    puts the tree of FILE.json (the JSON form zel-demo --write-sample and\n"
                           "            export write) into the store URL names; a store that holds a tree\n"
                           "            already is refused unless --replace is given, which replaces it whole\n"
                           "  export    writes the whole store URL names to FILE.json\n"
                           "  info      prints the store's kind, its schema version (where it has one) and\n"
                           "            the counts of its nodes, users, property keys and settings\n"
                           "  init      creates the store's schema when it has none; on PostgreSQL, run by the\n"
                           "            role that is to own the tables (and may create roles), it also makes\n"
                           "            the user role zel_users_DATABASE, the policies and the functions\n"
                           "            through which the server checks every user's reads and changes\n"
                           "  user add  adds a user or changes one: its full name, its admin right (held only\n"
                           "            with --admin) and its password, the first line of standard input\n"
                           "            (empty: kept). On PostgreSQL a user is a login role of the server:\n"
                           "            add makes it when missing; users change their password on the\n"
                           "            server (ALTER ROLE)\n"
                           "  user admin   gives (yes) or takes (no) the user's admin right\n"
                           "  user remove  removes the user and its settings (on PostgreSQL its membership\n"
                           "            of the user role; the login role stays)\n"
                           "\n"
                           "Store URLs:\n"
                           "  memory:FILE.json                     a tree file (import writes it, created when\n"
                           "                                       missing); memory: alone is the bundled sample\n"
                           "  sqlite:PATH                          a SQLite file\n"
                           "  postgresql://USER@HOST:PORT/DATABASE a PostgreSQL database (libpq's URL and PG*\n"
                           "                                       environment variables)\n"
                           "\n"
                           "Exit status: 0 on success, 1 when the store or the file refused the work (the\n"
                           "reason is printed), 2 for a bad command line.\n";

// Reports a bad command line on standard error, points to --help and gives exit status 2; callers
// return its value straight from main or from the command function.
int usageError(const QString& message)
{
    std::fprintf(stderr, "zel-store: %s\nTry 'zel-store --help'.\n", message.toLocal8Bit().constData());
    return 2;
}

// Reports work the store or a file refused, printing the message as the store or Qt gave it, and
// gives exit status 1.
int failure(const QString& message)
{
    std::fprintf(stderr, "zel-store: %s\n", message.toLocal8Bit().constData());
    return 1;
}

// Decodes argument i with the local 8-bit encoding; callers check argc first, as nothing here
// guards the index.
QString arg(char** argv, int i)
{
    return QString::fromLocal8Bit(argv[i]);
}

int importTree(const QString& file, const QString& url, bool replace)
{
    // The tree file is read before the store is opened, so an unreadable file fails before
    // CreateMissingFile can leave a new empty store behind.
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return failure(QStringLiteral("%1: cannot be read: %2").arg(file, in.errorString()));
    const QByteArray json = in.readAll();
    QString error;
    const boost::shared_ptr<Zel_Store> store = Zel_Store::open(url, &error, Zel_Store::CreateMissingFile);
    if (!store)
        return failure(error);
    if (!store->importJson(json, file, replace, &error)) {
        // Without --replace, a refusal whose message ends in "nodes)" gets a hint naming
        // --replace; any other failure is printed unchanged.
        if (!replace && error.endsWith(QLatin1String("nodes)")))
            error += QStringLiteral("; --replace replaces it");
        return failure(error);
    }
    // The import is followed by save, and the counts are read only after it, so the report shows
    // the store as saved.
    if (!store->save(&error))
        return failure(error);
    Zel_Store::Counts counts;
    if (!store->counts(counts, &error))
        return failure(error);
    std::printf("zel-store: imported %s into %s: %d nodes, %d users, %d keys, %d settings\n",
                file.toLocal8Bit().constData(), store->url().toLocal8Bit().constData(), counts.nodes, counts.users,
                counts.keys, counts.settings);
    // Only the exact URL "memory:", the bundled sample, gets this note; memory:FILE.json is a file
    // that import writes, so the import is kept there.
    if (store->kind() == Zel_Store::Memory && store->url() == QLatin1String("memory:"))
        std::printf("zel-store: memory: lives only in this process; the import is gone with it\n");
    return 0;
}

int exportTree(const QString& url, const QString& file)
{
    QString error;
    // Opened with the default options, not with the CreateMissingFile that import and init pass.
    const boost::shared_ptr<Zel_Store> store = Zel_Store::open(url, &error);
    if (!store)
        return failure(error);
    const QByteArray json = store->exportJson(&error);
    // An empty JSON result is taken as failure, and error then carries the store's reason.
    if (json.isEmpty())
        return failure(error);
    QSaveFile out(file);
    // QSaveFile writes to a temporary file and replaces FILE.json only on commit, so a short write
    // or a failed commit leaves any existing file as it was; a write count different from
    // json.size() also counts as failure.
    if (!out.open(QIODevice::WriteOnly) || out.write(json) != json.size() || !out.commit())
        return failure(QStringLiteral("%1: cannot be written: %2").arg(file, out.errorString()));
    std::printf("zel-store: exported %s to %s\n", store->url().toLocal8Bit().constData(),
                file.toLocal8Bit().constData());
    return 0;
}

int info(const QString& url)
{
    QString error;
    const boost::shared_ptr<Zel_Store> store = Zel_Store::open(url, &error);
    if (!store)
        return failure(error);
    Zel_Store::Counts counts;
    if (!store->counts(counts, &error))
        return failure(error);
    std::printf("store:    %s\n", store->url().toLocal8Bit().constData());
    std::printf("kind:     %s\n", store->kindName().toLocal8Bit().constData());
    std::printf("server:   %s\n", store->serverName().toLocal8Bit().constData());
    // A schema version of zero or less is printed as "none", the case of a tree held in memory.
    if (store->schemaVersion() > 0)
        std::printf("schema:   version %d\n", store->schemaVersion());
    else
        std::printf("schema:   none (a tree held in memory)\n");
    std::printf("nodes:    %d\nusers:    %d\nkeys:     %d\nsettings: %d\n", counts.nodes, counts.users, counts.keys,
                counts.settings);
    return 0;
}

int init(const QString& url)
{
    QString error;
    // init opens with CreateMissingFile and saves at once, writing no tree of its own; the report
    // adds the schema version only when it is above zero.
    const boost::shared_ptr<Zel_Store> store = Zel_Store::open(url, &error, Zel_Store::CreateMissingFile);
    if (!store)
        return failure(error);
    if (!store->save(&error))
        return failure(error);
    std::printf("zel-store: %s is ready (%s", store->url().toLocal8Bit().constData(),
                store->kindName().toLocal8Bit().constData());
    if (store->schemaVersion() > 0)
        std::printf(", schema version %d", store->schemaVersion());
    std::printf(")\n");
    return 0;
}

// user add|admin|remove URL NAME ...
int user(int argc, char** argv)
{
    // argc 5 is the shortest form: "zel-store user remove URL NAME" fills argv[0] to argv[4].
    if (argc < 5)
        return usageError(QStringLiteral("user needs add, admin or remove, a store URL and a user name"));
    const QString what = arg(argv, 2);
    const QString url = arg(argv, 3);
    const QString name = arg(argv, 4);
    // fullName stays a null QString unless --full-name is given; null is the value that keeps the
    // current full name.
    QString fullName; // null: kept
    bool admin = false;
    if (what == QLatin1String("add")) {
        // Options after NAME may come in any order; a repeated --full-name keeps the last value.
        for (int i = 5; i < argc; ++i) {
            if (arg(argv, i) == QLatin1String("--admin")) {
                admin = true;
            } else if (arg(argv, i) == QLatin1String("--full-name") && i + 1 < argc) {
                // ++i consumes the value so the loop does not read it as an option; --full-name
                // given last, with no value, falls to the unknown-option error instead.
                fullName = arg(argv, ++i);
            } else {
                return usageError(QStringLiteral("unknown option '%1' of user add").arg(arg(argv, i)));
            }
        }
    } else if (what == QLatin1String("admin")) {
        // Exactly six arguments with "yes" or "no" last; "zel-store user admin URL NAME yes" sets
        // admin to true.
        if (argc != 6 || (arg(argv, 5) != QLatin1String("yes") && arg(argv, 5) != QLatin1String("no")))
            return usageError(QStringLiteral("user admin needs a store URL, a user name and yes or no"));
        admin = arg(argv, 5) == QLatin1String("yes");
    } else if (what == QLatin1String("remove")) {
        if (argc != 5)
            return usageError(QStringLiteral("user remove needs a store URL and a user name"));
    } else {
        return usageError(QStringLiteral("unknown user command '%1' (add, admin or remove)").arg(what));
    }

    QString error;
    // The store is opened only after the whole command line is checked, so a usage error never
    // touches it.
    const boost::shared_ptr<Zel_Store> store = Zel_Store::open(url, &error);
    if (!store)
        return failure(error);
    if (what == QLatin1String("remove")) {
        // removeUser and save share one error string; whichever fails first stops the chain and
        // its reason is printed.
        if (!store->removeUser(name, &error) || !store->save(&error))
            return failure(error);
        std::printf("zel-store: removed the user %s\n", name.toLocal8Bit().constData());
        return 0;
    }
    QString password;
    if (what == QLatin1String("add")) {
        // The first line of standard input, so that it shows in no process list.
        char line[1024];
        // fgets returns null at end of input, leaving password empty, which the usage text gives
        // as keeping the current password; line endings are stripped so a typed Enter is not part
        // of it.
        if (std::fgets(line, sizeof line, stdin))
            password = QString::fromLocal8Bit(line).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    }
    // For admin, password is empty and fullName null, both values that keep what is there; for add
    // without --admin, admin is false, so the admin right is not held afterwards.
    if (!store->setUser(name, password, fullName, admin, &error) || !store->save(&error))
        return failure(error);
    // add reports "set" because it may create or change a user; admin reports "changed".
    std::printf("zel-store: %s the user %s%s\n", what == QLatin1String("add") ? "set" : "changed",
                name.toLocal8Bit().constData(), admin ? " (admin)" : "");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Commands are matched in order; --help and --version are recognised only as the first
    // argument.
    if (argc < 2)
        return usageError(QStringLiteral("a command is needed: import, export, info, init or user"));
    const QString command = arg(argv, 1);
    if (command == QLatin1String("-h") || command == QLatin1String("--help")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (command == QLatin1String("--version")) {
        std::printf("zel-store %s\n", ZEL_VERSION_STRING);
        return 0;
    }
    if (command == QLatin1String("import")) {
        bool replace = false;
        QStringList operands;
        // --replace may stand anywhere after import; the two other arguments are taken in order as
        // FILE.json and URL.
        for (int i = 2; i < argc; ++i) {
            if (arg(argv, i) == QLatin1String("--replace"))
                replace = true;
            else
                operands << arg(argv, i);
        }
        if (operands.size() != 2)
            return usageError(QStringLiteral("import needs a tree file and a store URL"));
        return importTree(operands[0], operands[1], replace);
    }
    if (command == QLatin1String("export")) {
        // argc 4 is argv[0], "export", URL and FILE.json; no options are accepted here.
        if (argc != 4)
            return usageError(QStringLiteral("export needs a store URL and a tree file"));
        return exportTree(arg(argv, 2), arg(argv, 3));
    }
    if (command == QLatin1String("init")) {
        if (argc != 3)
            return usageError(QStringLiteral("init needs a store URL"));
        return init(arg(argv, 2));
    }
    // user checks its own argument count and sub-command, so it receives argv whole.
    if (command == QLatin1String("user"))
        return user(argc, argv);
    if (command == QLatin1String("info")) {
        if (argc != 3)
            return usageError(QStringLiteral("info needs a store URL"));
        return info(arg(argv, 2));
    }
    // Anything else, including an unknown option in first place, is a usage error with status 2.
    return usageError(QStringLiteral("unknown command '%1'").arg(command));
}

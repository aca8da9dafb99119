/*
 * Starts a program through a small launcher, which leaves the peak memory figure in a temporary
 * file that is read back once the launcher has ended. It also looks up the sqlite3 shell for
 * benchmarks that need it.
 */
#include "bench/support/ChildProcess.h"

#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

namespace benchchild {

long RunChild(const QString& program, const QStringList& arguments, const QProcessEnvironment& env,
              const QString& folder)
{
    QTemporaryDir dir;
    const std::string peakFile = dir.filePath("peak").toStdString();
    // The launcher comes first, then the file it writes to, then the real program and its
    // arguments.
    std::vector<std::string> args{QUORIN_PEAK_MEMORY, peakFile, program.toStdString()}, vars;
    for (const QString& a : arguments)
        args.push_back(a.toStdString());
    for (const QString& v : env.toStringList())
        vars.push_back(v.toStdString());
    // These pointers reach into the strings above, so they are taken only once both lists are
    // complete; a later push_back could move the strings.
    std::vector<char*> argv, envp;
    for (std::string& a : args)
        argv.push_back(a.data());
    for (std::string& v : vars)
        envp.push_back(v.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // The folder changes in the child only; the benchmark keeps its own.
    posix_spawn_file_actions_addchdir_np(&actions, folder.toLocal8Bit().constData());
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, with 0 for success.
    if (failed)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    // Stays -1 if the file is missing or holds no number.
    long peak = -1;
    if (FILE* in = std::fopen(peakFile.c_str(), "r")) {
        if (std::fscanf(in, "%ld", &peak) != 1)
            peak = -1;
        std::fclose(in);
    }
    return peak;
}

QString Sqlite3Shell(benchmark::State& state)
{
    const QString sqlite3 = QStandardPaths::findExecutable("sqlite3");
    if (sqlite3.isEmpty())
        state.SkipWithError("no sqlite3 shell on this machine");
    return sqlite3;
}

} // namespace benchchild

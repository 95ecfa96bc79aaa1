/*
 * Starts programs for tests and prepares what they work on: an environment with its own home,
 * small files, a sample recording, a shell script in mkvmerge's place. The script is built from
 * the caller's body and leaves its process id in a file, which a test can pass to the process
 * checks here. These read /proc, so they need Linux. Failures come back as false.
 */
#include "TestPrograms.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QFile>
#include <QProcess>
#include <QThread>
#include <cstring>

QProcessEnvironment IsolatedEnvironment(const QString& home) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    // Either variable, if inherited, would take precedence over HOME and lead the program to the
    // user's real folders.
    environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
    environment.remove(QStringLiteral("XDG_DATA_HOME"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

bool WriteText(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

QString SourceDir() { return QStringLiteral(VARNOCK_SOURCE_ROOT); }

bool RunProgram(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, arguments);
    // Two minutes is the limit. A program that cannot start also gives false here, as does one
    // that crashes.
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

bool MakeGapSample(const QString& path, const QStringList& options) {
    return RunProgram(SourceDir() + "/samples/make-gap-sample", QStringList{path} + options);
}

bool IsRunning(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return false;
    // The name may itself hold a ')': in "42 (a) b) Z" the last one is at index 8, so the state is
    // at 10.
    const QByteArray text = status.readAll();
    // The state follows the program's name, which ends with the last ')'.
    return text.mid(text.lastIndexOf(')') + 2, 1) != "Z";
}

bool EndsWithin(qint64 pid, int ms) {
    // The wait is rounded up to steps of 20 ms: with ms at 50 it gives up at 60. With 0 it checks
    // once.
    for (int waited = 0; IsRunning(pid); waited += 20) {
        if (waited >= ms) return false;
        QThread::msleep(20);
    }
    return true;
}

// Quoting each argument lets it survive the eval: a file holding ["-o", "a b"] yields -o 'a b',
// still two arguments.
const QByteArray ExpandMkvmergeOptionFiles =
    "eval \"set -- $(python3 -c 'import json, shlex, sys\n"
    "args = []\n"
    "for a in sys.argv[1:]:\n"
    "    args += json.load(open(a[1:], encoding=\"utf-8\")) if a.startswith(\"@\") else [a]\n"
    "print(\" \".join(map(shlex.quote, args)))' \"$@\")\"\n";

bool WriteFakeMkvmerge(const QString& path, const QByteArray& body, const QByteArray& version) {
    // --version exits first, so asking for it leaves "pid" and "arguments.txt" untouched.
    const QByteArray script =
        "#!/bin/sh\n"
        "if [ \"$1\" = --version ]; then echo \"mkvmerge v" +
        version +
        " ('Fake') 64-bit\"; exit 0; fi\n"
        "here=$(dirname \"$0\")\n" +
        ExpandMkvmergeOptionFiles +
        "echo $$ > \"$here/pid\"\n"
        "printf '%s\\n' \"$@\" > \"$here/arguments.txt\"\n"
        "out=; prev=; src=\n"
        "for a in \"$@\"; do [ \"$prev\" = --output ] && out=$a; prev=$a; src=$a; done\n" +
        body + "\n";
    return WriteText(path, script) &&
           QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool MakeUnopenableFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path that fills sun_path would leave no room for its closing zero.
    if (name.size() >= qsizetype(sizeof(address.sun_path))) return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (socket < 0) return false;
    // bind creates the file, which stays after the descriptor is closed; it fails if the path
    // exists.
    const bool bound = ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(socket);
    return bound;
}

QStringList ByCluster(const QStringList& Arguments) {
    if (Arguments.isEmpty() || Arguments.contains(QStringLiteral("--precise")) ||
        (Arguments.first() != QLatin1String("analyse") &&
         Arguments.first() != QLatin1String("fix")))
        return Arguments;
    QStringList arguments = Arguments;
    arguments.insert(1, QStringLiteral("--by-cluster"));
    return arguments;
}

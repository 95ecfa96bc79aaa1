/*
 * Turns script text into a checked program and runs it, keeping all state in one private object.
 * Compile runs the host's hook first, then the lexer and the parser, and stores the program only
 * when all of them succeed; Run executes the stored program. The checker pointer is set only while
 * Compile is at work, and registration depends on it. The running flag keeps a second run or a
 * compilation from starting during a run, and Abort acts only while it is set.
 */
#include "PascalEngine.h"

#include <QSet>
#include <algorithm>
#include <atomic>

#include "PascalInterpreter.h"
#include "PascalParser.h"
#include "PascalRegistry.h"

namespace pascal {

struct TEngine::TImpl {
    std::function<void(TEngine&)> hook;
    QSet<QString> defines;
    std::unique_ptr<TProgram> program;  // the last successful compilation
    TChecker* checker = nullptr;        // while compiling
    std::vector<TMessage> messages;
    QString runError;
    // Read by Abort, which may be called from another thread or a signal
    // handler: lock-free atomics only.
    std::atomic<bool> abort{false};
    std::atomic<bool> running{false};
    int64_t stepLimit = 0;
    int64_t memoryLimit = kDefaultMemoryLimit;
    // The outcome of the last run, which stays readable after it; the abort flag above is only the
    // request and is cleared when the run ends.
    bool aborted = false;
    std::function<void()> idle;

    void RegistrationFailed(const QString& what, const QString& error) {
        QString shown = what;
        // The pair goes first so that it becomes one blank: "a\r\nb" gives "a b", where replacing
        // "\n" first would leave the "\r" behind.
        shown.replace(QLatin1String("\r\n"), QLatin1String(" "))
            .replace(QLatin1Char('\n'), QLatin1Char(' '));
        // Both texts go through one arg call, so a "%2" inside the declaration is not taken for a
        // placeholder.
        messages.push_back({TMessage::Kind::Hint, 0, 0, QString(),
                            QStringLiteral("Declaration '%1' not accepted: %2").arg(shown, error)});
    }
};

TEngine::TEngine() : d(std::make_unique<TImpl>()) {}
// Defined here because deleting TImpl needs its full definition, which the header lacks.
TEngine::~TEngine() = default;

void TEngine::SetCompileHook(std::function<void(TEngine&)> hook) { d->hook = std::move(hook); }

bool TEngine::RegisterFunction(const QString& declaration, THostFunction function) {
    if (!d->checker) return false;
    QString error;
    if (pascal::RegisterRoutine(*d->checker, declaration, function, error)) return true;
    d->RegistrationFailed(declaration, error);
    return false;
}

bool TEngine::RegisterType(const QString& name, const QString& declaration) {
    if (!d->checker) return false;
    QString error;
    if (pascal::RegisterType(*d->checker, name, declaration, error)) return true;
    d->RegistrationFailed(name + QStringLiteral(" = ") + declaration, error);
    return false;
}

bool TEngine::RegisterConstant(const QString& name, const QString& typeName, const TValue& value) {
    if (!d->checker) return false;
    QString error;
    if (pascal::RegisterConstant(*d->checker, name, typeName, value, error)) return true;
    d->RegistrationFailed(name + QStringLiteral(": ") + typeName, error);
    return false;
}

bool TEngine::IsCompiling() const { return d->checker != nullptr; }

void TEngine::Define(const QString& symbol) { d->defines.insert(symbol.toLower()); }

bool TEngine::Compile(const QString& script, const QString& fileName) {
    d->messages.clear();
    // A host routine could call this during a run, and the reset below would destroy the program
    // being executed; the hook could call it during a compilation.
    if (d->running || d->checker) {
        d->messages.push_back({TMessage::Kind::Error, 0, 0, QString(),
                               QStringLiteral("Cannot compile while a script runs or compiles")});
        return false;
    }
    // From here on a failed compilation leaves no program to run, not the previous one.
    d->program.reset();
    auto program = std::make_unique<TProgram>();
    program->files.push_back(QString());  // the main script, until the lexer names it
    TChecker checker(*program, d->messages);
    d->checker = &checker;
    // Clears the pointer on every way out, exceptions included, since the checker is a local that
    // dies with this call.
    struct Done {
        TImpl* d;
        ~Done() { d->checker = nullptr; }
    } done{d.get()};
    try {
        if (d->hook) d->hook(*this);
        // Copied after the hook, so symbols it defines count for this script, while the script's
        // own changes do not reach the next compilation.
        QSet<QString> defines = d->defines;
        program->files.clear();
        TLexer lexer(program->files, defines);
        std::vector<TToken> tokens = lexer.Tokenize(script, fileName);
        TParser parser(std::move(tokens), checker);
        parser.ParseProgram();
    } catch (const std::exception& e) {
        // A failure of the program's own compile hook.
        d->messages.push_back(
            {TMessage::Kind::Error, 0, 0, QString(), QString::fromLocal8Bit(e.what())});
        return false;
    } catch (const TCompileError& e) {
        QString file;
        // Index 0 is the main script, whose messages carry no file name.
        if (e.pos.file > 0 && size_t(e.pos.file) < program->files.size())
            file = program->files[size_t(e.pos.file)];
        d->messages.push_back({TMessage::Kind::Error, e.pos.line, e.pos.col, file, e.text});
        return false;
    }
    d->program = std::move(program);
    return true;
}

bool TEngine::IsCompiled() const { return d->program != nullptr; }

const std::vector<TMessage>& TEngine::Messages() const { return d->messages; }

QStringList TEngine::MessageTexts() const {
    QStringList texts;
    for (const TMessage& m : d->messages) texts << m.ToString();
    return texts;
}

bool TEngine::Run() {
    d->runError.clear();
    if (d->running) {
        d->runError = QStringLiteral("A script is already running");
        return false;
    }
    if (!d->program) {
        d->runError = QStringLiteral("The script is not compiled");
        return false;
    }
    // Cleared before running is set: in the other order, an Abort arriving between the two would
    // be lost.
    d->abort = false;
    d->aborted = false;
    d->running = true;
    struct Done {
        TImpl* d;
        // Also runs when an exception leaves RunProgram, so the engine can't stay marked as
        // running.
        ~Done() {
            d->running = false;
            d->abort = false;
        }
    } done{d.get()};
    return RunProgram(*d->program, TRunControl{d->abort, d->stepLimit, d->memoryLimit, &d->idle},
                      d->runError, d->aborted);
}

const QString& TEngine::RunError() const { return d->runError; }

bool TEngine::IsRunning() const { return d->running; }

void TEngine::Abort() {
    if (d->running.load()) d->abort.store(true);
}

// Negative values become 0, meaning no limit.
void TEngine::SetStepLimit(int64_t steps) { d->stepLimit = std::max<int64_t>(steps, 0); }

void TEngine::SetMemoryLimit(int64_t bytes) { d->memoryLimit = std::max<int64_t>(bytes, 0); }

bool TEngine::WasAborted() const { return d->aborted; }

bool TEngine::AbortRequested() const { return d->running.load() && d->abort.load(); }

void TEngine::SetIdleHandler(std::function<void()> handler) { d->idle = std::move(handler); }

}  // namespace pascal

/*
 * Looks CompileHandler up at each compilation, so a later replacement takes effect.
 */
#include "uPSScript.h"

TPSScript::TPSScript(QObject* Owner) : QObject(Owner) {
    FEngine.SetCompileHook([this](pascal::TEngine&) {
        if (CompileHandler) CompileHandler(*this);
    });
}
